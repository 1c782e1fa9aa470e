// The exported link functions: version, abort, open, close, attempts.
#include "velcomm.h"

#include "capi_link.h"
#include "platform/serial.h"
#include "velcomm/link.h"

extern "C" {

// Each out pointer is optional: a null one is skipped, and the result is kOk in every case.
uint8_t ZGRC_GetVersion(uint8_t* major, uint8_t* minor, int32_t* interfaceNumber)
{
    if (major)
        *major = velcomm::kVersionMajor;
    if (minor)
        *minor = velcomm::kVersionMinor;
    if (interfaceNumber)
        *interfaceNumber = velcomm::kInterfaceNumber;
    return velcomm::kOk;
}

// Only a flag is set; the running readout sees it at its next progress step.
uint8_t ZGRC_Abort(void)
{
    velcomm::setAbort();
    return velcomm::kOk;
}

// The returned handle owns the serial transport; release hands it to the caller until ZGRC_Close,
// and any exception while opening or setting up becomes null.
ZGRC_Link* ZGRC_Open(uint8_t port)
{
    try {
        auto transport = platform::openSerialPort(port);
        if (!transport)
            return nullptr;
        auto link = velcomm::makeLink(std::move(transport));
        return toC(link.release());
    } catch (...) {
        return nullptr;
    }
}

uint8_t ZGRC_Close(ZGRC_Link* link)
{
    if (!link)
        return velcomm::kBadArgument;
    delete fromC(link);
    return velcomm::kOk;
}

uint8_t ZGRC_SetRepeat(ZGRC_Link* link, uint8_t attempts)
{
    return velcomm::SetRepeat(fromC(link), attempts);
}

} // extern "C"
