/* velbase: the base library of the system. Data directory, minute time,
 * named locks, Polish letter recoding and file-name stems, plan ranges and
 * a small progress window. Texts are 8-bit code page 1250 strings ending in
 * a zero byte; every pointer argument points to memory owned by the caller. */
#ifndef ZELVARO_VELBASE_H
#define ZELVARO_VELBASE_H

#include <stdint.h>
#include "zgr_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Minutes since 2000-01-01 00:00 local time. */
typedef int32_t ZgrMinuteTime;
/* An open named lock; -1 when the lock was not taken. */
typedef int32_t ZgrLockHandle;
/* An opaque window (a QWidget*), the owner of the progress window. */
typedef void* ZgrWindow;

#define ZGRB_API __attribute__((visibility("default")))

/* Version 1.02, interface 2. */
ZGRB_API uint8_t ZGRB_GetVersion(uint8_t* major, uint8_t* minor, int32_t* interfaceNumber);

/* Makes path the current directory: 0, or the system's error number. */
ZGRB_API int32_t ZGRB_SetDir(const char* path);

/* Current local time in minutes; the current second is written first when
 * second is not null. */
ZGRB_API ZgrMinuteTime ZGRB_GetTimeLong(uint8_t* second);
/* Calendar fields to minutes; an invalid moment gives 0. */
ZGRB_API ZgrMinuteTime ZGRB_DateToLong(int32_t year, uint8_t month, uint8_t day, uint8_t hour,
                                       uint8_t minute);
/* Minutes (taken as unsigned) to calendar fields; always 0. */
ZGRB_API uint8_t ZGRB_LongToDate(int32_t minutes, int32_t* year, uint8_t* month, uint8_t* day,
                                 uint8_t* hour, uint8_t* minute);

/* Named locks LOCK/<area>/<name> under the current directory. On refusal -1
 * and previousHolder (a text whose length is the room, normally spaces) gets
 * the holder's text, without a terminator. */
ZGRB_API ZgrLockHandle ZGRB_CreateLock(const char* area, const char* name, const char* holder,
                                       char* previousHolder);
/* Releases a lock taken by this process; other values are ignored. Always 0. */
ZGRB_API uint8_t ZGRB_DeleteLock(ZgrLockHandle lock);

/* Recodes the Polish letters in place: 0 code page 1250 (no change),
 * 1 ISO-8859-2, 2 code page 852, 3 Mazovia, 4 base letters. Always 0. */
ZGRB_API uint8_t ZGRB_WinToOgonki(char* text, uint8_t standard);
/* Turns a text into a file-name stem in place: 0-9 and A-Z stay, a-z are
 * raised, everything else becomes '_'. Always 0. */
ZGRB_API uint8_t ZGRB_TxtToName(char* text);

/* The first and last midnight of a plan file: 0, 1 or 2. */
ZGRB_API uint8_t ZGRB_GetPlanRange(const char* plan, int32_t* first, int32_t* last);
/* Aligns a report period (midnights of its first and last day) to the plan's
 * accounting starts: 0, 1, 2 or 5. */
ZGRB_API uint8_t ZGRB_AlignPlanRange(const char* plan, int32_t* from, int32_t* to);

/* The progress window: kind 1 (one bar), 2 (two bars), 3 (two lines);
 * any other kind closes it. 0, or 3 when it cannot be created. */
ZGRB_API uint8_t ZGRB_WorkWindow(uint8_t kind, const char* caption, const char* lineA,
                                 const char* lineB, ZgrWindow owner);
ZGRB_API uint8_t ZGRB_SetProgressA(uint8_t position);
ZGRB_API uint8_t ZGRB_SetProgressB(uint8_t position);
ZGRB_API uint8_t ZGRB_SetAboutA(const char* text);
ZGRB_API uint8_t ZGRB_SetAboutB(const char* text);

#ifdef __cplusplus
}
#endif

#endif
