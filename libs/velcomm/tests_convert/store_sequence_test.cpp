// The event store through the built libraries, as the programs use them: a
// manual edit, a conversion and then a report and an export over the same
// period. A file of the store keeps its name when an edit removes its last
// record, so its name, not its last record, bounds what a later conversion
// may put into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "eventstore/codec.h"
#include "planfile/plan_build.h"
#include "testing/temp_tree.h"
#include "velbase/minute_time.h"
#include "velcomm.h"
#include "velevedt.h"
#include "velrprt.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

constexpr int kYear = 2024, kMonth = 1, kDay = 10;  // a Wednesday
constexpr uint16_t kCard = 7;
constexpr uint16_t kOtherCard = 9;

int32_t at(int hour, int minute)
{
    return static_cast<int32_t>(*velbase::time::minutesOf(kYear, kMonth, kDay, hour, minute));
}

class CurrentDir {
public:
    explicit CurrentDir(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
    ~CurrentDir() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

void putInt32(std::string& out, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}

int32_t getInt32(const std::string& in, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// The reporting program's add file: every manual event the card is to have.
std::string addFile(const std::vector<std::pair<int32_t, uint8_t>>& events)
{
    std::string out;
    for (auto [minute, type] : events) {
        putInt32(out, minute);
        out.push_back(static_cast<char>(type));
        out.append(3, '\0');
    }
    return out;
}

// A readout line of reader 000, as an import with the starting mask makes it.
std::string readoutLine(int hour, int minute, int card, int type)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "000%02d%02d%04d%02d%02d%03d%03d\r\n", kDay, kMonth, kYear, hour,
                  minute, card, type);
    return buf;
}

struct Exported {
    int32_t minute;
    uint16_t card;
    uint8_t type;
    uint8_t reader;
    bool operator==(const Exported&) const = default;
};

std::vector<Exported> readExport(const std::string& bytes)
{
    std::vector<Exported> out;
    for (size_t p = 0; p + 8 <= bytes.size(); p += 8)
        out.push_back({getInt32(bytes, p),
                       static_cast<uint16_t>(static_cast<uint8_t>(bytes[p + 4]) |
                                             (static_cast<uint8_t>(bytes[p + 5]) << 8)),
                       static_cast<uint8_t>(bytes[p + 6]), static_cast<uint8_t>(bytes[p + 7])});
    return out;
}

} // namespace

TEST(StoreSequence, ConversionAfterAManualEditKeepsTheStoreReadable)
{
    testing_support::TempDataTree tree;
    const fs::path dane = tree.dane();
    const fs::path store = dane / "ODCZYTY";
    const std::string base = (tree.path() / "TEMP" / "4711").string();
    ASSERT_TRUE(planfile::writeSchedulePlan(
        dane / "PLANY" / "BIURO.PLN",
        planfile::weekdaySchedulePlan({kYear, kMonth, 1}, {kYear, kMonth, 31},
                                      planfile::DaySchedule::work(8, 0, 16, 0))));
    CurrentDir cd(dane);
    const int32_t from = at(0, 0);
    const int32_t to = at(23, 59);

    // Two manual events make a file named after the later one; the user then
    // takes the later one back, and the file keeps its name.
    writeFile(base + ".ADD", addFile({{at(8, 0), 0}, {at(16, 0), 1}}));
    ASSERT_EQ(ZGRE_AddEvents(base.c_str(), from, to, kCard), 0);
    writeFile(base + ".ADD", addFile({{at(8, 0), 0}}));
    ASSERT_EQ(ZGRE_AddEvents(base.c_str(), from, to, kCard), 0);

    // An import of lines of reader 000 brings events between that file's
    // last record and its name.
    const fs::path readout = tree.path() / "IMPORT.DAT";
    writeFile(readout, readoutLine(12, 0, kCard, 1) + readoutLine(13, 0, kOtherCard, 0));
    ASSERT_EQ(ZGRC_ConvertData(readout.string().c_str(), nullptr), 0);
    // Converting it again changes nothing.
    ASSERT_EQ(ZGRC_ConvertData(readout.string().c_str(), nullptr), 0);

    // Reader 0's files, in the order of their names, hold their events in
    // time order: each file's records lie above the previous name and at
    // most at its own.
    std::vector<std::pair<int32_t, std::string>> files;
    for (const auto& entry : fs::directory_iterator(store)) {
        const std::string name = entry.path().filename().string();
        const auto parsed = eventstore::parseStoreName(name);
        if (parsed && parsed->kind == eventstore::StoreFileKind::Event && parsed->reader == 0)
            files.emplace_back(parsed->nameMinute, name);
    }
    std::sort(files.begin(), files.end());
    // The edited file is still there under its name.
    ASSERT_TRUE(std::any_of(files.begin(), files.end(),
                            [](const auto& f) { return f.first == at(16, 0); }));
    int32_t previousName = 0;
    std::vector<int32_t> minutes;
    for (const auto& [nameMinute, name] : files) {
        const std::string bytes = readFile(store / name);
        for (size_t p = 0; p + eventstore::kEventRecordSize <= bytes.size();
             p += eventstore::kEventRecordSize) {
            const auto r = eventstore::decodeEventRecord(bytes, p);
            EXPECT_GT(r.minute, previousName) << name;
            EXPECT_LE(r.minute, nameMinute) << name;
            minutes.push_back(r.minute);
        }
        previousName = nameMinute;
    }
    EXPECT_EQ(minutes, (std::vector<int32_t>{at(8, 0), at(12, 0), at(13, 0)}));

    // The export lists every event of the period once, in time order.
    uint8_t cards[1000];
    std::memset(cards, 1, sizeof cards);
    uint8_t readers[251] = {};
    readers[0] = 1;
    const std::string exported = (tree.path() / "TEMP" / "EXPORT.BIN").string();
    ASSERT_EQ(ZGRE_ExportEvents(exported.c_str(), from, to, cards, readers, nullptr), 0);
    EXPECT_EQ(readExport(readFile(exported)),
              (std::vector<Exported>{{at(8, 0), kCard, 0, 0},
                                     {at(12, 0), kCard, 1, 0},
                                     {at(13, 0), kOtherCard, 0, 0}}));

    // The card's report over the day holds the imported exit.
    ASSERT_EQ(ZGRR_PersonalReport(base.c_str(), kCard, "PLANY\\biuro.pln", from, from + 1440,
                                  readers, nullptr),
              0);
    const std::string rpt = readFile(base + ".RPT");
    ASSERT_EQ(rpt.size(), 112u);
    EXPECT_EQ(getInt32(rpt, 12), 8 * 60);   // first entry
    EXPECT_EQ(getInt32(rpt, 16), 12 * 60);  // last exit
}
