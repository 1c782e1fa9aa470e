// The output files of a report run.
#pragma once
#include <string>

#include "platform/file.h"
#include "velrprt/report_record.h"

namespace velrprt {

// Creates <base><ext> for writing, unshared, emptied.
bool createOutput(const std::string& base, const char* ext, platform::File& file);

// Writes one record whole; false on any short write.
inline bool writeRecord(platform::File& file, const std::string& bytes)
{
    return file.isOpen() && file.write(bytes);
}

} // namespace velrprt
