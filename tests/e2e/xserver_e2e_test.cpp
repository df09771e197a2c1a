// The X server of an end-to-end test: a display whose socket another server holds, without a lock file,
// is not free, and the server that came up holds its display and answers there.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <string>

using namespace e2e;

namespace {

// Binds the abstract socket an X server of that display listens on; -1 when it cannot.
int HoldAbstractSocket(int number) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    std::memcpy(address.sun_path + 1, name.data(), name.size()); // a leading NUL: the abstract namespace
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 1) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

TEST(TestXServer, ADisplayWhoseSocketAnotherHoldsIsNotFreeAndTheServerHoldsItsOwn) {
    int number = 999;
    while (number > 100 && !XServer::DisplayFree(number))
        --number;
    ASSERT_TRUE(XServer::DisplayFree(number));
    const int held = HoldAbstractSocket(number);
    ASSERT_GE(held, 0) << std::strerror(errno);
    EXPECT_FALSE(XServer::DisplayFree(number)) << "a held socket without a lock file";
    close(held);
    EXPECT_TRUE(XServer::DisplayFree(number));

    if (!HaveXTools())
        GTEST_SKIP() << "Xvfb is needed";
    const XServer x;
    ASSERT_TRUE(x.m_ready) << x.m_failure;
    const int own = std::atoi(x.m_display.c_str() + 1);
    EXPECT_FALSE(XServer::DisplayFree(own));
    EXPECT_NE(x.Tool("xdpyinfo 2>/dev/null | grep dimensions").find("1024x768"), std::string::npos);
}
