// The real program on the sample game under Xvfb, quit at awkward moments: a close request under the logo
// ends the program.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace e2e;

class Quitting : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXTools())
            GTEST_SKIP() << "Xvfb, xdotool and imagemagick are needed";
        ASSERT_TRUE(fs::exists(fs::path(QV_BIN_DIR) / "data" / "levels")) << "the sample data is not built";
        fs::remove_all(UserFolder());
        m_x = std::make_unique<XServer>();
        ASSERT_TRUE(m_x->m_ready);
        UseXServer(*m_x);
    }
    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            WaitForExit(m_pid, seconds(20));
        }
    }
    std::unique_ptr<XServer> m_x;
    pid_t m_pid = -1;
};

TEST_F(Quitting, ACloseRequestUnderTheLogoEndsTheProgram) {
    m_pid = StartProgram(HomeLaunch());
    ASSERT_GT(m_pid, 0);
    ASSERT_TRUE(WaitUntil([] { return LogHas("Logo window shown: "); }, seconds(20))) << Log();
    std::this_thread::sleep_for(milliseconds(500));
    m_x->Tool("xdotool key alt+F4");
    EXPECT_EQ(WaitForExit(m_pid, seconds(20)), 0) << "the request under the logo was dropped";
    m_pid = -1;
}

} // namespace
