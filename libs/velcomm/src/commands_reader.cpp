// A reader's clock, door, card rights, state, bus address, system number,
// configuration and status.
#include "commands_internal.h"
#include "velcomm/commands.h"

namespace velcomm {

using namespace commands;

namespace {

// Reply time for every reader command that does not pass its own; most commands use it.
constexpr uint32_t kShort = 200;
// Longer reply time for the commands that change card rights in bulk: SetCardGroup, SetCardSelect
// and ClearPrivilege.
constexpr uint32_t kRights = 500;
// Reply time used only by DefaultParam, fifty times kShort.
constexpr uint32_t kDefaults = 10000;

// A command that needs a reply cannot go to everybody.
bool badTarget(const LinkHandle* link, uint8_t address)
{
    // A null link and the broadcast address are both refused, so a caller's output pointers are
    // never written for either.
    return !link || address == kBroadcast;
}

// A command without reply data: one frame to address 0 reaches every reader.
uint8_t simple(LinkHandle* link, uint8_t address, uint8_t command,
               std::initializer_list<uint8_t> payload = {}, uint32_t timeout = kShort)
{
    // Only a null link is refused, so the broadcast address passes; the reply length stays 0, so
    // transact expects no reply data.
    if (!link)
        return kBadArgument;
    return transact(*link, address, command, payload, timeout);
}

// The same for the commands that must not be broadcast.
uint8_t addressed(LinkHandle* link, uint8_t address, uint8_t command,
                  std::initializer_list<uint8_t> payload = {}, uint32_t timeout = kShort)
{
    // Same as simple, but badTarget also refuses the broadcast address before anything is sent.
    if (badTarget(link, address))
        return kBadArgument;
    return transact(*link, address, command, payload, timeout);
}

// A one-byte read.
uint8_t readByte(LinkHandle* link, uint8_t address, uint8_t command, uint8_t* out)
{
    if (badTarget(link, address) || !out)
        return kBadArgument;
    // A reply length of 1 requires exactly one data byte.
    const uint8_t r = transact(*link, address, command, {}, kShort, 1);
    // `out` is written only on success; on any error code it keeps its old value.
    if (r == kOk)
        *out = link->replyData(0);
    return r;
}

// Only rights 0, 1 and 3 pass; 2 and anything above 3 are refused. Only SetCardGroup checks rights
// with this.
bool validRight(uint8_t right) { return right == 0 || right == 1 || right == 3; }

} // namespace

uint8_t SetTime(LinkHandle* link, uint8_t address, uint8_t hour, uint8_t minute, uint8_t second)
{
    // The payload runs from the smallest unit up: second, minute, hour. No value is range-checked
    // here.
    return simple(link, address, cmd::SetTime, {second, minute, hour});
}

uint8_t GetTime(LinkHandle* link, uint8_t address, uint8_t* hour, uint8_t* minute,
                uint8_t* second)
{
    // All three outputs must be non-null before anything is sent, so a failed check leaves the
    // link untouched.
    if (badTarget(link, address) || !hour || !minute || !second)
        return kBadArgument;
    // The three reply bytes come back in SetTime's payload order: second, minute, hour.
    const uint8_t r = transact(*link, address, cmd::GetTime, {}, kShort, 3);
    if (r != kOk)
        return r;
    *second = link->replyData(0);
    *minute = link->replyData(1);
    *hour = link->replyData(2);
    return kOk;
}

uint8_t SetDate(LinkHandle* link, uint8_t address, uint8_t day, uint8_t month, int32_t year)
{
    // The year is checked before the link, and it travels as one byte counted from 2000, for
    // example 2024 goes out as 24.
    if (!yearInRange(year))
        return kBadArgument;
    return simple(link, address, cmd::SetDate, {day, month, yearByte(year)});
}

uint8_t GetDate(LinkHandle* link, uint8_t address, uint8_t* day, uint8_t* month, int32_t* year)
{
    if (badTarget(link, address) || !day || !month || !year)
        return kBadArgument;
    const uint8_t r = transact(*link, address, cmd::GetDate, {}, kShort, 3);
    if (r != kOk)
        return r;
    *day = link->replyData(0);
    *month = link->replyData(1);
    *year = 2000 + link->replyData(2);
    return kOk;
}

uint8_t OpenDoor(LinkHandle* link, uint8_t address, uint8_t value)
{
    return simple(link, address, cmd::OpenDoor, {value});
}

uint8_t CloseDoor(LinkHandle* link, uint8_t address)
{
    return simple(link, address, cmd::CloseDoor);
}

uint8_t SetCard(LinkHandle* link, uint8_t address, uint16_t card, uint8_t right)
{
    // The card number goes low byte first. For card 300 (0x012C) the payload is 0x2C, 0x01, then
    // the right.
    return simple(link, address, cmd::SetCard, {lo(card), hi(card), right});
}

uint8_t GetCard(LinkHandle* link, uint8_t address, uint16_t card, uint8_t* right)
{
    if (badTarget(link, address) || !right)
        return kBadArgument;
    // The same two-byte card key as SetCard; the reply is the single right byte.
    const uint8_t r = transact(*link, address, cmd::GetCard, {lo(card), hi(card)}, kShort, 1);
    if (r == kOk)
        *right = link->replyData(0);
    return r;
}

uint8_t SetCardGroup(LinkHandle* link, uint8_t address, uint16_t first, uint8_t count,
                     const uint8_t* rights)
{
    // No address check is made here, so the group can be broadcast. Every right is checked before
    // the payload is touched, so one bad entry sends nothing.
    if (!link || count < 1 || count > kMaxCardGroup || !rights)
        return kBadArgument;
    for (uint8_t i = 0; i < count; ++i)
        if (!validRight(rights[i]))
            return kBadArgument;
    // The layout is first card low byte, then high byte, then count, then one right per card. For
    // first 10 with rights {1,3}, the payload is 0x0A 0x00 0x02 0x01 0x03, and its length is 5.
    link->payload[0] = lo(first);
    link->payload[1] = hi(first);
    link->payload[2] = count;
    for (uint8_t i = 0; i < count; ++i)
        link->payload[3 + i] = rights[i];
    return transactPrepared(*link, address, cmd::SetCardGroup, static_cast<uint8_t>(3 + count),
                            kRights);
}

uint8_t GetCardGroup(LinkHandle* link, uint8_t address, uint16_t first, uint16_t count,
                     uint8_t* rights)
{
    // The sum is taken in 32 bits, so it cannot wrap. For first 990, a count of 10 passes because
    // the last card is 999; a count of 11 is refused.
    if (badTarget(link, address) || count < 1 || uint32_t(first) + count > 1000 || !rights)
        return kBadArgument;
    // The announce frame carries first and count, each low byte first. Its reply time grows by 3
    // per entry, so a count of 100 waits 500.
    uint8_t r = transact(*link, address, cmd::GetCardGroup, {lo(first), hi(first), lo(count), hi(count)},
                         3u * count + 200u);
    if (r != kOk)
        return r;
    // The rights come as one block (at most 999 bytes).
    r = ReadBlock(*link, address, 1, count);
    if (r != kOk)
        return r;
    // The whole block is read before anything is copied; `rights` must hold `count` bytes.
    for (uint16_t i = 0; i < count; ++i)
        rights[i] = link->blockData(i);
    // EndStream's code is the result, but `rights` has already been filled even if EndStream
    // fails.
    return EndStream(*link, address);
}

uint8_t GetStatus(LinkHandle* link, uint8_t address, uint8_t* status, int32_t* systemNumber,
                  uint8_t* date1, uint8_t* date2, int32_t* year, int32_t* memoryUsed)
{
    if (badTarget(link, address) || !status || !systemNumber || !date1 || !date2 || !year ||
        !memoryUsed)
        return kBadArgument;
    // The 14-byte reply is spread over several outputs. `status` must have room for six bytes.
    const uint8_t r = transact(*link, address, cmd::GetStatus, {}, kShort, 14);
    if (r != kOk)
        return r;
    // Reply layout: byte 0 error flags, 1 configuration, 2 memory size, 3 to 5 memory used (low
    // byte first), 6 and 7 the two date bytes, 8 year from 2000, 9 and 10 system number, 11 door
    // time, 12 and 13 firmware. For example, bytes 3 to 5 of 0x10, 0x27, 0x00 give 10000.
    const auto d = [&](size_t k) { return link->replyData(k); };
    status[0] = d(13);  // firmware, before the point
    status[1] = d(12);  // firmware, after the point
    status[2] = d(2);   // memory size in kB
    status[3] = d(1);   // configuration byte
    status[4] = d(0);   // error flags
    status[5] = d(11);  // door time in seconds
    *systemNumber = d(9) | (d(10) << 8);
    *date1 = d(6);
    *date2 = d(7);
    *year = 2000 + d(8);
    *memoryUsed = d(3) | (d(4) << 8) | (d(5) << 16);
    return kOk;
}

uint8_t ReaderOff(LinkHandle* link, uint8_t address)
{
    return simple(link, address, cmd::ReaderOff);
}

uint8_t ReaderOn(LinkHandle* link, uint8_t address)
{
    return simple(link, address, cmd::ReaderOn);
}

uint8_t SetRsAddres(LinkHandle* link, uint8_t address, uint8_t newAddress)
{
    // The reader's new bus address is sent as given. Because `addressed` is used, the old address
    // cannot be the broadcast one.
    return addressed(link, address, cmd::SetRsAddres, {newAddress});
}

uint8_t SetSystemNumber(LinkHandle* link, uint8_t address, uint16_t systemNumber)
{
    // The system number goes low byte first, the order GetSystemNumber reads back.
    return simple(link, address, cmd::SetSystemNumber, {lo(systemNumber), hi(systemNumber)});
}

uint8_t GetSystemNumber(LinkHandle* link, uint8_t address, int32_t* systemNumber)
{
    if (badTarget(link, address) || !systemNumber)
        return kBadArgument;
    const uint8_t r = transact(*link, address, cmd::GetSystemNumber, {}, kShort, 2);
    if (r == kOk)
        *systemNumber = replyWord(*link, 0);
    return r;
}

uint8_t SetConfig(LinkHandle* link, uint8_t address, uint8_t configuration)
{
    return simple(link, address, cmd::SetConfig, {configuration});
}

uint8_t GetConfig(LinkHandle* link, uint8_t address, uint8_t* configuration)
{
    return readByte(link, address, cmd::GetConfig, configuration);
}

uint8_t ReaderActive(LinkHandle* link, uint8_t address)
{
    return simple(link, address, cmd::ReaderActive);
}

uint8_t ReaderNotActive(LinkHandle* link, uint8_t address)
{
    return simple(link, address, cmd::ReaderNotActive);
}

uint8_t SetDoorTime(LinkHandle* link, uint8_t address, uint8_t doorTime)
{
    return simple(link, address, cmd::SetDoorTime, {doorTime});
}

uint8_t GetDoorTime(LinkHandle* link, uint8_t address, uint8_t* doorTime)
{
    return readByte(link, address, cmd::GetDoorTime, doorTime);
}

uint8_t ClearPrivilege(LinkHandle* link, uint8_t address)
{
    // Clearing all rights is refused at the broadcast address and gets the longer kRights reply
    // time.
    return addressed(link, address, cmd::ClearPrivilege, {}, kRights);
}

uint8_t SetCardSelect(LinkHandle* link, uint8_t address, uint8_t n, const int32_t* cards,
                      const uint8_t* rights)
{
    // Neither the cards nor the rights are range-checked, beyond n being between 1 and
    // kMaxCardSelect.
    if (!link || n < 1 || n > kMaxCardSelect || !cards || !rights)
        return kBadArgument;
    for (uint8_t i = 0; i < n; ++i) {
        // Only the low 16 bits of each card are sent. Card 70000 (0x11170) goes out as 0x70, 0x11.
        const auto card = static_cast<uint32_t>(cards[i]);
        link->payload[3 * i] = lo(card);
        link->payload[3 * i + 1] = hi(card);
        // Each card takes three bytes: low byte, high byte, right. The payload length is therefore
        // 3 * n.
        link->payload[3 * i + 2] = rights[i];
    }
    return transactPrepared(*link, address, cmd::SetCardSelect, static_cast<uint8_t>(3 * n),
                            kRights);
}

uint8_t ResetReader(LinkHandle* link, uint8_t address)
{
    return simple(link, address, cmd::ResetReader);
}

uint8_t DefaultParam(LinkHandle* link, uint8_t address)
{
    // Restoring defaults is refused at the broadcast address and waits the longest reply time,
    // kDefaults.
    return addressed(link, address, cmd::DefaultParam, {}, kDefaults);
}

} // namespace velcomm
