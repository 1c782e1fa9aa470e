// Start-up of the reporting program as real processes on a temporary program
// folder: boxes are answered from a script and recorded.
#include "testing/temp_tree.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include "admindata/plik_pracownika.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

fs::path binDir()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

QString unescape(const QString& field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            const QChar c = field[++i];
            out += c == 'r' ? QChar('\r') : c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c;
        } else {
            out += field[i];
        }
    }
    return out;
}

struct Record {
    QString kind;       // box, unscripted, show, end, url
    QStringList fields; // the rest, unescaped
};

struct Result {
    std::vector<Record> records;
    int exitCode = -1;
    bool stopped = false;  // ended by the test after its window showed

    std::vector<Record> boxes() const
    {
        std::vector<Record> b;
        for (const Record& r : records)
            if (r.kind == "box" || r.kind == "unscripted")
                b.push_back(r);
        return b;
    }
    bool ended(int code) const
    {
        for (const Record& r : records)
            if (r.kind == "end")
                return r.fields.value(0) == QString::number(code);
        return false;
    }
};

class DuvuveduProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* lib : {"libvelbase.so", "libvelrprt.so", "libvelevedt.so"})
            if (!fs::exists(binDir() / lib))
                GTEST_SKIP() << lib << " is not built";
        fs::create_directories(prog);
        fs::create_directories(tmp);
        fs::copy_file(binDir() / "duvuvedu", prog / "duvuvedu");
        fs::create_directories(prog / "DANE" / "CZYTNIKI" / "czytnik.002");
        testing_support::writeFile(prog / "DANE" / "CZYTNIKI" / "czytnik.002" / "RCP.FLG", "");
        fs::create_directories(prog / "DANE" / "PLANY");
        admindata::EmployeeFile f;
        f.surname = "Nowak";
        f.firstName = "Jan";
        f.plan = "****";
        f.history = {{100, 7}};
        testing_support::writeFile(prog / "DANE" / "PERSONEL" / "NOWAK.007", admindata::zapiszPlikPracownika(f));
    }
    void putLibrary(const fs::path& from, const char* name) { fs::create_symlink(from / name, prog / name); }
    void putLibraries()
    {
        for (const char* lib : {"libvelbase.so", "libvelrprt.so", "libvelevedt.so"})
            putLibrary(binDir(), lib);
    }

    void start(QProcess& p, const QStringList& answers, const fs::path& script)
    {
        QString text;
        for (const QString& a : answers)
            text += a + "\n";
        testing_support::writeFile(script, text.toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", QString::fromStdString(tmp.string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(tmp.string()));
        env.insert("XDG_CONFIG_DIRS", QString::fromStdString((root / "xdg").string()));
        env.insert("ZELVARO_SEAM_SCRIPT", QString::fromStdString(script.string()));
        env.insert("ZELVARO_SEAM_LOG", "-");
        p.setProcessEnvironment(env);
        p.setProgram(QString::fromStdString((prog / "duvuvedu").string()));
        p.setWorkingDirectory(QString::fromStdString(root.path().string()));
        p.start();
        ASSERT_TRUE(p.waitForStarted(30000));
    }

    // Reads the records until the program ends, or until its main window
    // shows (then it is ended when `stopWhenShown`, else left running).
    Result collect(QProcess& p, bool stopWhenShown = true)
    {
        Result r;
        QByteArray pending;
        bool shown = false;
        auto take = [&] {
            pending += p.readAllStandardOutput();
            qsizetype nl;
            while ((nl = pending.indexOf('\n')) >= 0) {
                const QStringList parts = QString::fromUtf8(pending.left(nl)).split('\t');
                pending.remove(0, nl + 1);
                Record rec{parts.value(0), {}};
                for (qsizetype i = 1; i < parts.size(); ++i)
                    rec.fields << unescape(parts[i]);
                shown = shown || rec.kind == "show";
                r.records.push_back(rec);
            }
        };
        while (p.state() != QProcess::NotRunning && !shown) {
            const bool ready = p.waitForReadyRead(60000);
            take();
            if (!ready && p.state() != QProcess::NotRunning && !shown) {
                ADD_FAILURE() << "the program neither ended nor showed its window";
                p.kill();
                p.waitForFinished(30000);
            }
        }
        if (shown && !stopWhenShown)
            return r;
        if (shown) {
            r.stopped = true;
            p.terminate();
        }
        p.waitForFinished(30000);
        take();
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return r;
    }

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
        EXPECT_EQ(boxes[0].fields.value(2), "Duvuvedu");
        EXPECT_EQ(boxes[0].fields.value(3), text);
        EXPECT_EQ(boxes[0].fields.value(4), answer);
    }

    TempDir root;
    fs::path prog = root / "prog";
    fs::path tmp = root / "tmp";
};

TEST_F(DuvuveduProcess, AMissingFileIsReportedBeforeAWrongVersion)
{
    putLibrary(fs::path(FAKE_LIB_ROOT) / "base3", "libvelbase.so");
    putLibrary(binDir(), "libvelevedt.so");
    Result r = run({"OK"});
    expectOnlyBox(r, "Nie odnaleziono biblioteki libvelrprt.so.");
    EXPECT_TRUE(r.ended(1));
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(DuvuveduProcess, AWrongEventLibrary)
{
    putLibrary(binDir(), "libvelbase.so");
    putLibrary(binDir(), "libvelrprt.so");
    putLibrary(fs::path(FAKE_LIB_ROOT) / "evedt3", "libvelevedt.so");
    Result r = run({"OK"});
    expectOnlyBox(r, "Nieprawidłowa wersja biblioteki libveltevedt.so");
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(DuvuveduProcess, StartUpFailuresEndWithTheirMessage)
{
    putLibraries();
    const QString admin = "W celu skonfigurowania katalogu, uruchom program Administrator.";
    struct Case {
        std::function<void()> prepare;
        QString message;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {[this] { testing_support::writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=" + (root / "brak").string() + "\r\n"); },
         "Nieprawidłowa ścieżka dostępu do danych", [this] { fs::remove(prog / "SCIEZKA.INI"); }},
        {[this] { fs::rename(prog / "DANE" / "CZYTNIKI" / "czytnik.002", prog / "DANE" / "CZYTNIKI" / "x"); },
         "Nie odnaleziono czytników RCP. Należy skonfigurować czytniki uruchamiając aplikację Administrator",
         [this] { fs::rename(prog / "DANE" / "CZYTNIKI" / "x", prog / "DANE" / "CZYTNIKI" / "czytnik.002"); }},
        {[this] { fs::rename(prog / "DANE" / "PLANY", prog / "DANE" / "X"); },
         "Nie odnaleziono kalalogu z planami pracy.", [this] { fs::rename(prog / "DANE" / "X", prog / "DANE" / "PLANY"); }},
        {[this] { fs::rename(prog / "DANE", prog / "X"); },
         "Nie odnazliono katalogu z danymi pracowników.\r" + admin, [this] { fs::rename(prog / "X", prog / "DANE"); }},
        {[this] { fs::rename(prog / "DANE" / "CZYTNIKI", prog / "DANE" / "X"); },
         "Nie odnaleziono kalalogu czytników.\r" + admin,
         [this] { fs::rename(prog / "DANE" / "X", prog / "DANE" / "CZYTNIKI"); }},
        {[this] { fs::rename(prog / "DANE" / "PERSONEL", prog / "DANE" / "X"); },
         "Nie odnaleziono kalalogu danych pracowników.\r" + admin,
         [this] { fs::rename(prog / "DANE" / "X", prog / "DANE" / "PERSONEL"); }},
    };
    for (const Case& c : cases) {
        c.prepare();
        Result r = run({"OK"});
        expectOnlyBox(r, c.message);
        EXPECT_TRUE(r.ended(1));
        EXPECT_FALSE(fs::exists(prog / "DUVUVEDU.INI"));
        c.undo();
    }
}

TEST_F(DuvuveduProcess, AGoodStartCreatesTheTemporaryFolderSilently)
{
    putLibraries();
    Result r = run({});
    EXPECT_TRUE(r.boxes().empty());
    ASSERT_FALSE(r.records.empty());
    EXPECT_EQ(r.records.back().kind, "show");
    EXPECT_EQ(r.records.back().fields.value(0), "frmListaPracownikow");
    EXPECT_TRUE(fs::is_directory(prog / "Temp"));
}

} // namespace
