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

#ifdef __cplusplus
}
#endif

#endif
