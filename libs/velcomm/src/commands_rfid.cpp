// A reader's RFID table (card number → 5-byte RFID number) and its office
// table (slot → RFID number). Range reads come as a block stream.
#include <cstring>

#include "commands_internal.h"
#include "velcomm/commands.h"

namespace velcomm {

using namespace commands;

namespace {

// Reply time for the single-entry reads and for announcing a range read.
constexpr uint32_t kShort = 200;
// Reply time for writing or clearing one RFID or office entry.
constexpr uint32_t kWrite = 1000;
// Reply time used only by ClrOfficeBit.
constexpr uint32_t kOfficeBits = 400;

// Clearing a range takes 40 ms more for every 128 bytes of table.
uint32_t clearTimeout(uint32_t entries) { return 200 + 40 * (kRfidSize * entries / 128); }

uint8_t withRfid(LinkHandle* link, uint8_t address, uint8_t command, const uint8_t* key,
                 uint8_t keyLength, const uint8_t* rfid)
{
    // `key` is not checked. Every caller passes a local array or a byte of its own.
    if (!link || !rfid)
        return kBadArgument;
    std::memcpy(link->payload, key, keyLength);
    // The RFID number follows the key directly. For a card key the payload is 2 + kRfidSize bytes.
    std::memcpy(link->payload + keyLength, rfid, kRfidSize);
    return transactPrepared(*link, address, command,
                            static_cast<uint8_t>(keyLength + kRfidSize), kWrite);
}

uint8_t readRfid(LinkHandle* link, uint8_t address, uint8_t command,
                 std::initializer_list<uint8_t> key, uint8_t* rfid)
{
    // Same rule as badTarget in the reader commands: a reply cannot come from a broadcast.
    if (!link || address == kBroadcast || !rfid)
        return kBadArgument;
    const uint8_t r = transact(*link, address, command, key, kShort, kRfidSize);
    if (r == kOk)
        std::memcpy(rfid, &link->frame[3], kRfidSize);
    return r;
}

// Announces the range (the payload is in `key`), then takes 5 bytes per
// entry from the stream. The address is not checked: at 0 the request goes
// out to everybody and the first block finds no answer.
uint8_t readRange(LinkHandle* link, uint8_t address, uint8_t command,
                  std::initializer_list<uint8_t> key, uint32_t entries, uint8_t* buffer)
{
    // The link is dereferenced unchecked; both callers refuse a null link first.
    LinkHandle& l = *link;
    // The stream address is set before the announce frame goes out.
    l.streamAddress = address;
    const uint8_t r = transact(l, address, command, key, kShort);
    if (r != kOk)
        return r;
    // At 5 bytes per entry, cards 1 to 10 make a 50-byte stream, and `buffer` must hold that much.
    const uint32_t length = kRfidSize * entries;
    BeginStream(l, address, length);
    uint8_t failed = kOk;
    for (uint32_t i = 0; i < length; ++i) {
        const uint16_t v = NextStreamByte(l);
        // The first stream error stops the loop and keeps its code. The bytes read before it are
        // already in `buffer`.
        if (isStreamError(v)) {
            failed = streamError(v);
            break;
        }
        buffer[i] = static_cast<uint8_t>(v);
    }
    l.replyTimeout = kShort;
    // EndStream runs even after a stream error, and that error takes precedence over EndStream's
    // code.
    const uint8_t ended = EndStream(l, address);
    return failed != kOk ? failed : ended;
}

} // namespace

uint8_t SetCardRFID(LinkHandle* link, uint8_t address, uint16_t card, const uint8_t* rfid)
{
    const uint8_t key[] = {lo(card), hi(card)};
    return withRfid(link, address, cmd::SetCardRFID, key, 2, rfid);
}

uint8_t GetCardRFID(LinkHandle* link, uint8_t address, uint16_t card, uint8_t* rfid)
{
    return readRfid(link, address, cmd::GetCardRFID, {lo(card), hi(card)}, rfid);
}

uint8_t ClrCardRFID(LinkHandle* link, uint8_t address, uint16_t card)
{
    if (!link)
        return kBadArgument;
    // There is no address check, so one frame can clear the card at every reader.
    return transact(*link, address, cmd::ClrCardRFID, {lo(card), hi(card)}, kWrite);
}

uint8_t GetRFID(LinkHandle* link, uint8_t address, uint16_t first, uint16_t last, uint8_t* buffer)
{
    if (!link || last < first || !buffer)
        return kBadArgument;
    // The entry count is taken in 32 bits, so first 0 with last 65535 gives 65536 entries without
    // wrapping.
    return readRange(link, address, cmd::GetRFID, {lo(first), hi(first), lo(last), hi(last)},
                     uint32_t(last) - first + 1, buffer);
}

uint8_t ClrRFID(LinkHandle* link, uint8_t address, uint16_t first, uint16_t last)
{
    if (!link || last < first)
        return kBadArgument;
    // clearTimeout divides whole 128-byte steps. 100 entries are 500 bytes, which is 3 steps and
    // gives 320; 128 entries give 400.
    return transact(*link, address, cmd::ClrRFID, {lo(first), hi(first), lo(last), hi(last)},
                    clearTimeout(uint32_t(last) - first + 1));
}

uint8_t SetOfficeRFID(LinkHandle* link, uint8_t address, uint8_t slot, const uint8_t* rfid)
{
    // The slot is the one-byte key, passed by its address.
    return withRfid(link, address, cmd::SetOfficeRFID, &slot, 1, rfid);
}

uint8_t GetOfficeRFID(LinkHandle* link, uint8_t address, uint8_t slot, uint8_t* rfid)
{
    return readRfid(link, address, cmd::GetOfficeRFID, {slot}, rfid);
}

uint8_t ClrOfficeRFID(LinkHandle* link, uint8_t address, uint8_t slot)
{
    if (!link)
        return kBadArgument;
    return transact(*link, address, cmd::ClrOfficeRFID, {slot}, kWrite);
}

uint8_t GetOffice(LinkHandle* link, uint8_t address, uint8_t first, uint8_t last, uint8_t* buffer)
{
    if (!link || last < first || !buffer)
        return kBadArgument;
    // With one-byte bounds a range holds at most 256 entries, 1280 bytes.
    return readRange(link, address, cmd::GetOffice, {first, last}, uint32_t(last) - first + 1,
                     buffer);
}

uint8_t ClrOffice(LinkHandle* link, uint8_t address, uint8_t first, uint8_t last)
{
    if (!link || last < first)
        return kBadArgument;
    return transact(*link, address, cmd::ClrOffice, {first, last},
                    clearTimeout(uint32_t(last) - first + 1));
}

uint8_t ClrOfficeBit(LinkHandle* link, uint8_t address, const uint8_t* data)
{
    if (!link || !data)
        return kBadArgument;
    // `data` must hold kOfficeBitsSize bytes, which are sent as they are.
    std::memcpy(link->payload, data, kOfficeBitsSize);
    return transactPrepared(*link, address, cmd::ClrOfficeBit, kOfficeBitsSize, kOfficeBits);
}

} // namespace velcomm
