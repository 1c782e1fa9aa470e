/*
 * Converts between the store's in-memory records and their little-endian bytes, builds and parses
 * the store's file names, and reads and writes the presence cache. Event records pack minute, type
 * and card high bits into one 32-bit word plus a card low byte. Deletion marks append a reader
 * byte to that record. Name parsing accepts only the 12-character hex form and rejects everything
 * else with nullopt.
 */
#include "eventstore/codec.h"

#include <cstdio>

#include "platform/le.h"

namespace eventstore {

namespace {

// Bits 28-29 are never set here. Example: card 513 (0x201) puts 2 in bits 30-31, and
// appendEventRecord writes the low byte 1 as the fifth byte.
uint32_t packRecord(const EventRecord& r)
{
    return (static_cast<uint32_t>(r.minute) & 0x3FFFFFFu) |
           ((static_cast<uint32_t>(r.type) & 3u) << 26) |
           ((static_cast<uint32_t>(r.card >> 8) & 3u) << 30);
}

// Widening to int64 lets signed minutes and unsigned card, type and reader share one three-way
// compare.
int cmp(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// All of `s` as hexadecimal digits; nullopt when any is not one.
std::optional<uint32_t> parseHex(std::string_view s)
{
    // Each digit shifts in four bits, so the 8- and 3-digit fields parsed here fit in 32 bits.
    uint32_t v = 0;
    for (char c : s) {
        int d = hexValue(c);
        if (d < 0)
            return std::nullopt;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    return v;
}

} // namespace

void appendEventRecord(std::string& out, const EventRecord& r)
{
    platform::putU32(out, packRecord(r));
    platform::putU8(out, static_cast<uint8_t>(r.card & 0xFF));
}

void appendDeletionMark(std::string& out, const DeletionMark& m)
{
    appendEventRecord(out, m.event);
    platform::putU8(out, m.reader);
}

std::string encodeEventRecords(const std::vector<EventRecord>& records)
{
    std::string out;
    out.reserve(records.size() * kEventRecordSize);
    for (const auto& r : records)
        appendEventRecord(out, r);
    return out;
}

std::string encodeDeletionMarks(const std::vector<DeletionMark>& marks)
{
    std::string out;
    out.reserve(marks.size() * kDeletionMarkSize);
    for (const auto& m : marks)
        appendDeletionMark(out, m);
    return out;
}

DeletionMark decodeDeletionMark(const unsigned char* p)
{
    DeletionMark m;
    m.event = decodeEventRecord(p);
    // The reader is the sixth byte, after the five bytes of the event record.
    m.reader = p[5];
    return m;
}

int compareEventOrder(const EventRecord& a, const EventRecord& b)
{
    if (int c = cmp(a.minute, b.minute))
        return c;
    if (int c = cmp(a.card, b.card))
        return c;
    return cmp(a.type, b.type);
}

int compareMarkOrder(const DeletionMark& a, const DeletionMark& b)
{
    if (int c = cmp(a.event.minute, b.event.minute))
        return c;
    if (int c = cmp(a.reader, b.reader))
        return c;
    if (int c = cmp(a.event.card, b.event.card))
        return c;
    return cmp(a.event.type, b.event.type);
}

std::string eventFileName(int32_t nameMinute, int reader, bool lowerCase)
{
    char buf[32];
    // The masks cut the minute to seven digits and the reader to two. Example: minute 0x12AB3 and
    // reader 5 give "0012AB30.051".
    std::snprintf(buf, sizeof buf, lowerCase ? "%07x0.%02x1" : "%07X0.%02X1",
                  static_cast<unsigned>(nameMinute) & 0xFFFFFFFu, static_cast<unsigned>(reader) & 0xFFu);
    return buf;
}

std::string markFileName(int32_t nameMinute, bool lowerCase)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, lowerCase ? "%07x0.002" : "%07X0.002",
                  static_cast<unsigned>(nameMinute) & 0xFFFFFFFu);
    return buf;
}

std::string eventFilePatternOf(int reader)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "???????0.%02X1", static_cast<unsigned>(reader) & 0xFFu);
    return buf;
}

std::optional<StoreName> parseStoreName(std::string_view name)
{
    // Example: in "0012AB30.051" the first eight digits are 0x0012AB30; the last digit 0 passes,
    // and the minute is 0x12AB3. The extension 0x051 ends in 1, so it is reader 5.
    if (name.size() != 12 || name[8] != '.')
        return std::nullopt;
    auto v = parseHex(name.substr(0, 8));
    auto x = parseHex(name.substr(9, 3));
    if (!v || !x || (*v & 0xF) != 0)
        return std::nullopt;
    uint32_t minute = *v >> 4;
    if (minute < 1 || minute > static_cast<uint32_t>(kMaxMinute))
        return std::nullopt;
    StoreName out;
    out.nameMinute = static_cast<int32_t>(minute);
    // ".002" is tested first because its last digit is not 1. Any other extension must end in 1,
    // which leaves readers 0..255.
    if (*x == 0x002) {
        out.kind = StoreFileKind::Mark;
        return out;
    }
    if ((*x & 0xF) != 1)
        return std::nullopt;
    out.kind = StoreFileKind::Event;
    out.reader = static_cast<int>(*x >> 4);
    return out;
}

PresenceCache PresenceCache::parse(std::string_view bytes)
{
    PresenceCache c;
    // A file of the wrong size yields all-zero entries rather than an error.
    if (bytes.size() != kPresenceCacheSize)
        return c;
    platform::LeReader in(bytes);
    // Each entry takes 8 bytes in card order: minute, type, reader and the two extra bytes, kept
    // unchanged.
    for (auto& e : c.entries) {
        e.minute = in.i32();
        e.type = in.u8();
        e.reader = in.u8();
        e.extra[0] = in.u8();
        e.extra[1] = in.u8();
    }
    return c;
}

std::string PresenceCache::serialize() const
{
    // This always writes exactly 7992 bytes, so parse accepts its output.
    std::string out;
    out.reserve(kPresenceCacheSize);
    for (const auto& e : entries) {
        platform::putI32(out, e.minute);
        platform::putU8(out, e.type);
        platform::putU8(out, e.reader);
        platform::putU8(out, e.extra[0]);
        platform::putU8(out, e.extra[1]);
    }
    return out;
}

} // namespace eventstore
