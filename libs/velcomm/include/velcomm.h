/* velcomm: the serial protocol to the readers, the time standard and the
 * internal reader, and the readout of their event memories into readout
 * files.
 *
 * Every function but ZGRC_Open returns a one-byte result code (0 success).
 * Texts are 8-bit code page 1250 strings ending in a zero byte. A progress
 * handle may be null (no bar, no pump). */
#ifndef ZELVARO_VELCOMM_H
#define ZELVARO_VELCOMM_H

#include <stdint.h>

#include "platform/progress.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZGRC_API __attribute__((visibility("default")))

/* The open serial link; owned by the library from ZGRC_Open to ZGRC_Close. */
typedef struct ZGRC_Link ZGRC_Link;

/* Writes 1, 4 and 2 (the interface number callers require). */
ZGRC_API uint8_t ZGRC_GetVersion(uint8_t* major, uint8_t* minor, int32_t* interfaceNumber);
/* Asks the running readout to stop at its next progress step (result 63). */
ZGRC_API uint8_t ZGRC_Abort(void);
/* Opens serial port `port`; null when it cannot be opened or set up. */
ZGRC_API ZGRC_Link* ZGRC_Open(uint8_t port);
ZGRC_API uint8_t ZGRC_Close(ZGRC_Link* link);
/* Attempts per command, 1..64. */
ZGRC_API uint8_t ZGRC_SetRepeat(ZGRC_Link* link, uint8_t attempts);

/* Readouts of a reader's event memory into a new readout file. */
ZGRC_API uint8_t ZGRC_Read(ZGRC_Link* link, uint8_t address, const char* fileName,
                           const VelProgress* progress);
ZGRC_API uint8_t ZGRC_ReadDay(ZGRC_Link* link, uint8_t address, uint8_t day, uint8_t month,
                              int32_t year, const char* fileName, const VelProgress* progress);
ZGRC_API uint8_t ZGRC_ReadPeriod(ZGRC_Link* link, uint8_t address, uint8_t day1, uint8_t month1,
                                 int32_t year1, uint8_t day2, uint8_t month2, int32_t year2,
                                 const char* fileName, const VelProgress* progress);
/* The events not yet marked as read. */
ZGRC_API uint8_t ZGRC_StartReadNew(ZGRC_Link* link, uint8_t address, const char* fileName,
                                   const VelProgress* progress);
/* Marks the reader's events as read. */
ZGRC_API uint8_t ZGRC_SetReadNew(ZGRC_Link* link, uint8_t address);
/* Empties the reader's event memory. */
ZGRC_API uint8_t ZGRC_ClearData(ZGRC_Link* link, uint8_t address);
/* The event memory of the card in the internal reader (address 255). */
ZGRC_API uint8_t ZGRC_ReadCard(ZGRC_Link* link, const char* fileName, const VelProgress* progress);

/* Merges a readout file into the event store and the presence cache
 * (bar 0..201; cannot be aborted). */
ZGRC_API uint8_t ZGRC_ConvertData(const char* fileName, const VelProgress* progress);
/* Updates only the presence cache from a readout file (cannot be aborted). */
ZGRC_API uint8_t ZGRC_ActCache(const char* fileName, const VelProgress* progress);


/* ---- Device commands ------------------------------------------------------
 * Every command checks its arguments before anything is sent (7: null link,
 * null pointer, a count, range or year out of bounds, address 0 for a
 * command that needs a reply). Out arguments are written only on 0; the
 * range reads fill their buffer as far as the stream came. */

/* A reader's clock, door, card rights (0 none, 1 card, 3 card and keypad),
 * state, bus address, system number, configuration and status. Address 0
 * reaches every reader for the commands without reply data but
 * ZGRC_SetRsAddres, ZGRC_ClearPrivilege and ZGRC_DefaultParam. */
ZGRC_API uint8_t ZGRC_SetTime(ZGRC_Link* link, uint8_t address, uint8_t hour, uint8_t minute,
                              uint8_t second);
ZGRC_API uint8_t ZGRC_GetTime(ZGRC_Link* link, uint8_t address, uint8_t* hour, uint8_t* minute,
                              uint8_t* second);
/* year 2000..2099 */
ZGRC_API uint8_t ZGRC_SetDate(ZGRC_Link* link, uint8_t address, uint8_t day, uint8_t month,
                              int32_t year);
ZGRC_API uint8_t ZGRC_GetDate(ZGRC_Link* link, uint8_t address, uint8_t* day, uint8_t* month,
                              int32_t* year);
ZGRC_API uint8_t ZGRC_OpenDoor(ZGRC_Link* link, uint8_t address, uint8_t value);
ZGRC_API uint8_t ZGRC_CloseDoor(ZGRC_Link* link, uint8_t address);
ZGRC_API uint8_t ZGRC_SetCard(ZGRC_Link* link, uint8_t address, uint16_t card, uint8_t right);
ZGRC_API uint8_t ZGRC_GetCard(ZGRC_Link* link, uint8_t address, uint16_t card, uint8_t* right);
/* count 1..16; each right 0, 1 or 3 */
ZGRC_API uint8_t ZGRC_SetCardGroup(ZGRC_Link* link, uint8_t address, uint16_t first,
                                   uint8_t count, const uint8_t* rights);
/* count >= 1, first + count <= 1000; rights[i] is the right of card first + i */
ZGRC_API uint8_t ZGRC_GetCardGroup(ZGRC_Link* link, uint8_t address, uint16_t first,
                                   uint16_t count, uint8_t* rights);
/* status[6]: firmware major, minor, memory in kB, configuration, error flags,
 * door time; memoryUsed in bytes */
ZGRC_API uint8_t ZGRC_GetStatus(ZGRC_Link* link, uint8_t address, uint8_t* status,
                                int32_t* systemNumber, uint8_t* date1, uint8_t* date2,
                                int32_t* year, int32_t* memoryUsed);
ZGRC_API uint8_t ZGRC_ReaderOff(ZGRC_Link* link, uint8_t address);
ZGRC_API uint8_t ZGRC_ReaderOn(ZGRC_Link* link, uint8_t address);
ZGRC_API uint8_t ZGRC_SetRsAddres(ZGRC_Link* link, uint8_t address, uint8_t newAddress);
ZGRC_API uint8_t ZGRC_SetSystemNumber(ZGRC_Link* link, uint8_t address, uint16_t systemNumber);
ZGRC_API uint8_t ZGRC_GetSystemNumber(ZGRC_Link* link, uint8_t address, int32_t* systemNumber);
ZGRC_API uint8_t ZGRC_SetConfig(ZGRC_Link* link, uint8_t address, uint8_t configuration);
ZGRC_API uint8_t ZGRC_GetConfig(ZGRC_Link* link, uint8_t address, uint8_t* configuration);
ZGRC_API uint8_t ZGRC_ReaderActive(ZGRC_Link* link, uint8_t address);
ZGRC_API uint8_t ZGRC_ReaderNotActive(ZGRC_Link* link, uint8_t address);
ZGRC_API uint8_t ZGRC_SetDoorTime(ZGRC_Link* link, uint8_t address, uint8_t doorTime);
ZGRC_API uint8_t ZGRC_GetDoorTime(ZGRC_Link* link, uint8_t address, uint8_t* doorTime);
ZGRC_API uint8_t ZGRC_ClearPrivilege(ZGRC_Link* link, uint8_t address);
/* n 1..6; bits 0-15 of each card are sent */
ZGRC_API uint8_t ZGRC_SetCardSelect(ZGRC_Link* link, uint8_t address, uint8_t n,
                                    const int32_t* cards, const uint8_t* rights);
ZGRC_API uint8_t ZGRC_ResetReader(ZGRC_Link* link, uint8_t address);
ZGRC_API uint8_t ZGRC_DefaultParam(ZGRC_Link* link, uint8_t address);

/* The internal reader (address 255) and the card in it. ZGRC_InternalOn
 * makes the reader at `address` (not 0) act as the internal reader;
 * ZGRC_InternalOff always goes to 255. */
ZGRC_API uint8_t ZGRC_InternalOn(ZGRC_Link* link, uint8_t address);
ZGRC_API uint8_t ZGRC_InternalOff(ZGRC_Link* link);
/* cardState 0: no card */
ZGRC_API uint8_t ZGRC_TestCard(ZGRC_Link* link, uint8_t* cardState);
/* surname: 30 bytes, firstName: 16 bytes, as the card holds them (no
 * terminator is added) */
ZGRC_API uint8_t ZGRC_GetCardInfo(ZGRC_Link* link, int32_t* systemNumber, int32_t* cardNumber,
                                  int32_t* eventBytes, uint8_t* type, char* surname,
                                  char* firstName);
ZGRC_API uint8_t ZGRC_ClearCardData(ZGRC_Link* link);
ZGRC_API uint8_t ZGRC_MakeCard(ZGRC_Link* link, uint16_t systemNumber, uint16_t cardNumber,
                               uint8_t type);
/* exactly 30 (16) bytes are sent: the caller pads */
ZGRC_API uint8_t ZGRC_SetName(ZGRC_Link* link, const char* surname);
ZGRC_API uint8_t ZGRC_SetFirstName(ZGRC_Link* link, const char* firstName);
ZGRC_API uint8_t ZGRC_DisableCard(ZGRC_Link* link);
ZGRC_API uint8_t ZGRC_EnableCard(ZGRC_Link* link);
/* One record on the card: a date (year 2000..2099) and four bytes, a5 sent
 * before a4. */
ZGRC_API uint8_t ZGRC_AddRecord(ZGRC_Link* link, uint8_t a1, uint8_t a2, int32_t year,
                                uint8_t a4, uint8_t a5, uint8_t a6, uint8_t a7);
ZGRC_API uint8_t ZGRC_DelRecord(ZGRC_Link* link, uint8_t a1, uint8_t a2, int32_t year,
                                uint8_t a4, uint8_t a5, uint8_t a6, uint8_t a7);
ZGRC_API uint8_t ZGRC_ChangeRecord(ZGRC_Link* link, uint8_t a1, uint8_t a2, int32_t year,
                                   uint8_t a4, uint8_t a5, uint8_t a6, uint8_t a7, uint8_t a8);

/* The time standard (address 254). Tables: 32 bytes, reader n is bit
 * (n - 1) mod 8 of byte (n - 1) div 8. */
ZGRC_API uint8_t ZGRC_SetClockTime(ZGRC_Link* link, uint8_t hour, uint8_t minute,
                                   uint8_t second);
ZGRC_API uint8_t ZGRC_GetClockTime(ZGRC_Link* link, uint8_t* hour, uint8_t* minute,
                                   uint8_t* second);
ZGRC_API uint8_t ZGRC_SetClockDate(ZGRC_Link* link, uint8_t day, uint8_t month, int32_t year);
ZGRC_API uint8_t ZGRC_GetClockDate(ZGRC_Link* link, uint8_t* day, uint8_t* month,
                                   int32_t* year);
ZGRC_API uint8_t ZGRC_SetClockConfig(ZGRC_Link* link, uint8_t configuration);
ZGRC_API uint8_t ZGRC_GetClockConfig(ZGRC_Link* link, uint8_t* configuration);
/* the daily update time */
ZGRC_API uint8_t ZGRC_SetClockActTime(ZGRC_Link* link, uint8_t hour, uint8_t minute);
ZGRC_API uint8_t ZGRC_GetClockActTime(ZGRC_Link* link, uint8_t* hour, uint8_t* minute);
/* the readers to update */
ZGRC_API uint8_t ZGRC_SetClockActTable(ZGRC_Link* link, const uint8_t* table);
ZGRC_API uint8_t ZGRC_GetClockActTable(ZGRC_Link* link, uint8_t* table);
/* four status bytes and the table of readers not updated */
ZGRC_API uint8_t ZGRC_GetClockStatus(ZGRC_Link* link, uint8_t* s1, uint8_t* s2, uint8_t* s3,
                                     uint8_t* s4, uint8_t* table);
ZGRC_API uint8_t ZGRC_ClockActStart(ZGRC_Link* link);
ZGRC_API uint8_t ZGRC_ClockActBreak(ZGRC_Link* link);

/* A reader's RFID table (card -> 5-byte RFID number) and office table (slot
 * -> RFID number). The range reads fill 5 bytes per entry of first..last. */
ZGRC_API uint8_t ZGRC_SetCardRFID(ZGRC_Link* link, uint8_t address, uint16_t card,
                                  const uint8_t* rfid);
ZGRC_API uint8_t ZGRC_GetCardRFID(ZGRC_Link* link, uint8_t address, uint16_t card,
                                  uint8_t* rfid);
ZGRC_API uint8_t ZGRC_ClrCardRFID(ZGRC_Link* link, uint8_t address, uint16_t card);
ZGRC_API uint8_t ZGRC_GetRFID(ZGRC_Link* link, uint8_t address, uint16_t first, uint16_t last,
                              uint8_t* buffer);
ZGRC_API uint8_t ZGRC_ClrRFID(ZGRC_Link* link, uint8_t address, uint16_t first, uint16_t last);
ZGRC_API uint8_t ZGRC_SetOfficeRFID(ZGRC_Link* link, uint8_t address, uint8_t slot,
                                    const uint8_t* rfid);
ZGRC_API uint8_t ZGRC_GetOfficeRFID(ZGRC_Link* link, uint8_t address, uint8_t slot,
                                    uint8_t* rfid);
ZGRC_API uint8_t ZGRC_ClrOfficeRFID(ZGRC_Link* link, uint8_t address, uint8_t slot);
ZGRC_API uint8_t ZGRC_GetOffice(ZGRC_Link* link, uint8_t address, uint8_t first, uint8_t last,
                                uint8_t* buffer);
ZGRC_API uint8_t ZGRC_ClrOffice(ZGRC_Link* link, uint8_t address, uint8_t first, uint8_t last);
/* data: 7 bytes */
ZGRC_API uint8_t ZGRC_ClrOfficeBit(ZGRC_Link* link, uint8_t address, const uint8_t* data);

#ifdef __cplusplus
}
#endif

#endif
