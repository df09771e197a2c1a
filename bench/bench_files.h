// Benchmark helper: a scratch folder of its own under the system's temporary folder, removed at exit.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// The folder name joins the given name and the process id, such as "files.42", so parallel runs
// stay apart, but two objects of one name in one process would share it.
class cBenchFolder {
public:
    explicit cBenchFolder(const std::string& name)
        : m_root(std::filesystem::temp_directory_path() / (name + "." + std::to_string(getpid()))) {
        // Clears leftovers from an earlier process that had the same id.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    ~cBenchFolder() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which in a destructor would
        // end the program.
        std::filesystem::remove_all(m_root, ignored);
    }
    cBenchFolder(const cBenchFolder&) = delete;
    cBenchFolder& operator=(const cBenchFolder&) = delete;

    std::filesystem::path System(const std::string& relative) const { return m_root / relative; }
    // The path in the program's backslash form.
    std::string Program(const std::string& relative) const {
        std::string text = System(relative).string();
        for (char& c : text)
            if (c == '/')
                c = '\\';
        return text;
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories(System(relative).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are flushed before
        // return.
        std::ofstream(System(relative), std::ios::binary) << bytes;
    }

private:
    std::filesystem::path m_root;
};
