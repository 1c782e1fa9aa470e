/*
 * Reads a plan file's front, which is the entry offset and the parameter block length in the first
 * 8 bytes, then up to three 32-bit parameters. It leaves the file at the entry area, whose 32-bit
 * entries FileEntryFeed then hands out one by one through a 16 KiB buffer.
 */
#include "plan_reader.h"

#include <algorithm>

#include "platform/le.h"
#include "platform/paths.h"
#include "velrprt/results.h"

namespace velrprt {

uint8_t openPlan(const std::string& path, platform::File& file, PlanFront& front)
{
    file = platform::File::open(platform::resolvePath(path), platform::Access::Read,
                                platform::Share::Read, platform::Disposition::OpenExisting);
    if (!file.isOpen())
        return kFileError;
    unsigned char head[8];
    if (!file.readExact(head, sizeof head))
        return kFileError;
    front.entryOffset = platform::getI32(head);
    const int32_t l1 = platform::getI32(head + 4);
    const int64_t size = file.size();
    if (size < 0)
        return kFileError;
    // Example: a 1000-byte file with offset 40 holds 240 entries; 1002 bytes give kBadSize.
    const int64_t area = size - front.entryOffset;
    if (area <= 0 || area % 4 != 0)
        return kBadSize;
    front.entryCount = area / 4;
    // A parameter block shorter than three values leaves the rest at 0.
    unsigned char values[12] = {};
    // The block is read right after the head; a length above 12 reads 12, and a negative one reads
    // nothing.
    const size_t n = static_cast<size_t>(std::clamp<int32_t>(l1, 0, 12));
    if (n > 0 && !file.readExact(values, n))
        return kFileError;
    front.params.correction = platform::getI32(values);
    front.params.allowedBreak = platform::getI32(values + 4);
    front.params.normCorrection = platform::getI32(values + 8);
    if (front.entryOffset < 0 || !file.seek(front.entryOffset))
        return kFileError;
    return kOk;
}

uint8_t FileEntryFeed::read(uint32_t& raw)
{
    if (left_ <= 0)
        return kFileError;
    if (len_ - pos_ < 4) {
        // Keep the tail of a partly read entry and refill behind it.
        const size_t tail = len_ - pos_;
        std::copy(buffer_ + pos_, buffer_ + len_, buffer_);
        pos_ = 0;
        len_ = tail;
        // The refill is bounded by the free buffer and the bytes still owed: with a 2-byte tail
        // and 3 entries left it asks for 10.
        const int64_t wanted = std::min<int64_t>(static_cast<int64_t>(sizeof buffer_ - tail),
                                                 left_ * 4 - static_cast<int64_t>(tail));
        const int64_t r = file_.read(buffer_ + len_, static_cast<size_t>(wanted));
        if (r <= 0)
            return kFileError;
        len_ += static_cast<size_t>(r);
        if (len_ < 4)
            return kFileError;
    }
    raw = platform::getU32(buffer_ + pos_);
    pos_ += 4;
    --left_;
    return kOk;
}

} // namespace velrprt
