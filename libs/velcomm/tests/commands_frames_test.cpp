// Every device command on the fake line: the arguments give exactly these
// frames and this reply time, and the scripted reply decodes into exactly
// these outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "fake_transport.h"
#include "velcomm/commands.h"

using namespace velcomm;
using namespace velcomm_test;

namespace {

// Decoded outputs, flattened in argument order (arrays byte by byte).
using Out = std::vector<int64_t>;

// Widens each element through the unsigned type of the same width before it goes to int64_t, so a
// char holding 0xA3 is recorded as 163 and not -93. This lets signed name buffers compare equal to
// the byte values in the expected outputs.
template <typename T>
void put(Out& out, const T* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out.push_back(static_cast<int64_t>(static_cast<std::make_unsigned_t<T>>(p[i])));
}

// Byte i is start + i * step kept to its low 8 bits, so the run wraps past 0xFF. For example,
// seq(32, 0xB0, 3) starts 0xB0, 0xB3, … and its last byte is 0xB0 + 93 = 269, stored as 0x0D.
Bytes seq(size_t n, uint8_t start = 0, uint8_t step = 1)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(start + i * step);
    return b;
}

// Takes the first buffer by value so that brace lists and temporaries can be joined inline;
// returns a followed by b.
Bytes cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Widens each byte to one output entry, the form that cases with raw-byte replies expect back.
Out outOf(const Bytes& b) { return Out(b.begin(), b.end()); }

// Cuts the string to n bytes or pads it to n with pad. For example, text("JAN", 8, '\0') is the
// three letters and five zero bytes, and text("", 8, 'x') is eight 'x'.
Bytes text(const std::string& s, size_t n, char pad = ' ')
{
    std::string t = s;
    t.resize(n, pad);
    return Bytes(t.begin(), t.end());
}

// One command under test. It holds the call to make, the frame and reply time the call must
// produce, and the reply the fake device gives back.
struct Case {
    std::string name;
    // Calls the command on the given link with the fixed arguments and fills the output list. The
    // same lambda is also run with a null link to check the argument failure.
    std::function<uint8_t(LinkHandle*, Out&)> run;
    // The address byte expected in the request frame. Cases that pass a reader number use R, and
    // commands that take no reader number expect 255 or 254.
    uint8_t address;
    uint8_t command;
    Bytes payload;
    // The value the link's replyTimeout must hold when the command frame is written, not when a
    // block request is written.
    uint32_t timeout;
    Bytes reply = {};     // reply data, or for a stream command the stream's bytes
    bool stream = false;  // the command announces a stream sent in blocks
    Out expected = {};    // decoded outputs
};

// The device side of one case: it answers the command with the reply data,
// or announces a stream and sends it in blocks of up to 4096 bytes. It notes
// every request body and the reply time the library had set when writing it.
struct Device {
    // The fake line is shared with the fixture, so the responder installed here replaces whatever
    // the previous case left on it.
    std::shared_ptr<FakeLine> line;
    LinkHandle* link = nullptr;
    const Case* c = nullptr;
    // Each unescaped request body in arrival order; body[2] is its command byte.
    std::vector<Bytes> bodies;
    std::vector<uint32_t> timeouts;
    // Bytes of the stream already sent. It moves forward by one block per block request.
    size_t sent = 0;
    // Counter that numbers the block replies 1, 2, … in order.
    uint8_t block = 0;

    // The responder captures this, so the Device has to stay alive while its case writes. The test
    // builds and installs a new one for every case.
    void install()
    {
        // Called for every frame the library writes, so the first entry in bodies and timeouts is
        // always the command itself.
        line->responder = [this](const Bytes& frame) {
            const Bytes body = unescapeFrame(frame);
            bodies.push_back(body);
            timeouts.push_back(link->replyTimeout);
            const uint8_t cmd = body[2];
            // The end-of-stream request is logged but gets no answer. The command still returns
            // kOk, which shows that the library does not wait for one.
            if (cmd == kCmdEndStream)
                return;
            if (cmd == kCmdReadBlock) {
                // The last block carries whatever is left. For example, a 4995-byte stream goes
                // out as 4096 bytes and then 899.
                const size_t k = std::min<size_t>(4096, c->reply.size() - sent);
                const Bytes data(c->reply.begin() + long(sent), c->reply.begin() + long(sent + k));
                sent += k;
                line->deliver(3, escapeFrame(blockBody(c->address, ++block, data)));
                return;
            }
            // For a stream command the first reply carries no data; the bytes come only in answer
            // to the block requests that follow.
            line->deliver(3, escapeFrame(replyBody(c->address, cmd, c->stream ? Bytes{} : c->reply)));
        };
    }
};

const Bytes kRfid{0x01, 0xC0, 0x7D, 0xC1, 0x05};  // bytes that need stuffing both ways

// Builds the table of cases, one or more per command code. Each case's lambda passes address 17
// itself, which must match R.
std::vector<Case> allCommands()
{
    // The reader address used by every case that addresses a reader.
    const uint8_t R = 17;
    std::vector<Case> t;

    // Reader configuration and access.
    t.push_back({"SetTime", [](LinkHandle* l, Out&) { return SetTime(l, 17, 7, 5, 9); }, R, 1,
                 {0x09, 0x05, 0x07}, 200});
    // The reply bytes come in reverse order, second, minute then hour: {9, 5, 23} decodes to
    // 23:05:09.
    t.push_back({"GetTime",
                 [](LinkHandle* l, Out& o) {
                     uint8_t h = 0, m = 0, s = 0;
                     const uint8_t r = GetTime(l, 17, &h, &m, &s);
                     o = {h, m, s};
                     return r;
                 },
                 R, 2, {}, 200, {9, 5, 23}, false, {23, 5, 9}});
    // Only the last two digits of the year go out: 2099 becomes 99, and 2000 becomes 0 in the case
    // below.
    t.push_back({"SetDate 2099", [](LinkHandle* l, Out&) { return SetDate(l, 17, 24, 12, 2099); },
                 R, 3, {24, 12, 99}, 200});
    t.push_back({"SetDate 2000", [](LinkHandle* l, Out&) { return SetDate(l, 17, 1, 1, 2000); },
                 R, 3, {1, 1, 0}, 200});
    // A two-digit reply year comes back with 2000 added: 24 decodes to 2024.
    t.push_back({"GetDate",
                 [](LinkHandle* l, Out& o) {
                     uint8_t d = 0, m = 0;
                     int32_t y = 0;
                     const uint8_t r = GetDate(l, 17, &d, &m, &y);
                     o = {d, m, y};
                     return r;
                 },
                 R, 4, {}, 200, {29, 2, 24}, false, {29, 2, 2024}});
    t.push_back({"OpenDoor", [](LinkHandle* l, Out&) { return OpenDoor(l, 17, 4); }, R, 5, {4}, 200});
    t.push_back({"CloseDoor", [](LinkHandle* l, Out&) { return CloseDoor(l, 17); }, R, 6, {}, 200});
    // The card number goes out as two bytes, low byte first, followed by the right: 0x0123 becomes
    // 0x23, 0x01.
    t.push_back({"SetCard", [](LinkHandle* l, Out&) { return SetCard(l, 17, 0x0123, 3); }, R, 7,
                 {0x23, 0x01, 0x03}, 200});
    // The output starts at 9, so the expected 1 shows that the reply byte was written into it.
    t.push_back({"GetCard",
                 [](LinkHandle* l, Out& o) {
                     uint8_t right = 9;
                     const uint8_t r = GetCard(l, 17, 999, &right);
                     o = {right};
                     return r;
                 },
                 R, 8, {0xE7, 0x03}, 200, {1}, false, {1}});
    {
        // Sixteen rights follow the first card (500 = 0xF4 0x01) and the count byte 16 in the
        // payload.
        static const Bytes rights = {0, 1, 3, 0, 1, 3, 0, 1, 3, 0, 1, 3, 0, 1, 3, 3};
        t.push_back({"SetCardGroup 16",
                     [](LinkHandle* l, Out&) { return SetCardGroup(l, 17, 500, 16, rights.data()); },
                     R, 9, cat({0xF4, 0x01, 16}, rights), 500});
    }
    {
        // Rights 0, 1 and 3 in turn for cards 1 to 999. This 999-byte stream fits in a single
        // block.
        static const Bytes rights = [] {
            Bytes b(999);
            for (size_t i = 0; i < b.size(); ++i)
                b[i] = Bytes{0, 1, 3}[i % 3];
            return b;
        }();
        t.push_back({"GetCardGroup 1..999",
                     [](LinkHandle* l, Out& o) {
                         // Prefilled with 0xEE so that any byte the call leaves unwritten shows up
                         // as a mismatch.
                         Bytes got(999, 0xEE);
                         const uint8_t r = GetCardGroup(l, 17, 1, 999, got.data());
                         put(o, got.data(), got.size());
                         return r;
                     },
                     R, 10, {0x01, 0x00, 0xE7, 0x03}, 3 * 999 + 200, rights, true, outOf(rights)});
    }
    // The six status bytes decode as major 2, minor 5, size 32, config 0x21, flags 0x04 and door
    // 7. The system number 0xCD 0xAB reads as 0xABCD, and the used bytes 00 10 00 read as 4096.
    t.push_back({"GetStatus",
                 [](LinkHandle* l, Out& o) {
                     uint8_t st[6] = {}, d1 = 0, d2 = 0;
                     int32_t sys = 0, year = 0, used = 0;
                     const uint8_t r = GetStatus(l, 17, st, &sys, &d1, &d2, &year, &used);
                     put(o, st, 6);
                     o.insert(o.end(), {sys, d1, d2, year, used});
                     return r;
                 },
                 R, 16, {}, 200,
                 // d0 flags, d1 config, d2 kB, d3..d5 used, d6 d7 d8 date, d9 d10 system,
                 // d11 door, d12 minor, d13 major
                 {0x04, 0x21, 32, 0x00, 0x10, 0x00, 15, 6, 24, 0xCD, 0xAB, 7, 5, 2}, false,
                 {2, 5, 32, 0x21, 0x04, 7, 0xABCD, 15, 6, 2024, 4096}});
    // Checks only the three memory bytes: 0x01, 0x02, 0x03 decode low byte first as 0x030201.
    t.push_back({"GetStatus memory bytes", [](LinkHandle* l, Out& o) {
                     uint8_t st[6] = {}, d1 = 0, d2 = 0;
                     int32_t sys = 0, year = 0, used = 0;
                     const uint8_t r = GetStatus(l, 17, st, &sys, &d1, &d2, &year, &used);
                     o = {used};
                     return r;
                 },
                 R, 16, {}, 200, {0, 0, 0, 0x01, 0x02, 0x03, 0, 0, 0, 0, 0, 0, 0, 0}, false,
                 {0x030201}});
    t.push_back({"ReaderOff", [](LinkHandle* l, Out&) { return ReaderOff(l, 17); }, R, 17, {}, 200});
    t.push_back({"ReaderOn", [](LinkHandle* l, Out&) { return ReaderOn(l, 17); }, R, 18, {}, 200});
    t.push_back({"SetRsAddres", [](LinkHandle* l, Out&) { return SetRsAddres(l, 17, 42); }, R, 19,
                 {42}, 200});
    t.push_back({"SetSystemNumber",
                 [](LinkHandle* l, Out&) { return SetSystemNumber(l, 17, 0x1234); }, R, 20,
                 {0x34, 0x12}, 200});
    // The two bytes 0xFF 0xFE decode as 0xFEFF, a positive number with no sign extension.
    t.push_back({"GetSystemNumber",
                 [](LinkHandle* l, Out& o) {
                     int32_t n = 0;
                     const uint8_t r = GetSystemNumber(l, 17, &n);
                     o = {n};
                     return r;
                 },
                 R, 21, {}, 200, {0xFF, 0xFE}, false, {0xFEFF}});
    t.push_back({"SetConfig", [](LinkHandle* l, Out&) { return SetConfig(l, 17, 0xA5); }, R, 22,
                 {0xA5}, 200});
    t.push_back({"GetConfig",
                 [](LinkHandle* l, Out& o) {
                     uint8_t c = 0;
                     const uint8_t r = GetConfig(l, 17, &c);
                     o = {c};
                     return r;
                 },
                 R, 23, {}, 200, {0x5A}, false, {0x5A}});
    t.push_back({"ReaderActive", [](LinkHandle* l, Out&) { return ReaderActive(l, 17); }, R, 24,
                 {}, 200});
    t.push_back({"ReaderNotActive", [](LinkHandle* l, Out&) { return ReaderNotActive(l, 17); }, R,
                 25, {}, 200});
    t.push_back({"SetDoorTime", [](LinkHandle* l, Out&) { return SetDoorTime(l, 17, 8); }, R, 26,
                 {8}, 200});
    t.push_back({"GetDoorTime",
                 [](LinkHandle* l, Out& o) {
                     uint8_t d = 0;
                     const uint8_t r = GetDoorTime(l, 17, &d);
                     o = {d};
                     return r;
                 },
                 R, 27, {}, 200, {12}, false, {12}});
    t.push_back({"ClearPrivilege", [](LinkHandle* l, Out&) { return ClearPrivilege(l, 17); }, R, 28,
                 {}, 500});
    // Each card takes two bytes, low byte first, plus its right, so six cards make 18 bytes. Bits
    // above 16 are not sent: 0x12345 goes out as 0x45 0x23, and -1 as 0xFF 0xFF.
    t.push_back({"SetCardSelect 6",
                 [](LinkHandle* l, Out&) {
                     const int32_t cards[6] = {1, 999, 0x12345, -1, 256, 1000};
                     const uint8_t rights[6] = {1, 3, 0, 1, 3, 0};
                     return SetCardSelect(l, 17, 6, cards, rights);
                 },
                 R, 29,
                 {0x01, 0x00, 1, 0xE7, 0x03, 3, 0x45, 0x23, 0, 0xFF, 0xFF, 1, 0x00, 0x01, 3, 0xE8,
                  0x03, 0},
                 500});
    t.push_back({"ResetReader", [](LinkHandle* l, Out&) { return ResetReader(l, 17); }, R, 30, {},
                 200});
    t.push_back({"DefaultParam", [](LinkHandle* l, Out&) { return DefaultParam(l, 17); }, R, 31, {},
                 10000});

    // The internal reader and the card.
    t.push_back({"InternalOn", [](LinkHandle* l, Out&) { return InternalOn(l, 17); }, R, 32, {},
                 200});
    // Takes no reader argument and is addressed to 255, unlike InternalOn, which goes to the
    // reader given.
    t.push_back({"InternalOff", [](LinkHandle* l, Out&) { return InternalOff(l); }, 255, 33, {},
                 200});
    t.push_back({"TestCard",
                 [](LinkHandle* l, Out& o) {
                     uint8_t s = 0;
                     const uint8_t r = TestCard(l, &s);
                     o = {s};
                     return r;
                 },
                 255, 64, {}, 200, {3}, false, {3}});
    {
        // Thirty bytes of which the ninth is 0xA3. It checks that the name bytes come back
        // unchanged, high bit included.
        static const Bytes surname = text("KOWALSKI\xA3", 30);
        // Sixteen first-name bytes with zeros in the middle, so decoding must copy all of them
        // rather than stop at a terminator.
        static const Bytes first = cat(text("JAN", 8, '\0'), text("", 8, 'x'));
        // The reply gives system 0x1234, card 0x56 and byte count 0xFF10, each two bytes low
        // first, then type 0x81, then the raw 30- and 16-byte names.
        t.push_back({"GetCardInfo",
                     [](LinkHandle* l, Out& o) {
                         int32_t sys = 0, card = 0, bytes = 0;
                         uint8_t type = 0;
                         // Exactly 30 and 16 bytes with no room for a terminator; the call must
                         // fill them as they are.
                         char sn[30], fn[16];
                         const uint8_t r = GetCardInfo(l, &sys, &card, &bytes, &type, sn, fn);
                         o = {sys, card, bytes, type};
                         put(o, sn, 30);
                         put(o, fn, 16);
                         return r;
                     },
                     255, 65, {}, 200,
                     cat(cat({0x34, 0x12, 0x56, 0x00, 0x10, 0xFF, 0x81}, surname), first), false,
                     [] {
                         Out o{0x1234, 0x56, 0xFF10, 0x81};
                         o.insert(o.end(), surname.begin(), surname.end());
                         o.insert(o.end(), first.begin(), first.end());
                         return o;
                     }()});
    }
    t.push_back({"ClearCardData", [](LinkHandle* l, Out&) { return ClearCardData(l); }, 255, 67, {},
                 7000});
    // The system and card numbers go out as two bytes each, low byte first, followed by the type.
    t.push_back({"MakeCard", [](LinkHandle* l, Out&) { return MakeCard(l, 0x1234, 0x0056, 1); },
                 255, 68, {0x34, 0x12, 0x56, 0x00, 0x01}, 8000});
    {
        // Whatever the string holds, exactly 30 (16) bytes go out.
        static const std::string longName(40, 'N');
        // The string is 40 'N' long, but only 30 bytes are expected.
        t.push_back({"SetName", [](LinkHandle* l, Out&) { return SetName(l, longName.c_str()); },
                     255, 69, Bytes(30, 'N'), 300});
        // The expected payload is the whole 16-byte array: "EWA", its terminator, and the zero
        // tail.
        static const char shortFirst[16] = {'E', 'W', 'A', 0};
        t.push_back({"SetFirstName", [](LinkHandle* l, Out&) { return SetFirstName(l, shortFirst); },
                     255, 70, Bytes(shortFirst, shortFirst + 16), 300});
    }
    t.push_back({"DisableCard", [](LinkHandle* l, Out&) { return DisableCard(l); }, 255, 71, {},
                 200});
    t.push_back({"EnableCard", [](LinkHandle* l, Out&) { return EnableCard(l); }, 255, 72, {}, 200});
    // The fifth argument goes before the fourth.
    t.push_back({"AddRecord",
                 [](LinkHandle* l, Out&) { return AddRecord(l, 5, 3, 2024, 0xA4, 0xA5, 0xA6, 0xA7); },
                 255, 73, {5, 3, 24, 0xA5, 0xA4, 0xA6, 0xA7}, 10000});
    t.push_back({"DelRecord",
                 [](LinkHandle* l, Out&) { return DelRecord(l, 5, 3, 2000, 0xA4, 0xA5, 0xA6, 0xA7); },
                 255, 74, {5, 3, 0, 0xA5, 0xA4, 0xA6, 0xA7}, 10000});
    // Laid out like AddRecord, with one extra byte for the ninth argument at the end.
    t.push_back({"ChangeRecord",
                 [](LinkHandle* l, Out&) {
                     return ChangeRecord(l, 5, 3, 2099, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8);
                 },
                 255, 75, {5, 3, 99, 0xA5, 0xA4, 0xA6, 0xA7, 0xA8}, 1000});

    // The time standard.
    t.push_back({"SetClockTime", [](LinkHandle* l, Out&) { return SetClockTime(l, 7, 5, 9); }, 254,
                 80, {0x09, 0x05, 0x07}, 200});
    // Reversed like GetTime: {59, 58, 23} decodes to 23:58:59.
    t.push_back({"GetClockTime",
                 [](LinkHandle* l, Out& o) {
                     uint8_t h = 0, m = 0, s = 0;
                     const uint8_t r = GetClockTime(l, &h, &m, &s);
                     o = {h, m, s};
                     return r;
                 },
                 254, 81, {}, 200, {59, 58, 23}, false, {23, 58, 59}});
    t.push_back({"SetClockDate", [](LinkHandle* l, Out&) { return SetClockDate(l, 31, 12, 2099); },
                 254, 82, {31, 12, 0x63}, 200});
    t.push_back({"GetClockDate",
                 [](LinkHandle* l, Out& o) {
                     uint8_t d = 0, m = 0;
                     int32_t y = 0;
                     const uint8_t r = GetClockDate(l, &d, &m, &y);
                     o = {d, m, y};
                     return r;
                 },
                 254, 83, {}, 200, {1, 2, 3}, false, {1, 2, 2003}});
    t.push_back({"SetClockConfig", [](LinkHandle* l, Out&) { return SetClockConfig(l, 0x81); }, 254,
                 84, {0x81}, 200});
    t.push_back({"GetClockConfig",
                 [](LinkHandle* l, Out& o) {
                     uint8_t c = 0;
                     const uint8_t r = GetClockConfig(l, &c);
                     o = {c};
                     return r;
                 },
                 254, 85, {}, 200, {0x42}, false, {0x42}});
    // The minute goes before the hour: 02:30 is sent as 0x1E, 0x02, and GetClockActTime below
    // decodes the same pair back to 2, 30.
    t.push_back({"SetClockActTime 02:30", [](LinkHandle* l, Out&) { return SetClockActTime(l, 2, 30); },
                 254, 86, {0x1E, 0x02}, 200});
    t.push_back({"GetClockActTime",
                 [](LinkHandle* l, Out& o) {
                     uint8_t h = 0, m = 0;
                     const uint8_t r = GetClockActTime(l, &h, &m);
                     o = {h, m};
                     return r;
                 },
                 254, 87, {}, 200, {0x1E, 0x02}, false, {2, 30}});
    {
        // Readers 1, 9 and 250: bit 0 of byte 0, bit 0 of byte 1, bit 1 of byte 31.
        static const Bytes table = [] {
            Bytes b(32, 0);
            b[0] = 0x01;
            b[1] = 0x01;
            b[31] = 0x02;
            return b;
        }();
        t.push_back({"SetClockActTable",
                     [](LinkHandle* l, Out&) { return SetClockActTable(l, table.data()); }, 254, 88,
                     table, 200});
    }
    {
        // The 32 bytes run from 0xB0 in steps of 3 and wrap past 0xFF.
        static const Bytes table = seq(32, 0xB0, 3);  // holds C0, C1-like and 7D-free bytes
        t.push_back({"GetClockActTable",
                     [](LinkHandle* l, Out& o) {
                         uint8_t got[32] = {};
                         const uint8_t r = GetClockActTable(l, got);
                         put(o, got, 32);
                         return r;
                     },
                     254, 89, {}, 200, table, false, outOf(table)});
        // Bytes 0xC0 up to 0xDF follow the four status bytes and are expected back unchanged.
        static const Bytes notUpdated = seq(32, 0xC0);
        t.push_back({"GetClockStatus",
                     [](LinkHandle* l, Out& o) {
                         uint8_t s1 = 0, s2 = 0, s3 = 0, s4 = 0, got[32] = {};
                         const uint8_t r = GetClockStatus(l, &s1, &s2, &s3, &s4, got);
                         o = {s1, s2, s3, s4};
                         put(o, got, 32);
                         return r;
                     },
                     254, 90, {}, 200, cat({1, 2, 3, 0x06}, notUpdated), false,
                     outOf(cat({1, 2, 3, 0x06}, notUpdated))});
    }
    t.push_back({"ClockActStart", [](LinkHandle* l, Out&) { return ClockActStart(l); }, 254, 91, {},
                 200});
    t.push_back({"ClockActBreak", [](LinkHandle* l, Out&) { return ClockActBreak(l); }, 254, 92, {},
                 200});

    // RFID and office tables.
    t.push_back({"SetCardRFID",
                 [](LinkHandle* l, Out&) { return SetCardRFID(l, 17, 999, kRfid.data()); }, R, 96,
                 cat({0xE7, 0x03}, kRfid), 1000});
    // Card 5 is sent as 0x05, 0x00. The five reply bytes include bytes that need stuffing on the
    // way back.
    t.push_back({"GetCardRFID",
                 [](LinkHandle* l, Out& o) {
                     uint8_t got[5] = {};
                     const uint8_t r = GetCardRFID(l, 17, 5, got);
                     put(o, got, 5);
                     return r;
                 },
                 R, 97, {0x05, 0x00}, 200, kRfid, false, outOf(kRfid)});
    t.push_back({"ClrCardRFID", [](LinkHandle* l, Out&) { return ClrCardRFID(l, 17, 0x0102); }, R,
                 98, {0x02, 0x01}, 1000});
    {
        // 999 cards times 5 bytes. The added i / 256 keeps one 256-byte stretch from matching the
        // next, so a block placed at the wrong offset would be caught. The stream splits into 4096
        // and 899.
        static const Bytes table = [] {
            Bytes b(4995);
            for (size_t i = 0; i < b.size(); ++i)
                b[i] = static_cast<uint8_t>(i * 7 + i / 256);
            return b;
        }();
        // The expected reply time stays 200 here, while GetCardGroup's grows with the count.
        t.push_back({"GetRFID 1..999",
                     [](LinkHandle* l, Out& o) {
                         Bytes got(4995, 0);
                         const uint8_t r = GetRFID(l, 17, 1, 999, got.data());
                         put(o, got.data(), got.size());
                         return r;
                     },
                     R, 99, {0x01, 0x00, 0xE7, 0x03}, 200, table, true, outOf(table)});
    }
    t.push_back({"ClrRFID 1..999", [](LinkHandle* l, Out&) { return ClrRFID(l, 17, 1, 999); }, R,
                 100, {0x01, 0x00, 0xE7, 0x03}, 1760});
    // With first and last both 300 (0x012C) the expected reply time is 200, against 1760 for cards
    // 1 to 999.
    t.push_back({"ClrRFID one card", [](LinkHandle* l, Out&) { return ClrRFID(l, 17, 300, 300); }, R,
                 100, {0x2C, 0x01, 0x2C, 0x01}, 200});
    t.push_back({"SetOfficeRFID",
                 [](LinkHandle* l, Out&) { return SetOfficeRFID(l, 17, 3, kRfid.data()); }, R, 101,
                 cat({3}, kRfid), 1000});
    t.push_back({"GetOfficeRFID",
                 [](LinkHandle* l, Out& o) {
                     uint8_t got[5] = {};
                     const uint8_t r = GetOfficeRFID(l, 17, 200, got);
                     put(o, got, 5);
                     return r;
                 },
                 R, 102, {200}, 200, kRfid, false, outOf(kRfid)});
    t.push_back({"ClrOfficeRFID", [](LinkHandle* l, Out&) { return ClrOfficeRFID(l, 17, 3); }, R,
                 103, {3}, 1000});
    // A single 5-byte stream, which takes one block request.
    t.push_back({"GetOffice one slot",
                 [](LinkHandle* l, Out& o) {
                     uint8_t got[5] = {};
                     const uint8_t r = GetOffice(l, 17, 4, 4, got);
                     put(o, got, 5);
                     return r;
                 },
                 R, 104, {4, 4}, 200, kRfid, true, outOf(kRfid)});
    // The expected reply time is 200 + 40 * 10 = 600.
    t.push_back({"ClrOffice 0..255", [](LinkHandle* l, Out&) { return ClrOffice(l, 17, 0, 255); },
                 R, 105, {0, 255}, 200 + 40 * 10});
    {
        static const Bytes bits = {1, 2, 4, 8, 16, 32, 64};
        t.push_back({"ClrOfficeBit",
                     [](LinkHandle* l, Out&) { return ClrOfficeBit(l, 17, bits.data()); }, R, 106,
                     bits, 400});
    }
    return t;
}

// The fixture members are built in declaration order, so the clock exists before the scoped clock
// and the line refer to it. The link is destroyed before the line and the clock.
struct CommandFrames : ::testing::Test {
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock};
    std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>(clock);
    // The link writes through a transport over the shared fake line, whose writes the test
    // inspects.
    std::unique_ptr<LinkHandle> link = makeLink(std::make_unique<FakeTransport>(line));
};

// Builds the escaped request the library is expected to write. The second byte is the payload
// length plus 5, so an empty payload gives 5.
Bytes requestFrame(uint8_t address, uint8_t command, const Bytes& payload)
{
    return escapeFrame(cat({address, static_cast<uint8_t>(payload.size() + 5), command}, payload));
}

} // namespace

TEST_F(CommandFrames, EveryCommandSendsItsFrameWaitsItsTimeAndDecodesItsReply)
{
    // Every case runs on the same link and line. Writes are cleared and a new Device is installed
    // before each one.
    for (const Case& c : allCommands()) {
        SCOPED_TRACE(c.name);
        line->writes.clear();
        Device dev;
        dev.line = line;
        dev.link = link.get();
        dev.c = &c;
        dev.install();

        Out out;
        ASSERT_EQ(c.run(link.get(), out), kOk);
        ASSERT_FALSE(line->writes.empty());
        EXPECT_EQ(line->writes[0], requestFrame(c.address, c.command, c.payload));
        // Only the first recorded timeout is checked: the reply time set for the command frame
        // itself.
        EXPECT_EQ(dev.timeouts[0], c.timeout);
        EXPECT_EQ(out, c.expected);

        if (c.stream) {
            // Blocks of 4096 and the rest, each asked for once, then the end.
            const size_t blocks = (c.reply.size() + 4095) / 4096;
            // The command, one request per block, and the end request. 999 bytes give 3 writes,
            // 4995 give 4, and 5 give 3.
            ASSERT_EQ(line->writes.size(), blocks + 2);
            for (size_t i = 1; i <= blocks; ++i)
                EXPECT_EQ(line->writes[i], requestFrame(c.address, kCmdReadBlock, {}));
            EXPECT_EQ(line->writes.back(), requestFrame(c.address, kCmdEndStream, {}));
        } else {
            // A non-stream command writes nothing after its reply.
            EXPECT_EQ(line->writes.size(), 1u);
        }

        // Nothing goes out for a missing link.
        Out ignored;
        line->writes.clear();
        // Every lambda passes its link argument straight through, so each command must refuse a
        // null link with kBadArgument before writing anything.
        EXPECT_EQ(c.run(nullptr, ignored), kBadArgument);
        EXPECT_TRUE(line->writes.empty());
    }
}

// Checks only that each listed code has at least one case. Shared codes such as 3, 16 and 100
// appear more than once, and extra codes would not fail the test.
TEST_F(CommandFrames, TheTableCoversEveryCommandCode)
{
    std::vector<int> codes;
    for (const Case& c : allCommands())
        codes.push_back(c.command);
    for (int code : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 16, 17, 18, 19, 20, 21,
                     22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 64, 65, 67, 68,
                     69, 70, 71, 72, 73, 74, 75, 80, 81, 82, 83, 84, 85, 86, 87, 88,
                     89, 90, 91, 92, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
}
