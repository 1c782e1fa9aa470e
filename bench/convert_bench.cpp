// ZGRC_ConvertData: one reader's daily readout into a year's store, and a
// 173,000-line readout (in order, reversed, shuffled) into an empty store.
#include <algorithm>
#include <random>

#include "eventstore/codec.h"
#include "support.h"
#include "testing/temp_tree.h"
#include "velcomm/convert.h"

namespace bench {
namespace {

// The reader whose day is converted, and the number every passage of the long readout is written
// under.
constexpr int kDailyReader = 1;
// The cap in longPassages and the "lines" counter reported by the long benchmarks.
constexpr size_t kLongReadout = 173000;

// A private copy of the one-year store (conversion changes it) and the
// readout of reader 1 for the day after the store's last day.
struct DailySetup {
    fs::path data;
    fs::path readout;
    std::string cache;
    fs::path newFile;

    DailySetup()
    {
        data = scratch() / "daily";
        fs::copy(store(1), data, fs::copy_options::recursive);
        const auto& m = model(1);
        // The first working day after the store's end (1 January 2024 is a Monday).
        std::vector<datagen::Passage> mine;
        // Only that reader's passages are kept; mine must not be empty, since newFile is named
        // from mine.back().
        for (const auto& e : m.dayPassages(m.lastDay() + 1))
            if (e.reader == kDailyReader)
                mine.push_back(e);
        readout = scratch() / "daily.txt";
        testing_support::writeFile(readout, datagen::readoutBytes(mine, kDailyReader));
        // The cache as it was before any run; the timed loop writes it back after each conversion,
        // so every iteration starts from the same store.
        cache = testing_support::readFile(data / "MISC" / "OBECNOSC.CCH");
        newFile = data / "ODCZYTY" / eventstore::eventFileName(mine.back().minute, kDailyReader);
    }
};

const DailySetup& daily()
{
    // Built on first use, once per process, and shared by the benchmark and the file list given to
    // registerPair.
    static DailySetup s;
    return s;
}

void convertDailyIntoYear(benchmark::State& state)
{
    const DailySetup& s = daily();
    InDir in(s.data);
    for (auto _ : state) {
        const uint8_t r = velcomm::convertData(s.readout.string(), nullptr);
        // Undoing the run stays outside the timing: the day's event file is removed and the cache
        // rewritten, so each iteration converts into the same year.
        state.PauseTiming();
        fs::remove(s.newFile);
        testing_support::writeFile(s.data / "MISC" / "OBECNOSC.CCH", s.cache);
        state.ResumeTiming();
        // The result is checked after the clean-up, so a failed run still leaves the store
        // restored when the loop stops.
        if (r != 0) {
            failed(state, "convertData", r);
            break;
        }
    }
}

enum class Order { InOrder, Reversed, Shuffled };

// The passages of every reader from the store's first day on, relabelled as
// one reader's memory: 173,000 distinct events over some nine weeks.
const std::vector<datagen::Passage>& longPassages()
{
    // Days are walked from the first while the vector is short, and the inner check stops partway
    // through a day, so exactly kLongReadout passages are kept.
    static const std::vector<datagen::Passage> all = [] {
        std::vector<datagen::Passage> out;
        const auto& m = model(1);
        for (int32_t day = m.firstDay(); out.size() < kLongReadout; ++day)
            for (const auto& e : m.dayPassages(day))
                if (out.size() < kLongReadout)
                    out.push_back(e);
        return out;
    }();
    return all;
}

fs::path longReadout(Order order)
{
    static const char* names[] = {"long-in-order.txt", "long-reversed.txt", "long-shuffled.txt"};
    // names is indexed by the enum's value, so Order's members and this array must stay in the
    // same order.
    const fs::path p = scratch() / names[static_cast<int>(order)];
    // Each file is written once per scratch folder; an existing one is reused as it is.
    if (!fs::exists(p)) {
        // A copy, so the cached vector keeps its original order for the other two files.
        auto ps = longPassages();
        if (order == Order::Reversed)
            std::reverse(ps.begin(), ps.end());
        else if (order == Order::Shuffled)
            std::shuffle(ps.begin(), ps.end(), std::mt19937_64(173000));
        testing_support::writeFile(p, datagen::readoutBytes(ps, kDailyReader));
    }
    return p;
}

void convertLong(benchmark::State& state, Order order)
{
    const fs::path readout = longReadout(order);
    const fs::path data = scratch() / "long-store";
    // The store starts as two empty folders; each iteration deletes every event file and the
    // cache, so the next conversion starts empty again.
    fs::create_directories(data / "ODCZYTY");
    fs::create_directories(data / "MISC");
    InDir in(data);
    for (auto _ : state) {
        const uint8_t r = velcomm::convertData(readout.string(), nullptr);
        state.PauseTiming();
        for (const auto& e : fs::directory_iterator(data / "ODCZYTY"))
            fs::remove(e.path());
        fs::remove(data / "MISC" / "OBECNOSC.CCH");
        state.ResumeTiming();
        if (r != 0) {
            failed(state, "convertData", r);
            break;
        }
    }
    state.counters["lines"] = static_cast<double>(kLongReadout);
}

// Registered during static initialisation; each registration also gets a lambda listing the input
// files of its benchmark.
[[maybe_unused]] const bool registered = [] {
    registerPair("ZGRC_ConvertData/one_day_into_1y", convertDailyIntoYear, [] {
        return std::vector<fs::path>{daily().readout, daily().data / "MISC" / "OBECNOSC.CCH"};
    });
    const std::pair<const char*, Order> orders[] = {
        {"in_order", Order::InOrder}, {"reversed", Order::Reversed}, {"shuffled", Order::Shuffled}};
    // One long benchmark per order, each lambda holding its own copy of the order.
    for (auto [label, order] : orders) {
        registerPair(std::string("ZGRC_ConvertData/173k_lines_") + label,
                     [order](benchmark::State& s) { convertLong(s, order); },
                     [order] { return std::vector<fs::path>{longReadout(order)}; });
    }
    return true;
}();

} // namespace
} // namespace bench
