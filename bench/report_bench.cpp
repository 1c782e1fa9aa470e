// ZGRR_Report over the 999 cards of the one-year store, for its last month
// and for the whole year, and ZGRR_PersonalReport for one card over the last
// month.
#include <array>

#include "support.h"
#include "velrprt/engine.h"

namespace bench {
namespace {

// The card used by the personal report.
constexpr int kCard = 500;

struct PlanPeriods {
    // The entry at index k - 1 is plan k's file, and periods[k - 1] is that plan's aligned period.
    std::vector<fs::path> plans;      // by index - 1
    std::vector<Period> periods;
    // The smallest period start among all plans; groupFiles uses it as the name minute from which
    // store files count toward the floor.
    int32_t earliest = 0;
};

// Every plan's period over the days [first, last] of the one-year store.
PlanPeriods planPeriods(int32_t firstDay, int32_t lastDay)
{
    PlanPeriods out;
    const auto& m = model(1);
    // Starting at INT32_MAX lets the first std::min take the first plan's start.
    out.earliest = INT32_MAX;
    for (int k = 1; k <= m.params().plans; ++k) {
        out.plans.push_back(store(1) / "PLANY" / datagen::Model::planFileName(k));
        // alignedPeriod throws when a plan's day table does not cover the days, which aborts
        // setup.
        out.periods.push_back(alignedPeriod(out.plans.back(), firstDay, lastDay));
        out.earliest = std::min(out.earliest, out.periods.back().from);
    }
    return out;
}

// Turns the minute time back into a day number: midnight() is dayNumber * 1440, so dividing by
// 1440 gives the day itself.
int32_t lastMonthFirstDay() { return midnight(2023, 12, 1) / 1440; }

std::array<uint8_t, velrprt::kReaderMaskSize> allReaders()
{
    std::array<uint8_t, velrprt::kReaderMaskSize> mask;
    mask.fill(1);
    return mask;
}

void groupReport(benchmark::State& state, int32_t firstDay)
{
    const auto& m = model(1);
    const PlanPeriods pp = planPeriods(firstDay, m.lastDay());
    // The table is indexed by card number and starts zeroed; only cards 1..employees get their
    // plan number, so index 0 stays 0.
    std::array<uint8_t, velrprt::kCardPlanTableSize> table{};
    for (int c = 1; c <= m.params().employees; ++c)
        table[static_cast<size_t>(c)] = static_cast<uint8_t>(m.planOf(c));
    const auto mask = allReaders();
    const std::string base = (scratch() / "GROUP").string();
    // The report calls run with the store folder as the current directory until the benchmark
    // returns.
    InDir in(store(1));
    for (auto _ : state) {
        // The plan list is rebuilt in every iteration, so adding the plans is timed together with
        // the report.
        velrprt::PlanList list(table.data());
        uint8_t r = 0;
        // The loop stops at the first non-zero addPlan result, and the report runs only when every
        // plan was added.
        for (size_t k = 0; k < pp.plans.size() && r == 0; ++k)
            r = list.addPlan(pp.plans[k].string(), pp.periods[k].from, pp.periods[k].to);
        if (r == 0)
            r = list.report(base, mask.data(), nullptr);
        if (r != 0) {
            failed(state, "group report", r);
            break;
        }
    }
    state.counters["cards"] = m.params().employees;
}

std::vector<fs::path> groupFiles(int32_t firstDay)
{
    const PlanPeriods pp = planPeriods(firstDay, model(1).lastDay());
    // The floor reads the plan files first, then every store file from the earliest plan period
    // on.
    auto files = pp.plans;
    for (auto& f : storeFilesFrom(store(1), pp.earliest))
        files.push_back(std::move(f));
    return files;
}

void personalReport(benchmark::State& state)
{
    const auto& m = model(1);
    const fs::path plan = store(1) / "PLANY" / datagen::Model::planFileName(m.planOf(kCard));
    // The period is aligned to the card's own plan, from 1 December to the model's last day.
    const Period period = alignedPeriod(plan, lastMonthFirstDay(), m.lastDay());
    const auto mask = allReaders();
    velrprt::PersonalReportArgs args;
    args.base = (scratch() / "PERSONAL").string();
    args.card = kCard;
    args.plan = plan.string();
    args.from = period.from;
    args.to = period.to;
    args.mask = mask.data();
    InDir in(store(1));
    for (auto _ : state) {
        const uint8_t r = velrprt::personalReport(args);
        if (r != 0) {
            failed(state, "personalReport", r);
            break;
        }
    }
}

std::vector<fs::path> personalFiles()
{
    const auto& m = model(1);
    const fs::path plan = store(1) / "PLANY" / datagen::Model::planFileName(m.planOf(kCard));
    const Period period = alignedPeriod(plan, lastMonthFirstDay(), m.lastDay());
    // The floor reads the card's plan file, then the store files from the period's start.
    std::vector<fs::path> files{plan};
    for (auto& f : storeFilesFrom(store(1), period.from))
        files.push_back(std::move(f));
    return files;
}

[[maybe_unused]] const bool registered = [] {
    registerPair("ZGRR_Report/999_cards_last_month_1y",
                 [](benchmark::State& s) { groupReport(s, lastMonthFirstDay()); },
                 [] { return groupFiles(lastMonthFirstDay()); });
    // The same report over the whole year, starting at the model's first day.
    registerPair("ZGRR_Report/999_cards_year_1y",
                 [](benchmark::State& s) { groupReport(s, model(1).firstDay()); },
                 [] { return groupFiles(model(1).firstDay()); });
    registerPair("ZGRR_PersonalReport/1_card_last_month_1y", personalReport, personalFiles);
    return true;
}();

} // namespace
} // namespace bench
