// Test fixture for the player's files: a fresh singleton list, a user data folder of its own, and the
// little-endian encodings of the files' fields for writing expected bytes by hand.
#pragma once

#include "engine/core/singleton.h"
#include "platform/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace bytes {

inline std::string U32(uint32_t value) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}
inline std::string I32(int32_t value) {
    return U32(static_cast<uint32_t>(value));
}
inline std::string F32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return U32(bits);
}
inline std::string Byte(uint8_t value) {
    return std::string(1, static_cast<char>(value));
}
inline std::string Text(const std::string& text) {
    return U32(static_cast<uint32_t>(text.size())) + text;
}
inline std::string Wide(const std::u16string& text) {
    std::string out = U32(static_cast<uint32_t>(text.size()));
    for (const char16_t unit : text)
        out += Byte(unit & 0xFF) + Byte(unit >> 8);
    return out;
}

} // namespace bytes

class PlayerFilesTest : public testing::Test {
protected:
    void SetUp() override { InitSingletonList(); }
    void TearDown() override { DestroyAllSingletons(); }

    // The user data folder in the program's form.
    std::string Root() const { return m_dir.Program("user"); }
    // A file below the user data folder ("usersdata/profiles.pmf").
    std::string Read(const std::string& relative) const { return m_dir.ReadFile("user/" + relative); }
    void Write(const std::string& relative, const std::string& content) const {
        m_dir.WriteFile("user/" + relative, content);
    }
    bool Exists(const std::string& relative) const { return m_dir.Exists("user/" + relative); }
    // The names of the files moved aside from a file ("usersdata/profiles.pmf").
    std::vector<std::string> MovedAside(const std::string& relative) const {
        std::vector<std::string> found;
        const std::filesystem::path path = m_dir.System("user/" + relative);
        for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
            if (entry.path().filename().string().rfind(path.filename().string() + ".bad-", 0) == 0)
                found.push_back(entry.path().filename().string());
        return found;
    }

    ScratchDir m_dir;
};
