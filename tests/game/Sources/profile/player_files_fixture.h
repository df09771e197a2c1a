// Test fixture for the player's files: a fresh singleton list and a user data folder of its own.
#pragma once

#include "engine/core/singleton.h"
#include "game/Sources/record_bytes.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
