/*
 * Tests setDir and timeLong. The fixture saves the working directory when it is constructed and
 * restores it in TearDown, because setDir changes the directory for the whole process.
 */
#include "velbase/velbase_core.h"

#include <platform/clock.h>
#include <testing/temp_tree.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class CurrentDir : public ::testing::Test {
protected:
    void TearDown() override { fs::current_path(previous_); }
    testing_support::TempDir dir;

private:
    // Initialised when the fixture is constructed, that is before the test body changes the
    // directory.
    fs::path previous_ = fs::current_path();
};

TEST_F(CurrentDir, SetDirMakesTheFolderCurrent)
{
    fs::create_directories(dir / "DANE");
    EXPECT_EQ(velbase::setDir((dir / "DANE").c_str()), 0);
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "DANE"));
    // Names in the data tree ignore letter case.
    EXPECT_EQ(velbase::setDir((dir / "dane").c_str()), 0);
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "DANE"));
}

TEST_F(CurrentDir, SetDirFailureGivesTheErrorNumberAndStays)
{
    testing_support::writeFile(dir / "PLIK", "x");
    ASSERT_EQ(velbase::setDir(dir.path().c_str()), 0);
    const fs::path before = fs::current_path();
    // A missing folder gives ENOENT, and so does a missing parent; a path through a plain file
    // gives ENOTDIR.
    EXPECT_EQ(velbase::setDir((dir / "BRAK").c_str()), ENOENT);
    EXPECT_EQ(velbase::setDir((dir / "BRAK" / "X").c_str()), ENOENT);
    EXPECT_EQ(velbase::setDir((dir / "PLIK").c_str()), ENOTDIR);
    EXPECT_EQ(velbase::setDir(nullptr), ENOENT);
    EXPECT_EQ(fs::current_path(), before);
}

TEST(TimeLong, CurrentMinuteAndSecondFromTheClock)
{
    platform::FakeClock clock;
    clock.wall = {2024, 3, 31, 2, 30, 45, 999, 0};
    platform::ScopedClock scoped(clock);
    uint8_t second = 0;
    // 2024-03-31 is day 8856 after 2000-01-01, so 8856 × 1440 + 150 = 12752790. The seconds come
    // back separately.
    EXPECT_EQ(velbase::timeLong(&second), 12752790);
    EXPECT_EQ(second, 45);
    clock.wall = {2000, 1, 1, 0, 0, 59, 0, 6};
    // 00:00:59 on 2000-01-01 is still minute 0.
    EXPECT_EQ(velbase::timeLong(nullptr), 0);
}

} // namespace
