// The exported device commands: readers, the internal reader and its card,
// the time standard, the RFID and office tables.
#include "velcomm.h"

#include "capi_link.h"
#include "velcomm/commands.h"

namespace vc = velcomm;

extern "C" {

// Each export below turns the opaque handle back into the library's LinkHandle with fromC, a plain
// pointer cast with no lookup, and forwards its arguments unchanged. The argument checks (result 7
// for a null link, a null pointer or a value out of range) and every wire detail happen inside the
// velcomm command, so a change of range or byte order belongs there, not in this layer.
uint8_t ZGRC_SetTime(ZGRC_Link* link, uint8_t address, uint8_t hour, uint8_t minute,
                     uint8_t second)
{
    return vc::SetTime(fromC(link), address, hour, minute, second);
}
uint8_t ZGRC_GetTime(ZGRC_Link* link, uint8_t address, uint8_t* hour, uint8_t* minute,
                     uint8_t* second)
{
    return vc::GetTime(fromC(link), address, hour, minute, second);
}
// year is the full year, 2000..2099; a value outside that range is refused with 7 before anything
// is sent.
uint8_t ZGRC_SetDate(ZGRC_Link* link, uint8_t address, uint8_t day, uint8_t month, int32_t year)
{
    return vc::SetDate(fromC(link), address, day, month, year);
}
// The out arguments are written only when the result is 0, so after a failure they still hold
// whatever the caller put there.
uint8_t ZGRC_GetDate(ZGRC_Link* link, uint8_t address, uint8_t* day, uint8_t* month,
                     int32_t* year)
{
    return vc::GetDate(fromC(link), address, day, month, year);
}
uint8_t ZGRC_OpenDoor(ZGRC_Link* link, uint8_t address, uint8_t value)
{
    return vc::OpenDoor(fromC(link), address, value);
}
uint8_t ZGRC_CloseDoor(ZGRC_Link* link, uint8_t address)
{
    return vc::CloseDoor(fromC(link), address);
}
uint8_t ZGRC_SetCard(ZGRC_Link* link, uint8_t address, uint16_t card, uint8_t right)
{
    return vc::SetCard(fromC(link), address, card, right);
}
uint8_t ZGRC_GetCard(ZGRC_Link* link, uint8_t address, uint16_t card, uint8_t* right)
{
    return vc::GetCard(fromC(link), address, card, right);
}
// count is 1..16 and each of rights[0..count-1] must be 0, 1 or 3; any other value gives 7 and
// nothing goes on the line.
uint8_t ZGRC_SetCardGroup(ZGRC_Link* link, uint8_t address, uint16_t first, uint8_t count,
                          const uint8_t* rights)
{
    return vc::SetCardGroup(fromC(link), address, first, count, rights);
}
// count is a uint16_t here, unlike SetCardGroup; count >= 1 and first + count <= 1000, and
// rights[i] receives card first + i, so first 990 with count 10 fills rights[0..9] for cards
// 990..999, while count 11 is refused with 7.
uint8_t ZGRC_GetCardGroup(ZGRC_Link* link, uint8_t address, uint16_t first, uint16_t count,
                          uint8_t* rights)
{
    return vc::GetCardGroup(fromC(link), address, first, count, rights);
}
// status needs room for 6 bytes; memoryUsed comes back in bytes while status[2] gives the memory
// in kB.
uint8_t ZGRC_GetStatus(ZGRC_Link* link, uint8_t address, uint8_t* status, int32_t* systemNumber,
                       uint8_t* date1, uint8_t* date2, int32_t* year, int32_t* memoryUsed)
{
    return vc::GetStatus(fromC(link), address, status, systemNumber, date1, date2, year,
                         memoryUsed);
}
uint8_t ZGRC_ReaderOff(ZGRC_Link* link, uint8_t address)
{
    return vc::ReaderOff(fromC(link), address);
}
uint8_t ZGRC_ReaderOn(ZGRC_Link* link, uint8_t address)
{
    return vc::ReaderOn(fromC(link), address);
}
// Unlike most commands without reply data, SetRsAddres does not take address 0 as a broadcast to
// every reader; neither do ClearPrivilege and DefaultParam.
uint8_t ZGRC_SetRsAddres(ZGRC_Link* link, uint8_t address, uint8_t newAddress)
{
    return vc::SetRsAddres(fromC(link), address, newAddress);
}
// The system number is sent as 16 bits, while GetSystemNumber hands it back widened to int32_t.
uint8_t ZGRC_SetSystemNumber(ZGRC_Link* link, uint8_t address, uint16_t systemNumber)
{
    return vc::SetSystemNumber(fromC(link), address, systemNumber);
}
uint8_t ZGRC_GetSystemNumber(ZGRC_Link* link, uint8_t address, int32_t* systemNumber)
{
    return vc::GetSystemNumber(fromC(link), address, systemNumber);
}
uint8_t ZGRC_SetConfig(ZGRC_Link* link, uint8_t address, uint8_t configuration)
{
    return vc::SetConfig(fromC(link), address, configuration);
}
uint8_t ZGRC_GetConfig(ZGRC_Link* link, uint8_t address, uint8_t* configuration)
{
    return vc::GetConfig(fromC(link), address, configuration);
}
uint8_t ZGRC_ReaderActive(ZGRC_Link* link, uint8_t address)
{
    return vc::ReaderActive(fromC(link), address);
}
uint8_t ZGRC_ReaderNotActive(ZGRC_Link* link, uint8_t address)
{
    return vc::ReaderNotActive(fromC(link), address);
}
uint8_t ZGRC_SetDoorTime(ZGRC_Link* link, uint8_t address, uint8_t doorTime)
{
    return vc::SetDoorTime(fromC(link), address, doorTime);
}
uint8_t ZGRC_GetDoorTime(ZGRC_Link* link, uint8_t address, uint8_t* doorTime)
{
    return vc::GetDoorTime(fromC(link), address, doorTime);
}
uint8_t ZGRC_ClearPrivilege(ZGRC_Link* link, uint8_t address)
{
    return vc::ClearPrivilege(fromC(link), address);
}
// n is 1..6 and cards[i] pairs with rights[i]; only bits 0-15 of each card are sent, so a card
// value of 65537 goes out as card 1.
uint8_t ZGRC_SetCardSelect(ZGRC_Link* link, uint8_t address, uint8_t n, const int32_t* cards,
                           const uint8_t* rights)
{
    return vc::SetCardSelect(fromC(link), address, n, cards, rights);
}
uint8_t ZGRC_ResetReader(ZGRC_Link* link, uint8_t address)
{
    return vc::ResetReader(fromC(link), address);
}
uint8_t ZGRC_DefaultParam(ZGRC_Link* link, uint8_t address)
{
    return vc::DefaultParam(fromC(link), address);
}

// InternalOn goes to the reader at address (not 0), which then acts as the internal reader at 255;
// the card commands after it take no address.
uint8_t ZGRC_InternalOn(ZGRC_Link* link, uint8_t address)
{
    return vc::InternalOn(fromC(link), address);
}
uint8_t ZGRC_InternalOff(ZGRC_Link* link) { return vc::InternalOff(fromC(link)); }
uint8_t ZGRC_TestCard(ZGRC_Link* link, uint8_t* cardState)
{
    return vc::TestCard(fromC(link), cardState);
}
// surname needs 30 bytes and firstName 16; they are copied as the card holds them with no
// terminator, so a caller that uses them as C strings must allocate one more byte and add the zero
// itself.
uint8_t ZGRC_GetCardInfo(ZGRC_Link* link, int32_t* systemNumber, int32_t* cardNumber,
                         int32_t* eventBytes, uint8_t* type, char* surname, char* firstName)
{
    return vc::GetCardInfo(fromC(link), systemNumber, cardNumber, eventBytes, type, surname,
                           firstName);
}
uint8_t ZGRC_ClearCardData(ZGRC_Link* link) { return vc::ClearCardData(fromC(link)); }
uint8_t ZGRC_MakeCard(ZGRC_Link* link, uint16_t systemNumber, uint16_t cardNumber, uint8_t type)
{
    return vc::MakeCard(fromC(link), systemNumber, cardNumber, type);
}
// Exactly 30 bytes are read from surname (16 from firstName in SetFirstName) whatever its length,
// so a shorter name must be padded by the caller to that size.
uint8_t ZGRC_SetName(ZGRC_Link* link, const char* surname)
{
    return vc::SetName(fromC(link), surname);
}
uint8_t ZGRC_SetFirstName(ZGRC_Link* link, const char* firstName)
{
    return vc::SetFirstName(fromC(link), firstName);
}
uint8_t ZGRC_DisableCard(ZGRC_Link* link) { return vc::DisableCard(fromC(link)); }
uint8_t ZGRC_EnableCard(ZGRC_Link* link) { return vc::EnableCard(fromC(link)); }
// a1 and a2 become the day and month parameters of vc::AddRecord; year is 2000..2099, and a5 goes
// on the line before a4.
uint8_t ZGRC_AddRecord(ZGRC_Link* link, uint8_t a1, uint8_t a2, int32_t year, uint8_t a4,
                       uint8_t a5, uint8_t a6, uint8_t a7)
{
    return vc::AddRecord(fromC(link), a1, a2, year, a4, a5, a6, a7);
}
uint8_t ZGRC_DelRecord(ZGRC_Link* link, uint8_t a1, uint8_t a2, int32_t year, uint8_t a4,
                       uint8_t a5, uint8_t a6, uint8_t a7)
{
    return vc::DelRecord(fromC(link), a1, a2, year, a4, a5, a6, a7);
}
// ChangeRecord takes the same date and bytes as AddRecord and DelRecord, plus a8.
uint8_t ZGRC_ChangeRecord(ZGRC_Link* link, uint8_t a1, uint8_t a2, int32_t year, uint8_t a4,
                          uint8_t a5, uint8_t a6, uint8_t a7, uint8_t a8)
{
    return vc::ChangeRecord(fromC(link), a1, a2, year, a4, a5, a6, a7, a8);
}

// The clock commands take no address: they always go to the time standard at 254.
uint8_t ZGRC_SetClockTime(ZGRC_Link* link, uint8_t hour, uint8_t minute, uint8_t second)
{
    return vc::SetClockTime(fromC(link), hour, minute, second);
}
uint8_t ZGRC_GetClockTime(ZGRC_Link* link, uint8_t* hour, uint8_t* minute, uint8_t* second)
{
    return vc::GetClockTime(fromC(link), hour, minute, second);
}
uint8_t ZGRC_SetClockDate(ZGRC_Link* link, uint8_t day, uint8_t month, int32_t year)
{
    return vc::SetClockDate(fromC(link), day, month, year);
}
uint8_t ZGRC_GetClockDate(ZGRC_Link* link, uint8_t* day, uint8_t* month, int32_t* year)
{
    return vc::GetClockDate(fromC(link), day, month, year);
}
uint8_t ZGRC_SetClockConfig(ZGRC_Link* link, uint8_t configuration)
{
    return vc::SetClockConfig(fromC(link), configuration);
}
uint8_t ZGRC_GetClockConfig(ZGRC_Link* link, uint8_t* configuration)
{
    return vc::GetClockConfig(fromC(link), configuration);
}
uint8_t ZGRC_SetClockActTime(ZGRC_Link* link, uint8_t hour, uint8_t minute)
{
    return vc::SetClockActTime(fromC(link), hour, minute);
}
uint8_t ZGRC_GetClockActTime(ZGRC_Link* link, uint8_t* hour, uint8_t* minute)
{
    return vc::GetClockActTime(fromC(link), hour, minute);
}
// table is 32 bytes with reader n at bit (n - 1) mod 8 of byte (n - 1) div 8; reader 10 is bit 1
// of byte 1, and reader 250 is bit 1 of byte 31.
uint8_t ZGRC_SetClockActTable(ZGRC_Link* link, const uint8_t* table)
{
    return vc::SetClockActTable(fromC(link), table);
}
uint8_t ZGRC_GetClockActTable(ZGRC_Link* link, uint8_t* table)
{
    return vc::GetClockActTable(fromC(link), table);
}
// table receives 32 bytes in the same layout, marking the readers that were not updated.
uint8_t ZGRC_GetClockStatus(ZGRC_Link* link, uint8_t* s1, uint8_t* s2, uint8_t* s3, uint8_t* s4,
                            uint8_t* table)
{
    return vc::GetClockStatus(fromC(link), s1, s2, s3, s4, table);
}
uint8_t ZGRC_ClockActStart(ZGRC_Link* link) { return vc::ClockActStart(fromC(link)); }
uint8_t ZGRC_ClockActBreak(ZGRC_Link* link) { return vc::ClockActBreak(fromC(link)); }

// rfid is 5 bytes.
uint8_t ZGRC_SetCardRFID(ZGRC_Link* link, uint8_t address, uint16_t card, const uint8_t* rfid)
{
    return vc::SetCardRFID(fromC(link), address, card, rfid);
}
uint8_t ZGRC_GetCardRFID(ZGRC_Link* link, uint8_t address, uint16_t card, uint8_t* rfid)
{
    return vc::GetCardRFID(fromC(link), address, card, rfid);
}
uint8_t ZGRC_ClrCardRFID(ZGRC_Link* link, uint8_t address, uint16_t card)
{
    return vc::ClrCardRFID(fromC(link), address, card);
}
// buffer needs 5 bytes per entry of first..last inclusive, so first 3 and last 7 need 25 bytes; a
// broken stream leaves it filled only as far as data came, so the result, not the buffer, says
// whether the read is complete.
uint8_t ZGRC_GetRFID(ZGRC_Link* link, uint8_t address, uint16_t first, uint16_t last,
                     uint8_t* buffer)
{
    return vc::GetRFID(fromC(link), address, first, last, buffer);
}
uint8_t ZGRC_ClrRFID(ZGRC_Link* link, uint8_t address, uint16_t first, uint16_t last)
{
    return vc::ClrRFID(fromC(link), address, first, last);
}
uint8_t ZGRC_SetOfficeRFID(ZGRC_Link* link, uint8_t address, uint8_t slot, const uint8_t* rfid)
{
    return vc::SetOfficeRFID(fromC(link), address, slot, rfid);
}
uint8_t ZGRC_GetOfficeRFID(ZGRC_Link* link, uint8_t address, uint8_t slot, uint8_t* rfid)
{
    return vc::GetOfficeRFID(fromC(link), address, slot, rfid);
}
uint8_t ZGRC_ClrOfficeRFID(ZGRC_Link* link, uint8_t address, uint8_t slot)
{
    return vc::ClrOfficeRFID(fromC(link), address, slot);
}
// Same layout as GetRFID, 5 bytes per slot of first..last, but slots are uint8_t here.
uint8_t ZGRC_GetOffice(ZGRC_Link* link, uint8_t address, uint8_t first, uint8_t last,
                       uint8_t* buffer)
{
    return vc::GetOffice(fromC(link), address, first, last, buffer);
}
uint8_t ZGRC_ClrOffice(ZGRC_Link* link, uint8_t address, uint8_t first, uint8_t last)
{
    return vc::ClrOffice(fromC(link), address, first, last);
}
// data is 7 bytes.
uint8_t ZGRC_ClrOfficeBit(ZGRC_Link* link, uint8_t address, const uint8_t* data)
{
    return vc::ClrOfficeBit(fromC(link), address, data);
}

} // extern "C"
