// ZGRE_GetEvents for one card over the last month of a one-year and of a
// five-year store (both end on 31 December 2023), and ZGRE_ExportEvents of
// the whole year for every card.
#include <array>

#include "support.h"
#include "velevedt/core.h"

namespace bench {
namespace {

// The one card whose events are queried; the same card is used for both store sizes so that the
// two runs can be compared.
constexpr int kCard = 500;

int32_t lastMonthFrom() { return midnight(2023, 12, 1); }
// One minute before midnight of 1 January 2024, which is the last minute of 31 December 2023.
int32_t lastMonthTo() { return midnight(2024, 1, 1) - 1; }

std::array<uint8_t, 251> allReaders()
{
    // Every entry is set to 1 so that every reader is selected, which matches the reader set that
    // storeFilesFrom assumes for the floor.
    std::array<uint8_t, 251> mask;
    mask.fill(1);
    return mask;
}

void getEvents(benchmark::State& state, int years)
{
    const fs::path& data = store(years);
    const auto mask = allReaders();
    // Each store size gets its own output base, for example EVENTS5 for five years, so the two
    // benchmarks never write the same files.
    const std::string base = (scratch() / ("EVENTS" + std::to_string(years))).string();
    for (auto _ : state) {
        const uint8_t r = velevedt::getEvents(data.string(), base, lastMonthFrom(), lastMonthTo(), kCard,
                                              mask.data(), nullptr);
        // A non-zero result code skips the benchmark with that code and ends the loop.
        if (r != 0) {
            failed(state, "getEvents", r);
            break;
        }
    }
}

void exportYear(benchmark::State& state)
{
    const fs::path& data = store(1);
    const auto readers = allReaders();
    // All 1000 card entries are set to 1, so every card is exported.
    std::array<uint8_t, 1000> cards;
    cards.fill(1);
    const std::string file = (scratch() / "EXPORT.BIN").string();
    for (auto _ : state) {
        // The range runs from midnight of 1 January 2023 to the last minute of 2023, which is the
        // whole final year of the store.
        const uint8_t r = velevedt::exportEvents(data.string(), file, midnight(2023, 1, 1), lastMonthTo(),
                                                 cards.data(), readers.data(), nullptr);
        if (r != 0) {
            failed(state, "exportEvents", r);
            break;
        }
    }
}

// Registration runs during static initialisation, before main runs the benchmarks; the bool exists
// only to trigger it.
[[maybe_unused]] const bool registered = [] {
    for (int years : {1, 5}) {
        // With years 5 the name becomes "ZGRE_GetEvents/1_card_last_month_5y", the name main's
        // target divides by the 1y run.
        registerPair("ZGRE_GetEvents/1_card_last_month_" + std::to_string(years) + "y",
                     [years](benchmark::State& s) { getEvents(s, years); },
                     [years] { return storeFilesFrom(store(years), lastMonthFrom()); });
    }
    registerPair("ZGRE_ExportEvents/all_cards_year_1y", exportYear,
                 [] { return storeFilesFrom(store(1), midnight(2023, 1, 1)); });
    return true;
}();

} // namespace
} // namespace bench
