// Start-up of the days-off editor as real processes on a temporary program
// folder: boxes are answered from a script and recorded.
#include "testing/seam_process.h"
#include "testing/temp_tree.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

fs::path binDir()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

using Result = testing_support::SeamRun;

class WolnikProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(binDir() / "libvelbase.so"))
            GTEST_SKIP() << "libvelbase.so is not built";
        fs::create_directories(prog);
        fs::create_directories(tmp);
        fs::copy_file(binDir() / "wolnik", prog / "wolnik");
    }
    void putLibrary(const fs::path& from, const char* name) { fs::create_symlink(from / name, prog / name); }

    void start(QProcess& p, const QStringList& answers, const fs::path& script)
    {
        ASSERT_TRUE(testing_support::startWithSeams(p, prog / "wolnik", root.path(), tmp, script, answers));
    }

    // Reads the records until the program ends, or until its main window
    // shows (then it is ended when `stopWhenShown`, else left running).
    Result collect(QProcess& p, bool stopWhenShown = true) { return testing_support::collectSeams(p, stopWhenShown); }

    Result run(const QStringList& answers)
    {
        QProcess p;
        start(p, answers, root / "script");
        return collect(p);
    }

    static void expectOnlyBox(const Result& r, const QString& text, const char* answer = "OK")
    {
        const auto boxes = r.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, "box");
        EXPECT_EQ(boxes[0].fields.value(0), "krytyczny");
        EXPECT_EQ(boxes[0].fields.value(2), "Edytor dni wolnych");
        EXPECT_EQ(boxes[0].fields.value(3), text);
        EXPECT_EQ(boxes[0].fields.value(4), answer);
    }

    TempDir root;
    fs::path prog = root / "prog";
    fs::path tmp = root / "tmp";
};


TEST_F(WolnikProcess, StartUpChecksEndTheProgram)
{
    struct Case {
        const char* name;
        const char* velbaseDir;  // null: no library
        bool dane;
        bool plany;
        const char* message;
    };
    const Case cases[] = {
        {"no library", nullptr, true, true, "Nie odnaleziono biblioteki libvelbase.so."},
        {"interface 3", WRONG_VELBASE_DIR, true, true, "Nieprawidłowa wersja biblioteki libvelbase.so"},
        {"no DANE", ZELVARO_TEST_BIN, false, false,
         "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych."},
        {"no PLANY", ZELVARO_TEST_BIN, true, false,
         "Nie odnaleziono kalalogu planów pracy. Sprawdź ścieżkę dostępu do danych."},
    };
    for (const Case& c : cases) {
        fs::remove_all(prog / "DANE");
        fs::remove(prog / "libvelbase.so");
        if (c.velbaseDir)
            putLibrary(c.velbaseDir == std::string(ZELVARO_TEST_BIN) ? binDir() : fs::path(c.velbaseDir),
                       "libvelbase.so");
        if (c.dane)
            fs::create_directories(prog / "DANE");
        if (c.plany)
            fs::create_directories(prog / "DANE" / "PLANY");
        Result r = run({"OK"});
        SCOPED_TRACE(c.name);
        expectOnlyBox(r, c.message);
        EXPECT_TRUE(r.ended(1));
        EXPECT_EQ(r.exitCode, 1);
    }
}

TEST_F(WolnikProcess, ADataFolderThatIsAFileGivesItsMessage)
{
    putLibrary(binDir(), "libvelbase.so");
    testing_support::writeFile(prog / "DANE", "");
    Result r = run({"OK"});
    expectOnlyBox(r, "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych.");
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(WolnikProcess, ALockHeldByAnotherProgramEndsTheStart)
{
    putLibrary(binDir(), "libvelbase.so");
    fs::create_directories(prog / "DANE" / "PLANY");
    QProcess holder;
    holder.start(LOCK_HOLDER, {QString::fromStdString(binDir().string()),
                               QString::fromStdString((prog / "DANE").string()), "operator z PC01",
                               "EditFree", "FreeDays"});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "zajeta");

    Result r = run({"OK"});
    expectOnlyBox(r, "Zapis danych niemożliwy.Dostęp do danych zablokowany przez: operator z PC01."
                     "\rPoczekaj aż zostanie zwolniony i spróbuj ponownie.");
    EXPECT_TRUE(r.ended(1));
    EXPECT_EQ(r.exitCode, 1);

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
}

TEST_F(WolnikProcess, AFreshTreeShowsTheMainWindow)
{
    putLibrary(binDir(), "libvelbase.so");
    fs::create_directories(prog / "DANE" / "PLANY");
    Result r = run({});
    EXPECT_TRUE(r.boxes().empty());
    ASSERT_FALSE(r.records.empty());
    EXPECT_EQ(r.records.back().kind, "show");
    EXPECT_EQ(r.records.back().fields.value(0), "frmRoot");
}

} // namespace
