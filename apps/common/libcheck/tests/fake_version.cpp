// A stand-in library file that reports a chosen interface number.
#include <cstdint>

// C linkage and default visibility export the functions under their plain names, so dlsym finds
// them even when the build hides symbols by default.
#define EXPORT extern "C" __attribute__((visibility("default")))

// Each function writes fixed major and minor numbers and the interface set by FAKE_INTERFACE at
// build time, so one source yields files of any interface, and it returns 0.
EXPORT uint8_t ZGRB_GetVersion(uint8_t* major, uint8_t* minor, int32_t* iface)
{
    *major = 1;
    *minor = 2;
    *iface = FAKE_INTERFACE;
    return 0;
}

EXPORT uint8_t ZGRC_GetVersion(uint8_t* major, uint8_t* minor, int32_t* iface)
{
    *major = 1;
    *minor = 4;
    *iface = FAKE_INTERFACE;
    return 0;
}

EXPORT uint8_t ZGRR_GetVersion(uint8_t* major, uint8_t* minor, int32_t* iface)
{
    *major = 1;
    *minor = 6;
    *iface = FAKE_INTERFACE;
    return 0;
}

EXPORT uint8_t ZGRE_GetVersion(uint8_t* major, uint8_t* minor, int32_t* iface)
{
    *major = 1;
    *minor = 2;
    *iface = FAKE_INTERFACE;
    return 0;
}
