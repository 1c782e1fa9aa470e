/*
 * Starts a program with its boxes answered from a script file and its seam log sent to standard
 * output, then turns that output, line by line, into tab-separated records. Reading stops when the
 * program ends or logs "show", and a program that shows its window is terminated unless the caller
 * keeps it running. ProgramProcessTest prepares a folder holding a copy of the built program, and
 * its libraries become symlinks in that folder only when putLibrary or putLibraries is called.
 */
#include "testing/seam_process.h"

#include "testing/temp_tree.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace testing_support {

std::vector<SeamRecord> SeamRun::boxes() const
{
    // Scripted and unscripted boxes are both kept, in log order.
    std::vector<SeamRecord> b;
    for (const SeamRecord& r : records)
        if (r.kind == "box" || r.kind == "unscripted")
            b.push_back(r);
    return b;
}

bool SeamRun::ended(int code) const
{
    // Only the first end record counts; when there is none the result is false.
    for (const SeamRecord& r : records)
        if (r.kind == "end")
            return r.fields.value(0) == QString::number(code);
    return false;
}

QString unescapeSeamField(const QString& field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash at the very end is kept as it is, and an unknown escape gives its character,
        // so "\\\\" becomes one backslash and "a\\tb" becomes a, tab, b.
        if (field[i] == '\\' && i + 1 < field.size()) {
            const QChar c = field[++i];
            out += c == 'r' ? QChar('\r') : c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool startWithSeams(QProcess& p, const std::filesystem::path& program, const std::filesystem::path& root,
                    const std::filesystem::path& tmp, const std::filesystem::path& script, const QStringList& answers)
{
    // One answer per line, so an empty list writes an empty script.
    QString text;
    for (const QString& a : answers)
        text += a + "\n";
    writeFile(script, text.toStdString());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TMPDIR", QString::fromStdString(tmp.string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(tmp.string()));
    env.insert("XDG_CONFIG_DIRS", QString::fromStdString((root / "xdg").string()));
    env.insert("ZELVARO_SEAM_SCRIPT", QString::fromStdString(script.string()));
    // "-" sends the log to standard output, where collectSeams reads it.
    env.insert("ZELVARO_SEAM_LOG", "-");
    p.setProcessEnvironment(env);
    p.setProgram(QString::fromStdString(program.string()));
    p.setWorkingDirectory(QString::fromStdString(root.string()));
    p.start();
    const bool started = p.waitForStarted(30000);
    EXPECT_TRUE(started);
    return started;
}

SeamRun collectSeams(QProcess& p, bool stopWhenShown)
{
    SeamRun r;
    QByteArray pending;
    bool shown = false;
    // A partial line stays in pending until its newline arrives, so a record split across two
    // reads is parsed once, whole.
    auto take = [&] {
        pending += p.readAllStandardOutput();
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QStringList parts = QString::fromUtf8(pending.left(nl)).split('\t');
            pending.remove(0, nl + 1);
            SeamRecord rec{parts.value(0), {}};
            for (qsizetype i = 1; i < parts.size(); ++i)
                rec.fields << unescapeSeamField(parts[i]);
            // Once set, shown stays true, and records after "show" in the same chunk are still
            // kept.
            shown = shown || rec.kind == "show";
            r.records.push_back(rec);
        }
    };
    while (p.state() != QProcess::NotRunning && !shown) {
        const bool ready = p.waitForReadyRead(60000);
        take();
        // Sixty seconds with no output while still running counts as a hang: the process is
        // killed, which also ends the loop.
        if (!ready && p.state() != QProcess::NotRunning && !shown) {
            ADD_FAILURE() << "the program neither ended nor showed its window";
            p.kill();
            p.waitForFinished(30000);
        }
    }
    // The process is left running with exitCode -1 and stopped false, and any later output is left
    // for the caller to read.
    if (shown && !stopWhenShown)
        return r;
    if (shown) {
        r.stopped = true;
        p.terminate();
    }
    // The output written before the process ended is drained after the wait.
    p.waitForFinished(30000);
    take();
    // A crash or a kill gives -1 rather than the exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

SeamRun runWithSeams(const std::filesystem::path& program, const std::filesystem::path& root,
                     const std::filesystem::path& tmp, const QStringList& answers)
{
    QProcess p;
    // A failed start gives an empty run with exitCode -1 and no records.
    if (!startWithSeams(p, program, root, tmp, root / "script", answers))
        return {};
    return collectSeams(p);
}

ProgramProcessTest::ProgramProcessTest(std::string program, std::vector<std::string> libraries, QString title,
                                       const std::filesystem::path& builtIn)
    : program_(std::move(program)), libraries_(std::move(libraries)), title_(std::move(title))
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    bin_ = env ? std::filesystem::path(env) : builtIn;
}

void ProgramProcessTest::SetUp()
{
    // The first missing library fails the assertion and ends SetUp before any folder is made.
    for (const std::string& lib : libraries_)
        ASSERT_TRUE(std::filesystem::exists(bin_ / lib)) << (bin_ / lib) << " is not built";
    std::filesystem::create_directories(prog);
    std::filesystem::create_directories(tmp);
    std::filesystem::copy_file(bin_ / program_, prog / program_);
}

void ProgramProcessTest::putLibrary(const std::filesystem::path& from, const std::string& name)
{
    // A symlink rather than a copy, so a test can point a library at another folder.
    std::filesystem::create_symlink(from / name, prog / name);
}

void ProgramProcessTest::putLibraries()
{
    for (const std::string& lib : libraries_)
        putLibrary(bin_, lib);
}

void ProgramProcessTest::start(QProcess& p, const QStringList& answers, const std::filesystem::path& script)
{
    // The assertion only returns from start, so the caller must check for the failure itself.
    ASSERT_TRUE(startWithSeams(p, prog / program_, root.path(), tmp, script, answers));
}

SeamRun ProgramProcessTest::run(const QStringList& answers)
{
    return runWithSeams(prog / program_, root.path(), tmp, answers);
}

void ProgramProcessTest::expectOnlyBox(const SeamRun& r, const QString& text, const char* answer) const
{
    const auto boxes = r.boxes();
    // Field 0 is the box's kind, 2 its title, 3 its text and 4 the answer; field 1 is not checked.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, "box");
    EXPECT_EQ(boxes[0].fields.value(0), "krytyczny");
    EXPECT_EQ(boxes[0].fields.value(2), title_);
    EXPECT_EQ(boxes[0].fields.value(3), text);
    EXPECT_EQ(boxes[0].fields.value(4), answer);
}

} // namespace testing_support
