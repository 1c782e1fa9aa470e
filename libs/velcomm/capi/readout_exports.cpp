// The exported readouts and memory commands.
#include "velcomm.h"

#include <new>

#include "capi_link.h"
#include "velcomm/readout.h"

namespace {

// A readout needs somewhere to write; a missing name is refused before the
// line is touched.
template <typename F>
uint8_t withPath(const char* fileName, F&& f)
{
    if (!fileName)
        return velcomm::kBadArgument;
    // A bad_alloc from building the path or from the readout itself becomes kOutOfMemory; any
    // other exception is not caught here.
    try {
        return f(velcomm::fileSystemPath(fileName));
    } catch (const std::bad_alloc&) {
        return velcomm::kOutOfMemory;
    }
}

} // namespace

extern "C" {

// The library's readout result passes through unchanged; only a null name or an allocation failure
// is answered in this layer.
uint8_t ZGRC_Read(ZGRC_Link* link, uint8_t address, const char* fileName,
                  const VelProgress* progress)
{
    // progress may be null, meaning no bar and no pump; ZGRC_Abort stops the readout at its next
    // progress step.
    return withPath(fileName, [&](const std::string& path) {
        return velcomm::Read(fromC(link), address, path, progress);
    });
}

uint8_t ZGRC_ReadDay(ZGRC_Link* link, uint8_t address, uint8_t day, uint8_t month, int32_t year,
                     const char* fileName, const VelProgress* progress)
{
    return withPath(fileName, [&](const std::string& path) {
        return velcomm::ReadDay(fromC(link), address, day, month, year, path, progress);
    });
}

uint8_t ZGRC_ReadPeriod(ZGRC_Link* link, uint8_t address, uint8_t day1, uint8_t month1,
                        int32_t year1, uint8_t day2, uint8_t month2, int32_t year2,
                        const char* fileName, const VelProgress* progress)
{
    return withPath(fileName, [&](const std::string& path) {
        return velcomm::ReadPeriod(fromC(link), address, day1, month1, year1, day2, month2, year2,
                                   path, progress);
    });
}

// Reads only the events not yet marked as read; marking them is left to ZGRC_SetReadNew.
uint8_t ZGRC_StartReadNew(ZGRC_Link* link, uint8_t address, const char* fileName,
                          const VelProgress* progress)
{
    return withPath(fileName, [&](const std::string& path) {
        return velcomm::StartReadNew(fromC(link), address, path, progress);
    });
}

// SetReadNew and ClearData write no file, so they go straight to the library without withPath.
uint8_t ZGRC_SetReadNew(ZGRC_Link* link, uint8_t address)
{
    return velcomm::SetReadNew(fromC(link), address);
}

uint8_t ZGRC_ClearData(ZGRC_Link* link, uint8_t address)
{
    return velcomm::ClearData(fromC(link), address);
}

// No address: ReadCard reads the card in the internal reader at 255.
uint8_t ZGRC_ReadCard(ZGRC_Link* link, const char* fileName, const VelProgress* progress)
{
    return withPath(fileName, [&](const std::string& path) {
        return velcomm::ReadCard(fromC(link), path, progress);
    });
}

} // extern "C"
