// The time standard at address 254: its clock, its configuration, the daily
// update time, the table of readers to update and the outcome of an update.
#include <cstring>

#include "commands_internal.h"
#include "velcomm/commands.h"

namespace velcomm {

using namespace commands;

namespace {

// Every command here goes to the time standard at address 254 and waits up to this many ms for its
// reply.
constexpr uint32_t kTimeout = 200;

// Used by the setting commands and by the ones without data; a null link gives 7 before anything
// is sent.
uint8_t send(LinkHandle* link, uint8_t command, std::initializer_list<uint8_t> payload = {})
{
    if (!link)
        return kBadArgument;
    return transact(*link, kTimeStandard, command, payload, kTimeout);
}

// A reading command: 0 with the reply data in the link, or the error.
uint8_t fetch(LinkHandle& link, uint8_t command, uint32_t length)
{
    // length is the number of reply data bytes the caller then reads with replyData.
    return transact(link, kTimeStandard, command, {}, kTimeout, length);
}

} // namespace

uint8_t SetClockTime(LinkHandle* link, uint8_t hour, uint8_t minute, uint8_t second)
{
    // The time goes least significant first: second, minute, hour; GetClockTime reads it back in
    // the same order.
    return send(link, cmd::SetClockTime, {second, minute, hour});
}

uint8_t GetClockTime(LinkHandle* link, uint8_t* hour, uint8_t* minute, uint8_t* second)
{
    if (!link || !hour || !minute || !second)
        return kBadArgument;
    const uint8_t r = fetch(*link, cmd::GetClockTime, 3);
    if (r != kOk)
        return r;
    *second = link->replyData(0);
    *minute = link->replyData(1);
    *hour = link->replyData(2);
    return kOk;
}

uint8_t SetClockDate(LinkHandle* link, uint8_t day, uint8_t month, int32_t year)
{
    // The year is checked here, before send() checks the link.
    if (!yearInRange(year))
        return kBadArgument;
    return send(link, cmd::SetClockDate, {day, month, yearByte(year)});
}

uint8_t GetClockDate(LinkHandle* link, uint8_t* day, uint8_t* month, int32_t* year)
{
    if (!link || !day || !month || !year)
        return kBadArgument;
    // The third reply byte is the year counted from 2000.
    const uint8_t r = fetch(*link, cmd::GetClockDate, 3);
    if (r != kOk)
        return r;
    *day = link->replyData(0);
    *month = link->replyData(1);
    *year = 2000 + link->replyData(2);
    return kOk;
}

uint8_t SetClockConfig(LinkHandle* link, uint8_t configuration)
{
    return send(link, cmd::SetClockConfig, {configuration});
}

uint8_t GetClockConfig(LinkHandle* link, uint8_t* configuration)
{
    if (!link || !configuration)
        return kBadArgument;
    const uint8_t r = fetch(*link, cmd::GetClockConfig, 1);
    // configuration is written only on success.
    if (r == kOk)
        *configuration = link->replyData(0);
    return r;
}

uint8_t SetClockActTime(LinkHandle* link, uint8_t hour, uint8_t minute)
{
    // Minute comes before hour, as with the clock time.
    return send(link, cmd::SetClockActTime, {minute, hour});
}

uint8_t GetClockActTime(LinkHandle* link, uint8_t* hour, uint8_t* minute)
{
    if (!link || !hour || !minute)
        return kBadArgument;
    const uint8_t r = fetch(*link, cmd::GetClockActTime, 2);
    if (r != kOk)
        return r;
    *minute = link->replyData(0);
    *hour = link->replyData(1);
    return kOk;
}

uint8_t SetClockActTable(LinkHandle* link, const uint8_t* table)
{
    if (!link || !table)
        return kBadArgument;
    // The caller's table must hold kReaderTableSize bytes; they go into the payload unchanged.
    std::memcpy(link->payload, table, kReaderTableSize);
    return transactPrepared(*link, kTimeStandard, cmd::SetClockActTable, kReaderTableSize,
                            kTimeout);
}

uint8_t GetClockActTable(LinkHandle* link, uint8_t* table)
{
    if (!link || !table)
        return kBadArgument;
    const uint8_t r = fetch(*link, cmd::GetClockActTable, kReaderTableSize);
    // The table is copied from reply data byte 0 on, the same bytes replyData would return.
    if (r == kOk)
        std::memcpy(table, &link->frame[3], kReaderTableSize);
    return r;
}

uint8_t GetClockStatus(LinkHandle* link, uint8_t* s1, uint8_t* s2, uint8_t* s3, uint8_t* s4,
                       uint8_t* table)
{
    if (!link || !s1 || !s2 || !s3 || !s4 || !table)
        return kBadArgument;
    // The reply is four status bytes followed by the reader table, which is copied from reply data
    // byte 4 on.
    const uint8_t r = fetch(*link, cmd::GetClockStatus, 4 + kReaderTableSize);
    if (r != kOk)
        return r;
    *s1 = link->replyData(0);
    *s2 = link->replyData(1);
    *s3 = link->replyData(2);
    *s4 = link->replyData(3);
    std::memcpy(table, &link->frame[3 + 4], kReaderTableSize);
    return kOk;
}

// Starting and breaking an update carry no payload.
uint8_t ClockActStart(LinkHandle* link) { return send(link, cmd::ClockActStart); }

uint8_t ClockActBreak(LinkHandle* link) { return send(link, cmd::ClockActBreak); }

} // namespace velcomm
