// Reading a plan file the way the report engine does: the entry offset, the
// three plan values and the entry area.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"
#include "velrprt/evaluator.h"
#include "velrprt/report_record.h"

namespace velrprt {

struct PlanFront {
    int64_t entryOffset = 0;
    int64_t entryCount = 0;
    PlanParams params;
};

// Opens the plan (shared reading), reads its front and moves to the entry
// area: 1 when the file cannot be opened, read or positioned, 2 when the
// entry area is empty or no whole number of entries.
uint8_t openPlan(const std::string& path, platform::File& file, PlanFront& front);

// The entries of an open plan file, read through a buffer in file order.
class FileEntryFeed : public EntryFeed {
public:
    FileEntryFeed(platform::File& file, int64_t count) : file_(file), left_(count) {}
    bool more() const override { return left_ > 0; }
    uint8_t read(uint32_t& raw) override;

private:
    platform::File& file_;
    int64_t left_;
    unsigned char buffer_[16384];
    size_t pos_ = 0;
    size_t len_ = 0;
};

} // namespace velrprt
