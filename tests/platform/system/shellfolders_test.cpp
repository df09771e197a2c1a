/*
 * Checks how the application data folder is chosen from XDG_DATA_HOME and HOME, and that the
 * program can name its own path. ScopedEnv swaps a variable for one scope, so no test leaks its
 * environment into the next. The first test needs QV_TEST_HOME in the environment, because it
 * builds a std::string from it.
 */
#include "platform/system/shellfolders.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Sets an environment variable for the scope of one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv runs, since that call may invalidate the pointer
        // getenv returned. m_had keeps a variable that was unset apart from one that was set but
        // empty.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(ShellFolders, ApplicationDataFolderFromXdgOrHome) {
    const std::string home = std::getenv("QV_TEST_HOME");
    const struct {
        const char* data_home;
        std::string expected;
    } cases[] = {
        {nullptr, home + "/.local/share"},
        {"", home + "/.local/share"},
        {"relative/dir", home + "/.local/share"},
        {"/", "/"},
        {"/tmp/", "/tmp"},
    };
    ScopedEnv home_env("HOME", home.c_str());
    for (const auto& c : cases) {
        // Built anew on each pass, so the destructor restores the variable before the next case. A
        // null data_home unsets it, while "" sets it to an empty value.
        ScopedEnv env("XDG_DATA_HOME", c.data_home);
        EXPECT_EQ(platform::GetApplicationDataFolder(), ProgramPath(c.expected))
            << (c.data_home ? c.data_home : "unset");
    }
    // A folder that does not exist yet is created.
    const std::string fresh = home + "/fresh/xdg";
    ScopedEnv env("XDG_DATA_HOME", fresh.c_str());
    EXPECT_EQ(platform::GetApplicationDataFolder(), ProgramPath(fresh));
    EXPECT_TRUE(std::filesystem::is_directory(home + "/fresh/xdg"));
}

TEST(ShellFolders, NoFolderWithoutXdgOrHome) {
    ScopedEnv data_home("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(platform::GetApplicationDataFolder(), "");
}

TEST(ShellFolders, ExecutablePathIsThisProgram) {
    EXPECT_EQ(platform::GetExecutablePath(),
              ProgramPath(std::string(QV_BIN_DIR) + "/test_platform_system_shellfolders_test"));
}

} // namespace
