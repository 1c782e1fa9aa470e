// The exported conversions of readout files into the event store.
#include "velcomm.h"

#include <new>

#include "velcomm/convert.h"
#include "velcomm/readout.h"

extern "C" {

uint8_t ZGRC_ConvertData(const char* fileName, const VelProgress* progress)
{
    // Neither conversion has a result for a bad argument: a missing name is a
    // readout file that cannot be opened.
    if (!fileName)
        return 1;
    try {
        return velcomm::convertData(velcomm::fileSystemPath(fileName), progress);
    } catch (const std::bad_alloc&) {
        return 3;
    }
}

uint8_t ZGRC_ActCache(const char* fileName, const VelProgress* progress)
{
    if (!fileName)
        return 1;
    try {
        return velcomm::actCache(velcomm::fileSystemPath(fileName), progress);
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

} // extern "C"
