// Test helper: a fresh folder under the test process's home, removed at the end of the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScratchDir {
public:
    ScratchDir() {
        const char* home = std::getenv("QV_TEST_HOME");
        std::filesystem::path base = home ? home : std::filesystem::temp_directory_path().string();
        std::string pattern = (base / "scratch.XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The system path of a name inside the folder ("a/b").
    std::string System(const std::string& name = std::string()) const {
        return name.empty() ? m_path.string() : (m_path / name).string();
    }
    // The same path in the program's backslash form.
    std::string Program(const std::string& name = std::string()) const {
        std::string path = System(name);
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }

    void WriteFile(const std::string& name, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(System(name)).parent_path());
        std::ofstream(System(name), std::ios::binary) << content;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(System(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(System(name)); }

private:
    std::filesystem::path m_path;
};
