/* The public header must compile as C. */
#include "velbase.h"

int velbase_c_header_check(void)
{
    __typeof__(ZGRB_CreateLock)* take = 0;
    ZgrLockHandle none = -1;
    ZgrMinuteTime t = 0;
    ZgrWindow owner = 0;
    (void)take;
    (void)owner;
    return (int)(ZGR_ABORTED + none + 1 + t + ZGR_DEVICE_ERROR(0) - ZGR_DEVICE_ERROR_BASE);
}
