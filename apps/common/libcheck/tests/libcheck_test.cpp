/*
 * Tests the start-up check against library files linked into a temporary program folder from build
 * folders named by tag. The scripted seams record each message box and program end instead of
 * acting on them, so each case can check the text, title and icon of the single box it expects.
 * Because libbind keeps its handles in global state keyed by library, every case and teardown
 * unloads the libraries, so the next file of the same name is really opened. The current directory
 * is restored after each test, because the check changes it.
 */
#include "libcheck/libcheck.h"

#include "seams/scripted.h"
#include "testing/temp_tree.h"

#include <QDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using libbind::Lib;

namespace {

class LibraryCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd_ = fs::current_path();
        // The check reads the program folder from the seams, so each test runs against its own
        // temporary folder.
        seams_.setProgramDir(QString::fromStdString(programDir.path().string()));
    }
    void TearDown() override
    {
        // Handles are global and keyed by library, not by path, so without unloading, a later test
        // would reuse a file from an earlier folder.
        libbind::unload(Lib::Velbase);
        libbind::unload(Lib::Velcomm);
        libbind::unload(Lib::Velrprt);
        libbind::unload(Lib::Velevedt);
        fs::current_path(oldCwd_);
    }
    // Puts a stand-in library (folder tag of the build) into the program folder.
    void put(const char* tag, const char* file)
    {
        // A link is enough: present() stats through it and dlopen loads its target.
        fs::create_symlink(fs::path(FAKE_LIB_ROOT) / tag / file, programDir / file);
    }
    bool check() { return libcheck::SprawdzBiblioteki("Administrator", {Lib::Velbase, Lib::Velcomm}); }

    testing_support::TempDir programDir;
    seams::ScriptedSeams seams_;
    fs::path oldCwd_;
};

TEST_F(LibraryCheck, BothPresentOfInterfaceTwoPasses)
{
    put("base2", "libvelbase.so");
    put("comm2", "libvelcomm.so");
    EXPECT_TRUE(check());
    EXPECT_TRUE(seams_.ends.empty());
    // Comparing with the canonical path allows for a temporary folder whose path goes through
    // links, since the current path comes back resolved.
    EXPECT_EQ(fs::current_path(), fs::canonical(programDir.path()));
}

TEST_F(LibraryCheck, FailuresNameTheRealFileAndEndTheProgram)
{
    struct Case {
        const char* base;  // build folder of libvelbase.so, or null for none
        const char* comm;
        QString message;
    };
    // The files are checked in the order velbase then velcomm, so a missing velbase is reported
    // first even when velcomm is also absent. A missing velcomm is reported even after a base3
    // file, whose interface would fail, because presence is checked before any version.
    const Case cases[] = {
        {nullptr, "comm2", "Nie odnaleziono biblioteki libvelbase.so."},
        {"base2", nullptr, "Nie odnaleziono biblioteki libvelcomm.so."},
        {nullptr, nullptr, "Nie odnaleziono biblioteki libvelbase.so."},
        {"base3", "comm2", "Nieprawidłowa wersja biblioteki libvelbase.so"},
        {"base3", nullptr, "Nie odnaleziono biblioteki libvelcomm.so."},
        {"base2", "comm3", "Nieprawidłowa wersja biblioteki libvelcomm.so"},
    };
    for (const Case& c : cases) {
        // Emptying the folder and unloading makes each case start with only the files it names.
        for (auto& e : fs::directory_iterator(programDir.path()))
            fs::remove(e.path());
        libbind::unload(Lib::Velbase);
        libbind::unload(Lib::Velcomm);
        if (c.base)
            put(c.base, "libvelbase.so");
        if (c.comm)
            put(c.comm, "libvelcomm.so");
        seams_.boxes.clear();
        seams_.ends.clear();
        // The box's answer is scripted before the call that shows it.
        seams_.answer(seams::Answer::Ok);
        EXPECT_FALSE(check());
        ASSERT_EQ(seams_.boxes.size(), 1u);
        EXPECT_EQ(seams_.boxes[0].text, c.message);
        EXPECT_EQ(seams_.boxes[0].title, "Administrator");
        EXPECT_EQ(seams_.boxes[0].icon, seams::Icon::Critical);
        EXPECT_EQ(seams_.ends.size(), 1u);
    }
}

TEST_F(LibraryCheck, AFolderInPlaceOfTheFileIsMissing)
{
    // A folder with the library's name is not an ordinary file, so the check reports the library
    // as missing.
    fs::create_directories(programDir / "libvelbase.so");
    put("comm2", "libvelcomm.so");
    seams_.answer(seams::Answer::Ok);
    EXPECT_FALSE(check());
    ASSERT_EQ(seams_.boxes.size(), 1u);
    EXPECT_EQ(seams_.boxes[0].text, "Nie odnaleziono biblioteki libvelbase.so.");
}

TEST_F(LibraryCheck, UnreachableProgramFolder)
{
    // The folder does not exist, so making it current fails before any library is looked at.
    seams_.setProgramDir(QString::fromStdString((programDir / "brak").string()));
    seams_.answer(seams::Answer::Ok);
    EXPECT_FALSE(check());
    ASSERT_EQ(seams_.boxes.size(), 1u);
    EXPECT_EQ(seams_.boxes[0].text, "Ustawienie ścieżki aplikacji nie powiodło się.");
}

TEST_F(LibraryCheck, UnreachableProgramFolderInTheCallersWords)
{
    seams_.setProgramDir(QString::fromStdString((programDir / "brak").string()));
    seams_.answer(seams::Answer::Ok);
    EXPECT_FALSE(libcheck::SprawdzBiblioteki("Tytul", {libbind::Lib::Velbase}, "Inny tekst."));
    ASSERT_EQ(seams_.boxes.size(), 1u);
    EXPECT_EQ(seams_.boxes[0].text, "Inny tekst.");
}

TEST_F(LibraryCheck, FilesInOneOrderInterfacesInAnother)
{
    struct Case {
        const char* base;
        const char* rprt;
        const char* evedt;
        QString message;  // empty: passes
    };
    // Files are looked for in the order rprt, base, evedt, and interfaces are checked in the order
    // base, rprt, evedt. So base3 with rprt missing reports rprt, while base3 with rprt3 reports
    // base. For evedt3, the message uses the name given in its Wersja entry instead of the file
    // name. Only base2, rprt4 and evedt2 pass.
    const Case cases[] = {
        {"base3", nullptr, "evedt2", "Nie odnaleziono biblioteki libvelrprt.so."},
        {nullptr, nullptr, nullptr, "Nie odnaleziono biblioteki libvelrprt.so."},
        {nullptr, "rprt4", "evedt3", "Nie odnaleziono biblioteki libvelbase.so."},
        {"base2", "rprt4", nullptr, "Nie odnaleziono biblioteki libvelevedt.so."},
        {"base3", "rprt3", "evedt3", "Nieprawidłowa wersja biblioteki libvelbase.so"},
        {"base2", "rprt3", "evedt3", "Nieprawidłowa wersja biblioteki libvelrprt.so"},
        {"base2", "rprt4", "evedt3", "Nieprawidłowa wersja biblioteki libveltevedt.so"},
        {"base2", "rprt4", "evedt2", ""},
    };
    for (const Case& c : cases) {
        for (auto& e : fs::directory_iterator(programDir.path()))
            fs::remove(e.path());
        for (Lib l : {Lib::Velbase, Lib::Velrprt, Lib::Velevedt})
            libbind::unload(l);
        if (c.base)
            put(c.base, "libvelbase.so");
        if (c.rprt)
            put(c.rprt, "libvelrprt.so");
        if (c.evedt)
            put(c.evedt, "libvelevedt.so");
        seams_.boxes.clear();
        seams_.ends.clear();
        // An answer is queued only when a box is expected, so a passing case shows that no box was
        // asked for.
        if (!c.message.isEmpty())
            seams_.answer(seams::Answer::Ok);
        // The third Wersja entry is built from a Lib and a name; the other two convert from a bare
        // Lib.
        const bool ok = libcheck::SprawdzBiblioteki(
            "Duvuvedu", {Lib::Velrprt, Lib::Velbase, Lib::Velevedt},
            {Lib::Velbase, Lib::Velrprt, {Lib::Velevedt, "libveltevedt.so"}});
        EXPECT_EQ(ok, c.message.isEmpty()) << c.message.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(seams_.boxes.empty());
            continue;
        }
        ASSERT_EQ(seams_.boxes.size(), 1u);
        EXPECT_EQ(seams_.boxes[0].text, c.message);
        EXPECT_EQ(seams_.boxes[0].title, "Duvuvedu");
        EXPECT_EQ(seams_.ends.size(), 1u);
    }
}

} // namespace
