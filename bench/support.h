#pragma once
// Shared pieces of the benchmarks: the generated stores (built once per
// parameter set and kept in a cache folder across runs), a scratch folder per
// process, and the floor: reading, whole and in order, the files an
// operation opens.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "datagen/datagen.h"

namespace bench {

namespace fs = std::filesystem;

// The parameters of the standard store of `years` years (999 employees,
// 20 readers, ending 31 December 2023).
datagen::Params storeParams(int years);
// The standard store's data folder, generated on first use. The cache lives
// in $ZELVARO_BENCH_DATA, else <temp>/zelvaro-bench-data.
const fs::path& store(int years);
const datagen::Model& model(int years);

// One employee file per card of the model in `personel` ("PracownikN",
// the card's plan, card N from minute 0), named as the administrator
// program names them; with `grupy`, every third card in one of 7 groups.
void writeEmployeeFiles(const datagen::Model& m, const fs::path& personel, bool grupy);

// This process's scratch folder (removed at exit).
const fs::path& scratch();

// Minute time of midnight of a date.
int32_t midnight(int year, int month, int day);

// The event files of every reader and the mark files whose name minute is at
// least `from` (empty files left out): what the merge opens for a query from
// `from` with every reader selected.
std::vector<fs::path> storeFilesFrom(const fs::path& dataDir, int32_t from);

// Reads every file whole, in order, through one buffer; the bytes read.
uint64_t readWhole(const std::vector<fs::path>& files);

// The period [from, to) of a report over the given days as the plan's day
// table aligns it (the accounting start of the first day and of the day
// after the last).
struct Period {
    int32_t from = 0;
    int32_t to = 0;
};
Period alignedPeriod(const fs::path& plan, int32_t firstDay, int32_t lastDay);

// Registers an operation and its floor, "<name>" and "<name>/floor". The
// floor reads the files `files` names (listed once, outside the timing).
void registerPair(const std::string& name, std::function<void(benchmark::State&)> op,
                  std::function<std::vector<fs::path>()> files, double minTime = 0.5);

// A readable result code in a failed benchmark.
void failed(benchmark::State& state, const char* what, int code);

// Makes `dir` the current directory for its lifetime.
class InDir {
public:
    explicit InDir(const fs::path& dir);
    ~InDir();
    InDir(const InDir&) = delete;
    InDir& operator=(const InDir&) = delete;

private:
    fs::path previous_;
};

} // namespace bench
