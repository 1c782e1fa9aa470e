// libvelbase.so as the programs load it: by file name, functions by name.
#include "velbase.h"

#include <testing/temp_tree.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// Defined in the C file, which is compiled from the public header alone.
extern "C" int velbase_c_header_check(void);

namespace {

class Library : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here rather
        // than on a later call. The library stays loaded for the whole suite.
        handle = ::dlopen(VELBASE_SO_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << ::dlerror();
    }
    static void TearDownTestSuite()
    {
        if (handle)
            ::dlclose(handle);
        handle = nullptr;
    }
    template <typename F> static F* fn(const char* name)
    {
        // Returns null for a missing name; ExportsEveryFunctionByItsPlainName checks every name
        // the other tests call.
        return reinterpret_cast<F*>(::dlsym(handle, name));
    }
    static inline void* handle = nullptr;
};

TEST_F(Library, ExportsEveryFunctionByItsPlainName)
{
    const char* names[] = {"ZGRB_GetVersion",   "ZGRB_SetDir",         "ZGRB_GetTimeLong",
                           "ZGRB_DateToLong",   "ZGRB_LongToDate",     "ZGRB_CreateLock",
                           "ZGRB_DeleteLock",   "ZGRB_WinToOgonki",    "ZGRB_TxtToName",
                           "ZGRB_GetPlanRange", "ZGRB_AlignPlanRange", "ZGRB_WorkWindow",
                           "ZGRB_SetProgressA", "ZGRB_SetProgressB",   "ZGRB_SetAboutA",
                           "ZGRB_SetAboutB"};
    for (const char* name : names)
        EXPECT_NE(::dlsym(handle, name), nullptr) << name;
    // The C++ logic inside stays hidden.
    EXPECT_EQ(::dlsym(handle, "_ZN7velbase10createLockEPKcS1_S1_Pc"), nullptr);
    // The check passes only if none + 1 + t is 0 and ZGR_DEVICE_ERROR(0) equals
    // ZGR_DEVICE_ERROR_BASE.
    EXPECT_EQ(velbase_c_header_check(), ZGR_ABORTED);
}

TEST_F(Library, VersionAndTime)
{
    uint8_t major = 0, minor = 0;
    int32_t iface = 0;
    EXPECT_EQ(fn<decltype(ZGRB_GetVersion)>("ZGRB_GetVersion")(&major, &minor, &iface), 0);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(iface, 2);

    // 2000-02-29 is day 59, so 59 × 1440 + 12 × 60 = 85680.
    EXPECT_EQ(fn<decltype(ZGRB_DateToLong)>("ZGRB_DateToLong")(2000, 2, 29, 12, 0), 85680);
    int32_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0;
    // The -1 is read as 4294967295 minutes, which is why the date lies in year 10166.
    EXPECT_EQ(fn<decltype(ZGRB_LongToDate)>("ZGRB_LongToDate")(-1, &year, &month, &day, &hour, &minute), 0);
    EXPECT_EQ(year, 10166);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, 15);
    EXPECT_EQ(hour, 4);
    EXPECT_EQ(minute, 15);
    const int32_t now = fn<decltype(ZGRB_GetTimeLong)>("ZGRB_GetTimeLong")(nullptr);
    // 2024-01-01 is day 8766, and 8766 × 1440 = 12623040.
    EXPECT_GT(now, 12623040); // after 2024-01-01
}

TEST_F(Library, TextsLocksAndDirectory)
{
    char name[] = "O'Neill-2";
    EXPECT_EQ(fn<decltype(ZGRB_TxtToName)>("ZGRB_TxtToName")(name), 0);
    EXPECT_STREQ(name, "O_NEILL_2");
    char word[] = "\xA3\xF3\x64\x9F";
    // Standard 4 is the plain column of the letter table, so each listed byte becomes an ASCII
    // letter and the ASCII byte stays unchanged.
    EXPECT_EQ(fn<decltype(ZGRB_WinToOgonki)>("ZGRB_WinToOgonki")(word, 4), 0);
    EXPECT_STREQ(word, "Lodz");

    const fs::path before = fs::current_path();
    testing_support::TempDir dir;
    ASSERT_EQ(fn<decltype(ZGRB_SetDir)>("ZGRB_SetDir")(dir.path().c_str()), 0);
    auto create = fn<decltype(ZGRB_CreateLock)>("ZGRB_CreateLock");
    const int32_t h = create("EditR", "Readers", "kasa z PC1", nullptr);
    EXPECT_GE(h, 0);
    // With twelve bytes of room and a ten-byte holder text, ten bytes are copied and the last two
    // spaces remain.
    char room[] = "            ";
    EXPECT_EQ(create("EditR", "Readers", "x", room), -1);
    EXPECT_STREQ(room, "kasa z PC1  ");
    EXPECT_EQ(fn<decltype(ZGRB_DeleteLock)>("ZGRB_DeleteLock")(h), 0);
    // Releasing the lock removes its lock file; the holder file under INFO is left behind.
    EXPECT_FALSE(fs::exists(dir / "LOCK" / "EditR" / "Readers"));
    fs::current_path(before);
}

TEST_F(Library, ProgressWindowNeedsAnApplication)
{
    // This test program runs no Qt application: the dialog cannot be created.
    EXPECT_EQ(fn<decltype(ZGRB_WorkWindow)>("ZGRB_WorkWindow")(1, "a", "b", "c", nullptr), 3);
    // Without a window the set functions still report 0.
    EXPECT_EQ(fn<decltype(ZGRB_SetProgressA)>("ZGRB_SetProgressA")(10), 0);
    // Kind 0 returns before the application check, so it reports 0 rather than 3.
    EXPECT_EQ(fn<decltype(ZGRB_WorkWindow)>("ZGRB_WorkWindow")(0, nullptr, nullptr, nullptr, nullptr), 0);
}

} // namespace
