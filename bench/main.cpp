// The benchmarks of the main road. Each operation runs beside its floor (the
// same files read whole, in order); the console shows Google Benchmark's
// lines as usual and, at the end, one line per operation with its time, its
// floor's time and their ratio, then the targets. With repetitions the table
// takes the best repetition of each. An operation whose floor is not read
// from files but counted in its own run reports it as the counter
// "floor_ms".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ostream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kFloorSuffix = "/floor";
constexpr const char* kFloorCounter = "floor_ms";

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Single runs, or the "min" statistic over repetitions.
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min")
                continue;
            const std::string name = run.run_name.function_name;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (keep(name, seconds))
                order_.push_back(name);
            if (const auto floor = run.counters.find(kFloorCounter); floor != run.counters.end())
                keep(name + kFloorSuffix, floor->second.value / 1e3);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto& out = GetOutputStream();
        char line[256];
        out << "\n";
        std::snprintf(line, sizeof line, "%-44s %12s %12s %8s\n", "operation", "op ms", "floor ms", "ratio");
        out << line;
        for (const std::string& name : order_) {
            if (isFloor(name))
                continue;
            const auto floor = seconds_.find(name + kFloorSuffix);
            const double op = seconds_.at(name) * 1e3;
            if (floor == seconds_.end()) {
                std::snprintf(line, sizeof line, "%-44s %12.3f %12s %8s\n", name.c_str(), op, "-", "-");
            } else {
                const double fl = floor->second * 1e3;
                std::snprintf(line, sizeof line, "%-44s %12.3f %12.3f %8.1f\n", name.c_str(), op, fl,
                              fl > 0 ? op / fl : 0.0);
            }
            out << line;
        }
        out << "\ntargets\n";
        target(out, "group report, 999 cards, one year / its floor", "ZGRR_Report/999_cards_year_1y",
               "ZGRR_Report/999_cards_year_1y/floor", 5.0);
        target(out, "one card's last month, 5-year / 1-year store", "ZGRE_GetEvents/1_card_last_month_5y",
               "ZGRE_GetEvents/1_card_last_month_1y", 1.5);
        target(out, "173,000 lines, shuffled / in order", "ZGRC_ConvertData/173k_lines_shuffled",
               "ZGRC_ConvertData/173k_lines_in_order", 3.0);
        target(out, "export run, all cards, one year / its floor", "Eksport/run_all_cards_year_1y",
               "Eksport/run_all_cards_year_1y/floor", 8.0);
        target(out, "readout of 8 blocks at 9600 baud / its floor", "ZGRC_Read/8_blocks_9600_baud",
               "ZGRC_Read/8_blocks_9600_baud/floor", 1.05);
        target(out, "work plan program's employee list / its floor", "Grafikon/WczytajPracownikow/999",
               "Grafikon/WczytajPracownikow/999/floor", 3.0);
        target(out, "reporting program's Przelicz / the library's", "Duvuvedu/Przelicz/999_cards_year_1y",
               "Duvuvedu/Przelicz/999_cards_year_1y/floor", 2.0);
        target(out, "999 attendance lists to a file / the library's", "Duvuvedu/ListyObecnosci/999_cards_last_month_1y",
               "Duvuvedu/ListyObecnosci/999_cards_last_month_1y/floor", 1.5);
    }

private:
    // Keeps the best time of `name`; true when it is the first one.
    bool keep(const std::string& name, double seconds)
    {
        auto [it, added] = seconds_.emplace(name, seconds);
        if (!added && seconds < it->second)
            it->second = seconds;  // the best of several repetitions
        return added;
    }

    static bool isFloor(const std::string& name)
    {
        const std::string suffix = kFloorSuffix;
        return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    }

    void target(std::ostream& out, const char* what, const std::string& a, const std::string& b, double limit)
    {
        char line[256];
        const auto ia = seconds_.find(a);
        const auto ib = seconds_.find(b);
        if (ia == seconds_.end() || ib == seconds_.end() || ib->second <= 0) {
            std::snprintf(line, sizeof line, "  %-52s not run\n", what);
        } else {
            const double ratio = ia->second / ib->second;
            std::snprintf(line, sizeof line, "  %-52s %6.2f  (at most %g)  %s\n", what, ratio, limit,
                          ratio <= limit ? "met" : "NOT MET");
        }
        out << line;
    }

    std::map<std::string, double> seconds_;
    std::vector<std::string> order_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;  // plain text: the lines go into logs and tables
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
