// The export program's run over the one-year store: every card, lines of
// date, time, card, reader and surname, the tables filled in memory and a
// pump that only counts. Beside it the library's export alone (in
// events_bench.cpp); the floor is the library's floor plus writing the
// output's bytes once.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include "przebieg/przebieg.h"
#include "support.h"
#include "velbase/minute_time.h"
#include "velevedt/core.h"

namespace bench {
namespace {

constexpr const char* kName = "Eksport/run_all_cards_year_1y";

uint8_t naDate(int32_t minutes, int32_t* year, uint8_t* month, uint8_t* day, uint8_t* hour, uint8_t* minute)
{
    const velbase::time::DateTime t = velbase::time::minutesToDate(minutes);
    *year = t.year;
    *month = static_cast<uint8_t>(t.month);
    *day = static_cast<uint8_t>(t.day);
    *hour = static_cast<uint8_t>(t.hour);
    *minute = static_cast<uint8_t>(t.minute);
    return 0;
}

const przebieg::Tabele& tabele()
{
    static const auto t = [] {
        auto tab = std::make_unique<przebieg::Tabele>();
        for (int c = 1; c <= storeParams(1).employees; ++c)
            tab->pracownicy[static_cast<size_t>(c)] = {"Imie" + std::to_string(c), "Nazwisko" + std::to_string(c),
                                                       "Grupa", "PLAN1"};
        for (int r = 1; r <= storeParams(1).readers; ++r)
            tab->czytniki[static_cast<size_t>(r)] = {"Czytnik " + std::to_string(r), r % 2 == 1};
        return tab;
    }();
    return *t;
}

struct Przebieg {
    przebieg::Zadanie zadanie;
    przebieg::Otoczenie otoczenie;
    long pompy = 0;

    Przebieg()
    {
        const fs::path temp = scratch() / "TEMP";
        fs::create_directories(temp);
        zadanie.definicja.overwrite = -1;
        zadanie.format.definicja = "RRRR$-$MM$-$DD$;$gg$:$mm$;$KKK$;$CCC$;$NNNNNNNNNNNNNNNNNNNN";
        zadanie.format.uzupelniajZerami = true;
        zadanie.tabele = &tabele();
        zadanie.od = midnight(2023, 1, 1);
        zadanie.do_ = midnight(2024, 1, 1);
        zadanie.katalogTemp = temp.string();
        zadanie.plikWyjsciowy = (scratch() / "EKSPORT.TXT").string();
        otoczenie.pompa = [this] { ++pompy; };
        otoczenie.naDate = naDate;
        const std::string dane = store(1).string();
        otoczenie.eksportuj = [dane](const std::string& plik, int32_t od, int32_t do_, const uint8_t* karty,
                                     const uint8_t* czytniki) {
            return velevedt::exportEvents(dane, plik, od, do_, karty, czytniki, nullptr);
        };
    }

    przebieg::WynikPrzebiegu uruchom()
    {
        const auto w = przebieg::Uruchom(zadanie, otoczenie);
        // Every run leaves its exchange file, as the program does; the
        // benchmark clears them so the folder does not grow.
        if (!w.plikTymczasowy.empty())
            fs::remove(w.plikTymczasowy);
        return w;
    }
};

Przebieg& przebiegRoku()
{
    static Przebieg p;
    return p;
}

void run(benchmark::State& state)
{
    Przebieg& p = przebiegRoku();
    przebieg::WynikPrzebiegu w;
    for (auto _ : state) {
        w = p.uruchom();
        if (w.wynik != przebieg::Wynik::Gotowe) {
            failed(state, "Uruchom", static_cast<int>(w.wynik));
            break;
        }
    }
    state.counters["lines"] = static_cast<double>(w.linie);
    state.counters["MB"] = static_cast<double>(fs::file_size(p.zadanie.plikWyjsciowy)) / 1e6;
    state.counters["pumps"] = static_cast<double>(p.pompy);
}

// The library's floor (its store files read whole, in order) and the
// output's bytes written once.
void floor(benchmark::State& state)
{
    static const std::vector<fs::path> files = storeFilesFrom(store(1), midnight(2023, 1, 1));
    static const uint64_t bytes = [] {
        Przebieg& p = przebiegRoku();
        if (p.uruchom().wynik != przebieg::Wynik::Gotowe)
            throw std::runtime_error("the export run failed");
        return static_cast<uint64_t>(fs::file_size(p.zadanie.plikWyjsciowy));
    }();
    static const std::string block(1 << 20, 'x');
    const std::string out = (scratch() / "FLOOR.TXT").string();
    for (auto _ : state) {
        readWhole(files);
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot write " + out);
        for (uint64_t left = bytes; left > 0;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
            if (::write(fd, block.data(), n) != static_cast<ssize_t>(n))
                throw std::runtime_error("short write " + out);
            left -= n;
        }
        ::close(fd);
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// The best of the repetitions: on a shared machine noise only ever adds time.
double minimum(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark(kName, run)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5)
        ->ComputeStatistics("min", minimum);
    benchmark::RegisterBenchmark((std::string(kName) + "/floor").c_str(), floor)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5)
        ->ComputeStatistics("min", minimum);
    return true;
}();

} // namespace
} // namespace bench
