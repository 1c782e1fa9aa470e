// Start-up of the work plan editor as real processes on a temporary program
// folder: boxes are answered from a script and recorded.
#include "testing/temp_tree.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

fs::path binDir()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

struct Record {
    QString kind;        // box, unscripted, show, end, url
    QStringList fields;  // the rest, as logged
};

class GrafikonProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(binDir() / "libvelbase.so"))
            GTEST_SKIP() << "libvelbase.so is not built";
        fs::create_directories(prog / "DANE" / "PLANY");
        fs::create_directories(tmp);
        fs::copy_file(binDir() / "grafikon", prog / "grafikon");
        if (zBiblioteka)
            fs::create_symlink(binDir() / "libvelbase.so", prog / "libvelbase.so");
    }

    void start(QProcess& p, const QStringList& answers, const fs::path& script)
    {
        testing_support::writeFile(script, (answers.join('\n') + '\n').toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", QString::fromStdString(tmp.string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(tmp.string()));
        env.insert("XDG_CONFIG_DIRS", QString::fromStdString((root / "xdg").string()));
        env.insert("ZELVARO_SEAM_SCRIPT", QString::fromStdString(script.string()));
        env.insert("ZELVARO_SEAM_LOG", "-");
        p.setProcessEnvironment(env);
        p.setProgram(QString::fromStdString((prog / "grafikon").string()));
        p.setWorkingDirectory(QString::fromStdString(root.path().string()));
        p.start();
        ASSERT_TRUE(p.waitForStarted(30000));
    }

    // The records up to the end of the program or the showing of its window.
    std::vector<Record> collect(QProcess& p)
    {
        std::vector<Record> records;
        QByteArray pending;
        bool shown = false;
        auto take = [&] {
            pending += p.readAllStandardOutput();
            qsizetype nl;
            while ((nl = pending.indexOf('\n')) >= 0) {
                const QStringList parts = QString::fromUtf8(pending.left(nl)).split('\t');
                pending.remove(0, nl + 1);
                records.push_back({parts.value(0), parts.mid(1)});
                shown = shown || records.back().kind == "show";
            }
        };
        while (p.state() != QProcess::NotRunning && !shown) {
            if (!p.waitForReadyRead(60000) && p.state() != QProcess::NotRunning) {
                ADD_FAILURE() << "the program neither ended nor showed its window";
                p.kill();
            }
            take();
        }
        if (!shown) {
            p.waitForFinished(30000);
            take();
        }
        return records;
    }

    bool zBiblioteka = true;
    TempDir root;
    fs::path prog = root / "prog";
    fs::path tmp = root / "tmp";
};

TEST_F(GrafikonProcess, StartsWithTempAndNoPlanOpenAndRefusesASecondInstance)
{
    ASSERT_FALSE(fs::exists(prog / "TEMP"));
    QProcess first;
    start(first, {}, root / "script1");
    const std::vector<Record> a = collect(first);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.back().kind, "show");
    EXPECT_EQ(a.back().fields.value(0), "frmEdytorPlanuPracy");
    EXPECT_TRUE(fs::is_directory(prog / "TEMP"));

    QProcess second;
    start(second, {"OK"}, root / "script2");
    const std::vector<Record> b = collect(second);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].kind, "box");
    EXPECT_EQ(b[0].fields, (QStringList{"krytyczny", "OK", "Edytor planu pracy",
                                        "Program Edytor planu pracy jest już uruchomiony.", "OK"}));
    EXPECT_EQ(b[1].kind, "end");
    EXPECT_NE(second.exitCode(), 0);

    first.terminate();
    first.waitForFinished(30000);
}

TEST_F(GrafikonProcess, MissingBaseLibraryEndsTheProgram)
{
    fs::remove(prog / "libvelbase.so");
    QProcess p;
    start(p, {"OK"}, root / "script");
    const std::vector<Record> r = collect(p);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, "box");
    EXPECT_EQ(r[0].fields.value(2), "Edytor planu pracy");
    EXPECT_EQ(r[0].fields.value(3), "Nie odnaleziono biblioteki libvelbase.so.");
    EXPECT_EQ(r[1].kind, "end");
    EXPECT_FALSE(fs::exists(prog / "TEMP"));
}

} // namespace
