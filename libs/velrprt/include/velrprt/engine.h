// The report engine's core API (the C exports in velrprt.h wrap it).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/progress.h"
#include "velrprt/evaluator.h"
#include "velrprt/report_record.h"
#include "velrprt/results.h"

namespace velrprt {

inline constexpr size_t kReaderMaskSize = 251;
inline constexpr size_t kCardPlanTableSize = 1000;
inline constexpr int kMaxPlans = 255;

// The merged, live events of the store from a start minute on.
class EventSource {
public:
    virtual ~EventSource() = default;
    // 0 and the next event whose minute is at least `skip` (type 255 when a
    // deletion mark names it); 65 when no event is left; 4 when the stream
    // goes back in time; 1 or 63 from the files below.
    virtual uint8_t next(MergedEvent& event, int32_t skip) = 0;
};

// Opens the merged events of the selected readers from `from` on: 0 with a
// source, 65 when no selected event file exists (no source), or an error.
using EventOpener = std::function<uint8_t(int32_t from, const uint8_t* mask,
                                          const VelProgress* progress,
                                          std::unique_ptr<EventSource>& source)>;

// The event store under the current directory (ODCZYTY).
uint8_t openStoreEvents(int32_t from, const uint8_t* mask, const VelProgress* progress,
                        std::unique_ptr<EventSource>& source);

struct PersonalReportArgs {
    std::string base;  // path and name of the three output files, no extension
    int32_t card = 0;
    std::string plan;  // path of the plan file
    int32_t from = 0;  // accounting start of the first day
    int32_t to = 0;    // accounting start of the day after the last day
    const uint8_t* mask = nullptr;  // 251 bytes; null selects no reader
    const VelProgress* progress = nullptr;
};

uint8_t personalReport(const PersonalReportArgs& args, const EventOpener& open = openStoreEvents);

// One group report's plan list.
class PlanList {
public:
    // `table`: 1000 bytes, card -> plan index; null reads as all zero.
    explicit PlanList(const uint8_t* table);
    ~PlanList();
    PlanList(const PlanList&) = delete;
    PlanList& operator=(const PlanList&) = delete;

    uint8_t addPlan(const std::string& path, int32_t from, int32_t to);
    uint8_t report(const std::string& base, const uint8_t* mask, const VelProgress* progress,
                   const EventOpener& open = openStoreEvents);

    int nextIndex() const { return nextIndex_; }

private:
    struct Plan {
        int32_t to = 0;
        PlanParams params;
        std::vector<uint32_t> entries;
    };
    struct Card;
    class Feed;
    class Sink;

    std::array<uint8_t, kCardPlanTableSize> table_{};
    int nextIndex_ = 1;
    std::array<Plan, kMaxPlans + 1> plans_;  // by index 1..255
    int32_t earliestFrom_ = kEndOfTime;
    int32_t latestTo_ = 0;
    std::vector<Card> cards_;  // by card number 0..999
};

} // namespace velrprt
