/* velevedt: the event store library. Lists one card's events of a period,
 * replaces a card's manually added events and deletion marks, and exports
 * live events. Store paths (ODCZYTY/...) are relative to the current
 * directory, which the caller has made the data directory (ZGRB_SetDir).
 * Texts are 8-bit code page 1250 strings ending in a zero byte; every
 * pointer argument points to memory owned by the caller. */
#ifndef ZELVARO_VELEVEDT_H
#define ZELVARO_VELEVEDT_H

#include <stdint.h>

#include "platform/progress.h"
#include "zgr_results.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZGRE_API __attribute__((visibility("default")))

/* Version 1.02, interface 2. Always 0. */
ZGRE_API uint8_t ZGRE_GetVersion(uint8_t* major, uint8_t* minor, int32_t* interfaceNumber);

/* Asks a running ZGRE_GetEvents or ZGRE_ExportEvents to stop (63). Always 0. */
ZGRE_API uint8_t ZGRE_Abort(void);

/* Writes <base>.EVL: 8-byte records (int32 minute, state 0 live / 1 deleted /
 * 2 manual, reader, type, 0) of the card's events from..to of the readers
 * the 251-byte mask selects (reader 0: manual events and deletion marks).
 * 0, 1, 2, 3, 4, 63. */
ZGRE_API uint8_t ZGRE_GetEvents(const char* base, int32_t from, int32_t to, int32_t card,
                                const uint8_t* readerMask, const VelProgress* progress);

/* Replaces the card's manual events from..to by the 8-byte records of
 * <base>.ADD (int32 minute, type, 3 bytes unused; ascending minutes, inside
 * the period, types 0..2). Input breaking this gives 2 and changes nothing.
 * 0, 1, 2, 3. */
ZGRE_API uint8_t ZGRE_AddEvents(const char* base, int32_t from, int32_t to, int32_t card);

/* Replaces the card's deletion marks from..to by the 8-byte records of
 * <base>.DEL (int32 minute, type, reader 0..250, 2 bytes unused; ascending
 * by minute and reader, inside the period). Bad input gives 2 and changes
 * nothing. 0, 1, 2, 3. */
ZGRE_API uint8_t ZGRE_DelEvents(const char* base, int32_t from, int32_t to, int32_t card);

/* Writes `file` anew: 8-byte records (int32 minute, uint16 card, type,
 * reader) of the live events from..to of the cards (1000-byte mask) and
 * readers (251-byte mask) selected, in time order. 0, 1, 2, 3, 4, 63. */
ZGRE_API uint8_t ZGRE_ExportEvents(const char* file, int32_t from, int32_t to, const uint8_t* cardMask,
                                   const uint8_t* readerMask, const VelProgress* progress);

#ifdef __cplusplus
}
#endif

#endif
