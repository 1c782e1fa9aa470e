#pragma once
// Deterministic data trees for benchmarks and large tests.
//
// A Model describes a company from a seed: N employees (cards 1..N), R
// readers (1..R), a run of whole years ending on 31 December of `lastYear`,
// about four passages per employee and working day, schedule plans for
// groups of employees, one manual event and one deletion editing session a
// month. writeTree() lays the data tree down directly with the event-store
// codec, exactly as the daily readouts of every reader converted one after
// another, followed by the editing sessions, would have left it:
//
//   ODCZYTY/<last minute>0.<reader>1   one file per reader and day with events
//   ODCZYTY/<last minute>0.001         one file per manual session (lower-case digits)
//   ODCZYTY/<last minute>0.002         one file per deletion session
//   MISC/OBECNOSC.CCH                  every card's latest passage
//   PLANY/PLANn.PLN                    the schedule plans, written by the plan module
//
// Quick use:
//   datagen::Params p;            // 999 employees, 20 readers, one year
//   datagen::Model m(p);
//   datagen::TreeInfo info = datagen::writeTree(m, dataDir);
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

struct Params {
    int employees = 999;     // cards 1..employees (at most 999)
    int readers = 20;        // readers 1..readers (at most 250)
    int years = 1;           // whole calendar years ending with lastYear
    int32_t lastYear = 2023;
    int days = 0;            // when above 0: that many days from 1 January of the first year instead
    int plans = 4;           // schedule plans; card c follows plan (c - 1) % plans + 1 (at most 4)
    uint64_t seed = 20240611;
    bool manualEvents = true;
    bool deletionMarks = true;

    // A short text naming every parameter, fit for a folder name.
    std::string key() const;
};

// One recorded passage: minute time, card, type (0 entry, 1 exit, 2
// business exit) and reader (0 = added by hand).
struct Passage {
    int32_t minute = 0;
    uint16_t card = 0;
    uint8_t type = 0;
    uint8_t reader = 0;
    friend bool operator==(const Passage&, const Passage&) = default;
};

// One save of the event editor for one card: the card's whole set of manual
// events (or deleted reader events) within [from, to].
struct EditSession {
    int card = 0;
    int32_t from = 0;
    int32_t to = 0;
    std::vector<Passage> events;  // in ascending minute (then reader) order
};

struct TreeInfo {
    uint64_t passages = 0;     // reader events stored
    uint64_t eventFiles = 0;   // reader event files
    uint64_t manualEvents = 0;
    uint64_t marks = 0;
};

class Model {
public:
    explicit Model(const Params& params);

    const Params& params() const { return p_; }
    // Day numbers (0 = 2000-01-01) of the first and the last day.
    int32_t firstDay() const { return firstDay_; }
    int32_t lastDay() const { return lastDay_; }

    int planOf(int card) const;                       // 1..plans
    static std::string planFileName(int plan);        // "PLAN1.PLN"

    // Every reader's passages of one day in time order (minute, then card);
    // the passages of one reader, in this order, are its event memory.
    std::vector<Passage> dayPassages(int32_t day) const;

    // The editing sessions in the order they were saved (one a month each).
    std::vector<EditSession> manualSessions() const;
    std::vector<EditSession> deletionSessions() const;

private:
    Params p_;
    int32_t firstDay_ = 0;
    int32_t lastDay_ = 0;
};

// Writes the data tree under `dataDir` (created when missing): ODCZYTY,
// MISC/OBECNOSC.CCH and PLANY. Throws std::runtime_error on a write failure.
TreeInfo writeTree(const Model& model, const std::filesystem::path& dataDir);

// Writes the plan files alone (PLANY/PLANn.PLN). Throws on failure.
void writePlans(const Model& model, const std::filesystem::path& dataDir);

// A readout file's bytes for the given passages, in the order given, every
// line carrying `reader`.
std::string readoutBytes(const std::vector<Passage>& passages, int reader);

// The data tree built once per parameter set under `cacheRoot` and reused
// by later calls and processes: cacheRoot/<params.key()>. Built in a
// scratch folder and renamed into place, so a half-built tree is never used.
std::filesystem::path cachedTree(const Params& params, const std::filesystem::path& cacheRoot);

// Midnight (minute time) of a day number.
inline int32_t midnightOf(int32_t day) { return day * 1440; }

} // namespace datagen
