/*
 * These tests drive naming through a scripted Draw, so every drawn number is known in advance.
 * They check that a taken name forces a redraw and leaves its file untouched, that two callers
 * drawing the same number get different files, that a missing folder fails after one draw, and
 * that the default draw stays below its limit. They also check that createNewBase redraws for any
 * "<number>." file but not for a file named only by the number or by a longer number.
 */
#include "exchangename/exchangename.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "testing/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

// Hands out the listed numbers in order, then 0 once they run out, and records each limit it is
// asked for. The queue sits in a shared_ptr so that copies of the std::function share one
// position.
exchangename::Draw sequence(std::deque<uint32_t> numbers, std::vector<uint32_t>* limits = nullptr)
{
    auto q = std::make_shared<std::deque<uint32_t>>(std::move(numbers));
    return [q, limits](uint32_t limit) {
        if (limits)
            limits->push_back(limit);
        uint32_t n = q->empty() ? 0 : q->front();
        if (!q->empty())
            q->pop_front();
        return n;
    };
}

TEST(ExchangeName, ATakenNameIsDrawnAgainAndItsFileKeptAsItWas)
{
    testing_support::TempDir dir;
    writeFile(dir / "5.tmp", "records");
    std::vector<uint32_t> limits;
    // Draws 5, which is taken, then 5 again, then 9999999, the largest number below kExportLimit.
    // That makes three draws, each with the export limit.
    auto taken = exchangename::createExportFile(dir.path().string(), nullptr, sequence({5, 5, 9999999}, &limits));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->name, "9999999.tmp");
    EXPECT_EQ(taken->path, (dir / "9999999.tmp").string());
    EXPECT_TRUE(fs::exists(taken->path));
    EXPECT_EQ(fs::file_size(taken->path), 0u);
    // The taken file keeps its content, because CreateNew never opens an existing file.
    EXPECT_EQ(readFile(dir / "5.tmp"), "records");
    EXPECT_EQ(limits, (std::vector<uint32_t>{10'000'000, 10'000'000, 10'000'000}));
}

TEST(ExchangeName, TwoTakersOfOneNumberNeverShareAFile)
{
    testing_support::TempDir dir;
    auto first = exchangename::createExportFile(dir.path().string(), nullptr, sequence({42, 7}));
    // Both callers script 42 then 7. The second meets the first's 42.tmp and takes 7.
    auto second = exchangename::createExportFile(dir.path().string(), nullptr, sequence({42, 7}));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name, "42.tmp");
    EXPECT_EQ(second->name, "7.tmp");
}

TEST(ExchangeName, AMissingFolderIsAnErrorNotARedraw)
{
    testing_support::TempDir dir;
    platform::FileError e = platform::FileError::None;
    int draws = 0;
    // Counting draws shows that a missing folder stops after the first draw instead of using all
    // 1000.
    auto taken = exchangename::createExportFile((dir / "BRAK").string(), &e, [&](uint32_t) {
        ++draws;
        return 1u;
    });
    EXPECT_FALSE(taken);
    EXPECT_EQ(e, platform::FileError::PathNotFound);
    EXPECT_EQ(draws, 1);
}

TEST(ExchangeName, TheDefaultDrawStaysBelowTheLimit)
{
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(exchangename::defaultDraw(3), 3u);
    // With limit 1 the only possible value is 0.
    EXPECT_EQ(exchangename::defaultDraw(1), 0u);
}

} // namespace

namespace {

TEST(ExchangeBase, AnyFileOfTheNumberForcesANewDrawAndTheFirstFileIsCreated)
{
    testing_support::TempDir dir;
    // 12.spc blocks the number 12 even though the wanted extension is ".RPT".
    writeFile(dir / "12.spc", "x");
    std::vector<uint32_t> limits;
    auto taken = exchangename::createNewBase(dir.path().string(), 1'000'000'000, ".RPT", nullptr,
                                             sequence({12, 34}, &limits));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->base, (dir / "34").string());
    EXPECT_EQ(taken->path, (dir / "34.RPT").string());
    EXPECT_TRUE(fs::exists(dir / "34.RPT"));
    EXPECT_FALSE(fs::exists(dir / "12.RPT"));
    EXPECT_EQ(limits, (std::vector<uint32_t>{1'000'000'000, 1'000'000'000}));
}

TEST(ExchangeBase, AFileNamedOnlyLikeTheNumberDoesNotCount)
{
    testing_support::TempDir dir;
    // "12" has no dot, and "123.pln" starts with "123." rather than "12.", so neither matches the
    // prefix "12." and number 12 stays free.
    writeFile(dir / "12", "x");
    writeFile(dir / "123.pln", "x");
    auto taken = exchangename::createNewBase(dir.path().string(), 100, ".pln", nullptr, sequence({12}));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->name, "12.pln");
}

} // namespace
