/*
 * Checks the data generator against the system's own libraries. A tree written by datagen must
 * match, byte for byte, one built by converting every reader's daily readout with velcomm and then
 * replaying the model's editing sessions through velevedt. Further tests export the whole written
 * tree and check its size against the generator's counts. Others check that a seed always gives
 * the same passages, and that a generated fortnight has the shape of working days.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "datagen/datagen.h"
#include "eventstore/codec.h"
#include "testing/temp_tree.h"
#include "velcomm/convert.h"
#include "velevedt/core.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

datagen::Params tinyParams()
{
    datagen::Params p;
    p.employees = 12;
    p.readers = 3;
    p.days = 45;  // two months: two editing sessions of each kind
    return p;
}

// Only the top level of the folder is read. Entries are keyed by file name, so the resulting maps
// of two trees can be compared by name.
std::map<std::string, std::string> filesOf(const fs::path& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out[e.path().filename().string()] = readFile(e.path());
    return out;
}

// Writes the value least significant byte first, so 258 becomes 02 01 00 00. A negative value is
// written as its bit pattern through the unsigned cast.
void appendLe32(std::string& s, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}

// Restores the previous working folder when it goes out of scope, including when an ASSERT returns
// early from the enclosing function.
class CurrentDir {
public:
    explicit CurrentDir(const fs::path& p) : previous_(fs::current_path()) { fs::current_path(p); }
    ~CurrentDir() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// The store as the system itself builds it: every reader's readout of every
// day converted in turn, then the editing sessions saved through velevedt.
void buildThroughTheLibraries(const datagen::Model& m, const fs::path& data, const fs::path& work)
{
    fs::create_directories(data / "ODCZYTY");
    fs::create_directories(data / "MISC");
    {
        // The conversions run with the data folder as the working folder, where ODCZYTY and MISC
        // were just created. The editing calls after this scope are given the data path explicitly
        // instead.
        CurrentDir cd(data);
        for (int32_t day = m.firstDay(); day <= m.lastDay(); ++day) {
            const auto all = m.dayPassages(day);
            for (int r = 1; r <= m.params().readers; ++r) {
                std::vector<datagen::Passage> mine;
                std::copy_if(all.begin(), all.end(), std::back_inserter(mine),
                             [r](const datagen::Passage& e) { return e.reader == r; });
                // A reader with no passage that day gets no readout and no conversion call.
                if (mine.empty())
                    continue;
                const fs::path readout = work / "readout.txt";
                writeFile(readout, datagen::readoutBytes(mine, r));
                // A failed ASSERT only returns from this void helper; the caller wraps the call in
                // ASSERT_NO_FATAL_FAILURE so the test stops.
                ASSERT_EQ(velcomm::convertData(readout.string(), nullptr), 0) << "day " << day << " reader " << r;
                fs::remove(readout);
            }
        }
    }
    const std::string base = (work / "EDIT").string();
    for (const auto& s : m.manualSessions()) {
        std::string add;
        for (const auto& e : s.events) {
            // Each ADD record is 8 bytes: the minute as 32-bit little-endian, then the type byte
            // and three zero bytes. Each session overwrites the file before its own call.
            appendLe32(add, e.minute);
            add.append(1, static_cast<char>(e.type)).append(3, '\0');
        }
        writeFile(base + ".ADD", add);
        ASSERT_EQ(velevedt::addEvents(data.string(), base, s.from, s.to, s.card), 0);
    }
    for (const auto& s : m.deletionSessions()) {
        std::string del;
        for (const auto& e : s.events) {
            appendLe32(del, e.minute);
            // DEL records are also 8 bytes: the minute, then type, reader and two zero bytes.
            del.append(1, static_cast<char>(e.type)).append(1, static_cast<char>(e.reader)).append(2, '\0');
        }
        writeFile(base + ".DEL", del);
        ASSERT_EQ(velevedt::delEvents(data.string(), base, s.from, s.to, s.card), 0);
    }
}

} // namespace

TEST(DataGen, TreeIsByteIdenticalToConversionAndEditing)
{
    const datagen::Model m(tinyParams());
    ASSERT_EQ(m.manualSessions().size(), 2u);
    ASSERT_EQ(m.deletionSessions().size(), 2u);

    TempDir generated, converted, work;
    const auto info = datagen::writeTree(m, generated.path());
    ASSERT_NO_FATAL_FAILURE(buildThroughTheLibraries(m, converted.path(), work.path()));

    // The name sets are compared first, so a missing file fails the assertion instead of making
    // got.at throw.
    const auto want = filesOf(converted / "ODCZYTY");
    const auto got = filesOf(generated / "ODCZYTY");
    std::set<std::string> wantNames, gotNames;
    for (const auto& [n, b] : want)
        wantNames.insert(n);
    for (const auto& [n, b] : got)
        gotNames.insert(n);
    ASSERT_EQ(gotNames, wantNames);
    for (const auto& [name, bytes] : want)
        EXPECT_EQ(got.at(name), bytes) << name;
    EXPECT_EQ(readFile(generated / "MISC" / "OBECNOSC.CCH"), readFile(converted / "MISC" / "OBECNOSC.CCH"));

    EXPECT_EQ(info.manualEvents, 4u);
    EXPECT_EQ(info.marks, 4u);
    EXPECT_GT(info.eventFiles, 50u);
}

// Every mark names a stored reader event: an export over everything keeps
// the passages and the manual events and loses exactly the marked ones.
TEST(DataGen, MarksStrikeStoredEventsAndManualEventsAreListed)
{
    const datagen::Model m(tinyParams());
    TempDir tree, work;
    const auto info = datagen::writeTree(m, tree.path());
    uint8_t cards[1000];
    uint8_t readers[251];
    // Every one of the 1000 card flags and 251 reader flags is set, so the export selects all
    // cards and readers.
    std::fill(std::begin(cards), std::end(cards), 1);
    std::fill(std::begin(readers), std::end(readers), 1);
    const fs::path out = work / "ALL.EXP";
    ASSERT_EQ(velevedt::exportEvents(tree.path().string(), out.string(), datagen::midnightOf(m.firstDay()),
                                     datagen::midnightOf(m.lastDay() + 1) - 1, cards, readers, nullptr),
              0);
    // Each exported event takes 8 bytes. For example, 1000 passages plus 4 manual events less 4
    // marks would give 8000 bytes.
    EXPECT_EQ(fs::file_size(out), 8 * (info.passages + info.manualEvents - info.marks));
}

TEST(DataGen, SameSeedSameDataOtherSeedOtherData)
{
    auto p = tinyParams();
    const datagen::Model a(p), b(p);
    p.seed += 1;
    const datagen::Model c(p);
    const int32_t day = a.firstDay() + 1;  // 2 January 2023, a Monday
    EXPECT_EQ(a.dayPassages(day), b.dayPassages(day));
    EXPECT_NE(a.dayPassages(day), c.dayPassages(day));
    EXPECT_NE(a.params().key(), c.params().key());
}

// About four passages per employee and working day, none at weekends, each
// employee's passages alternating in and out.
TEST(DataGen, PassagesLookLikeAWorkingDay)
{
    datagen::Params p;
    p.days = 14;
    const datagen::Model m(p);
    uint64_t total = 0;
    int working = 0;
    for (int32_t day = m.firstDay(); day <= m.lastDay(); ++day) {
        const auto ps = m.dayPassages(day);
        // With day 0 a Saturday, this gives 0 for Sunday, 1 for Monday (day 2) and 6 for Saturday.
        const int wd = (day + 6) % 7;  // 2000-01-01 was a Saturday
        if (wd == 0 || wd == 6) {
            EXPECT_TRUE(ps.empty());
            continue;
        }
        ++working;
        total += ps.size();
        std::map<int, std::vector<datagen::Passage>> byCard;
        for (const auto& e : ps) {
            ASSERT_GE(e.card, 1);
            ASSERT_LE(e.card, 999);
            ASSERT_GE(e.reader, 1);
            ASSERT_LE(e.reader, 20);
            byCard[e.card].push_back(e);
        }
        for (const auto& [card, own] : byCard) {
            // A card's passages pair up: an even count, with type 0 at each even position and
            // another type at each odd one.
            ASSERT_EQ(own.size() % 2, 0u);
            for (size_t i = 0; i < own.size(); ++i)
                EXPECT_EQ(own[i].type == 0, i % 2 == 0) << "card " << card;
        }
    }
    // This is an average over 999 cards per working day. For example, 39 000 passages over 10
    // working days gives about 3.9.
    const double perEmployee = static_cast<double>(total) / working / 999;
    EXPECT_GT(perEmployee, 3.4);
    EXPECT_LT(perEmployee, 4.1);
}
