/*
 * Generates a deterministic data tree from a seed. Each day's passages and each month's manual and
 * deletion session come from mix(seed, ...), so any day or month can be rebuilt alone, in any
 * order. writeTree walks the days in order and writes one sorted event file per reader and day,
 * updating the presence cache as it goes. It then writes the manual and deletion sessions after
 * all reader files and the cache last. cachedTree builds one tree per parameter key in a scratch
 * folder and renames it into place, so concurrent processes end up sharing one finished copy.
 */
#include "datagen/datagen.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "eventstore/codec.h"
#include "planfile/plan_build.h"
#include "velbase/minute_time.h"
#include "velcomm/readout_file.h"

namespace fs = std::filesystem;
namespace vt = velbase::time;

namespace datagen {

namespace {

// Bump when the generated data changes, so cached trees of the old kind are
// never mistaken for new ones.
constexpr int kGeneratorVersion = 2;

// SplitMix64: small, fast and the same on every platform and library.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next()
    {
        // The state moves by a fixed step and the output is a mix of the new state, so the
        // sequence depends only on the seed.
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // lo..hi inclusive.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
    // chance(4) is true for 4 of the 100 possible remainders.
    bool chance(int percent) { return static_cast<int>(next() % 100) < percent; }

private:
    uint64_t s_;
};

// Derives one value from the seed and two keys, so each day or month draws from its own stream;
// the first output of that stream is thrown away.
uint64_t mix(uint64_t seed, uint64_t a, uint64_t b)
{
    Rng r(seed ^ (a * 0xD1B54A32D192ED03ull) ^ (b * 0xABC98388FB8FAC03ull));
    r.next();
    return r.next();
}

struct Shift {
    int startHour;
    planfile::DaySchedule schedule;
};

// The four shifts are indexed by plan number minus one. startHour drives the generated passages,
// and schedule drives the plan file; in each entry the start hour matches the schedule's start.
const std::array<Shift, 4>& shifts()
{
    using planfile::DaySchedule;
    static const std::array<Shift, 4> s{{
        {8, DaySchedule::work(8, 0, 16, 0)},
        {7, DaySchedule::work(7, 0, 15, 0).withBreak(11, 0, 11, 30)},
        {9, DaySchedule::work(9, 0, 17, 0)},
        {6, DaySchedule::work(6, 0, 14, 0)},
    }};
    return s;
}

bool isWorkingDay(int32_t day)
{
    // Only weekday values 1..5 count; on any other day dayPassages returns nothing.
    const int wd = vt::weekday(day);
    return wd >= 1 && wd <= 5;
}

// Months as (first day, last day) pairs covering the model's days.
std::vector<std::pair<int32_t, int32_t>> monthsOf(int32_t first, int32_t last)
{
    // For example, first on 15 March and last on 10 May give (15 Mar, 31 Mar), (1 Apr, 30 Apr) and
    // (1 May, 10 May): the first pair starts at first, and only the last pair is cut short.
    std::vector<std::pair<int32_t, int32_t>> out;
    int32_t d = first;
    while (d <= last) {
        const vt::Date date = vt::dateOfDay(d);
        const int32_t end = static_cast<int32_t>(
            vt::dayNumber(date.year, date.month, vt::daysInMonth(date.year, date.month)));
        out.emplace_back(d, std::min(end, last));
        // The next month starts the day after this month's real end, so the loop ends once that
        // day passes last.
        d = end + 1;
    }
    return out;
}

// A working day of the month picked from `h`, or -1 when the month has none.
int32_t pickWorkingDay(uint64_t h, int32_t first, int32_t last)
{
    const int32_t span = last - first + 1;
    // The start falls within the first span - 3 days, so the seven-day forward scan usually stays
    // inside the month; in a 31-day month it can be any of the first 28 days. A month of four days
    // or fewer starts at first.
    int32_t d = first + static_cast<int32_t>(h % static_cast<uint64_t>(std::max(1, span - 3)));
    for (int i = 0; i < 7 && d <= last; ++i, ++d)
        if (isWorkingDay(d))
            return d;
    // A fallback scan from the month's start, used when the forward scan met only non-working days
    // or ran past last.
    for (d = first; d <= last; ++d)
        if (isWorkingDay(d))
            return d;
    return -1;
}

// One editing session a month: its day (a working day) and its card are
// picked from the seed and `salt`, its period is the whole month. `fill`
// gives the session its events, or false to leave that month out.
template <class Fill>
std::vector<EditSession> monthlySessions(const Params& p, int32_t firstDay, int32_t lastDay, uint64_t salt,
                                         Fill fill)
{
    std::vector<EditSession> out;
    uint64_t m = 0;
    for (auto [first, last] : monthsOf(firstDay, lastDay)) {
        // m counts months from the start of the run, so a month's session depends on its position
        // in the run, not on its calendar date.
        const uint64_t h = mix(p.seed, m++, salt);
        // The day is picked from h shifted right by 20, and the card from h itself, so the two
        // picks use different bits.
        const int32_t day = pickWorkingDay(h >> 20, first, last);
        if (day < 0)
            continue;
        EditSession s;
        s.card = 1 + static_cast<int>(h % static_cast<uint64_t>(p.employees));
        s.from = midnightOf(first);
        // to is the month's last minute: the next day's midnight minus one.
        s.to = midnightOf(last + 1) - 1;
        if (!fill(s, day))
            continue;
        out.push_back(std::move(s));
    }
    return out;
}

void writeBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checking after close also catches errors that show up only when the buffer is flushed.
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
}

bool markLess(const eventstore::DeletionMark& a, const eventstore::DeletionMark& b)
{
    return eventstore::compareMarkOrder(a, b) < 0;
}

} // namespace

std::string Params::key() const
{
    std::ostringstream k;
    // Every field goes into the key, along with the generator version, so changing any parameter
    // or the version gives a different cache folder; the default parameters give a key starting
    // n999-r20-y1.
    k << 'n' << employees << "-r" << readers << "-y" << years << "-l" << lastYear << "-d" << days
      << "-p" << plans << "-s" << seed << "-m" << (manualEvents ? 1 : 0) << (deletionMarks ? 1 : 0)
      << "-v" << kGeneratorVersion;
    return k.str();
}

Model::Model(const Params& params) : p_(params)
{
    // Cards must lie in 1..999, readers in 1..250 and plans within the four defined shifts, and
    // years must be at least 1.
    if (p_.employees < 1 || p_.employees > 999 || p_.readers < 1 || p_.readers > 250 ||
        p_.plans < 1 || p_.plans > static_cast<int>(shifts().size()) || p_.years < 1)
        throw std::invalid_argument("datagen: parameters out of range");
    firstDay_ = static_cast<int32_t>(vt::dayNumber(p_.lastYear - p_.years + 1, 1, 1));
    // With days above 0 the run covers that many days from 1 January of the first year, and it may
    // end before or after 31 December of lastYear.
    lastDay_ = p_.days > 0 ? firstDay_ + p_.days - 1
                           : static_cast<int32_t>(vt::dayNumber(p_.lastYear, 12, 31));
}

// With 4 plans, card 5 follows plan 1 and card 8 follows plan 4.
int Model::planOf(int card) const { return (card - 1) % p_.plans + 1; }

std::string Model::planFileName(int plan) { return "PLAN" + std::to_string(plan) + ".PLN"; }

std::vector<Passage> Model::dayPassages(int32_t day) const
{
    std::vector<Passage> out;
    if (!isWorkingDay(day))
        return out;
    // Seeded by the day alone, so a day's passages are the same whichever days were generated
    // before it.
    Rng rng(mix(p_.seed, static_cast<uint64_t>(day), 0));
    const int32_t midnight = midnightOf(day);
    out.reserve(static_cast<size_t>(p_.employees) * 4);
    // Every call draws a reader from rng; the number and order of draws fixes every later passage
    // of that day, so changing either changes the whole day.
    auto add = [&](int32_t minute, int card, uint8_t type) {
        out.push_back(Passage{midnight + minute, static_cast<uint16_t>(card), type,
                              static_cast<uint8_t>(rng.range(1, p_.readers))});
    };
    for (int card = 1; card <= p_.employees; ++card) {
        // About 4% of cards are absent on a given day; an absent card still uses up one draw.
        if (rng.chance(4))
            continue;  // absent
        const int start = shifts()[static_cast<size_t>(planOf(card) - 1)].startHour * 60;
        // Entry comes up to 20 minutes early or 10 minutes late; for plan 1 the shift starts at
        // 8:00, so entry falls between 7:40 and 8:10.
        add(start + rng.range(-20, 10), card, 0);
        // About 90% of present cards go out roughly four hours in and come back: a business exit
        // lasts 30 to 120 minutes, a private one 10 to 40.
        if (!rng.chance(10)) {
            const bool business = rng.chance(10);
            const int out1 = start + 240 + rng.range(-30, 30);
            add(out1, card, business ? 2 : 1);
            add(out1 + (business ? rng.range(30, 120) : rng.range(10, 40)), card, 0);
        }
        // The final exit comes about eight hours after the start, from 10 minutes early to 40
        // minutes late.
        add(start + 480 + rng.range(-10, 40), card, 1);
    }
    // Sorted by minute, then by card, which is the day order the header promises.
    std::stable_sort(out.begin(), out.end(), [](const Passage& a, const Passage& b) {
        return a.minute != b.minute ? a.minute < b.minute : a.card < b.card;
    });
    return out;
}

std::vector<EditSession> Model::manualSessions() const
{
    if (!p_.manualEvents)
        return {};
    // Salt 1 keeps manual picks apart from deletion picks (salt 2) and from the day streams, which
    // use 0.
    return monthlySessions(p_, firstDay_, lastDay_, 1, [this](EditSession& s, int32_t day) {
        // A forgotten entry and exit, added by hand.
        const int start = shifts()[static_cast<size_t>(planOf(s.card) - 1)].startHour * 60;
        // Reader 0 marks a passage added by hand: an entry at the shift start and an exit eight
        // hours later.
        s.events.push_back(Passage{midnightOf(day) + start, static_cast<uint16_t>(s.card), 0, 0});
        s.events.push_back(Passage{midnightOf(day) + start + 480, static_cast<uint16_t>(s.card), 1, 0});
        return true;
    });
}

std::vector<EditSession> Model::deletionSessions() const
{
    if (!p_.deletionMarks)
        return {};
    return monthlySessions(p_, firstDay_, lastDay_, 2, [this](EditSession& s, int32_t day) {
        // The card's break out and back that day, struck out.
        std::vector<Passage> own;
        // Regenerates the whole day to find the card's own passages; since a day depends only on
        // its seed, these are exactly the passages written to the reader files.
        for (const Passage& e : dayPassages(day))
            if (e.card == s.card)
                own.push_back(e);
        // Fewer than four passages means the card took no break that day, so the month gets no
        // deletion session.
        if (own.size() < 4)
            return false;
        // own is in time order, so items 1 and 2 are the break exit and the return, each keeping
        // its original reader for the mark.
        s.events = {own[1], own[2]};
        return true;
    });
}

void writePlans(const Model& model, const fs::path& dataDir)
{
    const fs::path dir = dataDir / "PLANY";
    fs::create_directories(dir);
    const vt::Date first = vt::dateOfDay(model.firstDay());
    const vt::Date last = vt::dateOfDay(model.lastDay());
    // Plan k uses shift k - 1 on every weekday from the first day to the last.
    for (int k = 1; k <= model.params().plans; ++k) {
        // An hour's window before and after the shift and an hour of
        // overtime, so early arrivals and late leavers are accounted.
        planfile::PlanWindows windows;
        windows.earlierEntry = 60;
        windows.maxOvertime = 60;
        windows.laterExit = 60;
        auto plan = planfile::weekdaySchedulePlan(first, last,
                                                  shifts()[static_cast<size_t>(k - 1)].schedule, windows);
        std::string error;
        if (!planfile::writeSchedulePlan(dir / Model::planFileName(k), plan, &error))
            throw std::runtime_error("datagen: plan " + std::to_string(k) + ": " + error);
    }
}

TreeInfo writeTree(const Model& model, const fs::path& dataDir)
{
    using eventstore::EventRecord;
    const Params& p = model.params();
    const fs::path store = dataDir / "ODCZYTY";
    fs::create_directories(store);
    fs::create_directories(dataDir / "MISC");
    writePlans(model, dataDir);

    TreeInfo info;
    eventstore::PresenceCache cache;
    // Index 0 is unused, because readers are numbered from 1.
    std::vector<std::vector<EventRecord>> byReader(static_cast<size_t>(p.readers) + 1);
    std::string bytes;
    for (int32_t day = model.firstDay(); day <= model.lastDay(); ++day) {
        for (auto& v : byReader)
            v.clear();
        for (const Passage& e : model.dayPassages(day)) {
            byReader[e.reader].push_back(EventRecord{e.minute, e.card, e.type});
            // The readouts of a day are converted reader by reader; an entry
            // changes only for a strictly later minute.
            auto& entry = cache.card(e.card);
            // The cache keeps each card's latest passage; days run in order, so the last passage
            // of the last day a card appears on sets its final entry.
            if (entry.minute < e.minute) {
                entry.minute = e.minute;
                entry.type = e.type;
                entry.reader = e.reader;
            }
        }
        for (int r = 1; r <= p.readers; ++r) {
            auto& recs = byReader[static_cast<size_t>(r)];
            if (recs.empty())
                continue;
            // Re-sorted with the store's own event order, because the file must follow that order
            // rather than dayPassages' minute-then-card order.
            std::sort(recs.begin(), recs.end(), [](const EventRecord& a, const EventRecord& b) {
                return eventstore::compareEventOrder(a, b) < 0;
            });
            bytes.clear();
            for (const auto& rec : recs)
                eventstore::appendEventRecord(bytes, rec);
            // Each file is named after its last record's minute and its reader.
            writeBytes(store / eventstore::eventFileName(recs.back().minute, r), bytes);
            info.passages += recs.size();
            ++info.eventFiles;
        }
    }

    // Each session's records lie after every file written before it, so
    // each one lands in a new file named after its last record.
    for (const EditSession& s : model.manualSessions()) {
        bytes.clear();
        for (const Passage& e : s.events)
            eventstore::appendEventRecord(bytes, EventRecord{e.minute, e.card, static_cast<uint8_t>(e.type & 3)});
        writeBytes(store / eventstore::eventFileName(s.events.back().minute, 0, true), bytes);
        info.manualEvents += s.events.size();
    }
    for (const EditSession& s : model.deletionSessions()) {
        std::vector<eventstore::DeletionMark> marks;
        for (const Passage& e : s.events)
            marks.push_back({EventRecord{e.minute, e.card, static_cast<uint8_t>(e.type & 3)}, e.reader});
        // Sorted in the store's mark order, so back() is the last mark and gives the file its
        // name.
        std::sort(marks.begin(), marks.end(), markLess);
        writeBytes(store / eventstore::markFileName(marks.back().event.minute),
                   eventstore::encodeDeletionMarks(marks));
        info.marks += marks.size();
    }

    // Written last, after every day and session, so the cache holds the latest passage of every
    // card.
    writeBytes(dataDir / eventstore::kPresenceCachePath, cache.serialize());
    return info;
}

std::string readoutBytes(const std::vector<Passage>& passages, int reader)
{
    std::string out;
    // Each passage becomes one fixed-size line; if formatLine refuses a line, the function throws
    // instead of leaving a partial line.
    out.reserve(passages.size() * velcomm::readout::kLineSize);
    char line[velcomm::readout::kLineSize];
    for (const Passage& e : passages) {
        const vt::DateTime t = vt::dateTimeOf(e.minute);
        velcomm::readout::Line l;
        l.reader = static_cast<uint32_t>(reader);
        l.day = static_cast<uint32_t>(t.day);
        l.month = static_cast<uint32_t>(t.month);
        l.year = static_cast<uint32_t>(t.year);
        l.hour = static_cast<uint32_t>(t.hour);
        l.minute = static_cast<uint32_t>(t.minute);
        l.card = e.card;
        l.type = e.type;
        if (!velcomm::readout::formatLine(l, line))
            throw std::runtime_error("datagen: a passage does not fit a readout line");
        // The whole buffer is appended, so every line is exactly kLineSize bytes.
        out.append(line, sizeof line);
    }
    return out;
}

fs::path cachedTree(const Params& params, const fs::path& cacheRoot)
{
    const fs::path target = cacheRoot / params.key();
    // An existing folder is returned as it is, because trees appear there only through the rename
    // below.
    if (fs::is_directory(target))
        return target;
    fs::create_directories(cacheRoot);
    // The process id in the scratch name keeps concurrent builders out of each other's folders.
    const fs::path scratch = cacheRoot / (params.key() + ".tmp" + std::to_string(::getpid()));
    std::error_code ec;
    // Clears a scratch folder of the same name left by an earlier run; errors here are ignored.
    fs::remove_all(scratch, ec);
    writeTree(Model(params), scratch);
    fs::rename(scratch, target, ec);
    if (ec) {
        // Another process finished the same tree first; its copy is as good.
        fs::remove_all(scratch, ec);
        // If target is still missing, the rename failed for some other reason; the scratch folder
        // has already been removed, so the function throws.
        if (!fs::is_directory(target))
            throw std::runtime_error("datagen: cannot place " + target.string());
    }
    return target;
}

} // namespace datagen
