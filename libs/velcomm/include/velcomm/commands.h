// The device commands: a reader's clock, door, access rights, state,
// address, system number, configuration and status; the internal reader and
// the card in it; the time standard; the RFID and office tables of a reader.
//
// Each is one transaction of the link (a block stream follows where noted).
// Arguments are checked before anything goes on the line (7); out arguments
// are written only when the result is 0, except for the range reads, which
// fill their buffer as far as the stream came. A null pointer argument is a
// bad argument (7) as well.
#pragma once
#include <cstdint>

#include "velcomm/link.h"

namespace velcomm {

// Command codes.
namespace cmd {
inline constexpr uint8_t SetTime = 1, GetTime = 2, SetDate = 3, GetDate = 4, OpenDoor = 5,
                         CloseDoor = 6, SetCard = 7, GetCard = 8, SetCardGroup = 9,
                         GetCardGroup = 10, GetStatus = 16, ReaderOff = 17, ReaderOn = 18,
                         SetRsAddres = 19, SetSystemNumber = 20, GetSystemNumber = 21,
                         SetConfig = 22, GetConfig = 23, ReaderActive = 24, ReaderNotActive = 25,
                         SetDoorTime = 26, GetDoorTime = 27, ClearPrivilege = 28,
                         SetCardSelect = 29, ResetReader = 30, DefaultParam = 31;
inline constexpr uint8_t InternalOn = 32, InternalOff = 33, TestCard = 64, GetCardInfo = 65,
                         ClearCardData = 67, MakeCard = 68, SetName = 69, SetFirstName = 70,
                         DisableCard = 71, EnableCard = 72, AddRecord = 73, DelRecord = 74,
                         ChangeRecord = 75;
inline constexpr uint8_t SetClockTime = 80, GetClockTime = 81, SetClockDate = 82,
                         GetClockDate = 83, SetClockConfig = 84, GetClockConfig = 85,
                         SetClockActTime = 86, GetClockActTime = 87, SetClockActTable = 88,
                         GetClockActTable = 89, GetClockStatus = 90, ClockActStart = 91,
                         ClockActBreak = 92;
inline constexpr uint8_t SetCardRFID = 96, GetCardRFID = 97, ClrCardRFID = 98, GetRFID = 99,
                         ClrRFID = 100, SetOfficeRFID = 101, GetOfficeRFID = 102,
                         ClrOfficeRFID = 103, GetOffice = 104, ClrOffice = 105,
                         ClrOfficeBit = 106;
} // namespace cmd

inline constexpr size_t kReaderTableSize = 32;  // one bit per reader 1..250
inline constexpr size_t kRfidSize = 5;
inline constexpr size_t kSurnameSize = 30;
inline constexpr size_t kFirstNameSize = 16;
inline constexpr size_t kStatusSize = 6;
inline constexpr size_t kOfficeBitsSize = 7;
inline constexpr uint8_t kMaxCardGroup = 16;
inline constexpr uint8_t kMaxCardSelect = 6;

// A reader's clock, door, rights, state and settings (address 0 is a
// broadcast for the commands without reply data, except 19, 28 and 31).
uint8_t SetTime(LinkHandle* link, uint8_t address, uint8_t hour, uint8_t minute, uint8_t second);
uint8_t GetTime(LinkHandle* link, uint8_t address, uint8_t* hour, uint8_t* minute,
                uint8_t* second);
uint8_t SetDate(LinkHandle* link, uint8_t address, uint8_t day, uint8_t month, int32_t year);
uint8_t GetDate(LinkHandle* link, uint8_t address, uint8_t* day, uint8_t* month, int32_t* year);
uint8_t OpenDoor(LinkHandle* link, uint8_t address, uint8_t value);
uint8_t CloseDoor(LinkHandle* link, uint8_t address);
uint8_t SetCard(LinkHandle* link, uint8_t address, uint16_t card, uint8_t right);
uint8_t GetCard(LinkHandle* link, uint8_t address, uint16_t card, uint8_t* right);
// count 1..16, each right 0, 1 or 3.
uint8_t SetCardGroup(LinkHandle* link, uint8_t address, uint16_t first, uint8_t count,
                     const uint8_t* rights);
// count >= 1 and first + count <= 1000; the rights come as one block.
uint8_t GetCardGroup(LinkHandle* link, uint8_t address, uint16_t first, uint16_t count,
                     uint8_t* rights);
// status: 6 bytes (firmware major, minor, memory kB, configuration, error
// flags, door time).
uint8_t GetStatus(LinkHandle* link, uint8_t address, uint8_t* status, int32_t* systemNumber,
                  uint8_t* date1, uint8_t* date2, int32_t* year, int32_t* memoryUsed);
uint8_t ReaderOff(LinkHandle* link, uint8_t address);
uint8_t ReaderOn(LinkHandle* link, uint8_t address);
uint8_t SetRsAddres(LinkHandle* link, uint8_t address, uint8_t newAddress);
uint8_t SetSystemNumber(LinkHandle* link, uint8_t address, uint16_t systemNumber);
uint8_t GetSystemNumber(LinkHandle* link, uint8_t address, int32_t* systemNumber);
uint8_t SetConfig(LinkHandle* link, uint8_t address, uint8_t configuration);
uint8_t GetConfig(LinkHandle* link, uint8_t address, uint8_t* configuration);
uint8_t ReaderActive(LinkHandle* link, uint8_t address);
uint8_t ReaderNotActive(LinkHandle* link, uint8_t address);
uint8_t SetDoorTime(LinkHandle* link, uint8_t address, uint8_t doorTime);
uint8_t GetDoorTime(LinkHandle* link, uint8_t address, uint8_t* doorTime);
uint8_t ClearPrivilege(LinkHandle* link, uint8_t address);
// n 1..6; bits 0-15 of each card go on the line.
uint8_t SetCardSelect(LinkHandle* link, uint8_t address, uint8_t n, const int32_t* cards,
                      const uint8_t* rights);
uint8_t ResetReader(LinkHandle* link, uint8_t address);
uint8_t DefaultParam(LinkHandle* link, uint8_t address);

// The internal reader (address 255) and the card in it; InternalOn goes to
// the reader that is to emulate the internal reader.
uint8_t InternalOn(LinkHandle* link, uint8_t address);
uint8_t InternalOff(LinkHandle* link);
uint8_t TestCard(LinkHandle* link, uint8_t* cardState);
// surname: 30 bytes, firstName: 16 bytes, copied as they come (no terminator).
uint8_t GetCardInfo(LinkHandle* link, int32_t* systemNumber, int32_t* cardNumber,
                    int32_t* eventBytes, uint8_t* type, char* surname, char* firstName);
uint8_t ClearCardData(LinkHandle* link);
uint8_t MakeCard(LinkHandle* link, uint16_t systemNumber, uint16_t cardNumber, uint8_t type);
// Exactly 30 (16) bytes go on the line; the caller pads.
uint8_t SetName(LinkHandle* link, const char* surname);
uint8_t SetFirstName(LinkHandle* link, const char* firstName);
uint8_t DisableCard(LinkHandle* link);
uint8_t EnableCard(LinkHandle* link);
// One record on the card: a date (year 2000..2099) and four further bytes;
// a5 goes on the line before a4.
uint8_t AddRecord(LinkHandle* link, uint8_t day, uint8_t month, int32_t year, uint8_t a4,
                  uint8_t a5, uint8_t a6, uint8_t a7);
uint8_t DelRecord(LinkHandle* link, uint8_t day, uint8_t month, int32_t year, uint8_t a4,
                  uint8_t a5, uint8_t a6, uint8_t a7);
uint8_t ChangeRecord(LinkHandle* link, uint8_t day, uint8_t month, int32_t year, uint8_t a4,
                     uint8_t a5, uint8_t a6, uint8_t a7, uint8_t a8);

// The time standard (address 254). Tables are 32-byte reader bit tables.
uint8_t SetClockTime(LinkHandle* link, uint8_t hour, uint8_t minute, uint8_t second);
uint8_t GetClockTime(LinkHandle* link, uint8_t* hour, uint8_t* minute, uint8_t* second);
uint8_t SetClockDate(LinkHandle* link, uint8_t day, uint8_t month, int32_t year);
uint8_t GetClockDate(LinkHandle* link, uint8_t* day, uint8_t* month, int32_t* year);
uint8_t SetClockConfig(LinkHandle* link, uint8_t configuration);
uint8_t GetClockConfig(LinkHandle* link, uint8_t* configuration);
uint8_t SetClockActTime(LinkHandle* link, uint8_t hour, uint8_t minute);
uint8_t GetClockActTime(LinkHandle* link, uint8_t* hour, uint8_t* minute);
uint8_t SetClockActTable(LinkHandle* link, const uint8_t* table);
uint8_t GetClockActTable(LinkHandle* link, uint8_t* table);
uint8_t GetClockStatus(LinkHandle* link, uint8_t* s1, uint8_t* s2, uint8_t* s3, uint8_t* s4,
                       uint8_t* table);
uint8_t ClockActStart(LinkHandle* link);
uint8_t ClockActBreak(LinkHandle* link);

// A reader's RFID table (by card) and office table (by slot). RFID numbers
// are 5 bytes. The range reads fill 5 bytes per entry of first..last.
uint8_t SetCardRFID(LinkHandle* link, uint8_t address, uint16_t card, const uint8_t* rfid);
uint8_t GetCardRFID(LinkHandle* link, uint8_t address, uint16_t card, uint8_t* rfid);
uint8_t ClrCardRFID(LinkHandle* link, uint8_t address, uint16_t card);
uint8_t GetRFID(LinkHandle* link, uint8_t address, uint16_t first, uint16_t last, uint8_t* buffer);
uint8_t ClrRFID(LinkHandle* link, uint8_t address, uint16_t first, uint16_t last);
uint8_t SetOfficeRFID(LinkHandle* link, uint8_t address, uint8_t slot, const uint8_t* rfid);
uint8_t GetOfficeRFID(LinkHandle* link, uint8_t address, uint8_t slot, uint8_t* rfid);
uint8_t ClrOfficeRFID(LinkHandle* link, uint8_t address, uint8_t slot);
uint8_t GetOffice(LinkHandle* link, uint8_t address, uint8_t first, uint8_t last, uint8_t* buffer);
uint8_t ClrOffice(LinkHandle* link, uint8_t address, uint8_t first, uint8_t last);
uint8_t ClrOfficeBit(LinkHandle* link, uint8_t address, const uint8_t* data);

} // namespace velcomm
