// Readouts on the fake line: timing, progress and abort, bounds, and the
// decoding corners that need exact control over the stream.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "fake_transport.h"
#include "platform/file.h"
#include "testing/temp_tree.h"
#include "velcomm/readout.h"

using namespace velcomm;
using namespace velcomm_test;
using testing_support::readFile;

namespace {

// A device on the fake line that announces `memory` to any readout command
// and sends it in blocks, each `msPerBlockByte` × its length after the request.
struct FakeDevice {
    // The device shares the fake line with the fixture's link; install must run before a readout
    // so that the responder exists.
    explicit FakeDevice(std::shared_ptr<FakeLine> l) : line(std::move(l)) {}
    std::shared_ptr<FakeLine> line;
    // Address 17 matches the address most tests pass to Read.
    uint8_t address = 17;
    Bytes memory;
    Bytes announce;  // reply data to the announcing command; default: L
    double msPerByte = 0;
    // sent and block track how far the stream has gone; any announcing command resets both to
    // zero.
    size_t sent = 0;
    int block = 0;
    std::vector<Bytes> requests;  // bodies

    // Each frame written to the line is unescaped and recorded, and body[2] is taken as the
    // command byte. The end-of-stream command gets no reply, and a block request gets the next
    // slice of memory. Every other command counts as an announcement that restarts the stream.
    void install()
    {
        line->responder = [this](const Bytes& frame) {
            const Bytes body = unescapeFrame(frame);
            requests.push_back(body);
            const uint8_t cmd = body[2];
            if (cmd == kCmdEndStream)
                return;
            if (cmd == kCmdReadBlock) {
                // A block carries at most 4096 bytes, so 12003 bytes go out as 4096, 4096 and
                // 3811. Once everything has been sent, k is 0 and an empty block follows.
                const size_t k = std::min<size_t>(4096, memory.size() - sent);
                ++block;
                const Bytes data(memory.begin() + sent, memory.begin() + sent + k);
                sent += k;
                // Only the block number's low seven bits are sent. The delay grows with the block:
                // at 1.5 ms per byte, a full 4096-byte block arrives 2 + 6144 = 6146 ms after its
                // request.
                line->deliver(2 + static_cast<uint64_t>(msPerByte * k),
                              escapeFrame(blockBody(address, block & 0x7F, data)));
                return;
            }
            sent = 0;
            block = 0;
            Bytes data = announce;
            if (data.empty()) {
                const auto n = static_cast<uint32_t>(memory.size());
                // The announced length is the memory size in three little-endian bytes followed by
                // two zeros: 12003 = 0x2EE3 gives E3 2E 00 00 00. The read-new command gets the
                // same bytes, padded with zeros to eight.
                data = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), 0, 0};
                if (cmd == kCmdReadNew)
                    data.resize(8);
            }
            line->deliver(2, escapeFrame(replyBody(address, cmd, data)));
        };
    }
    // Counts the recorded requests whose command byte equals cmd.
    int count(uint8_t cmd) const
    {
        int n = 0;
        for (const auto& r : requests)
            n += r[2] == cmd;
        return n;
    }
};

// Records every call a readout makes on its VelProgress: each range, each position, and the
// fake-clock time of each pump.
struct BarRecord {
    platform::FakeClock* clock = nullptr;
    std::vector<std::pair<int32_t, int32_t>> ranges;
    std::vector<int32_t> positions;
    std::vector<uint64_t> pumpTimes;
    int abortOnPump = 0;  // 1-based; 0 never
    // The bar passes this record as its context, and the static callbacks cast it back.
    VelProgress bar{this, &setRange, &setPosition, &pump};

    static void setRange(void* c, int32_t lo, int32_t hi)
    {
        static_cast<BarRecord*>(c)->ranges.emplace_back(lo, hi);
    }
    static void setPosition(void* c, int32_t p) { static_cast<BarRecord*>(c)->positions.push_back(p); }
    static void pump(void* c)
    {
        auto* self = static_cast<BarRecord*>(c);
        self->pumpTimes.push_back(self->clock->now);
        // Sets the library's abort flag on the abortOnPump-th pump, counting from one, so the
        // abort comes from inside the readout.
        if (static_cast<int>(self->pumpTimes.size()) == self->abortOnPump)
            setAbort();
    }
};

// Builds a stream of a three-byte header, then three bytes per event. The first byte has the hour
// i % 24 in its low bits, with 0x20 set. The second holds the minute shifted left by two, with
// card bits 8 and 9 below it, and the third holds the card's low byte. Cards cycle through 1..999,
// so every event fits a line.
Bytes events(size_t records)
{
    Bytes b{0x83, 0x05, 0x01};  // 5 March 2001
    for (size_t i = 0; i < records; ++i) {
        const uint32_t card = 1 + i % 999;
        b.push_back(static_cast<uint8_t>(0x20 | (i % 24)));
        b.push_back(static_cast<uint8_t>(((i % 60) << 2) | (card >> 8)));
        b.push_back(static_cast<uint8_t>(card & 0xFF));
    }
    return b;
}

// The fake line runs on the same clock that ScopedClock installs for the library, so reply delays
// and progress deadlines pass in fake time instead of being waited out.
struct VelcommReadout : ::testing::Test {
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock};
    std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>(clock);
    std::unique_ptr<LinkHandle> link = makeLink(std::make_unique<FakeTransport>(line));
    testing_support::TempDir dir;
    std::string file = (dir / "odczyt.dat").string();
    FakeDevice dev{line};
    BarRecord rec;

    // BarRecord's pump reads this clock, so the pointer must be set before any readout.
    void SetUp() override { rec.clock = &clock; }
    // The abort flag is shared by the whole library; clearing it keeps one test's abort from
    // reaching the next.
    void TearDown() override { clearAbort(); }
};

} // namespace

TEST_F(VelcommReadout, ProgressIsSetAndPumpedAtMostEvery100Ms)
{
    // 4000 records of three bytes plus the three-byte header make 12003 bytes.
    dev.memory = events(4000);  // 12003 bytes, three blocks
    dev.msPerByte = 1.5;
    dev.install();
    ASSERT_EQ(Read(link.get(), 17, file, &rec.bar), kOk);

    // The range is set once, to 0..100, and positions only rise within it.
    EXPECT_EQ(rec.ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, 100}}));
    ASSERT_GE(rec.positions.size(), 3u);
    EXPECT_EQ(rec.positions.front(), 0);
    for (size_t i = 1; i < rec.positions.size(); ++i) {
        EXPECT_GE(rec.positions[i], rec.positions[i - 1]);
        EXPECT_LE(rec.positions[i], 100);
    }
    EXPECT_EQ(rec.pumpTimes.size(), rec.positions.size());
    // Each pump comes more than 100 ms of fake time after the one before; blocks take seconds, so
    // that still yields at least three positions.
    for (size_t i = 1; i < rec.pumpTimes.size(); ++i)
        EXPECT_GT(rec.pumpTimes[i] - rec.pumpTimes[i - 1], 100u) << i;
    // Each of the 4000 events becomes one 23-byte line.
    EXPECT_EQ(readFile(file).size(), 4000u * 23);
    EXPECT_EQ(dev.count(kCmdEndStream), 1);
    // After the stream, Read leaves the link's reply timeout at its default.
    EXPECT_EQ(link->replyTimeout, kDefaultReplyTimeout);
}

TEST_F(VelcommReadout, AbortFromThePumpStopsWithCommand50AndKeepsTheLines)
{
    dev.memory = events(4000);
    dev.msPerByte = 1.5;
    dev.install();
    // An abort on the third pump lands partway through the stream.
    rec.abortOnPump = 3;
    EXPECT_EQ(Read(link.get(), 17, file, &rec.bar), kAborted);
    const auto written = readFile(file).size();
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, 4000u * 23);
    // Only whole lines reach the file, and the last request is the only end-of-stream command.
    EXPECT_EQ(written % 23, 0u);
    EXPECT_EQ(dev.requests.back()[2], kCmdEndStream);
    EXPECT_EQ(dev.count(kCmdEndStream), 1);
}

TEST_F(VelcommReadout, AbortBeforeTheReadoutIsForgotten)
{
    dev.memory = events(10);
    dev.install();
    // An abort set before Read is discarded when it starts, so the readout completes.
    setAbort();
    EXPECT_EQ(Read(link.get(), 17, file, &rec.bar), kOk);
}

TEST_F(VelcommReadout, ANullBarStillRuns)
{
    dev.memory = events(2000);
    dev.msPerByte = 1.5;
    dev.install();
    EXPECT_EQ(Read(link.get(), 17, file, nullptr), kOk);
    EXPECT_EQ(readFile(file).size(), 2000u * 23);
}

TEST_F(VelcommReadout, BoundsAreCheckedBeforeAnythingIsSent)
{
    dev.install();
    // Address 0 and a null link are refused. ReadDay refuses the years 1999 and 2100. ReadPeriod
    // refuses those years too, and also a start date after its end date.
    EXPECT_EQ(Read(nullptr, 17, file, nullptr), kBadArgument);
    EXPECT_EQ(Read(link.get(), 0, file, nullptr), kBadArgument);
    EXPECT_EQ(StartReadNew(link.get(), 0, file, nullptr), kBadArgument);
    EXPECT_EQ(SetReadNew(link.get(), 0), kBadArgument);
    EXPECT_EQ(ClearData(link.get(), 0), kBadArgument);
    EXPECT_EQ(ClearData(nullptr, 5), kBadArgument);
    EXPECT_EQ(ReadCard(nullptr, file, nullptr), kBadArgument);
    EXPECT_EQ(ReadDay(link.get(), 17, 1, 1, 1999, file, nullptr), kBadArgument);
    EXPECT_EQ(ReadDay(link.get(), 17, 1, 1, 2100, file, nullptr), kBadArgument);
    struct P {
        int d1, m1, y1, d2, m2, y2;
    };
    for (const P& p : {P{1, 1, 2005, 31, 12, 2004}, P{1, 6, 2005, 30, 5, 2005},
                       P{2, 6, 2005, 1, 6, 2005}, P{1, 1, 1999, 1, 1, 2005},
                       P{1, 1, 2005, 1, 1, 2100}}) {
        EXPECT_EQ(ReadPeriod(link.get(), 17, uint8_t(p.d1), uint8_t(p.m1), p.y1, uint8_t(p.d2),
                             uint8_t(p.m2), p.y2, file, nullptr),
                  kBadArgument)
            << p.d1 << "." << p.m1 << "." << p.y1;
    }
    // None of the refused calls writes a byte to the line or creates the file.
    EXPECT_TRUE(line->writes.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(VelcommReadout, PayloadsAndTimeoutsOfTheCommands)
{
    dev.memory = events(1);
    dev.install();
    ASSERT_EQ(ReadDay(link.get(), 17, 5, 3, 2001, file, nullptr), kOk);
    // The body holds the address, then 8 (the length of this eight-byte body), the command, then
    // day, month and the year minus 2000. The last two bytes are copied from the request itself,
    // so they are not checked.
    EXPECT_EQ(dev.requests[0], (Bytes{17, 8, kCmdReadDay, 5, 3, 1, dev.requests[0][6],
                                      dev.requests[0][7]}));
    std::filesystem::remove(file);
    dev.requests.clear();
    ASSERT_EQ(ReadPeriod(link.get(), 17, 1, 2, 2003, 1, 2, 2003, file, nullptr), kOk);
    EXPECT_EQ(Bytes(dev.requests[0].begin(), dev.requests[0].begin() + 9),
              (Bytes{17, 11, kCmdReadPeriod, 1, 2, 3, 1, 2, 3}));
    std::filesystem::remove(file);
    dev.requests.clear();
    ASSERT_EQ(StartReadNew(link.get(), 17, file, nullptr), kOk);
    EXPECT_EQ(Bytes(dev.requests[0].begin(), dev.requests[0].begin() + 4),
              (Bytes{17, 6, kCmdReadNew, 0}));

    // The marking and clearing commands carry no stream.
    line->responder = [&](const Bytes& frame) {
        const Bytes body = unescapeFrame(frame);
        dev.requests.push_back(body);
        line->deliver(2, escapeFrame(replyBody(17, body[2], {})));
    };
    dev.requests.clear();
    ASSERT_EQ(SetReadNew(link.get(), 17), kOk);
    EXPECT_EQ(Bytes(dev.requests[0].begin(), dev.requests[0].begin() + 4),
              (Bytes{17, 6, kCmdReadNew, 1}));
    ASSERT_EQ(ClearData(link.get(), 17), kOk);
    EXPECT_EQ(Bytes(dev.requests[1].begin(), dev.requests[1].begin() + 3),
              (Bytes{17, 5, kCmdClearData}));
    // Unlike Read, ClearData leaves its longer timeout on the link after it returns.
    EXPECT_EQ(link->replyTimeout, kClearDataTimeout);
}

TEST_F(VelcommReadout, ClearDataWaitsTenSeconds)
{
    // With a single attempt, the 9000 ms reply must arrive within one ClearData wait, not on a
    // retry.
    link->attemptCount = 1;
    line->responder = [&](const Bytes&) { line->deliver(9000, escapeFrame(replyBody(17, 11, {}))); };
    EXPECT_EQ(ClearData(link.get(), 17), kOk);
}

TEST_F(VelcommReadout, StreamLengthNotAWholeNumberOfRecords)
{
    // Two records and two stray bytes: the stray bytes are never requested.
    dev.memory = {0x83, 0x05, 0x01, 0x57, 0xEF, 0xE7, 0x12, 0x34};
    dev.install();
    ASSERT_EQ(Read(link.get(), 17, file, nullptr), kOk);
    EXPECT_EQ(readFile(file), "017050320012359999002\r\n");
}

TEST_F(VelcommReadout, CardNumbersAbove999WriteNoLine)
{
    // Card 1000 (bits 8-9 = 3, low byte 0xE8), then card 999.
    dev.memory = {0x83, 0x05, 0x01, 0x01, 0x03, 0xE8, 0x01, 0x03, 0xE7};
    dev.install();
    ASSERT_EQ(Read(link.get(), 17, file, nullptr), kOk);
    // Card 1000 is dropped without failing the readout; only the line for card 999 is written.
    EXPECT_EQ(readFile(file), "017050320010100999000\r\n");
}

TEST_F(VelcommReadout, WriteFailureGivesFileErrorAndStillEndsTheStream)
{
    dev.memory = events(100);
    dev.install();
    int writes = 0;
    // The third write comes back half done. That short write makes the result kFileError, yet the
    // end-of-stream command still goes out exactly once.
    platform::setWriteHook([&](int fd, const void* buf, size_t n) -> ssize_t {
        if (++writes == 3)
            return static_cast<ssize_t>(n / 2);
        return ::write(fd, buf, n);
    });
    const uint8_t r = Read(link.get(), 17, file, nullptr);
    platform::setWriteHook(nullptr);
    EXPECT_EQ(r, kFileError);
    EXPECT_EQ(dev.count(kCmdEndStream), 1);
}

TEST_F(VelcommReadout, CardWithABadNumberIsABadReplyBeforeAnyFile)
{
    dev.address = kInternalReader;
    // The card number sits little-endian in bytes 2 and 3 (0x03E8 = 1000), and the length in bytes
    // 4 and 5.
    dev.announce = {0, 0, 0xE8, 0x03, 3, 0};  // card 1000, 3 bytes
    dev.memory = {0x01, 0x02, 0x03};
    dev.install();
    EXPECT_EQ(ReadCard(link.get(), file, nullptr), kBadReply);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The announcement alone rejects card 1000: no block is requested and no file is created.
    EXPECT_EQ(dev.count(kCmdReadBlock), 0);
}

TEST_F(VelcommReadout, CardBlockRequestWaitsLongerAtTheInternalReader)
{
    // A 924-byte block that arrives after the reader timeout (1586 ms) but
    // within the internal reader's (2510 ms).
    dev.address = kInternalReader;
    dev.announce = {0, 0, 0x2A, 0x00, 0xFF, 0xFF};
    dev.memory = Bytes(924, 0xF0);
    // 924 bytes at 2.5 ms each, plus 2 ms, put the block 2312 ms after its request: past 1586 ms
    // but within 2510 ms.
    dev.msPerByte = 2.5;
    dev.install();
    // The block does arrive, yet the readout ends with kCardCounterInvalid, and the file it
    // created holds no line.
    EXPECT_EQ(ReadCard(link.get(), file, nullptr), kCardCounterInvalid);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(readFile(file), "");
}
