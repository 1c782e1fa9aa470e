/*
 * Tests the serial port layer: how a port number maps to a device, why an open fails, raw byte
 * transfer over a pseudo-terminal, read timing, exclusive opening, purge, and the decoder that
 * turns driver marks into bytes and line errors. PseudoTerminal points a port's ZELVARO_COMn
 * variable at its slave side and puts the old value back afterwards, as EnvironmentIsRestored
 * checks. Open failures are checked through probeAsUser, so a run as root sees the causes an
 * ordinary user meets. A forked child holds a port to show that the lock also holds across
 * processes.
 */
#include "platform/serial.h"

#include "../src/parmrk.h"
#include "testing/pty.h"
#include "testing/temp_tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using testing_support::PseudoTerminal;

namespace {

// Reads what the port receives until `n` bytes came or reads stay empty for
// a while (a pseudo-terminal hands bytes over asynchronously).
std::string readFromPort(SerialTransport& port, size_t n)
{
    std::string got;
    int idle = 0;
    // 200 empty reads in a row end the wait; each empty read waits the port's interval, so a
    // silent sender cannot hang the test.
    while (got.size() < n && idle < 200) {
        uint8_t b;
        const auto r = port.readByte(b);
        if (r == SerialTransport::Read::Byte) {
            got.push_back(static_cast<char>(b));
            // Any byte restarts the idle count, so only a real pause ends the read.
            idle = 0;
        } else {
            // Any other result fails the test but still counts as idle, so the loop still ends.
            EXPECT_EQ(r, SerialTransport::Read::Nothing);
            ++idle;
        }
    }
    return got;
}

std::string allBytes()
{
    std::string s;
    // Every value from 0 to 255, once each and in order.
    for (int b = 0; b < 256; ++b)
        s.push_back(static_cast<char>(b));
    return s;
}

} // namespace

TEST(SerialDevice, PortNumberNamesTheDevice)
{
    // With the override cleared the default device is used: port n maps to /dev/ttyS(n-1), so port
    // 3 gives ttyS2.
    unsetenv("ZELVARO_COM3");
    EXPECT_EQ(serialDeviceForPort(1), "/dev/ttyS0");
    EXPECT_EQ(serialDeviceForPort(3), "/dev/ttyS2");
    // A set ZELVARO_COMn variable replaces the default device for that port.
    setenv("ZELVARO_COM3", "/tmp/line", 1);
    EXPECT_EQ(serialDeviceForPort(3), "/tmp/line");
    unsetenv("ZELVARO_COM3");
    // Port 0 has no device, and opening it gives no port.
    EXPECT_EQ(serialDeviceForPort(0), "");
    EXPECT_EQ(openSerialPort(0), nullptr);
}

TEST(SerialDevice, AFileThatIsNoTerminalIsRefused)
{
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "COM", "");
    setenv("ZELVARO_COM9", (dir / "COM").c_str(), 1);
    EXPECT_EQ(openSerialPort(9), nullptr);
    unsetenv("ZELVARO_COM9");
}

namespace {

// The cause of a failed open as a user without special rights sees it: a
// test running as root probes from a child that has given its rights up.
SerialOpenError probeAsUser(int port)
{
    // A user without root rights probes directly, since its result already matches what an
    // ordinary user sees.
    if (::geteuid() != 0)
        return probeSerialPort(port);
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is dropped before the user, because after setuid the group could no longer be
        // changed; if either call fails, the child exits with 100 instead of probing as root.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(probeSerialPort(port)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The probe result travels as the child's exit status, so every SerialOpenError value must fit
    // in 0..255.
    return static_cast<SerialOpenError>(WEXITSTATUS(status));
}

// Another process holds port `port` while `body` runs.
void whileAnotherProcessHolds(int port, const std::function<void()>& body)
{
    // ready carries the child's open result to the parent; done keeps the child, and its open
    // port, alive until body has run.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        auto held = openSerialPort(port); // opened after the fork: its own lock
        const char ok = held ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        char c;
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char ok = 0;
    // Blocks until the child has tried to open, so body never runs before the port is held.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    // Closing done's write end afterwards ends the child's blocking read with end-of-file, so the
    // child exits and releases the port.
    body();
    ::close(done[1]);
    ::close(ready[0]);
    ::waitpid(child, nullptr, 0);
}

} // namespace

TEST(SerialOpenCause, EachFailureNamesItsCause)
{
    testing_support::TempDir dir;
    const auto missing = dir / "nothing-here";
    // A file with all rights removed stands for a device the user may not open; root ignores these
    // rights, which is why the probe goes through probeAsUser.
    const auto locked = dir / "COM-no-rights";
    testing_support::writeFile(locked, "");
    ::chmod(locked.c_str(), 0);
    ::chmod(dir.path().c_str(), 0755);
    const auto plain = dir / "plain-file";
    testing_support::writeFile(plain, "");
    ::chmod(plain.c_str(), 0666);

    struct Case {
        const char* name;
        std::string device;
        SerialOpenError cause;
    };
    // openSerialPort must fail in every case, while the probe must name each case's own cause.
    for (const Case& c : {Case{"missing device", missing.string(), SerialOpenError::NoDevice},
                          Case{"no rights", locked.string(), SerialOpenError::NoPermission},
                          Case{"no terminal", plain.string(), SerialOpenError::NotSerial}}) {
        setenv("ZELVARO_COM7", c.device.c_str(), 1);
        EXPECT_EQ(openSerialPort(7), nullptr) << c.name;
        EXPECT_EQ(probeAsUser(7), c.cause) << c.name;
    }
    unsetenv("ZELVARO_COM7");

    // The default device of a port outside what this machine has.
    EXPECT_EQ(probeSerialPort(0), SerialOpenError::Failed);
}

TEST(SerialOpenCause, APortHeldByAnotherProcessIsBusy)
{
    PseudoTerminal pty(6);
    ASSERT_TRUE(pty.ok());
    // Inside body, opening and probing both see the port as Busy, and openSerialPort reports the
    // cause through its out-parameter.
    whileAnotherProcessHolds(6, [] {
        SerialOpenError why = SerialOpenError::None;
        EXPECT_EQ(openSerialPort(6, &why), nullptr);
        EXPECT_EQ(why, SerialOpenError::Busy);
        EXPECT_EQ(probeSerialPort(6), SerialOpenError::Busy);
    });
    // Free again: it opens, and the probe says so.
    EXPECT_EQ(probeSerialPort(6), SerialOpenError::None);
    // why starts as Failed, so the check shows that a successful open writes None back.
    SerialOpenError why = SerialOpenError::Failed;
    EXPECT_NE(openSerialPort(6, &why), nullptr);
    EXPECT_EQ(why, SerialOpenError::None);
}

TEST(SerialPty, BytesPassUnchangedBothWays)
{
    PseudoTerminal pty(2);
    ASSERT_TRUE(pty.ok());
    auto port = openSerialPort(2);
    ASSERT_NE(port, nullptr);

    // Every byte value, 0xFF and the control characters included, passes
    // raw: no echo, no flow control, no line-ending translation.
    const std::string all = allBytes();
    ASSERT_TRUE(port->write(reinterpret_cast<const uint8_t*>(all.data()), all.size()));
    // All 256 values must arrive at the pty unchanged and in order.
    EXPECT_EQ(pty.read(all.size(), 5000), all);

    ASSERT_TRUE(pty.write(all));
    EXPECT_EQ(readFromPort(*port, all.size()), all);
    // A received 0xFF byte must not be reported as a line error.
    EXPECT_FALSE(port->takeLineError());
    // Nothing is sent back to the pty side, so the port does not echo what it receives.
    EXPECT_EQ(pty.readAvailable(), "");
}

TEST(SerialPty, ReadWithNothingPendingWaitsItsInterval)
{
    PseudoTerminal pty(2);
    ASSERT_TRUE(pty.ok());
    auto port = openSerialPort(2);
    ASSERT_NE(port, nullptr);
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        uint8_t b = 0;
        EXPECT_EQ(port->readByte(b), SerialTransport::Read::Nothing);
        // An empty read takes at least 10 ms, so a polling loop never spins at full speed.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
    }
}

TEST(SerialPty, SecondOpenFailsWhileTheFirstIsOpen)
{
    PseudoTerminal pty(4);
    ASSERT_TRUE(pty.ok());
    auto first = openSerialPort(4);
    ASSERT_NE(first, nullptr);
    // A second open in the same process is refused while the first port is alive.
    EXPECT_EQ(openSerialPort(4), nullptr);
    // Destroying the first port frees the device for a new open.
    first.reset();
    auto again = openSerialPort(4);
    EXPECT_NE(again, nullptr);
}

TEST(SerialPty, PurgeDiscardsUnreadInput)
{
    PseudoTerminal pty(2);
    ASSERT_TRUE(pty.ok());
    auto port = openSerialPort(2);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(pty.write("abc"));
    // One byte is read, and b and c are left waiting in the input.
    EXPECT_EQ(readFromPort(*port, 1), "a");
    port->purge();
    uint8_t b;
    // After the purge, the waiting bytes are gone.
    EXPECT_EQ(port->readByte(b), SerialTransport::Read::Nothing);
    ASSERT_TRUE(pty.write("d"));
    // Input that arrives after the purge is received normally.
    EXPECT_EQ(readFromPort(*port, 1), "d");
}

TEST(SerialPty, EnvironmentIsRestored)
{
    // A value set before the pseudo-terminal exists must come back once the pseudo-terminal is
    // destroyed.
    setenv("ZELVARO_COM5", "/dev/previous", 1);
    {
        PseudoTerminal pty(5);
        ASSERT_TRUE(pty.ok());
        EXPECT_EQ(serialDeviceForPort(5), pty.slavePath());
    }
    EXPECT_EQ(serialDeviceForPort(5), "/dev/previous");
    unsetenv("ZELVARO_COM5");
}

TEST(SerialMarks, DriverMarksBecomeBytesAndLineErrors)
{
    using Out = ParmrkDecoder::Out;
    struct Step {
        uint8_t in;
        Out out;
        uint8_t byte;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"plain bytes", {{0x41, Out::Byte, 0x41}, {0x00, Out::Byte, 0x00}}},
        {"doubled FF is one FF", {{0xFF, Out::None, 0}, {0xFF, Out::Byte, 0xFF}, {0x01, Out::Byte, 0x01}}},
        {"parity or framing error on x", {{0xFF, Out::None, 0}, {0x00, Out::None, 0}, {0x5A, Out::ErrorByte, 0x5A}}},
        {"break", {{0xFF, Out::None, 0}, {0x00, Out::None, 0}, {0x00, Out::ErrorByte, 0x00}}},
        {"marked FF", {{0xFF, Out::None, 0}, {0x00, Out::None, 0}, {0xFF, Out::ErrorByte, 0xFF}, {0x07, Out::Byte, 0x07}}},
    };
    // Each case feeds a fresh decoder one byte at a time: FF FF gives one FF, FF 00 x gives x
    // flagged as an error byte (x is 00 for a break), and any other byte passes through as it is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParmrkDecoder d;
        for (const Step& s : c.steps) {
            // 0xEE marks out as not yet written; it is checked only when feed reports a byte.
            uint8_t out = 0xEE;
            EXPECT_EQ(d.feed(s.in, out), s.out);
            if (s.out != Out::None) {
                EXPECT_EQ(out, s.byte);
            }
        }
    }
    // A purge in the middle of a mark starts afresh.
    ParmrkDecoder d;
    uint8_t out;
    d.feed(0xFF, out);
    // reset drops the pending FF, so the 00 that follows is a plain byte rather than the second
    // byte of a mark.
    d.reset();
    EXPECT_EQ(d.feed(0x00, out), Out::Byte);
}
