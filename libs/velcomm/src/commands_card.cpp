// The internal reader at the PC (address 255), the reader that can stand in
// for it, and the card in it.
#include <cstring>

#include "commands_internal.h"
#include "velcomm/commands.h"

namespace velcomm {

using namespace commands;

namespace {

// Reply timeouts in ms: kShort for plain commands, the longer ones for clearing, making the card
// and the record edits.
constexpr uint32_t kShort = 200;
constexpr uint32_t kNames = 300;
constexpr uint32_t kClearCard = 7000;
constexpr uint32_t kMakeCard = 8000;
constexpr uint32_t kRecordAddDelete = 10000;
constexpr uint32_t kRecordChange = 1000;
// GetCardInfo reply: words at data offsets 0, 2 and 4, the type at 6, then the surname and the
// first name.
constexpr uint32_t kCardInfoLength = 53;

uint8_t simple(LinkHandle* link, uint8_t command, uint32_t timeout = kShort)
{
    if (!link)
        return kBadArgument;
    // Commands sent through this helper carry no payload and always go to address 255.
    return transact(*link, kInternalReader, command, {}, timeout);
}

uint8_t sendBytes(LinkHandle* link, uint8_t command, const char* bytes, size_t n)
{
    if (!link || !bytes)
        return kBadArgument;
    // Exactly n bytes are copied from the caller, so the caller must supply the whole fixed-width
    // field; a zero byte does not end the copy.
    std::memcpy(link->payload, bytes, n);
    return transactPrepared(*link, kInternalReader, command, static_cast<uint8_t>(n), kNames);
}

// Records: the date first, then the fifth argument before the fourth.
uint8_t record(LinkHandle* link, uint8_t command, uint8_t day, uint8_t month, int32_t year,
               uint8_t a4, uint8_t a5, uint8_t a6, uint8_t a7, const uint8_t* a8,
               uint32_t timeout)
{
    // The year is checked before the payload is touched, so an out-of-range year sends nothing.
    if (!link || !yearInRange(year))
        return kBadArgument;
    // Payload: day, month, year byte, then a5 before a4, then a6 and a7; ChangeRecord adds a8 as
    // an eighth byte.
    const uint8_t bytes[] = {day, month, yearByte(year), a5, a4, a6, a7};
    std::memcpy(link->payload, bytes, sizeof bytes);
    uint8_t n = sizeof bytes;
    if (a8)
        link->payload[n++] = *a8;
    return transactPrepared(*link, kInternalReader, command, n, timeout);
}

} // namespace

uint8_t InternalOn(LinkHandle* link, uint8_t address)
{
    // Address 0 is refused; this command goes to the reader named by address, while every other
    // command here goes to 255.
    if (!link || address == kBroadcast)
        return kBadArgument;
    return transact(*link, address, cmd::InternalOn, {}, kShort);
}

uint8_t InternalOff(LinkHandle* link)
{
    // Always the internal reader's address, whichever reader stands in for it.
    return simple(link, cmd::InternalOff);
}

uint8_t TestCard(LinkHandle* link, uint8_t* cardState)
{
    if (!link || !cardState)
        return kBadArgument;
    const uint8_t r = transact(*link, kInternalReader, cmd::TestCard, {}, kShort, 1);
    // The state byte is written only on success, so on error cardState keeps its old value.
    if (r == kOk)
        *cardState = link->replyData(0);
    return r;
}

uint8_t GetCardInfo(LinkHandle* link, int32_t* systemNumber, int32_t* cardNumber,
                    int32_t* eventBytes, uint8_t* type, char* surname, char* firstName)
{
    if (!link || !systemNumber || !cardNumber || !eventBytes || !type || !surname || !firstName)
        return kBadArgument;
    const uint8_t r =
        transact(*link, kInternalReader, cmd::GetCardInfo, {}, kShort, kCardInfoLength);
    // On error none of the outputs is touched.
    if (r != kOk)
        return r;
    *systemNumber = replyWord(*link, 0);
    *cardNumber = replyWord(*link, 2);
    *eventBytes = replyWord(*link, 4);
    *type = link->replyData(6);
    // The names are copied at their fixed sizes from reply data byte 7 on, with no terminator
    // added.
    std::memcpy(surname, &link->frame[3 + 7], kSurnameSize);
    std::memcpy(firstName, &link->frame[3 + 7 + kSurnameSize], kFirstNameSize);
    return kOk;
}

uint8_t ClearCardData(LinkHandle* link) { return simple(link, cmd::ClearCardData, kClearCard); }

uint8_t MakeCard(LinkHandle* link, uint16_t systemNumber, uint16_t cardNumber, uint8_t type)
{
    if (!link)
        return kBadArgument;
    // Payload of five bytes: lo() then hi() of the system number, lo() then hi() of the card
    // number, then the type.
    return transact(*link, kInternalReader, cmd::MakeCard,
                    {lo(systemNumber), hi(systemNumber), lo(cardNumber), hi(cardNumber), type},
                    kMakeCard);
}

uint8_t SetName(LinkHandle* link, const char* surname)
{
    return sendBytes(link, cmd::SetName, surname, kSurnameSize);
}

uint8_t SetFirstName(LinkHandle* link, const char* firstName)
{
    return sendBytes(link, cmd::SetFirstName, firstName, kFirstNameSize);
}

uint8_t DisableCard(LinkHandle* link) { return simple(link, cmd::DisableCard); }

uint8_t EnableCard(LinkHandle* link) { return simple(link, cmd::EnableCard); }

uint8_t AddRecord(LinkHandle* link, uint8_t day, uint8_t month, int32_t year, uint8_t a4,
                  uint8_t a5, uint8_t a6, uint8_t a7)
{
    return record(link, cmd::AddRecord, day, month, year, a4, a5, a6, a7, nullptr,
                  kRecordAddDelete);
}

uint8_t DelRecord(LinkHandle* link, uint8_t day, uint8_t month, int32_t year, uint8_t a4,
                  uint8_t a5, uint8_t a6, uint8_t a7)
{
    return record(link, cmd::DelRecord, day, month, year, a4, a5, a6, a7, nullptr,
                  kRecordAddDelete);
}

uint8_t ChangeRecord(LinkHandle* link, uint8_t day, uint8_t month, int32_t year, uint8_t a4,
                     uint8_t a5, uint8_t a6, uint8_t a7, uint8_t a8)
{
    return record(link, cmd::ChangeRecord, day, month, year, a4, a5, a6, a7, &a8,
                  kRecordChange);
}

} // namespace velcomm
