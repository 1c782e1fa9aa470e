// The simulator on its own, driven with raw bytes from the port's side.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "reader_sim/simulator.h"
#include "testing/pty.h"

using namespace readersim;

namespace {

// The port's side of the pseudo-terminal, raw.
struct Port {
    // Non-blocking, so receive can poll with plain reads.
    explicit Port(const std::string& path) : fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~Port() { ::close(fd); }
    // ASSERT in a void helper only returns from send, not from the test.
    void send(const Bytes& b) { ASSERT_EQ(::write(fd, b.data(), b.size()), ssize_t(b.size())); }
    Bytes receive(size_t atLeast, int timeoutMs = 1000)
    {
        Bytes out;
        // waited grows by 5 each pass whether or not bytes arrived, so at most timeoutMs / 5
        // passes are made. The result can be shorter than atLeast.
        for (int waited = 0; out.size() < atLeast && waited < timeoutMs; waited += 5) {
            uint8_t buf[8192];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                out.insert(out.end(), buf, buf + n);
            else
                ::usleep(5000);
        }
        return out;
    }
    int fd;
};

} // namespace

TEST(ReaderSimWire, CheckValueAndExampleFrames)
{
    Bytes digits;
    for (char c = '1'; c <= '9'; ++c)
        digits.push_back(static_cast<uint8_t>(c));
    // Check value over the ASCII digits 1 to 9.
    EXPECT_EQ(crcOf(digits), 0x57FF);
    EXPECT_EQ(encodeFrame({0x01, 0x05, 0x17}), (Bytes{0xC0, 0x01, 0x05, 0x17, 0xF2, 0xB4, 0xC1}));
    // The CRC's second byte 0xC1 goes out escaped as 0x7D 0xE1.
    EXPECT_EQ(encodeFrame({0x05, 0x05, 0x17}), (Bytes{0xC0, 0x05, 0x05, 0x17, 0x7D, 0xE1, 0xD6, 0xC1}));
    EXPECT_EQ(encodeFrame({0x03, 0x08, 0x01, 0x38, 0x22, 0x0C}),
              (Bytes{0xC0, 0x03, 0x08, 0x01, 0x38, 0x22, 0x0C, 0x1C, 0x99, 0xC1}));
    // Length 6 and command 23 with the reply bit, 0x97.
    EXPECT_EQ(withCrc(replyBody(1, 23, {0x21})), (Bytes{0x01, 0x06, 0x97, 0x21, 0x23, 0xC7}));
    EXPECT_EQ(eventRecord(23, 59, 999, 2), (Bytes{0x57, 0xEF, 0xE7}));
    EXPECT_EQ(dateMarker(5, 3, 2001), (Bytes{0x83, 0x05, 0x01}));
}

TEST(ReaderSim, AnnouncesAndSendsAStreamAndLogsFrames)
{
    testing_support::PseudoTerminal pty(7);
    ASSERT_TRUE(pty.ok());
    ReaderSimulator sim(pty.masterFd());
    // One marker and one event make 6 bytes of memory.
    Device& d = sim.addDevice(17);
    d.addDate(5, 3, 2001);
    d.addEvent(23, 59, 999, 2);
    Port port(pty.slavePath());

    port.send(encodeFrame({17, 5, 12}));
    // Command 12 announces the length 6 in a 5-byte reply.
    EXPECT_EQ(port.receive(10), encodeFrame(replyBody(17, 12, {6, 0, 0, 0, 0})));
    port.send(encodeFrame({17, 5, 48}));
    // The first block, numbered 1, holds the whole memory.
    EXPECT_EQ(port.receive(12), encodeFrame(blockBody(17, 1, {0x83, 0x05, 0x01, 0x57, 0xEF, 0xE7})));
    port.send(encodeFrame({17, 5, 50}));
    // Command 50 gets no reply, so the test waits on the log instead.
    ASSERT_TRUE(sim.waitForCommand(17, 50));
    EXPECT_EQ(sim.commands(17), (std::vector<uint8_t>{12, 48, 50}));
    // Nobody at address 18, and a broadcast gets no answer.
    port.send(encodeFrame({18, 5, 12}));
    port.send(encodeFrame({0, 5, 11}));
    // Waiting for the broadcast ensures both frames were handled before checking for silence.
    ASSERT_TRUE(sim.waitForCommand(0, 11));
    EXPECT_TRUE(port.receive(1, 50).empty());
    // The broadcast clear reached device 17 even though nothing was answered.
    sim.withDevice(17, [](Device& dev) { EXPECT_TRUE(dev.memory.empty()); });
}

TEST(ReaderSim, FaultsShapeTheReply)
{
    testing_support::PseudoTerminal pty(7);
    ASSERT_TRUE(pty.ok());
    ReaderSimulator sim(pty.masterFd());
    sim.addDevice(3);
    Port port(pty.slavePath());
    const Bytes request = encodeFrame({3, 5, 11});
    const Bytes good = encodeFrame(replyBody(3, 11, {}));

    // Each fault is used once. This one turns the reply to command 11 into error 7.
    sim.addFault(3, Fault::deviceError(7, 11));
    port.send(request);
    EXPECT_EQ(port.receive(good.size()), encodeFrame(errorBody(3, 11, 7)));

    sim.addFault(3, Fault::echo());
    port.send(request);
    // Echo sends the request's bytes back, then the normal reply.
    Bytes expected = request;
    expected.insert(expected.end(), good.begin(), good.end());
    EXPECT_EQ(port.receive(expected.size()), expected);

    sim.addFault(3, Fault::fromOtherAddress(9));
    port.send(request);
    // The copy from address 9 arrives before the good reply.
    expected = encodeFrame(replyBody(9, 11, {}));
    expected.insert(expected.end(), good.begin(), good.end());
    EXPECT_EQ(port.receive(expected.size()), expected);

    sim.addFault(3, Fault::drop());
    port.send(request);
    // The dropped request gets nothing, and the next one is answered normally because the fault
    // was used up.
    EXPECT_TRUE(port.receive(1, 50).empty());
    port.send(request);
    EXPECT_EQ(port.receive(good.size()), good);

    // A frame with a bad CRC is logged and ignored.
    Bytes bad = request;
    // Flips a bit in the first CRC byte.
    bad[bad.size() - 2] ^= 1;
    port.send(bad);
    // Five earlier requests plus the bad one make six logged frames.
    ASSERT_TRUE(sim.waitFor([](const auto& log) { return log.size() == 6; }, 1000));
    EXPECT_FALSE(sim.frames().back().crcOk);
    EXPECT_TRUE(port.receive(1, 50).empty());
}

// Paced, a reply cannot reach the port before the request and the reply
// could have crossed the line at 11 bits a byte; every byte that crossed is
// counted, stuffing included.
TEST(ReaderSim, PacedLineTakesTheBytesTime)
{
    testing_support::PseudoTerminal pty(7);
    ASSERT_TRUE(pty.ok());
    ReaderSimulator sim(pty.masterFd());
    constexpr uint32_t kBaud = 9600;
    sim.setLineRate(kBaud);
    Device& d = sim.addDevice(17);
    for (int i = 0; i < 40; ++i)
        d.addEvent(12, 0, 193, 0);  // card 193: its low byte 0xC1 is stuffed
    // Opened directly without an announce. Its 120 bytes fit in one block.
    d.openStream(d.memory);
    Port port(pty.slavePath());

    const Bytes request = encodeFrame({17, 5, 48});
    const Bytes reply = encodeFrame(blockBody(17, 1, d.memory));
    const auto start = std::chrono::steady_clock::now();
    port.send(request);
    EXPECT_EQ(port.receive(reply.size(), 5000), reply);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The request and reply bytes at 11 bits each at 9600 baud. For example, 150 bytes in all take
    // about 172 ms.
    const auto floor = std::chrono::microseconds((request.size() + reply.size()) * 11'000'000 / kBaud);
    EXPECT_GE(elapsed, floor);
    // Exactly the framed bytes in both directions, stuffing included.
    EXPECT_EQ(sim.lineBytes(), request.size() + reply.size());
}
