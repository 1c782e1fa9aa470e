/*
 * Sets up a pseudo-terminal whose master end is opened non-blocking and whose slave end is put in
 * raw mode, then publishes the slave's path in ZELVARO_COM<port> until the destructor puts the old
 * value back. write and read both loop on the non-blocking master, retrying after EAGAIN and using
 * poll to wait out the rest of a deadline taken from a monotonic clock, so a change of the wall
 * clock cannot stretch or cut a wait.
 */
#include "testing/pty.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace testing_support {
namespace {

int64_t nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds on the monotonic clock, for example 3 s and 250 000 000 ns give 3250.
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

} // namespace

PseudoTerminal::PseudoTerminal(int port)
    : port_(port), variable_("ZELVARO_COM" + std::to_string(port))
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    char name[128];
    // On any failure master_ stays -1, so ok() is false and the environment is left as it was.
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || ::ptsname_r(fd, name, sizeof name) != 0) {
        ::close(fd);
        return;
    }
    // Raw from the start, so nothing sent before the port is set up is
    // echoed or translated.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        termios t{};
        if (::tcgetattr(slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(slave, TCSANOW, &t);
        }
        ::close(slave);
    }
    // The master is kept even when the slave could not be opened for the raw setup.
    master_ = fd;
    slave_ = name;
    // The old value is taken before setenv overwrites it, so the destructor can restore it.
    if (const char* old = std::getenv(variable_.c_str()))
        previous_ = old;
    ::setenv(variable_.c_str(), slave_.c_str(), 1);
}

PseudoTerminal::~PseudoTerminal()
{
    // A failed construction never touched the variable, so there is nothing to restore.
    if (master_ < 0)
        return;
    if (previous_)
        ::setenv(variable_.c_str(), previous_->c_str(), 1);
    else
        ::unsetenv(variable_.c_str());
    ::close(master_);
}

bool PseudoTerminal::write(std::string_view bytes)
{
    const int64_t deadline = nowMs() + 1000;
    while (!bytes.empty()) {
        const ssize_t w = ::write(master_, bytes.data(), bytes.size());
        if (w > 0) {
            bytes.remove_prefix(static_cast<size_t>(w));
            continue;
        }
        // A zero write, EAGAIN and EINTR all fall through to wait for room until the one-second
        // deadline.
        if (w < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const int64_t left = deadline - nowMs();
        if (left <= 0)
            return false;
        pollfd p{master_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
    return true;
}

std::string PseudoTerminal::read(size_t n, int timeoutMs)
{
    std::string out;
    const int64_t deadline = nowMs() + timeoutMs;
    // Asking for zero bytes returns empty at once.
    while (out.size() < n) {
        char buf[256];
        const size_t want = std::min(sizeof buf, n - out.size());
        const ssize_t r = ::read(master_, buf, want);
        if (r > 0) {
            out.append(buf, static_cast<size_t>(r));
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && errno != EAGAIN)
            break; // EIO: nobody holds the slave side
        const int64_t left = deadline - nowMs();
        if (left <= 0)
            break;
        pollfd p{master_, POLLIN, 0};
        // A poll that times out or fails ends the read with whatever came so far.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
    }
    return out;
}

// With size_t(-1) as the count only the clock stops the loop, and a zero timeout makes the first
// EAGAIN end it, so only bytes already buffered are returned.
std::string PseudoTerminal::readAvailable() { return read(static_cast<size_t>(-1), 0); }

} // namespace testing_support
