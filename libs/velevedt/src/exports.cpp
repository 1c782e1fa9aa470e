// The ZGRE_ functions: C linkage over velevedt's core. Texts arrive in code
// page 1250 and become UTF-8 paths here; store paths are relative to the
// current directory.
#include "velevedt.h"

#include "platform/cp1250.h"
#include "platform/paths.h"
#include "velevedt/core.h"

namespace {

// pathOf converts before resolving because resolvePath is given the UTF-8 form; each exported
// function below calls it only after its own null-or-empty check.
std::string pathOf(const char* text)
{
    return platform::resolvePath(platform::cp1250ToUtf8(text));
}

} // namespace

extern "C" {

// Each out-pointer may be null and is then left unwritten; nothing here can fail, so the result is
// always ZGR_SUCCESS.
uint8_t ZGRE_GetVersion(uint8_t* major, uint8_t* minor, int32_t* interfaceNumber)
{
    if (major)
        *major = velevedt::kVersionMajor;
    if (minor)
        *minor = velevedt::kVersionMinor;
    if (interfaceNumber)
        *interfaceNumber = velevedt::kInterfaceNumber;
    return ZGR_SUCCESS;
}

// Only sets the flag a running pass polls; a pass clears it as it starts, so a request made before
// a pass begins is dropped.
uint8_t ZGRE_Abort(void)
{
    velevedt::requestAbort();
    return ZGR_SUCCESS;
}

uint8_t ZGRE_GetEvents(const char* base, int32_t from, int32_t to, int32_t card, const uint8_t* readerMask,
                       const VelProgress* progress)
{
    // A null or empty name is refused before conversion; the core is always handed "." as the data
    // directory.
    if (!base || !*base)
        return ZGR_FILE_ERROR;
    return velevedt::getEvents(".", pathOf(base), from, to, card, readerMask, progress);
}

uint8_t ZGRE_AddEvents(const char* base, int32_t from, int32_t to, int32_t card)
{
    if (!base || !*base)
        return ZGR_FILE_ERROR;
    return velevedt::addEvents(".", pathOf(base), from, to, card);
}

uint8_t ZGRE_DelEvents(const char* base, int32_t from, int32_t to, int32_t card)
{
    if (!base || !*base)
        return ZGR_FILE_ERROR;
    return velevedt::delEvents(".", pathOf(base), from, to, card);
}

uint8_t ZGRE_ExportEvents(const char* file, int32_t from, int32_t to, const uint8_t* cardMask,
                          const uint8_t* readerMask, const VelProgress* progress)
{
    if (!file || !*file)
        return ZGR_FILE_ERROR;
    return velevedt::exportEvents(".", pathOf(file), from, to, cardMask, readerMask, progress);
}

} // extern "C"
