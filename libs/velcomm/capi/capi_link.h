// The C handle is the library's LinkHandle under an opaque name.
#pragma once
#include "velcomm.h"
#include "velcomm/link.h"

inline velcomm::LinkHandle* fromC(ZGRC_Link* link)
{
    return reinterpret_cast<velcomm::LinkHandle*>(link);
}
inline ZGRC_Link* toC(velcomm::LinkHandle* link) { return reinterpret_cast<ZGRC_Link*>(link); }
