#include "velbase/velbase_core.h"

#include <platform/cp1250.h>
#include <platform/file.h>
#include <platform/paths.h>

#include <limits>
#include <string>

namespace velbase {

namespace {

constexpr uint8_t kOk = 0;
constexpr uint8_t kFileError = 1;
constexpr uint8_t kBadStructure = 2;
constexpr uint8_t kRangeError = 5;

// A forward walk over the front of a plan file with an explicit position, so
// that moves past the end cost nothing and the read that follows comes back
// short.
class PlanWalk {
public:
    bool open(const char* plan)
    {
        if (!plan || !*plan)
            return false;
        const std::string path = platform::resolvePath(platform::cp1250ToUtf8(plan));
        file_ = platform::File::open(path, platform::Access::Read, platform::Share::Read,
                                     platform::Disposition::OpenExisting);
        return file_.isOpen();
    }

    // One little-endian int32 at the position; false on a short read.
    bool readLong(int32_t& value)
    {
        if (!file_.seek(pos_))
            return false;
        unsigned char b[4];
        if (!file_.readExact(b, sizeof b))
            return false;
        value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                     static_cast<uint32_t>(b[2]) << 16 |
                                     static_cast<uint32_t>(b[3]) << 24);
        pos_ += 4;
        return true;
    }

    // A move before the start of the file is refused.
    bool move(int64_t delta)
    {
        if (pos_ + delta < 0)
            return false;
        pos_ += delta;
        return true;
    }

    int64_t pos() const { return pos_; }

private:
    platform::File file_;
    int64_t pos_ = 0;
};

struct Front {
    int32_t entryOffset = 0;
    int32_t daySectionLength = 0;
};

// Reads E, skips the two length-prefixed sections and reads L3, leaving the
// position at the first day's midnight.
uint8_t walkFront(PlanWalk& walk, Front& front)
{
    int32_t length = 0;
    if (!walk.readLong(front.entryOffset) || !walk.readLong(length) || !walk.move(length) ||
        !walk.readLong(length) || !walk.move(length) || !walk.readLong(front.daySectionLength))
        return kFileError;
    return kOk;
}

} // namespace

uint8_t getPlanRange(const char* plan, int32_t* first, int32_t* last)
{
    PlanWalk walk;
    if (!walk.open(plan))
        return kFileError;
    Front front;
    if (const uint8_t rc = walkFront(walk, front); rc != kOk)
        return rc;
    const int64_t l3 = front.daySectionLength;
    if (walk.pos() + l3 > front.entryOffset)
        return kBadStructure;
    int32_t firstMidnight = 0;
    if (!walk.readLong(firstMidnight))
        return kFileError;
    // A day section must hold at least one day (8 + 4 × days bytes), else
    // the last day would come out before the first.
    if (l3 < 12)
        return kBadStructure;
    const int64_t lastMidnight = int64_t{firstMidnight} + ((l3 - 12) / 4) * 1440;
    if (lastMidnight > std::numeric_limits<int32_t>::max())
        return kBadStructure;
    if (first)
        *first = firstMidnight;
    if (last)
        *last = static_cast<int32_t>(lastMidnight);
    return kOk;
}

uint8_t alignPlanRange(const char* plan, int32_t* from, int32_t* to)
{
    if (!from || !to)
        return kFileError;
    PlanWalk walk;
    if (!walk.open(plan))
        return kFileError;
    Front front;
    if (const uint8_t rc = walkFront(walk, front); rc != kOk)
        return rc;
    int32_t firstMidnight = 0;
    if (!walk.readLong(firstMidnight))
        return kFileError;
    const int64_t periodFrom = *from;
    const int64_t periodTo = *to;
    if (periodTo < periodFrom || periodFrom < firstMidnight)
        return kRangeError;
    // A day is 4 bytes of the table and 1440 minutes: bytes = minutes / 360.
    int32_t alignedFrom = 0;
    int32_t alignedTo = 0;
    if (!walk.move((periodFrom - firstMidnight) / 360) || !walk.readLong(alignedFrom))
        return kFileError;
    if (!walk.move((periodTo - periodFrom) / 360) || !walk.readLong(alignedTo))
        return kFileError;
    if (walk.pos() > front.entryOffset)
        return kBadStructure;
    *from = alignedFrom;
    *to = alignedTo;
    return kOk;
}

} // namespace velbase
