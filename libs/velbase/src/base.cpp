/*
 * Changes the current directory and reads the current minute. setDir turns a code page 1250 path
 * into UTF-8, resolves it and changes to it; timeLong reads the local clock and converts it to
 * minute time.
 */
#include "velbase/minute_time.h"
#include "velbase/velbase_core.h"

#include <platform/clock.h>
#include <platform/cp1250.h>
#include <platform/paths.h>

#include <cerrno>
#include <string>
#include <unistd.h>

namespace velbase {

int32_t setDir(const char* path)
{
    if (!path || !*path)
        return ENOENT;
    const std::string resolved = platform::resolvePath(platform::cp1250ToUtf8(path));
    // Falls back to EIO so that a failed chdir never reports 0.
    if (::chdir(resolved.c_str()) != 0)
        return errno ? errno : EIO;
    return 0;
}

int32_t timeLong(uint8_t* second)
{
    const platform::LocalDateTime now = platform::localNow();
    if (second)
        *second = static_cast<uint8_t>(now.second);
    return time::dateToMinutes(now.year, static_cast<uint8_t>(now.month),
                               static_cast<uint8_t>(now.day), static_cast<uint8_t>(now.hour),
                               static_cast<uint8_t>(now.minute));
}

} // namespace velbase
