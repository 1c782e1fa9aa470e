// Start-up of the access-control program as real processes on a temporary program
// folder: boxes are answered from a script and recorded.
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

class JzProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* lib : {"libvelbase.so", "libvelevedt.so"})
            if (!fs::exists(binDir() / lib))
                GTEST_SKIP() << lib << " is not built";
        fs::create_directories(prog);
        fs::create_directories(tmp);
        fs::copy_file(binDir() / "jz", prog / "jz");
    }
    void putLibrary(const fs::path& from, const char* name) { fs::create_symlink(from / name, prog / name); }
    void putLibraries()
    {
        putLibrary(binDir(), "libvelbase.so");
        putLibrary(binDir(), "libvelevedt.so");
    }

    Result run(const QStringList& answers)
    {
        QString text;
        for (const QString& a : answers)
            text += a + "\n";
        testing_support::writeFile(root / "script", text.toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", QString::fromStdString(tmp.string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(tmp.string()));
        env.insert("XDG_CONFIG_DIRS", QString::fromStdString((root / "xdg").string()));
        env.insert("ZELVARO_SEAM_SCRIPT", QString::fromStdString((root / "script").string()));
        env.insert("ZELVARO_SEAM_LOG", "-");
        p.setProcessEnvironment(env);
        p.setProgram(QString::fromStdString((prog / "jz").string()));
        p.setWorkingDirectory(QString::fromStdString(root.path().string()));
        p.start();
        EXPECT_TRUE(p.waitForStarted(30000));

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
            }
        }
        if (shown) {
            r.stopped = true;
            p.terminate();
        }
        p.waitForFinished(30000);
        take();
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return r;
    }

    static void expectOnlyBox(const Result& r, const QString& text)
    {
        const auto boxes = r.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, "box");
        EXPECT_EQ(boxes[0].fields.value(0), "krytyczny");
        EXPECT_EQ(boxes[0].fields.value(2), "Raderuri zuzuvuz");
        EXPECT_EQ(boxes[0].fields.value(3), text);
    }

    TempDir root;
    fs::path prog = root / "prog";
    fs::path tmp = root / "tmp";
};

TEST_F(JzProcess, AMissingEventLibraryEnds)
{
    putLibrary(binDir(), "libvelbase.so");
    fs::create_directories(prog / "DANE");
    Result r = run({"OK"});
    expectOnlyBox(r, "Nie odnaleziono biblioteki libvelevedt.so.");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(fs::exists(prog / "TEMP"));
}

TEST_F(JzProcess, NoDataDirectoryEnds)
{
    putLibraries();
    Result r = run({"OK"});
    expectOnlyBox(r, "Nie odnazliono katalogu danych. Sprawdź ścieżkę dostępu do danych.");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(fs::is_directory(prog / "TEMP"));
    EXPECT_TRUE(fs::is_directory(prog / "RAPORTY.TXT"));
}

TEST_F(JzProcess, TheLastNonEmptyDataRootWinsAndItsFoldersAreMade)
{
    putLibraries();
    fs::create_directories(root / "a" / "DANE");
    fs::create_directories(prog / "DANE");
    testing_support::writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=" + (root / "a").string() + "\r\n[SCIEZKA]=\r\n");
    Result r = run({});
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.boxes().empty());
    ASSERT_FALSE(r.records.empty());
    EXPECT_EQ(r.records.back().fields.value(0), "frmRoot");
    EXPECT_TRUE(fs::is_directory(root / "a" / "DANE" / "ODCZYTY"));
    EXPECT_FALSE(fs::exists(prog / "DANE" / "ODCZYTY"));
    EXPECT_TRUE(fs::is_directory(prog / "RAPORTY.TXT"));
}

TEST_F(JzProcess, ASecondInstanceEnds)
{
    putLibraries();
    fs::create_directories(prog / "DANE");
    // The first instance holds the lock file of the shared temporary folder.
    QProcess pierwszy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TMPDIR", QString::fromStdString(tmp.string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(tmp.string()));
    env.insert("XDG_CONFIG_DIRS", QString::fromStdString((root / "xdg").string()));
    env.insert("ZELVARO_SEAM_LOG", "-");
    pierwszy.setProcessEnvironment(env);
    pierwszy.start(QString::fromStdString((prog / "jz").string()), {});
    ASSERT_TRUE(pierwszy.waitForStarted(30000));
    QByteArray wyjscie;
    while (!wyjscie.contains("show\t") && pierwszy.waitForReadyRead(60000))
        wyjscie += pierwszy.readAllStandardOutput();
    ASSERT_TRUE(wyjscie.contains("show\t"));

    Result r = run({"OK"});
    expectOnlyBox(r, "Program JZ jest już uruchomiony.");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(pierwszy.state(), QProcess::Running);
    pierwszy.terminate();
    pierwszy.waitForFinished(30000);
}

} // namespace
