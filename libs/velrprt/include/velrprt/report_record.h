// The records of the report files: the 112-byte ReportRecord, the 12-byte
// suspect event record, and the arithmetic that completes a day.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velrprt {

// Stored sums are 32-bit and wrap as two's complement on purpose; these keep
// the wrap free of undefined behaviour.
inline int32_t wrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Field numbers of a ReportRecord.
enum Field : int {
    fDay = 0,          // personal: day of month; group: card
    fMonth = 1,        // personal: month; group: plan index
    fYear = 2,         // personal: year; group: 0
    fFirstEntry = 3,   // "We."
    fLastExit = 4,     // "Wy."
    fSpan = 5,         // "Przep."
    fCounted = 6,      // "Zalicz."
    fWorked = 7,       // "Rz.zal."
    fCountedExcess = 8,   // "O.zal"
    fCountedMax = 9,      // "M.zal"
    fBusiness = 10,       // "S.wy"
    fLateness = 11,       // "Spz."
    fPrivate = 12,        // "P.wy."
    fPrivateExcess = 13,  // "O.Pwy"
    fBreak = 14,          // "Przer."
    fExcessBreak = 15,    // "OPrzer."
    fMaxBreak = 16,       // "OMPrzr."
    fMinBreak = 17,       // "MPrzer."
    fOvertimeNet = 18,    // "Nad."
    fOvertime = 19,       // "S.nad."
    fOvertimeBusiness = 20,  // "NSWy."
    fNorm = 21,              // "Nrm."
    fNormWorked = 22,        // "NRz.zal."
    fAboveNorm = 23,         // "PRz.zal."
    fPlannedStart = 24,      // "We.pp."
    fPlannedEnd = 25,        // "Wy.pp."
    fEdits = 26,             // "Edt."
    fBreakAndPrivate = 27,   // "PP.wy."
};

inline constexpr int kFieldCount = 28;
inline constexpr size_t kReportRecordSize = 112;
inline constexpr size_t kSuspectRecordSize = 12;

struct ReportRecord {
    std::array<int32_t, kFieldCount> f{};

    int32_t& operator[](int i) { return f[static_cast<size_t>(i)]; }
    int32_t operator[](int i) const { return f[static_cast<size_t>(i)]; }
    void clear() { f.fill(0); }
    // Field-wise sum, wrapping.
    void add(const ReportRecord& other);

    std::string bytes() const;
    // Reads 112 bytes (callers pass exactly that many).
    static ReportRecord fromBytes(std::string_view bytes);
    friend bool operator==(const ReportRecord&, const ReportRecord&) = default;
};

// The three values a plan gives every day.
struct PlanParams {
    int32_t correction = 0;      // C: minutes added to the worked time
    int32_t allowedBreak = 0;    // A: break minutes that count as work
    int32_t normCorrection = 0;  // N: minutes added to the scheduled time
};

// Completes a day's raw values (first entry and last exit absolute, worked,
// business exits, lateness, private exits, break, overtime, business in
// overtime, scheduled time, planned start and end, edit flags) into the
// report's derived fields. Date, modulo and writing are the callers' steps.
void completeDayFields(ReportRecord& day, const PlanParams& plan);

// Personal report only: the date of the day's reference minute into fields
// 0..2, and fields 3, 4, 24, 25 turned into minutes of the day.
void setDayDate(ReportRecord& day, int32_t referenceMinute);
void toMinutesOfDay(ReportRecord& day);

// Averages of the summary: every sum divided by the counted days (at least
// 1), truncating toward zero.
ReportRecord averages(const ReportRecord& sums, int32_t countedDays);

// One event as the merge hands it out.
struct MergedEvent {
    int32_t minute = 0;
    uint16_t card = 0;
    uint8_t type = 0;  // 0 entry, 1 exit, 2 business exit, 255 deleted
    uint8_t reader = 0;
    friend bool operator==(const MergedEvent&, const MergedEvent&) = default;
};

inline constexpr uint8_t kEntry = 0;
inline constexpr uint8_t kExit = 1;
inline constexpr uint8_t kBusinessExit = 2;
inline constexpr uint8_t kDeleted = 255;

// Suspect event codes.
enum SuspectCode : uint32_t {
    kRepeatedEntry = 1,
    kRepeatedExit = 2,
    kNoEntry = 3,
    kNoExit = 4,
    kNoReturn = 5,
    kOvertimeWithoutWork = 6,
    kEventInUnaccounted = 7,
};

struct SuspectRecord {
    uint32_t code = 0;
    MergedEvent event;
    std::string bytes() const;
    static SuspectRecord fromBytes(std::string_view bytes);
    friend bool operator==(const SuspectRecord&, const SuspectRecord&) = default;
};

} // namespace velrprt
