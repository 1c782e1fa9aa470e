/*
 * Creates a report output file from a base path and an extension, reporting only whether it
 * opened.
 */
#include "report_files.h"

#include "platform/paths.h"

namespace velrprt {

bool createOutput(const std::string& base, const char* ext, platform::File& file)
{
    file = platform::File::open(platform::resolvePath(base + ext), platform::Access::Write,
                                platform::Share::None, platform::Disposition::CreateAlways);
    return file.isOpen();
}

} // namespace velrprt
