/* The one-byte result codes shared by the four libraries' C interfaces.
 * velbase.h, velevedt.h and any other public header that names a code include
 * this one, so every caller sees one table whichever headers it takes. Plain
 * C; beside velbase.h in the base library's include folder. */
#ifndef ZGR_RESULT_CODES_DEFINED
#define ZGR_RESULT_CODES_DEFINED

#include <stdint.h>

/* The one-byte result of the library functions of all four libraries. */
enum ZgrResultCode {
    ZGR_SUCCESS = 0,
    ZGR_FILE_ERROR = 1,          /* a file cannot be opened, created, read, written, ... */
    ZGR_BAD_STRUCTURE = 2,       /* bad file size or structure; period past the day table */
    ZGR_OUT_OF_MEMORY = 3,       /* also: the progress dialog cannot be created */
    ZGR_OUT_OF_ORDER = 4,        /* the merged event stream went backwards in time */
    ZGR_RANGE_ERROR = 5,         /* period outside the plan, or its end before its start */
    ZGR_TOO_MANY_PLANS = 6,      /* more than 255 plans in one plan list */
    ZGR_BAD_ARGUMENT = 7,        /* null link, address 0 needing a reply, count/year out of range */
    ZGR_WRITE_ERROR = 8,         /* serial write error */
    ZGR_LINE_ERROR = 9,          /* line or framing error, repeated failed replies */
    ZGR_NO_REPLY = 10,           /* no reply within the reply time */
    ZGR_BAD_REPLY = 11,          /* wrong length or block */
    ZGR_NO_DATA = 12,            /* the device or the readout file holds no events */
    ZGR_BAD_FILE = 13,           /* bad readout file or bad event file */
    ZGR_COUNTER_INVALID = 62,    /* the card's event counter reads 0xFFFF */
    ZGR_ABORTED = 63,            /* aborted through the library's abort function */
    ZGR_IMPOSSIBLE_STATE = 64,   /* plan area kind above 4, or a presence state outside 0..3 */
    ZGR_NO_MORE_EVENTS = 65,     /* internal to velrprt and velevedt */
    ZGR_END_OF_RECORDS = 66,     /* internal to velrprt and velevedt */
    ZGR_BAD_EVENT_TYPE = 67,     /* an event type none of 0, 1, 2, 255 */
    ZGR_DEVICE_ERROR_BASE = 100  /* 100 + n: the device's error flag with error number n */
};
/* The code of device error number n (0 ... 155). */
#define ZGR_DEVICE_ERROR(n) ((uint8_t)(100 + (n)))

#endif
