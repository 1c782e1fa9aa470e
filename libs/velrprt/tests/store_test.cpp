// The engine over a real event store, in process and through libvelrprt.so.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include "eventstore/codec.h"
#include "fixtures.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "velrprt.h"

using namespace velrprt;
using namespace velrprt_test;
namespace fs = std::filesystem;
namespace es = eventstore;

namespace {

// Midnight of the reported day, counted in the same minutes as the event records. at(h, m) adds
// minutes of the day, so at(7, 55) is D + 475.
const int32_t D = midnight(2024, 1, 10);
constexpr uint16_t kCard = 7;

int32_t at(int h, int m) { return D + h * 60 + m; }

// Runs the engine with the data directory current, as the programs do.
class CurrentDir {
public:
    // The current directory is process-wide. The old path is saved before switching so the
    // destructor restores it, even when an ASSERT leaves the test early. The personal-report test
    // gives the plan as a path relative to this directory.
    explicit CurrentDir(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
    ~CurrentDir() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

class StoreTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary tree, so store files, plans and outputs never carry over
    // between tests.
    testing_support::TempDataTree tree;
    // Written in upper case, although the personal-report test names it in lower case with a
    // backslash and still expects success.
    fs::path plan = tree.dane() / "PLANY" / "BIURO.PLN";
    // Output stem: the engine's files are this path plus an extension, which file() appends.
    fs::path base = tree.path() / "TEMP" / "4711";
    // One byte per reader. Readers 0, 1 and 3 are set, so the reader 2 event in fillStore is left
    // out of the report.
    uint8_t mask[kReaderMaskSize] = {};

    StoreTest()
    {
        // A one-day plan for D. The expected days take their norm of 480 and planned times of 480
        // and 960 from it.
        testing_support::writeFile(plan, workDayPlan(D).bytes());
        mask[0] = mask[1] = mask[3] = 1;
    }
    fs::path store() const { return tree.dane() / "ODCZYTY"; }
    void events(int reader, std::vector<es::EventRecord> recs)
    {
        // The file is named after the minute of the last record, so recs must not be empty.
        const int32_t last = recs.back().minute;
        testing_support::writeFile(store() / es::eventFileName(last, reader), es::encodeEventRecords(recs));
    }
    // A day of card 7 spread over readers 1 and 3, with an event of reader 2
    // (not selected), one deleted by a mark, and a damaged file of an
    // earlier day that the period never opens.
    void fillStore()
    {
        events(1, {{at(7, 55), kCard, kEntry}});
        events(3, {{at(9, 0), kCard, kEntry}, {at(16, 5), kCard, kExit}});
        events(2, {{at(10, 0), kCard, kEntry}});
        // A deletion mark for reader 3's 9:00 entry. What remains counts from 7:55 on reader 1 to
        // the 16:05 exit, giving first entry 475 and last exit 965.
        testing_support::writeFile(store() / es::markFileName(at(9, 0)),
                                   es::encodeDeletionMarks({{{at(9, 0), kCard, kEntry}, 3}}));
        // Twelve bytes of 0x01 in a file named ten hours before D. The report succeeds only
        // because a period starting at D never opens it.
        testing_support::writeFile(store() / es::eventFileName(D - 600, 1), std::string(12, '\x01'));
    }
    fs::path file(const char* ext) const { return fs::path(base.string() + ext); }
};

// The day from fillStore: the attended completion row, plus the date and an edit flag value of 1
// << 10.
ReportRecord expectedDay()
{
    return record({{fDay, 10}, {fMonth, 1}, {fYear, 2024}, {fFirstEntry, 475}, {fLastExit, 965},
                   {fSpan, 490}, {fCounted, 480}, {fWorked, 480}, {fCountedExcess, 480},
                   {fCountedMax, 480}, {fNorm, 480}, {fNormWorked, 480}, {fPlannedStart, 480},
                   {fPlannedEnd, 960}, {fEdits, 1 << 10}});
}

TEST_F(StoreTest, PersonalReportOverTheStore)
{
    fillStore();
    CurrentDir cd(tree.dane());
    PersonalReportArgs a{base.string(), kCard, "PLANY\\biuro.pln", D, D + 1440, mask, nullptr};
    ASSERT_EQ(personalReport(a), kOk);
    const auto days = readRecords(file(".RPT"));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_TRUE(sameRecord(days[0], expectedDay()));
    EXPECT_TRUE(readSuspects(file(".SPC")).empty());
    // .SPC holding no suspects means every selected event was paired.
    EXPECT_EQ(readRecords(file(".SUM")).size(), 2u);
}

// With no events the day matches the absent-day table row: only the date, the norm and the planned
// times.
TEST_F(StoreTest, EmptyStoreGivesAnAbsentDay)
{
    CurrentDir cd(tree.dane());
    PersonalReportArgs a{base.string(), kCard, plan.string(), D, D + 1440, mask, nullptr};
    ASSERT_EQ(personalReport(a), kOk);
    const auto days = readRecords(file(".RPT"));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_TRUE(sameRecord(days[0], record({{fDay, 10}, {fMonth, 1}, {fYear, 2024}, {fNorm, 480},
                                            {fPlannedStart, 480}, {fPlannedEnd, 960}})));
}

// A damaged file inside the period stops the report with kBadSize. The .RPT is created but left
// empty, and no .SUM is written.
TEST_F(StoreTest, DamagedStoreFileInThePeriodGivesTwo)
{
    testing_support::writeFile(store() / es::eventFileName(at(12, 0), 1), std::string(12, '\x01'));
    CurrentDir cd(tree.dane());
    PersonalReportArgs a{base.string(), kCard, plan.string(), D, D + 1440, mask, nullptr};
    EXPECT_EQ(personalReport(a), kBadSize);
    EXPECT_EQ(fs::file_size(file(".RPT")), 0u);
    EXPECT_FALSE(fs::exists(file(".SUM")));
}

TEST_F(StoreTest, BusyEventFileWaitsUntilCancelled)
{
    fillStore();
    // Another program holds reader 3's file exclusively.
    const fs::path busy = store() / es::eventFileName(at(16, 5), 3);
    // Share::None keeps the engine from opening reader 3's file while holder lives.
    platform::File holder = platform::File::open(busy.string(), platform::Access::ReadWrite,
                                                 platform::Share::None,
                                                 platform::Disposition::OpenExisting);
    ASSERT_TRUE(holder.isOpen());
    platform::FakeClock clock;
    // The fake clock makes each sleepMs return at once while adding to slept, so the retry loop
    // runs without real delays.
    platform::ScopedClock scoped(clock);
    struct Bar {
        int pumps = 0;
    } bar;
    // The first member is the context passed back as c. The captureless lambda converts to a plain
    // function pointer. The fourth call sets the abort request that personalReport answers with
    // kAborted.
    VelProgress handle{&bar, nullptr, nullptr, [](void* c) {
                           // The cancel button is pressed on the third pump of the wait.
                           if (++static_cast<Bar*>(c)->pumps == 4)
                               requestAbort();
                       }};
    CurrentDir cd(tree.dane());
    PersonalReportArgs a{base.string(), kCard, plan.string(), D, D + 1440, mask, &handle};
    EXPECT_EQ(personalReport(a), kAborted);
    // At least 200 ms of sleeping shows the engine waited and retried before the cancel.
    EXPECT_GE(clock.slept, 200u);  // it waited in 100 ms steps on the fake clock
    EXPECT_FALSE(fs::exists(file(".SUM")));
}

TEST_F(StoreTest, GroupReportOverTheStore)
{
    fillStore();
    CurrentDir cd(tree.dane());
    // Indexed by card number, where a nonzero byte selects the card.
    std::array<uint8_t, kCardPlanTableSize> table{};
    table[kCard] = 1;
    PlanList list(table.data());
    ASSERT_EQ(list.addPlan(plan.string(), D, D + 1440), kOk);
    ASSERT_EQ(list.report(base.string(), mask, nullptr), kOk);
    const auto recs = readRecords(file(".RPT"));
    ASSERT_EQ(recs.size(), 1u);
    ReportRecord expected = expectedDay();
    // In a group record fDay holds the card number, fMonth 1 and fYear 0. First entry and last
    // exit stay absolute minutes, and the planned times are zero.
    expected[fDay] = kCard;
    expected[fMonth] = 1;
    expected[fYear] = 0;
    expected[fFirstEntry] = at(7, 55);
    expected[fLastExit] = at(16, 5);
    expected[fPlannedStart] = expected[fPlannedEnd] = 0;
    EXPECT_TRUE(sameRecord(recs[0], expected));
}

// ---- Through the shared library, as the reporting program binds it ---------

#ifndef VELRPRT_LIBRARY
#error "the test needs the path of libvelrprt.so"
#endif

class Library {
public:
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here. RTLD_LOCAL
    // keeps the library's names out of later lookups.
    Library() : handle_(dlopen(VELRPRT_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library()
    {
        if (handle_)
            dlclose(handle_);
    }
    bool loaded() const { return handle_ != nullptr; }
    template <typename F>
    F* fn(const char* name) const
    {
        // dlsym gives nullptr for an absent name, which the callers check before use.
        return reinterpret_cast<F*>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

TEST_F(StoreTest, SharedLibraryExportsAndReports)
{
    Library lib;
    ASSERT_TRUE(lib.loaded()) << dlerror();
    auto getVersion = lib.fn<decltype(ZGRR_GetVersion)>("ZGRR_GetVersion");
    auto personal = lib.fn<decltype(ZGRR_PersonalReport)>("ZGRR_PersonalReport");
    auto create = lib.fn<decltype(ZGRR_CreatePlanList)>("ZGRR_CreatePlanList");
    auto addPlan = lib.fn<decltype(ZGRR_AddPlan)>("ZGRR_AddPlan");
    auto report = lib.fn<decltype(ZGRR_Report)>("ZGRR_Report");
    auto close = lib.fn<decltype(ZGRR_ClosePlanList)>("ZGRR_ClosePlanList");
    auto abortFn = lib.fn<decltype(ZGRR_Abort)>("ZGRR_Abort");
    ASSERT_TRUE(getVersion && personal && create && addPlan && report && close && abortFn);
    // Only the library's own names are exported.
    EXPECT_EQ(lib.fn<void()>("_ZN7velrprt12requestAbortEv"), nullptr);

    uint8_t major = 0, minor = 0;
    int32_t iface = 0;
    EXPECT_EQ(getVersion(&major, &minor, &iface), 0);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6);
    EXPECT_EQ(iface, 4);
    EXPECT_EQ(abortFn(), 0);

    fillStore();
    CurrentDir cd(tree.dane());
    // The same arguments as the in-process test, so the library's .RPT must match expectedDay.
    ASSERT_EQ(personal(base.string().c_str(), kCard, plan.string().c_str(), D, D + 1440, mask, nullptr), 0);
    const auto days = readRecords(file(".RPT"));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_TRUE(sameRecord(days[0], expectedDay()));

    std::array<uint8_t, kCardPlanTableSize> table{};
    table[kCard] = 1;
    ZGRR_PlanList list = nullptr;
    ASSERT_EQ(create(&list, table.data()), 0);
    ASSERT_NE(list, nullptr);
    table[kCard] = 0;  // the list keeps its own copy
    EXPECT_EQ(addPlan(list, plan.string().c_str(), D, D + 1440), 0);
    const std::string groupBase = (tree.path() / "TEMP" / "G1").string();
    EXPECT_EQ(report(groupBase.c_str(), list, mask, nullptr), 0);
    EXPECT_EQ(close(list), 0);
    // Closing a null list is accepted and returns 0.
    EXPECT_EQ(close(nullptr), 0);
    const auto recs = readRecords(groupBase + ".RPT");
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0][fDay], kCard);
    EXPECT_EQ(recs[0][fWorked], 480);

    // Bad handles and texts give their codes instead of crashing.
    EXPECT_EQ(addPlan(nullptr, plan.string().c_str(), D, D + 1440), kNoMemory);
    EXPECT_EQ(report(groupBase.c_str(), nullptr, mask, nullptr), kNoMemory);
    EXPECT_EQ(personal(nullptr, kCard, plan.string().c_str(), D, D + 1440, mask, nullptr), kFileError);
    EXPECT_EQ(create(nullptr, table.data()), kNoMemory);
}

} // namespace
