/*
 * Builds the benchmarks' shared inputs and helpers. store() and model() keep one generated data
 * folder and one model per year count for the whole process. scratch() creates a temporary folder
 * on first use and removes it at static destruction. The floor side lists a store's event and mark
 * files by name minute and reads them whole. registerPair registers each operation beside a floor
 * benchmark; the floor's file list is built on its first run and reused after that. All caches are
 * function statics filled on their first call.
 */
#include "support.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "admindata/plik_pracownika.h"
#include "eventstore/codec.h"
#include "planfile/plan_file.h"
#include "textcode/textcode.h"
#include "velbase/minute_time.h"

namespace bench {

// Every other field keeps datagen's default value.
datagen::Params storeParams(int years)
{
    datagen::Params p;
    p.years = years;
    return p;
}

namespace {

fs::path cacheRoot()
{
    // A set but empty variable falls back to the temporary folder.
    if (const char* env = std::getenv("ZELVARO_BENCH_DATA"); env && *env)
        return env;
    return fs::temp_directory_path() / "zelvaro-bench-data";
}

struct Scratch {
    fs::path path;
    Scratch()
    {
        std::string templ = (fs::temp_directory_path() / "zelvaro-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the string's own buffer, so templ then names the new
        // unique folder.
        if (::mkdtemp(templ.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path = templ;
    }
    ~Scratch()
    {
        std::error_code ec;
        // The process first steps out of the folder, because the current directory may still be
        // inside it; the error codes keep the destructor from throwing.
        fs::current_path(path.parent_path(), ec);
        fs::remove_all(path, ec);
    }
};

} // namespace

const fs::path& store(int years)
{
    static std::map<int, fs::path> stores;
    auto it = stores.find(years);
    // cachedTree runs once per year count in this process, and the returned reference stays valid
    // because std::map nodes do not move.
    if (it == stores.end())
        it = stores.emplace(years, datagen::cachedTree(storeParams(years), cacheRoot())).first;
    return it->second;
}

const datagen::Model& model(int years)
{
    static std::map<int, std::unique_ptr<datagen::Model>> models;
    // operator[] inserts an empty pointer on the first call, and the model is then built.
    auto& m = models[years];
    if (!m)
        m = std::make_unique<datagen::Model>(storeParams(years));
    return *m;
}

const fs::path& scratch()
{
    static Scratch s;
    return s.path;
}

int32_t midnight(int year, int month, int day)
{
    // A day has 1440 minutes, so day N begins at minute N * 1440.
    return static_cast<int32_t>(velbase::time::dayNumber(year, month, day) * 1440);
}

std::vector<fs::path> storeFilesFrom(const fs::path& dataDir, int32_t from)
{
    std::vector<std::pair<std::string, fs::path>> found;
    for (const auto& e : fs::directory_iterator(dataDir / "ODCZYTY")) {
        const std::string name = e.path().filename().string();
        const auto parsed = eventstore::parseStoreName(name);
        // Names that do not parse, names whose minute is before `from`, and names with a reader
        // above kMaxReader are all skipped.
        if (!parsed || parsed->nameMinute < from || parsed->reader > eventstore::kMaxReader)
            continue;
        if (!e.is_regular_file() || e.file_size() == 0)
            continue;
        found.emplace_back(name, e.path());
    }
    // Sorting the pairs orders them by file name, so the floor reads the files in a fixed order.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

uint64_t readWhole(const std::vector<fs::path>& files)
{
    // One 1 MiB buffer is shared by every call; the contents are thrown away and only the byte
    // count is kept.
    static std::vector<char> buffer(1 << 20);
    uint64_t total = 0;
    for (const auto& f : files) {
        const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw std::runtime_error("cannot open " + f.string());
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            // End of file (0) and a read error (-1) both end the reading of this file.
            if (n <= 0)
                break;
            total += static_cast<uint64_t>(n);
        }
        ::close(fd);
    }
    // This keeps the compiler from treating the reads as dead code.
    benchmark::DoNotOptimize(buffer.data());
    return total;
}

Period alignedPeriod(const fs::path& plan, int32_t firstDay, int32_t lastDay)
{
    const auto read = planfile::readPlanFile(plan);
    if (!read.ok())
        throw std::runtime_error("plan " + plan.string() + ": " + read.message);
    const auto& f = read.plan;
    // i is firstDay's index in the day table and next is the index of the day after lastDay. For
    // example, with rangeFirstDay 100, firstDay 130 and lastDay 160, i is 30 and next is 61.
    const int32_t i = firstDay - f.rangeFirstDay();
    const int32_t next = lastDay + 1 - f.rangeFirstDay();
    if (i < 0 || i >= f.days() || next <= i || next > f.days())
        throw std::runtime_error("plan " + plan.string() + " does not cover the period");
    Period p;
    p.from = f.dayTable[static_cast<size_t>(i)];
    // When next equals days(), no entry follows the last day, so the plan's end is used instead.
    p.to = next < f.days() ? f.dayTable[static_cast<size_t>(next)] : f.planEnd;
    return p;
}

namespace {

// The best of the repetitions: on a shared machine noise only ever adds time.
double minimum(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

} // namespace

void registerPair(const std::string& name, std::function<void(benchmark::State&)> op,
                  std::function<std::vector<fs::path>()> files, double minTime)
{
    benchmark::RegisterBenchmark(name.c_str(), op)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(minTime)
        ->ComputeStatistics("min", minimum);
    // The copies of the lambda share this list and flag, so the files are listed once, on the
    // first run and outside the timed loop.
    auto list = std::make_shared<std::vector<fs::path>>();
    auto listed = std::make_shared<bool>(false);
    benchmark::RegisterBenchmark((name + "/floor").c_str(), [files, list, listed](benchmark::State& state) {
        if (!*listed) {
            *list = files();
            *listed = true;
        }
        uint64_t bytes = 0;
        for (auto _ : state)
            bytes = readWhole(*list);
        state.counters["files"] = static_cast<double>(list->size());
        state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(minTime)
        ->ComputeStatistics("min", minimum);
}

void failed(benchmark::State& state, const char* what, int code)
{
    const std::string msg = std::string(what) + " returned " + std::to_string(code);
    state.SkipWithError(msg.c_str());
}

// The old directory is saved before the change; a missing `dir` makes current_path throw.
InDir::InDir(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
InDir::~InDir()
{
    std::error_code ec;
    // Restoring with an error code keeps the destructor from throwing.
    fs::current_path(previous_, ec);
}

void writeEmployeeFiles(const datagen::Model& m, const fs::path& personel, bool grupy)
{
    fs::create_directories(personel);
    for (int card = 1; card <= m.params().employees; ++card) {
        admindata::EmployeeFile f;
        f.surname = "Pracownik" + std::to_string(card);
        f.firstName = "Imie";
        const std::string plan = datagen::Model::planFileName(m.planOf(card));
        f.plan = plan.substr(0, plan.size() - 4);
        if (grupy && card % 3 == 0)
            f.group = "Grupa" + std::to_string(card % 7);
        f.history = {{0, static_cast<uint16_t>(card)}};
        const std::string name = admindata::NazwaPlikuZTekstu(f.surname.substr(0, 8)) + "."
                                 + textcode::NumerTrzycyfrowy(static_cast<int16_t>(card));
        std::ofstream(personel / name, std::ios::binary) << admindata::zapiszPlikPracownika(f);
    }
}

} // namespace bench
