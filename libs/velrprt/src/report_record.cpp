/*
 * Holds the arithmetic and byte layout of report records, a fixed list of 32-bit fields written
 * little-endian in order. Records are added with wrapping, and completeDayFields derives a
 * finished day from them. Suspect records are a 32-bit code and minute, a 16-bit card, and a byte
 * each for type and reader.
 */
#include "velrprt/report_record.h"

#include <algorithm>

#include "platform/le.h"
#include "velbase/minute_time.h"

namespace velrprt {

void ReportRecord::add(const ReportRecord& other)
{
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = wrapAdd(f[i], other.f[i]);
}

std::string ReportRecord::bytes() const
{
    std::string out;
    out.reserve(kReportRecordSize);
    for (int32_t v : f)
        platform::putI32(out, v);
    return out;
}

ReportRecord ReportRecord::fromBytes(std::string_view bytes)
{
    ReportRecord r;
    platform::LeReader in(bytes);
    for (auto& v : r.f)
        v = in.i32();
    return r;
}

namespace {
int32_t clampZero(int32_t v) { return v < 0 ? 0 : v; }
} // namespace

void completeDayFields(ReportRecord& d, const PlanParams& p)
{
    // The raw worked and break values are taken before fWorked is overwritten, and fNorm is
    // corrected before fNormWorked and fAboveNorm use it. Example: worked 400, break 50,
    // correction 10 and allowed 30 give excess break 20, counted excess 440, counted max 410,
    // worked 410 and counted 460.
    const int32_t w = d[fWorked];
    const int32_t b = d[fBreak];
    const int32_t c = p.correction;
    const int32_t a = p.allowedBreak;

    // A day without a first entry has no span: its last exit alone would
    // otherwise measure from the start of the minute count.
    d[fSpan] = d[fFirstEntry] == 0 ? 0 : clampZero(wrapSub(d[fLastExit], d[fFirstEntry]));
    d[fExcessBreak] = clampZero(wrapSub(b, a));
    d[fMaxBreak] = std::max(a, b);
    d[fMinBreak] = std::min(a, b);
    d[fPrivateExcess] = wrapAdd(d[fPrivate], d[fExcessBreak]);
    const int32_t wb = wrapAdd(w, b);
    d[fCountedExcess] = clampZero(wrapAdd(wrapSub(wb, d[fExcessBreak]), c));
    d[fCountedMax] = clampZero(wrapAdd(wrapSub(wb, d[fMaxBreak]), c));
    d[fOvertimeNet] = clampZero(wrapSub(d[fOvertime], d[fOvertimeBusiness]));
    d[fWorked] = clampZero(wrapAdd(w, c));
    d[fCounted] = clampZero(wrapAdd(wb, c));
    d[fNorm] = clampZero(wrapAdd(d[fNorm], p.normCorrection));
    d[fNormWorked] = std::min(d[fNorm], d[fWorked]);
    d[fAboveNorm] = clampZero(wrapSub(d[fWorked], d[fNorm]));
    d[fBreakAndPrivate] = wrapAdd(b, d[fPrivate]);
    // A day with no worked time keeps no break or counted fields, and keeps fLateness only when it
    // has overtime.
    if (d[fWorked] == 0) {
        for (int i : {fCounted, fCountedExcess, fCountedMax, fPrivate, fPrivateExcess, fBreak,
                      fExcessBreak, fMaxBreak, fMinBreak, fBreakAndPrivate})
            d[i] = 0;
        if (d[fOvertime] == 0)
            d[fLateness] = 0;
    }
}

void setDayDate(ReportRecord& d, int32_t referenceMinute)
{
    const auto t = velbase::time::minutesToDate(referenceMinute);
    d[fDay] = t.day;
    d[fMonth] = t.month;
    d[fYear] = t.year;
}

// Reduces the four time-of-day fields modulo 1440, e.g. 2000 becomes 560.
void toMinutesOfDay(ReportRecord& d)
{
    // Stored minutes are 26-bit, so a real value's remainder is never
    // negative; a negative raw value keeps its sign (truncating remainder).
    for (int i : {fFirstEntry, fLastExit, fPlannedStart, fPlannedEnd})
        d[i] = d[i] % 1440;
}

ReportRecord averages(const ReportRecord& sums, int32_t countedDays)
{
    // At least 1, so zero counted days divide by 1; quotients truncate, e.g. sums of 900 over 4
    // days give 225.
    const int32_t n = countedDays < 1 ? 1 : countedDays;
    ReportRecord r;
    for (size_t i = 0; i < r.f.size(); ++i)
        r.f[i] = sums.f[i] / n;
    return r;
}

std::string SuspectRecord::bytes() const
{
    std::string out;
    out.reserve(kSuspectRecordSize);
    // Twelve bytes in this order; fromBytes reads them back in the same order.
    platform::putU32(out, code);
    platform::putI32(out, event.minute);
    platform::putU16(out, event.card);
    platform::putU8(out, event.type);
    platform::putU8(out, event.reader);
    return out;
}

SuspectRecord SuspectRecord::fromBytes(std::string_view bytes)
{
    platform::LeReader in(bytes);
    SuspectRecord r;
    r.code = in.u32();
    r.event.minute = in.i32();
    r.event.card = in.u16();
    r.event.type = in.u8();
    r.event.reader = in.u8();
    return r;
}

} // namespace velrprt
