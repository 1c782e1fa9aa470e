#include "platform/serial.h"

#include "../src/parmrk.h"
#include "testing/pty.h"
#include "testing/temp_tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using namespace platform;
using testing_support::PseudoTerminal;

namespace {

// Reads what the port receives until `n` bytes came or reads stay empty for
// a while (a pseudo-terminal hands bytes over asynchronously).
std::string readFromPort(SerialTransport& port, size_t n)
{
    std::string got;
    int idle = 0;
    while (got.size() < n && idle < 200) {
        uint8_t b;
        const auto r = port.readByte(b);
        if (r == SerialTransport::Read::Byte) {
            got.push_back(static_cast<char>(b));
            idle = 0;
        } else {
            EXPECT_EQ(r, SerialTransport::Read::Nothing);
            ++idle;
        }
    }
    return got;
}

std::string allBytes()
{
    std::string s;
    for (int b = 0; b < 256; ++b)
        s.push_back(static_cast<char>(b));
    return s;
}

} // namespace

TEST(SerialDevice, PortNumberNamesTheDevice)
{
    unsetenv("ZELVARO_COM3");
    EXPECT_EQ(serialDeviceForPort(1), "/dev/ttyS0");
    EXPECT_EQ(serialDeviceForPort(3), "/dev/ttyS2");
    setenv("ZELVARO_COM3", "/tmp/line", 1);
    EXPECT_EQ(serialDeviceForPort(3), "/tmp/line");
    unsetenv("ZELVARO_COM3");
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
    EXPECT_EQ(pty.read(all.size(), 5000), all);

    ASSERT_TRUE(pty.write(all));
    EXPECT_EQ(readFromPort(*port, all.size()), all);
    EXPECT_FALSE(port->takeLineError());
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
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
    }
}

TEST(SerialPty, SecondOpenFailsWhileTheFirstIsOpen)
{
    PseudoTerminal pty(4);
    ASSERT_TRUE(pty.ok());
    auto first = openSerialPort(4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(openSerialPort(4), nullptr);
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
    EXPECT_EQ(readFromPort(*port, 1), "a");
    port->purge();
    uint8_t b;
    EXPECT_EQ(port->readByte(b), SerialTransport::Read::Nothing);
    ASSERT_TRUE(pty.write("d"));
    EXPECT_EQ(readFromPort(*port, 1), "d");
}

TEST(SerialPty, EnvironmentIsRestored)
{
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParmrkDecoder d;
        for (const Step& s : c.steps) {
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
    d.reset();
    EXPECT_EQ(d.feed(0x00, out), Out::Byte);
}
