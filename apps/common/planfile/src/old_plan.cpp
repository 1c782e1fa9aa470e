/*
 * Reads the older plan layout's 54-byte header, which starts at file offset 20, field by field
 * through the platform's little-endian readers.
 */
#include <planfile/old_plan.h>

#include <platform/le.h>

namespace planfile {

std::optional<OldPlanHeader> decodeOldPlanHeader(std::string_view bytes)
{
    // Requires bytes through offset 74, the end of the header.
    if (bytes.size() < static_cast<size_t>(kOldPerDayOffset))
        return std::nullopt;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + kOldHeaderOffset;
    OldPlanHeader h;
    h.restLength = platform::getI32(p);
    for (size_t i = 0; i < 4; ++i) {
        h.workFrom[i] = platform::getI16(p + 4 + 2 * i);
        h.workTo[i] = platform::getI16(p + 12 + 2 * i);
        h.breakFrom[i] = platform::getI16(p + 20 + 2 * i);
        h.breakTo[i] = platform::getI16(p + 28 + 2 * i);
        h.windows[i] = platform::getI16(p + 36 + 2 * i);
    }
    // The first day follows the flags byte directly at +46, with no padding.
    h.unused = p[44];
    h.flags = p[45];
    h.firstDay = platform::getI32(p + 46);
    h.lastDay = platform::getI32(p + 50);
    return h;
}

} // namespace planfile
