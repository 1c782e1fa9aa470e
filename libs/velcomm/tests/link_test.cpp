/*
 * Tests the link layer's CRC, framing, request-reply transactions and block streams against
 * FakeTransport. Time moves only inside the fake's readByte, in steps of at most 10 ms, so waits
 * and timeouts come out as exact tick counts. Scripts reach the link either as bytes delivered at
 * a tick ahead of the clock, or through a responder that runs on each recorded write. A responder
 * runs once per attempt, so retries see the same script again.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "fake_transport.h"
#include "velcomm/link.h"

using namespace velcomm;
using namespace velcomm_test;

namespace {

// Members are built in declaration order. The clock exists before the scoped installer and the
// line that refer to it, and the transport shares the line with the test.
struct VelcommLink : ::testing::Test {
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock};
    std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>(clock);
    std::unique_ptr<LinkHandle> link = makeLink(std::make_unique<FakeTransport>(line));

    Bytes sentFrame() const { return line->writes.back(); }
    // Every request gets the same scripted bytes, `afterMs` after it was sent.
    void answerEach(const Bytes& bytes, uint64_t afterMs = 5)
    {
        // Delivery is timed from the clock at the moment of the write, so each attempt's reply
        // lands afterMs after that attempt's own request.
        line->responder = [this, bytes, afterMs](const Bytes&) { line->deliver(afterMs, bytes); };
    }
};

} // namespace

// The nine ASCII digits are the usual CRC check input; 0x57FF pins this table and its zero start
// value.
TEST(VelcommCrc, CheckValueOfTheNineDigits)
{
    uint16_t crc = 0;
    for (char c : std::string("123456789"))
        crc = Crc16Update(crc, static_cast<uint8_t>(c));
    EXPECT_EQ(crc, 0x57FF);
}

// Feeding a body's CRC back in, low byte then high, leaves zero. A receiver can therefore check a
// whole frame in one pass.
TEST(VelcommCrc, BodyFollowedByItsCrcLeavesZero)
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 500; ++round) {
        const size_t n = 1 + rng() % 80;
        uint16_t crc = 0;
        for (size_t i = 0; i < n; ++i)
            crc = Crc16Update(crc, static_cast<uint8_t>(rng()));
        const uint16_t c = crc;
        crc = Crc16Update(crc, static_cast<uint8_t>(c & 0xFF));
        crc = Crc16Update(crc, static_cast<uint8_t>(c >> 8));
        ASSERT_EQ(crc, 0) << "round " << round;
    }
}

// These bytes are the body of the reply accepted below, where 0xC723 travels as 23 C7.
TEST(VelcommCrc, ReplyExampleChecksOut)
{
    uint16_t crc = 0;
    for (uint8_t b : {0x01, 0x06, 0x97, 0x21})
        crc = Crc16Update(crc, b);
    EXPECT_EQ(crc, 0xC723);
}

// The length byte is payload plus five. For address 5 the CRC is 0xD6C1, and its low byte C1 is
// stuffed as 7D E1. Each SendFrame purges the line once, hence three purges.
TEST_F(VelcommLink, ExampleRequestsByteForByte)
{
    ASSERT_EQ(SendFrame(*link, 1, 23, 0), kOk);
    EXPECT_EQ(sentFrame(), (Bytes{0xC0, 0x01, 0x05, 0x17, 0xF2, 0xB4, 0xC1}));

    ASSERT_EQ(SendFrame(*link, 5, 23, 0), kOk);
    EXPECT_EQ(sentFrame(), (Bytes{0xC0, 0x05, 0x05, 0x17, 0x7D, 0xE1, 0xD6, 0xC1}));

    link->payload[0] = 0x38;
    link->payload[1] = 0x22;
    link->payload[2] = 0x0C;
    ASSERT_EQ(SendFrame(*link, 3, 1, 3), kOk);
    EXPECT_EQ(sentFrame(), (Bytes{0xC0, 0x03, 0x08, 0x01, 0x38, 0x22, 0x0C, 0x1C, 0x99, 0xC1}));
    EXPECT_EQ(line->purges, 3);
}

TEST_F(VelcommLink, PayloadBytesThatLookLikeFrameBytesAreEscaped)
{
    link->payload[0] = 0xC0;
    link->payload[1] = 0x7D;
    link->payload[2] = 0xC1;
    ASSERT_EQ(SendFrame(*link, 9, 7, 3), kOk);
    const Bytes f = sentFrame();
    // Bytes 0 to 3 are C0, address, length and command, so the payload starts at index 4: C0, 7D
    // and C1 become 7D E0, 7D 5D and 7D E1.
    EXPECT_EQ(Bytes(f.begin() + 4, f.begin() + 10), (Bytes{0x7D, 0xE0, 0x7D, 0x5D, 0x7D, 0xE1}));
    // Nothing but the ends is a frame byte.
    for (size_t i = 1; i + 1 < f.size(); ++i)
        EXPECT_TRUE(f[i] != 0xC0 && f[i] != 0xC1) << i;
}

TEST_F(VelcommLink, ExampleReplyIsAccepted)
{
    // Command 0x97 is 23 with the reply bit set, and length 6 means one data byte. Delivered 3 ms
    // ahead, the reply waits in the line until Transact reads it after sending.
    line->deliver(3, {0xC0, 0x01, 0x06, 0x97, 0x21, 0x23, 0xC7, 0xC1});
    ASSERT_EQ(Transact(*link, 1, 23, 0, 1), kOk);
    EXPECT_EQ(link->replyData(0), 0x21);
}

namespace {

struct ReceiveCase {
    const char* name;
    Bytes script;  // delivered after every request
    uint8_t result;
    int requests;  // frames written by the transaction (3 attempts)
    bool trickle = false;
    bool lineError = false;
};

Bytes good() { return escapeFrame(replyBody(7, 23, {0x42})); }
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes withBadCrc(Bytes frame)
{
    // The frame's last byte is C1, so this flips the CRC's high byte and leaves the stuffing
    // intact.
    frame[frame.size() - 2] ^= 0x01;  // the CRC's high byte (never escaped here)
    return frame;
}

std::vector<ReceiveCase> receiveCases()
{
    // The library's request for address 7, command 23 and no payload, used to script an echo.
    const Bytes request = escapeFrame({7, 5, 23});
    Bytes longJunk{0xC0};
    // A start byte followed by 8192 bytes with no end byte.
    longJunk.insert(longJunk.end(), 8192, 0x11);
    // Foreign, echoed or noise frames are skipped, and the good reply behind them succeeds on one
    // request. Malformed replies from our address fail at once with kBadReply. Device error 5
    // comes back as 105. Errors 2 and 3, an error code too large, silence, bad CRC, empty or
    // endless frames and line errors are retried through all three attempts.
    return {
        {"BytesBeforeStartIgnored", cat({{0x00, 0xFF, 0x12, 0xC1}, good()}), kOk, 1},
        {"SecondStartRestarts", cat({{0xC0, 0x07, 0x06, 0x97}, good()}), kOk, 1},
        {"OtherAddressSkipped", cat({escapeFrame(replyBody(8, 23, {0x01})), good()}), kOk, 1},
        {"EchoSkipped", cat({request, good()}), kOk, 1},
        {"OtherCommandSkipped", cat({escapeFrame(replyBody(7, 22, {})), good()}), kOk, 1},
        {"NoiseFrameDropped", cat({{0xC0, 0x00, 0xC1}, good()}), kOk, 1},
        {"LengthFieldMismatch", escapeFrame({7, 7, 0x97, 0x42}), kBadReply, 1},
        {"DataLengthNotExpected", escapeFrame(replyBody(7, 23, {1, 2})), kBadReply, 1},
        {"TooShortFromOurAddress", escapeFrame({7, 4}), kBadReply, 1},
        {"DeviceError", escapeFrame(errorBody(7, 23, 5)), 105, 1},
        {"DeviceError102Retried", escapeFrame(errorBody(7, 23, 2)), kLineError, 3},
        {"DeviceError103Retried", escapeFrame(errorBody(7, 23, 3)), kLineError, 3},
        {"DeviceErrorTooLargeIsALineError", escapeFrame(errorBody(7, 23, 200)), kLineError, 3},
        {"Timeout", {}, kNoReply, 3},
        {"BadCrc", withBadCrc(good()), kLineError, 3},
        {"EmptyFrame", {0xC0, 0xC1}, kLineError, 3},
        {"NoEndWithin8192Bytes", longJunk, kLineError, 3},
        {"LineError", {}, kLineError, 3, false, true},
        {"ByteAtATime", good(), kOk, 1, true},
    };
}

class ReceiverTable : public VelcommLink, public ::testing::WithParamInterface<ReceiveCase> {};

} // namespace

TEST_P(ReceiverTable, Transaction)
{
    const auto& c = GetParam();
    // The responder runs on every write, so each retry gets the same script. Trickled bytes start
    // 2 ms after the write and come 1 ms apart, and the line error comes 20 ms after it.
    line->responder = [&](const Bytes&) {
        if (c.trickle)
            line->trickle(2, 1, c.script);
        else
            line->deliver(5, c.script);
        if (c.lineError)
            line->lineErrorAt(20);
    };
    // The last argument is the reply data length the test expects: the two-byte reply in
    // DataLengthNotExpected is refused.
    EXPECT_EQ(Transact(*link, 7, 23, 0, 1), c.result);
    EXPECT_EQ(static_cast<int>(line->writes.size()), c.requests);
    if (c.result == kOk) {
        EXPECT_EQ(link->replyData(0), 0x42);
    }
}

INSTANTIATE_TEST_SUITE_P(Velcomm, ReceiverTable, ::testing::ValuesIn(receiveCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VelcommLink, ReplyAfterTheDeadlineIsATimeout)
{
    link->replyTimeout = 200;
    link->attemptCount = 1;
    // With one attempt and a 200 ms timeout, a reply 230 ms after sending is never read.
    answerEach(good(), 230);
    EXPECT_EQ(Transact(*link, 7, 23, 0, 1), kNoReply);
}

TEST_F(VelcommLink, ReplyJustInsideTheDeadlineIsTaken)
{
    link->attemptCount = 1;
    answerEach(good(), 190);
    EXPECT_EQ(Transact(*link, 7, 23, 0, 1), kOk);
}

TEST_F(VelcommLink, TimeoutsThenLineErrorGiveLineError)
{
    int n = 0;
    line->responder = [&](const Bytes&) {
        // The first two attempts hear nothing and the third sees a line error, which is the result
        // reported rather than kNoReply.
        if (++n == 3)
            line->lineErrorAt(5);
    };
    EXPECT_EQ(Transact(*link, 7, 23, 0, 1), kLineError);
    EXPECT_EQ(n, 3);
}

TEST_F(VelcommLink, RetryAfterTimeoutSucceeds)
{
    int n = 0;
    line->responder = [&](const Bytes&) {
        if (++n == 2)
            line->deliver(5, good());
    };
    EXPECT_EQ(Transact(*link, 7, 23, 0, 1), kOk);
    EXPECT_EQ(n, 2);
    // Each attempt sends the whole request again.
    EXPECT_EQ(line->writes[0], line->writes[1]);
}

TEST_F(VelcommLink, WriteFailureIsReturnedAtOnce)
{
    line->failWrites = true;
    EXPECT_EQ(Transact(*link, 7, 23, 0, 1), kWriteError);
}

TEST_F(VelcommLink, ReplyInOneBurstAndInPiecesAcrossReads)
{
    // The whole frame at one tick.
    line->deliver(1, good());
    link->attemptCount = 1;
    EXPECT_EQ(Transact(*link, 7, 23, 0, 1), kOk);
    // Pieces spread over several 10 ms read intervals.
    const Bytes g = good();
    line->responder = [&](const Bytes&) {
        line->deliver(3, Bytes(g.begin(), g.begin() + 3));
        // The rest arrives 40 ms later, several read intervals on, so the receiver must keep its
        // partial frame across empty reads.
        line->deliver(40, Bytes(g.begin() + 3, g.end()));
    };
    EXPECT_EQ(Transact(*link, 7, 23, 0, 1), kOk);
}

TEST_F(VelcommLink, BytesLeftFromEarlierArePurgedBeforeSending)
{
    // This stale frame is due at the current tick, so the purge before sending drops it, and the
    // reply data read is 0x42, not 0x99.
    line->deliver(0, escapeFrame(replyBody(7, 23, {0x99})));
    link->attemptCount = 1;
    answerEach(good());
    EXPECT_EQ(Transact(*link, 7, 23, 0, 1), kOk);
    EXPECT_EQ(link->replyData(0), 0x42);
}

TEST_F(VelcommLink, SetRepeatBounds)
{
    EXPECT_EQ(SetRepeat(nullptr, 3), kBadArgument);
    EXPECT_EQ(SetRepeat(link.get(), 0), kBadArgument);
    EXPECT_EQ(SetRepeat(link.get(), 65), kBadArgument);
    // Rejected values leave the attempt count untouched; the accepted range is 1 to 64.
    EXPECT_EQ(link->attemptCount, kDefaultAttempts);
    EXPECT_EQ(SetRepeat(link.get(), 64), kOk);
    EXPECT_EQ(link->attemptCount, 64);
    EXPECT_EQ(SetRepeat(link.get(), 1), kOk);
    EXPECT_EQ(link->attemptCount, 1);
}

TEST_F(VelcommLink, BroadcastSendsOneFrameAndWaitsForNothing)
{
    link->attemptCount = 5;
    const uint64_t before = clock.now;
    // Address 0 with no reply expected: one write, no read at all, so the fake clock does not
    // move.
    EXPECT_EQ(Transact(*link, 0, 17, 0, 0), kOk);
    EXPECT_EQ(line->writes.size(), 1u);
    EXPECT_EQ(clock.now, before);
}

TEST_F(VelcommLink, AttemptCountIsHonoured)
{
    link->attemptCount = 5;
    EXPECT_EQ(Transact(*link, 7, 23, 0, 1), kNoReply);
    EXPECT_EQ(line->writes.size(), 5u);
}

// ---- block streams ----

namespace {

Bytes pattern(size_t n, uint32_t seed)
{
    Bytes b(n);
    // Fixed seeds make each stream's contents repeatable.
    std::mt19937 rng(seed);
    for (auto& x : b)
        x = static_cast<uint8_t>(rng());
    return b;
}

// Answers every block request with the next block of `data`.
struct StreamDevice {
    StreamDevice(std::shared_ptr<FakeLine> l, Bytes d, uint8_t a)
        : line(std::move(l)), data(std::move(d)), address(a)
    {
    }
    std::shared_ptr<FakeLine> line;
    Bytes data;
    uint8_t address;
    size_t sent = 0;
    int block = 0;
    std::vector<size_t> blockSizes;
    int wrongBlockAt = -1;  // block index answered with a wrong number

    void install()
    {
        line->responder = [this](const Bytes& frame) {
            const Bytes body = unescapeFrame(frame);
            if (body[2] != kCmdReadBlock)
                return;
            // A block carries at most 4096 bytes, and the last carries what remains: 4097 bytes
            // give blocks of 4096 and 1.
            const size_t k = std::min<size_t>(4096, data.size() - sent);
            ++block;
            // Numbering starts at 1 because the counter is raised before use.
            uint8_t number = static_cast<uint8_t>(block);
            if (block == wrongBlockAt)
                number = static_cast<uint8_t>(number + 1);
            // Block numbers are sent in 7 bits, so a 128th block goes out as 0.
            line->deliver(5, escapeFrame(blockBody(address, number & 0x7F,
                                                   Bytes(data.begin() + sent, data.begin() + sent + k))));
            blockSizes.push_back(k);
            sent += k;
        };
    }
};

} // namespace

TEST_F(VelcommLink, StreamOfOneFullBlock)
{
    StreamDevice dev{line, pattern(4096, 1), 7};
    dev.install();
    BeginStream(*link, 7, 4096);
    Bytes got;
    for (int i = 0; i < 4096; ++i) {
        const uint16_t v = NextStreamByte(*link);
        ASSERT_FALSE(isStreamError(v));
        got.push_back(static_cast<uint8_t>(v));
    }
    EXPECT_EQ(got, dev.data);
    EXPECT_EQ(dev.blockSizes, (std::vector<size_t>{4096}));
    // A stream that ends exactly at a block boundary needs no end-of-stream request.
    EXPECT_EQ(line->writesOfCommand(kCmdEndStream), 0);
}

TEST_F(VelcommLink, StreamOfOneByteMoreThanABlock)
{
    StreamDevice dev{line, pattern(4097, 2), 7};
    dev.install();
    BeginStream(*link, 7, 4097);
    Bytes got;
    for (int i = 0; i < 4097; ++i) {
        const uint16_t v = NextStreamByte(*link);
        ASSERT_FALSE(isStreamError(v));
        got.push_back(static_cast<uint8_t>(v));
    }
    EXPECT_EQ(got, dev.data);
    EXPECT_EQ(dev.blockSizes, (std::vector<size_t>{4096, 1}));
}

TEST_F(VelcommLink, WrongBlockNumberEndsTheStream)
{
    StreamDevice dev{line, pattern(5000, 3), 7};
    dev.wrongBlockAt = 2;
    dev.install();
    BeginStream(*link, 7, 5000);
    uint16_t v = 0;
    int taken = 0;
    while (!isStreamError(v = NextStreamByte(*link)))
        ++taken;
    // Block 1 is delivered whole; block 2 arrives numbered 3, which ends the stream with kBadReply
    // after an end-of-stream request.
    EXPECT_EQ(taken, 4096);
    EXPECT_EQ(streamError(v), kBadReply);
    ASSERT_GE(line->writes.size(), 3u);
    EXPECT_EQ(unescapeFrame(line->writes.back())[2], kCmdEndStream);
}

TEST_F(VelcommLink, Block128NeverMatches)
{
    // 127 blocks consumed; the 128th request is answered with its 7-bit number.
    StreamDevice dev{line, pattern(4096, 4), 7};
    // The next request raises this to 128, sent masked as 0. Setting streamPosition skips the link
    // ahead to that block without reading the earlier 127.
    dev.block = 127;
    dev.install();
    BeginStream(*link, 7, 128 * 4096);
    link->streamPosition = 127 * 4096;
    const uint16_t v = NextStreamByte(*link);
    EXPECT_EQ(streamError(v), kBadReply);
    EXPECT_EQ(line->writesOfCommand(kCmdEndStream), 1);
}

TEST_F(VelcommLink, BlockRequestIsNeverRepeated)
{
    link->attemptCount = 5;
    // Even with five attempts allowed, a block request that goes unanswered is sent once and
    // followed by one end-of-stream request.
    EXPECT_EQ(ReadBlock(*link, 7, 1, 10), kNoReply);
    EXPECT_EQ(line->writesOfCommand(kCmdReadBlock), 1);
    EXPECT_EQ(line->writesOfCommand(kCmdEndStream), 1);
}

TEST_F(VelcommLink, BlockTimeoutGrowsWithLengthAndIsLongerForTheInternalReader)
{
    const uint64_t t0 = clock.now;
    EXPECT_EQ(ReadBlock(*link, 7, 1, 1000), kNoReply);
    // The elapsed time lies up to one 10 ms read interval past the timeout. It is 1700 ms for a
    // 1000-byte block here and 1000 ms more from the internal reader.
    const uint64_t reader = clock.now - t0;
    EXPECT_EQ(link->replyTimeout, 1700u);
    const uint64_t t1 = clock.now;
    EXPECT_EQ(ReadBlock(*link, kInternalReader, 1, 1000), kNoReply);
    const uint64_t internal = clock.now - t1;
    EXPECT_EQ(link->replyTimeout, 2700u);
    EXPECT_GT(reader, 1700u);
    EXPECT_LE(reader, 1710u);
    EXPECT_GT(internal, 2700u);
    EXPECT_LE(internal, 2710u);
}

TEST_F(VelcommLink, BlockRepliesThatAreNotBlocks)
{
    struct Case {
        Bytes reply;
        uint8_t result;
        int endStreams;
    };
    const Bytes data = pattern(10, 5);
    Bytes badTotal = blockBody(7, 1, data);
    // Raising the total's low byte makes the stated length disagree with the frame.
    badTotal[2] += 1;
    // A block that is too short, an echo or a short reply all fail with kBadReply. Device error 2
    // is reported as 102 without the retries Transact gives it, and error 7 gives 107 with no
    // end-of-stream request. A block from another address is skipped before ours is taken.
    const std::vector<Case> cases = {
        {escapeFrame(badTotal), kBadReply, 1},
        {escapeFrame(blockBody(7, 1, pattern(9, 5))), kBadReply, 1},
        {escapeFrame({7, 5, kCmdReadBlock}), kBadReply, 1},  // our own request echoed
        {escapeFrame(errorBody(7, kCmdReadBlock, 2)), 102, 1},
        {escapeFrame(errorBody(7, kCmdReadBlock, 7)), 107, 0},
        {escapeFrame(errorBody(7, kCmdReadBlock, 180)), kLineError, 1},
        {escapeFrame({7, 0x85}), kBadReply, 1},  // a block reply too short for its fields
        {cat({escapeFrame(blockBody(8, 1, data)), escapeFrame(blockBody(7, 1, data))}), kOk, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Clearing the writes keeps each case's end-of-stream count to that case alone.
        line->writes.clear();
        const Bytes reply = cases[i].reply;
        line->responder = [&](const Bytes& frame) {
            if (unescapeFrame(frame)[2] == kCmdReadBlock)
                line->deliver(5, reply);
        };
        EXPECT_EQ(ReadBlock(*link, 7, 1, 10), cases[i].result) << "case " << i;
        EXPECT_EQ(line->writesOfCommand(kCmdEndStream), cases[i].endStreams) << "case " << i;
    }
}
