/*
 * Opens a numbered serial port on Linux through termios and wraps the descriptor in TermiosPort,
 * the SerialTransport implementation. The port is configured for 9600 baud, 8 data bits, even
 * parity and marked error bytes. Every received byte passes through ParmrkDecoder. Marked bytes,
 * and growth in the driver's overrun counters, set a line error that takeLineError reports and
 * clears. Opening takes an flock and TIOCEXCL before configuring, maps each failure to a
 * SerialOpenError, and times all waits against the monotonic clock.
 */
#include "platform/serial.h"

#include "parmrk.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kReadIntervalMs = 10;
// A write may take 100 ms plus 10 ms per byte, sending and draining included. For 20 bytes that is
// 300 ms.
constexpr int kWriteConstantMs = 100;
constexpr int kWritePerByteMs = 10;

// The port's own timeouts are device time, not the system's replaceable
// clock; kept in microseconds so a wait is never cut short by rounding.
int64_t monotonicUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

// Rounds up so poll never gives up early: 1 µs becomes 1 ms, and 1500 µs becomes 2 ms.
int pollTimeoutMs(int64_t leftUs) { return static_cast<int>((leftUs + 999) / 1000); }

// Waits for `events` until the absolute deadline; >0 ready, 0 timed out, <0 error.
int waitFor(int fd, short events, int64_t deadlineUs, short& revents)
{
    for (;;) {
        const int64_t left = deadlineUs - monotonicUs();
        if (left <= 0)
            return 0;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, pollTimeoutMs(left));
        if (r < 0 && errno == EINTR)
            continue;
        // An EINTR or a timeout both loop back to recompute the time left. The function returns 0
        // only once the deadline has really passed.
        if (r == 0)
            continue; // the deadline decides, not poll's rounding
        revents = p.revents;
        return r;
    }
}

void sleepUntil(int64_t deadlineUs)
{
    // poll with no descriptors acts as a sleep. It is repeated because a signal can end it early.
    for (int64_t left = deadlineUs - monotonicUs(); left > 0; left = deadlineUs - monotonicUs())
        ::poll(nullptr, 0, pollTimeoutMs(left));
}

// configure treats these errors from the modem-line ioctls as a line with no such controls, not as
// a failure.
bool ignorableModemError(int e) { return e == ENOTTY || e == EINVAL; }

class TermiosPort : public SerialTransport {
public:
    explicit TermiosPort(int fd) : fd_(fd)
    {
        // The baseline for overrun checks. If the driver lacks counters, overruns are never
        // checked.
        haveCounters_ = ::ioctl(fd_, TIOCGICOUNT, &counters_) == 0;
    }

    ~TermiosPort() override
    {
        // The exclusive mark outlives our descriptor on a terminal someone
        // else keeps open (the master of a pseudo-terminal): take it back.
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }

    Read readByte(uint8_t& byte) override
    {
        // The deadline is fixed on entry, so the bytes of one marked sequence share the 10 ms. A
        // sequence cut off by the timeout stays in the decoder for the next call.
        const int64_t deadline = monotonicUs() + kReadIntervalMs * 1000;
        for (;;) {
            uint8_t in;
            const ssize_t r = ::read(fd_, &in, 1);
            if (r == 1) {
                switch (decoder_.feed(in, byte)) {
                case ParmrkDecoder::Out::None:
                    // An FF or FF 00 prefix completes nothing, so the next byte is read at once.
                    continue;
                case ParmrkDecoder::Out::ErrorByte:
                    lineError_ = true;
                    [[fallthrough]];
                case ParmrkDecoder::Out::Byte:
                    return Read::Byte;
                }
            }
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0 && errno != EAGAIN)
                return Read::Failed;
            // Reached on EAGAIN or a zero-byte read, since VMIN and VTIME are zero and the
            // descriptor is non-blocking.
            short revents = 0;
            const int w = waitFor(fd_, POLLIN, deadline, revents);
            if (w < 0)
                return Read::Failed;
            if (w == 0)
                return Read::Nothing;
            if (revents & (POLLERR | POLLNVAL))
                return Read::Failed;
            if (!(revents & POLLIN)) {
                // Hung up: nothing will come within this interval.
                sleepUntil(deadline);
                return Read::Nothing;
            }
        }
    }

    bool write(const uint8_t* data, size_t n) override
    {
        // Partial writes are resumed, and EAGAIN or a zero-byte write waits for POLLOUT. One
        // deadline covers both loops.
        const int64_t deadline =
            monotonicUs() + (kWriteConstantMs + kWritePerByteMs * static_cast<int64_t>(n)) * 1000;
        size_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(fd_, data + done, n - done);
            if (w > 0) {
                done += static_cast<size_t>(w);
                continue;
            }
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0 && errno != EAGAIN)
                return false;
            short revents = 0;
            if (waitFor(fd_, POLLOUT, deadline, revents) <= 0 || (revents & (POLLERR | POLLNVAL)))
                return false;
        }
        // A write is done when the bytes have left, as the line's timing
        // (reply deadlines start after sending) expects.
        for (;;) {
            int pending = 0;
            // If the output queue cannot be read, the bytes are counted as sent.
            if (::ioctl(fd_, TIOCOUTQ, &pending) != 0 || pending <= 0)
                return true;
            if (monotonicUs() >= deadline)
                return false;
            ::poll(nullptr, 0, 1);
        }
    }

    void purge() override
    {
        ::tcflush(fd_, TCIOFLUSH);
        // Without this, a half-seen FF prefix would swallow the first byte after the flush.
        decoder_.reset();
    }

    // Reports marked bytes and overrun growth since the last call. The baseline is moved forward
    // each time, so each overrun is reported once.
    bool takeLineError() override
    {
        bool error = lineError_;
        lineError_ = false;
        if (haveCounters_) {
            serial_icounter_struct now{};
            if (::ioctl(fd_, TIOCGICOUNT, &now) == 0) {
                if (now.overrun != counters_.overrun || now.buf_overrun != counters_.buf_overrun)
                    error = true;
                counters_ = now;
            }
        }
        return error;
    }

private:
    int fd_;
    ParmrkDecoder decoder_;
    bool lineError_ = false;
    bool haveCounters_ = false;
    serial_icounter_struct counters_{};
};

// A pseudo-terminal has no parity or character size: the kernel drops those
// bits and the C library then reports the whole setting as refused. Accept
// that on a pseudo-terminal when everything else took effect.
bool settingsHeldOnPseudoTerminal(int fd, const termios& wanted)
{
    struct stat st{};
    // The range of device majors this code takes as pseudo-terminals.
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || major(st.st_rdev) < 136 ||
        major(st.st_rdev) > 143)
        return false;
    termios now{};
    if (::tcgetattr(fd, &now) != 0)
        return false;
    const tcflag_t ignored = PARENB | PARODD | CSIZE;
    // Only these fields and the speeds are compared, not c_cc.
    return now.c_iflag == wanted.c_iflag && now.c_oflag == wanted.c_oflag &&
           now.c_lflag == wanted.c_lflag &&
           (now.c_cflag & ~ignored) == (wanted.c_cflag & ~ignored) &&
           ::cfgetispeed(&now) == ::cfgetispeed(&wanted) &&
           ::cfgetospeed(&now) == ::cfgetospeed(&wanted);
}

// The link runs in raw mode with 8E1: no PARODD gives even parity and no CSTOPB one stop bit. It
// has no flow control, CLOCAL ignores modem status, and HUPCL is cleared so closing does not drop
// the lines. INPCK and PARMRK, with IGNPAR, IGNBRK and BRKINT cleared, make the driver send errors
// and breaks as FF 00 x. ISTRIP is cleared so a real 0xFF arrives intact.
bool configure(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    t.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | ISTRIP | IXON | IXOFF | IXANY);
    t.c_iflag |= INPCK | PARMRK;
    t.c_cflag &= ~(CSIZE | PARODD | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CS8 | PARENB | CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    // With VMIN and VTIME at zero, read never waits; readByte does the waiting itself.
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, B9600) != 0 || ::cfsetospeed(&t, B9600) != 0)
        return false;
    if (::tcsetattr(fd, TCSANOW, &t) != 0 && !settingsHeldOnPseudoTerminal(fd, t))
        return false;

    // DTR is dropped and RTS is raised.
    int dtr = TIOCM_DTR;
    if (::ioctl(fd, TIOCMBIC, &dtr) != 0 && !ignorableModemError(errno))
        return false;
    int rts = TIOCM_RTS;
    if (::ioctl(fd, TIOCMBIS, &rts) != 0 && !ignorableModemError(errno))
        return false;
    ::tcflush(fd, TCIOFLUSH);
    return true;
}

} // namespace

std::string serialDeviceForPort(int port)
{
    // Ports count from 1. A non-empty environment variable named after the port chooses the
    // device; otherwise port 1 is /dev/ttyS0. A port below 1 gives an empty name, which
    // openSerialPort reports as Failed.
    if (port < 1)
        return {};
    const std::string var = "ZELVARO_COM" + std::to_string(port);
    if (const char* dev = std::getenv(var.c_str()); dev && dev[0] != '\0')
        return dev;
    return "/dev/ttyS" + std::to_string(port - 1);
}

namespace {

SerialOpenError causeOfOpen(int e)
{
    switch (e) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case EIO: // a serial device file with no hardware behind it
        return SerialOpenError::NoDevice;
    case EACCES:
    case EPERM:
    case EROFS:
        return SerialOpenError::NoPermission;
    case EBUSY: // another holder's TIOCEXCL
        return SerialOpenError::Busy;
    default:
        return SerialOpenError::Failed;
    }
}

} // namespace

std::unique_ptr<SerialTransport> openSerialPort(int port, SerialOpenError* why)
{
    SerialOpenError ignored;
    SerialOpenError& cause = why ? *why : ignored;
    // Failed is set up front, so every early return leaves a cause, even when `why` is null.
    cause = SerialOpenError::Failed;
    const std::string dev = serialDeviceForPort(port);
    if (dev.empty())
        return nullptr;
    int fd;
    do {
        // O_NONBLOCK keeps the open from waiting on the line, and the later reads and writes rely
        // on it.
        fd = ::open(dev.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        cause = causeOfOpen(errno);
        return nullptr;
    }
    // Closes the descriptor and records the cause. The nullptr converts to an empty unique_ptr.
    auto refuse = [&](SerialOpenError c) {
        ::close(fd);
        cause = c;
        return nullptr;
    };
    if (!::isatty(fd))
        return refuse(SerialOpenError::NotSerial);
    // Not shared: the flock keeps out every other opener of this system
    // (root included), TIOCEXCL any other non-root program.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return refuse(errno == EWOULDBLOCK ? SerialOpenError::Busy : SerialOpenError::Failed);
    if (::ioctl(fd, TIOCEXCL) != 0)
        return refuse(SerialOpenError::Failed);
    if (!configure(fd)) {
        ::ioctl(fd, TIOCNXCL);
        return refuse(SerialOpenError::Failed);
    }
    cause = SerialOpenError::None;
    // From here on, the TermiosPort owns and closes the descriptor.
    return std::make_unique<TermiosPort>(fd);
}

SerialOpenError probeSerialPort(int port)
{
    SerialOpenError cause = SerialOpenError::Failed;
    // The returned port is dropped at once, which closes it and releases its lock and exclusive
    // mark.
    openSerialPort(port, &cause);
    return cause;
}

} // namespace platform
