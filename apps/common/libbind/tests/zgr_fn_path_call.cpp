// Built only by the check that ZGR_FN refuses a call that takes a path: this
// file must stop at the header's message, never compile.
#include "libbind/libbind.h"

int32_t rawSetDir(const char* path) { return ZGR_FN(Velbase, ZGRB_SetDir)(path); }
