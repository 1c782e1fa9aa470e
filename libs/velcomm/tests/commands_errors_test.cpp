// The device commands' argument checks, broadcasts, short replies, device
// error replies and silent devices, on the fake line.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "fake_transport.h"
#include "velcomm/commands.h"

using namespace velcomm;
using namespace velcomm_test;

namespace {

// A labelled call, so that a failing expectation inside a loop names the command.
struct Call {
    std::string name;
    std::function<uint8_t(LinkHandle*)> run;
};

// Wires a link to a FakeTransport whose FakeLine runs on a fake clock, installed for each test
// through ScopedClock. Every frame the link writes goes to line->responder, and replies come back
// through the line.
struct Commands : ::testing::Test {
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock};
    std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>(clock);
    std::unique_ptr<LinkHandle> link = makeLink(std::make_unique<FakeTransport>(line));
    // Recorded inside the responder as each frame is written, so each entry is the reply time the
    // link had set for that frame.
    std::vector<uint32_t> timeouts;  // the reply time set for each frame written

    // The device answers each request with `body` (without its CRC).
    void answerWith(std::function<Bytes(const Bytes& request)> body)
    {
        // The request is unescaped before body sees it, so r[0] is the address and r[2] the
        // command. An empty body sends no reply at all.
        line->responder = [this, body](const Bytes& frame) {
            timeouts.push_back(link->replyTimeout);
            const Bytes b = body(unescapeFrame(frame));
            if (!b.empty())
                line->deliver(3, escapeFrame(b));
        };
    }
    void silent()
    {
        // Records the reply time but delivers nothing, so every receive waits out its deadline.
        line->responder = [this](const Bytes&) { timeouts.push_back(link->replyTimeout); };
    }
    std::vector<uint8_t> commandsSent() const
    {
        // Byte 2 of each unescaped frame is its command, collected in write order.
        std::vector<uint8_t> out;
        for (const auto& w : line->writes)
            out.push_back(unescapeFrame(w)[2]);
        return out;
    }
};

const uint8_t kRights16[16] = {};
const int32_t kCards[7] = {1, 2, 3, 4, 5, 6, 7};
// Zero-filled data long enough for every count used below.
const uint8_t kZeros[64] = {};

} // namespace

TEST_F(Commands, ArgumentsOutOfBoundsSendNothing)
{
    uint8_t b = 0, bytes[5000] = {};
    int32_t i = 0;
    char name[30];
    const uint8_t badRight2[16] = {0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    const uint8_t badRight4[3] = {4, 1, 1};
    const std::vector<Call> calls = {
        {"SetDate 1999", [](LinkHandle* l) { return SetDate(l, 1, 1, 1, 1999); }},
        {"SetDate 2100", [](LinkHandle* l) { return SetDate(l, 1, 1, 1, 2100); }},
        {"SetDate 2100 broadcast", [](LinkHandle* l) { return SetDate(l, 0, 1, 1, 2100); }},
        {"SetClockDate 1999", [](LinkHandle* l) { return SetClockDate(l, 1, 1, 1999); }},
        {"SetClockDate 2100", [](LinkHandle* l) { return SetClockDate(l, 1, 1, 2100); }},
        {"AddRecord 2100", [](LinkHandle* l) { return AddRecord(l, 1, 1, 2100, 0, 0, 0, 0); }},
        {"DelRecord 1999", [](LinkHandle* l) { return DelRecord(l, 1, 1, 1999, 0, 0, 0, 0); }},
        {"ChangeRecord 2100",
         [](LinkHandle* l) { return ChangeRecord(l, 1, 1, 2100, 0, 0, 0, 0, 0); }},
        // Address 0 where a reply is needed, or the command must not be broadcast.
        {"GetTime 0", [&](LinkHandle* l) { return GetTime(l, 0, &b, &b, &b); }},
        {"GetDate 0", [&](LinkHandle* l) { return GetDate(l, 0, &b, &b, &i); }},
        {"GetCard 0", [&](LinkHandle* l) { return GetCard(l, 0, 1, &b); }},
        {"GetCardGroup 0", [&](LinkHandle* l) { return GetCardGroup(l, 0, 1, 1, bytes); }},
        {"GetStatus 0", [&](LinkHandle* l) { return GetStatus(l, 0, bytes, &i, &b, &b, &i, &i); }},
        {"SetRsAddres 0", [](LinkHandle* l) { return SetRsAddres(l, 0, 5); }},
        {"GetSystemNumber 0", [&](LinkHandle* l) { return GetSystemNumber(l, 0, &i); }},
        {"GetConfig 0", [&](LinkHandle* l) { return GetConfig(l, 0, &b); }},
        {"GetDoorTime 0", [&](LinkHandle* l) { return GetDoorTime(l, 0, &b); }},
        {"ClearPrivilege 0", [](LinkHandle* l) { return ClearPrivilege(l, 0); }},
        {"DefaultParam 0", [](LinkHandle* l) { return DefaultParam(l, 0); }},
        {"InternalOn 0", [](LinkHandle* l) { return InternalOn(l, 0); }},
        {"GetCardRFID 0", [&](LinkHandle* l) { return GetCardRFID(l, 0, 1, bytes); }},
        {"GetOfficeRFID 0", [&](LinkHandle* l) { return GetOfficeRFID(l, 0, 1, bytes); }},
        // Counts and rights.
        {"SetCardGroup 0 cards", [](LinkHandle* l) { return SetCardGroup(l, 1, 1, 0, kRights16); }},
        {"SetCardGroup 17 cards", [](LinkHandle* l) { return SetCardGroup(l, 1, 1, 17, kZeros); }},
        {"SetCardGroup right 2", [&](LinkHandle* l) { return SetCardGroup(l, 1, 1, 16, badRight2); }},
        {"SetCardGroup right 4", [&](LinkHandle* l) { return SetCardGroup(l, 0, 1, 3, badRight4); }},
        {"GetCardGroup 2+999", [&](LinkHandle* l) { return GetCardGroup(l, 1, 2, 999, bytes); }},
        {"GetCardGroup 0 cards", [&](LinkHandle* l) { return GetCardGroup(l, 1, 1, 0, bytes); }},
        {"GetCardGroup past 65535",
         [&](LinkHandle* l) { return GetCardGroup(l, 1, 65535, 2, bytes); }},
        {"SetCardSelect 0", [](LinkHandle* l) { return SetCardSelect(l, 1, 0, kCards, kZeros); }},
        {"SetCardSelect 7", [](LinkHandle* l) { return SetCardSelect(l, 1, 7, kCards, kZeros); }},
        // Reversed ranges.
        {"GetRFID reversed", [&](LinkHandle* l) { return GetRFID(l, 1, 10, 9, bytes); }},
        {"ClrRFID reversed", [](LinkHandle* l) { return ClrRFID(l, 1, 10, 9); }},
        {"GetOffice reversed", [&](LinkHandle* l) { return GetOffice(l, 1, 10, 9, bytes); }},
        {"ClrOffice reversed", [](LinkHandle* l) { return ClrOffice(l, 1, 1, 0); }},
        // Missing buffers.
        {"GetTime null", [&](LinkHandle* l) { return GetTime(l, 1, &b, nullptr, &b); }},
        {"GetStatus null", [&](LinkHandle* l) { return GetStatus(l, 1, bytes, &i, &b, &b, &i, nullptr); }},
        {"GetCardInfo null",
         [&](LinkHandle* l) { return GetCardInfo(l, &i, &i, &i, &b, name, nullptr); }},
        {"SetName null", [](LinkHandle* l) { return SetName(l, nullptr); }},
        {"SetCardGroup null", [](LinkHandle* l) { return SetCardGroup(l, 1, 1, 1, nullptr); }},
        {"SetCardSelect null", [](LinkHandle* l) { return SetCardSelect(l, 1, 1, nullptr, kZeros); }},
        {"SetClockActTable null", [](LinkHandle* l) { return SetClockActTable(l, nullptr); }},
        {"GetRFID null", [](LinkHandle* l) { return GetRFID(l, 1, 1, 1, nullptr); }},
        {"SetCardRFID null", [](LinkHandle* l) { return SetCardRFID(l, 1, 1, nullptr); }},
        {"ClrOfficeBit null", [](LinkHandle* l) { return ClrOfficeBit(l, 1, nullptr); }},
    };
    // The responder would answer any request. So only an argument check made before sending can
    // return kBadArgument and leave writes empty.
    answerWith([](const Bytes& r) { return replyBody(r[0], r[2], {}); });
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(link.get()), kBadArgument);
    }
    EXPECT_TRUE(line->writes.empty());
}

TEST_F(Commands, TheEdgesOfTheBoundsAreAccepted)
{
    // The block answered holds 999 bytes, the largest card count that is accepted.
    uint8_t rights[999];
    answerWith([&](const Bytes& r) {
        if (r[2] == kCmdReadBlock)
            return blockBody(r[0], 1, Bytes(999, 1));
        return replyBody(r[0], r[2], {});
    });
    EXPECT_EQ(GetCardGroup(link.get(), 3, 1, 999, rights), kOk);
    EXPECT_EQ(GetCardGroup(link.get(), 3, 0, 1000, nullptr), kBadArgument);
    EXPECT_EQ(SetCardGroup(link.get(), 3, 1, 1, kZeros), kOk);
    EXPECT_EQ(SetCardSelect(link.get(), 3, 1, kCards, kZeros), kOk);
    EXPECT_EQ(AddRecord(link.get(), 1, 1, 2000, 0, 0, 0, 0), kOk);
    EXPECT_EQ(SetClockDate(link.get(), 1, 1, 2000), kOk);
    // A range whose first and last are equal is accepted, while ClrOffice with 1 and 0 is
    // rejected.
    EXPECT_EQ(ClrOffice(link.get(), 3, 7, 7), kOk);
}

TEST_F(Commands, BroadcastsGoOutOnceAndWaitForNothing)
{
    const uint8_t rfid[5] = {1, 2, 3, 4, 5};
    const std::vector<Call> calls = {
        {"SetTime", [](LinkHandle* l) { return SetTime(l, 0, 1, 2, 3); }},
        {"SetDate", [](LinkHandle* l) { return SetDate(l, 0, 1, 2, 2003); }},
        {"OpenDoor", [](LinkHandle* l) { return OpenDoor(l, 0, 1); }},
        {"CloseDoor", [](LinkHandle* l) { return CloseDoor(l, 0); }},
        {"SetCard", [](LinkHandle* l) { return SetCard(l, 0, 5, 1); }},
        {"SetCardGroup", [](LinkHandle* l) { return SetCardGroup(l, 0, 5, 2, kZeros); }},
        {"ReaderOff", [](LinkHandle* l) { return ReaderOff(l, 0); }},
        {"ReaderOn", [](LinkHandle* l) { return ReaderOn(l, 0); }},
        {"SetSystemNumber", [](LinkHandle* l) { return SetSystemNumber(l, 0, 7); }},
        {"SetConfig", [](LinkHandle* l) { return SetConfig(l, 0, 7); }},
        {"ReaderActive", [](LinkHandle* l) { return ReaderActive(l, 0); }},
        {"ReaderNotActive", [](LinkHandle* l) { return ReaderNotActive(l, 0); }},
        {"SetDoorTime", [](LinkHandle* l) { return SetDoorTime(l, 0, 7); }},
        {"SetCardSelect", [](LinkHandle* l) { return SetCardSelect(l, 0, 2, kCards, kZeros); }},
        {"ResetReader", [](LinkHandle* l) { return ResetReader(l, 0); }},
        {"SetCardRFID", [&](LinkHandle* l) { return SetCardRFID(l, 0, 5, rfid); }},
        {"ClrCardRFID", [](LinkHandle* l) { return ClrCardRFID(l, 0, 5); }},
        {"ClrRFID", [](LinkHandle* l) { return ClrRFID(l, 0, 1, 999); }},
        {"SetOfficeRFID", [&](LinkHandle* l) { return SetOfficeRFID(l, 0, 5, rfid); }},
        {"ClrOfficeRFID", [](LinkHandle* l) { return ClrOfficeRFID(l, 0, 5); }},
        {"ClrOffice", [](LinkHandle* l) { return ClrOffice(l, 0, 1, 9); }},
        {"ClrOfficeBit", [](LinkHandle* l) { return ClrOfficeBit(l, 0, kZeros); }},
    };
    // Five attempts are allowed, so a single write per call shows that broadcasts are never
    // repeated.
    ASSERT_EQ(SetRepeat(link.get(), 5), kOk);
    silent();
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        line->writes.clear();
        const uint64_t before = clock.now;
        EXPECT_EQ(c.run(link.get()), kOk);
        ASSERT_EQ(line->writes.size(), 1u);
        EXPECT_EQ(unescapeFrame(line->writes[0])[0], 0);
        // An unchanged fake clock shows that no reply time was waited out.
        EXPECT_EQ(clock.now, before);
    }
}

TEST_F(Commands, RangeReadsToAddressZeroGoOutAndFindNoBlock)
{
    uint8_t buf[10];
    silent();
    // Transact treats the announcement to address 0 as a broadcast and returns at once. ReadBlock
    // then makes its single request, waits its reply time and gets kNoReply.
    EXPECT_EQ(GetRFID(link.get(), 0, 1, 2, buf), kNoReply);
    // The announcement, one block request, and the end of the stream (once
    // after the failed block, once at the end of the read).
    EXPECT_EQ(commandsSent(), (std::vector<uint8_t>{99, 48, 50, 50}));
    EXPECT_EQ(unescapeFrame(line->writes[0])[0], 0);
    // After the read the reply time is back at 200, not the block's value.
    EXPECT_EQ(link->replyTimeout, 200u);

    line->writes.clear();
    EXPECT_EQ(GetOffice(link.get(), 0, 1, 2, buf), kNoReply);
    EXPECT_EQ(commandsSent(), (std::vector<uint8_t>{104, 48, 50, 50}));
}

TEST_F(Commands, ShortOrLongReplyDataIsABadReplyAndWritesNothing)
{
    struct Reply {
        std::string name;
        uint8_t command;
        size_t length;
    };
    uint8_t st[6] = {9, 9, 9, 9, 9, 9}, b = 9;
    int32_t i = 9;
    char sn[30] = {}, fn[16] = {};
    const std::vector<std::pair<Reply, std::function<uint8_t()>>> cases = {
        {{"GetStatus 13", 16, 13},
         [&] { return GetStatus(link.get(), 4, st, &i, &b, &b, &i, &i); }},
        {{"GetStatus 15", 16, 15},
         [&] { return GetStatus(link.get(), 4, st, &i, &b, &b, &i, &i); }},
        {{"GetCardInfo 52", 65, 52},
         [&] { return GetCardInfo(link.get(), &i, &i, &i, &b, sn, fn); }},
        {{"GetTime 2", 2, 2}, [&] { return GetTime(link.get(), 4, &b, &b, &b); }},
        {{"GetClockStatus 35", 90, 35},
         [&] { return GetClockStatus(link.get(), &b, &b, &b, &b, st); }},
        {{"GetCardRFID 4", 97, 4}, [&] { return GetCardRFID(link.get(), 4, 1, st); }},
    };
    for (const auto& [reply, run] : cases) {
        SCOPED_TRACE(reply.name);
        line->writes.clear();
        const size_t n = reply.length;
        // Each reply's data length differs from what the command expects. ReceiveFrame's n - 5
        // check therefore yields kBadReply, which Transact returns without retrying.
        answerWith([n](const Bytes& r) { return replyBody(r[0], r[2], Bytes(n, 0x55)); });
        EXPECT_EQ(run(), kBadReply);
        EXPECT_EQ(line->writes.size(), 1u);  // never retried
    }
    // The rejected replies wrote nothing to any output.
    EXPECT_EQ(Bytes(st, st + 6), Bytes(6, 9));
    EXPECT_EQ(b, 9);
    EXPECT_EQ(i, 9);
}

TEST_F(Commands, ABlockOfTheWrongSizeEndsTheRightsReadWithNothingFilled)
{
    uint8_t rights[10] = {};
    // A 9-byte block where 10 are expected fails ReadBlock's n - 6 check.
    answerWith([](const Bytes& r) {
        if (r[2] == kCmdReadBlock)
            return blockBody(r[0], 1, Bytes(9, 3));  // one right short
        return r[2] == kCmdEndStream ? Bytes{} : replyBody(r[0], r[2], {});
    });
    EXPECT_EQ(GetCardGroup(link.get(), 4, 1, 10, rights), kBadReply);
    EXPECT_EQ(Bytes(rights, rights + 10), Bytes(10, 0));
    // The timeouts come to 230 for the ten-card announcement and 215 for the block by ReadBlock's
    // formula. The end-of-stream frame still carries 215, because ReadBlock left it set.
    EXPECT_EQ(commandsSent(), (std::vector<uint8_t>{10, 48, 50}));
    // The block waits by its own length.
    EXPECT_EQ(timeouts, (std::vector<uint32_t>{3 * 10 + 200, 15 * 10 / 10 + 200, 215}));
}

// One command of each family: a device error ends it at once (102 and 103
// are retried like a lost reply), a silent device costs every attempt.
TEST_F(Commands, DeviceErrorsAndSilenceForEachFamily)
{
    // The starting value 7 makes any write from a failed reply visible.
    uint8_t h = 7, m = 7, s = 7, table[32] = {}, rfid[5] = {};
    struct Family {
        std::string name;
        uint8_t command;
        uint32_t timeout;
        std::function<uint8_t()> run;
    };
    const std::vector<Family> families = {
        {"reader GetTime", 2, 200, [&] { return GetTime(link.get(), 9, &h, &m, &s); }},
        {"card MakeCard", 68, 8000, [&] { return MakeCard(link.get(), 1, 2, 1); }},
        {"clock GetClockStatus", 90, 200,
         [&] { return GetClockStatus(link.get(), &h, &m, &s, &s, table); }},
        {"rfid ClrRFID", 100, 1760, [&] { return ClrRFID(link.get(), 9, 1, 999); }},
        {"rfid GetCardRFID", 97, 200, [&] { return GetCardRFID(link.get(), 9, 1, rfid); }},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        // A plain device error: one attempt, 100 + n.
        line->writes.clear();
        answerWith([](const Bytes& r) { return errorBody(r[0], r[2], 21); });
        // Error 21 is returned as 121 after one attempt, since Transact retries only 102 and 103.
        EXPECT_EQ(f.run(), 121);
        EXPECT_EQ(line->writes.size(), 1u);

        // Busy (102) on every attempt: retried, then a line error.
        line->writes.clear();
        answerWith([](const Bytes& r) { return errorBody(r[0], r[2], 2); });
        EXPECT_EQ(f.run(), kLineError);
        // SetRepeat was not called here, so three writes are the link's standing attempt count.
        EXPECT_EQ(line->writes.size(), 3u);

        // Busy once, then the answer.
        line->writes.clear();
        int n = 0;
        const uint8_t cmd = f.command;
        // The first request gets error 3, which Transact retries. The second gets data of the
        // length its command expects: 3, 36, 5 or none.
        answerWith([&n, cmd](const Bytes& r) {
            if (n++ == 0)
                return errorBody(r[0], r[2], 3);
            const size_t len = cmd == 2 ? 3 : cmd == 90 ? 36 : cmd == 97 ? 5 : 0;
            return replyBody(r[0], r[2], Bytes(len, 1));
        });
        EXPECT_EQ(f.run(), kOk);
        EXPECT_EQ(line->writes.size(), 2u);

        // Silence: every attempt waits out its reply time, then 10.
        line->writes.clear();
        timeouts.clear();
        silent();
        const uint64_t before = clock.now;
        EXPECT_EQ(f.run(), kNoReply);
        EXPECT_EQ(line->writes.size(), 3u);
        EXPECT_EQ(timeouts, std::vector<uint32_t>(3, f.timeout));
        EXPECT_GE(clock.now - before, 3u * f.timeout);
        // Each wait ends on the first read past its deadline, so up to 20 ticks of overshoot per
        // attempt are allowed.
        EXPECT_LE(clock.now - before, 3u * (f.timeout + 20));
    }
    EXPECT_EQ(h, 1);  // only the successful reply was decoded
}

TEST_F(Commands, AFailedBlockLeavesTheBytesReceivedAndEndsTheStream)
{
    // 1..999: the first block of 4096 arrives, the second never does.
    Bytes got(4995, 0);
    int blocks = 0;
    // The buffer has 5 bytes for each of the 999 numbers. The first 4096-byte block is copied out.
    // The second request meets silence, so ReadBlock gives kNoReply after one try and ends the
    // stream.
    answerWith([&](const Bytes& r) {
        if (r[2] == kCmdReadBlock)
            return ++blocks == 1 ? blockBody(r[0], 1, Bytes(4096, 0x77)) : Bytes{};
        return r[2] == kCmdEndStream ? Bytes{} : replyBody(r[0], r[2], {});
    });
    EXPECT_EQ(GetRFID(link.get(), 6, 1, 999, got.data()), kNoReply);
    EXPECT_EQ(std::count(got.begin(), got.end(), 0x77), 4096);
    // The commands are the announcement, two block requests and two end-of-stream frames.
    EXPECT_EQ(commandsSent(), (std::vector<uint8_t>{99, 48, 48, 50, 50}));
    // The second block holds 4995 - 4096 = 899 bytes, so its reply time is 1348 + 200 = 1548.
    EXPECT_EQ(timeouts[2], 15u * 899 / 10 + 200);
    EXPECT_EQ(link->replyTimeout, 200u);
}
