// The library's C interface: thin wrappers over velbase_core.
#include "velbase.h"

#include "velbase/minute_time.h"
#include "velbase/velbase_core.h"
#include "velbase/work_window.h"

extern "C" {

// Each null pointer is skipped, so a caller may ask for any subset of the three values.
uint8_t ZGRB_GetVersion(uint8_t* major, uint8_t* minor, int32_t* interfaceNumber)
{
    if (major)
        *major = velbase::kVersionMajor;
    if (minor)
        *minor = velbase::kVersionMinor;
    if (interfaceNumber)
        *interfaceNumber = velbase::kInterfaceNumber;
    return ZGR_SUCCESS;
}

int32_t ZGRB_SetDir(const char* path)
{
    // Returns the system error number rather than a one-byte result code; 0 still means success.
    return velbase::setDir(path);
}

ZgrMinuteTime ZGRB_GetTimeLong(uint8_t* second)
{
    return velbase::timeLong(second);
}

ZgrMinuteTime ZGRB_DateToLong(int32_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute)
{
    return velbase::time::dateToMinutes(year, month, day, hour, minute);
}

uint8_t ZGRB_LongToDate(int32_t minutes, int32_t* year, uint8_t* month, uint8_t* day, uint8_t* hour,
                        uint8_t* minute)
{
    // The minutes are taken as an unsigned count, so a negative value gives a date far in the
    // future rather than one before the epoch.
    const velbase::time::DateTime t = velbase::time::minutesToDate(minutes);
    if (year)
        *year = t.year;
    if (month)
        *month = static_cast<uint8_t>(t.month);
    if (day)
        *day = static_cast<uint8_t>(t.day);
    if (hour)
        *hour = static_cast<uint8_t>(t.hour);
    if (minute)
        *minute = static_cast<uint8_t>(t.minute);
    return ZGR_SUCCESS;
}

ZgrLockHandle ZGRB_CreateLock(const char* area, const char* name, const char* holder,
                              char* previousHolder)
{
    return velbase::createLock(area, name, holder, previousHolder);
}

uint8_t ZGRB_DeleteLock(ZgrLockHandle lock)
{
    return velbase::deleteLock(lock);
}

uint8_t ZGRB_WinToOgonki(char* text, uint8_t standard)
{
    // Recoding works in place on the caller's zero-terminated text, and this wrapper reports
    // success whatever the standard.
    velbase::recodeText(text, standard);
    return ZGR_SUCCESS;
}

uint8_t ZGRB_TxtToName(char* text)
{
    // Changes the caller's text in place into a file-name stem; this wrapper always reports
    // success.
    velbase::textToName(text);
    return ZGR_SUCCESS;
}

uint8_t ZGRB_GetPlanRange(const char* plan, int32_t* first, int32_t* last)
{
    return velbase::getPlanRange(plan, first, last);
}

uint8_t ZGRB_AlignPlanRange(const char* plan, int32_t* from, int32_t* to)
{
    return velbase::alignPlanRange(plan, from, to);
}

uint8_t ZGRB_WorkWindow(uint8_t kind, const char* caption, const char* lineA, const char* lineB,
                        ZgrWindow owner)
{
    // The opaque owner handle must be a QWidget pointer or null, since it is cast without a check.
    return velbase::workWindow(kind, caption, lineA, lineB, static_cast<QWidget*>(owner));
}

uint8_t ZGRB_SetProgressA(uint8_t position)
{
    return velbase::setProgressA(position);
}

uint8_t ZGRB_SetProgressB(uint8_t position)
{
    return velbase::setProgressB(position);
}

uint8_t ZGRB_SetAboutA(const char* text)
{
    return velbase::setAboutA(text);
}

uint8_t ZGRB_SetAboutB(const char* text)
{
    return velbase::setAboutB(text);
}

} // extern "C"
