#pragma once
// Runs a program as a real process whose boxes are answered from a script
// (ZELVARO_SEAM_SCRIPT) and recorded on its standard output (ZELVARO_SEAM_LOG).
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "testing/temp_tree.h"

namespace testing_support {

struct SeamRecord {
    QString kind;        // box, unscripted, show, end, url
    QStringList fields;  // the rest, unescaped
};

struct SeamRun {
    std::vector<SeamRecord> records;
    int exitCode = -1;
    bool stopped = false;  // ended by the test after its window showed

    std::vector<SeamRecord> boxes() const;
    // True when the program ended through the end seam with `code`.
    bool ended(int code) const;
};

// One field of the log with its \r, \n, \t and \\ escapes undone.
QString unescapeSeamField(const QString& field);

// Starts `program` in `root` (offscreen, TMPDIR and XDG_RUNTIME_DIR `tmp`,
// XDG_CONFIG_DIRS `root`/xdg), answering its boxes with `answers` (written to
// `root`/script). Waits until it ends or shows its window; a shown window is
// terminated.
SeamRun runWithSeams(const std::filesystem::path& program, const std::filesystem::path& root,
                     const std::filesystem::path& tmp, const QStringList& answers);

// The two halves of runWithSeams, for tests that keep a program running:
// start with the script at `script`, then read the records until the program
// ends or shows its window (terminated when `stopWhenShown`, else left
// running).
bool startWithSeams(QProcess& p, const std::filesystem::path& program, const std::filesystem::path& root,
                    const std::filesystem::path& tmp, const std::filesystem::path& script, const QStringList& answers);
SeamRun collectSeams(QProcess& p, bool stopWhenShown = true);

// A temporary program folder `prog` (with `tmp` beside it) holding a copy of
// one built program, for tests that start it as a process. The libraries the
// program needs are only linked in on request, so a test can leave one out.
class ProgramProcessTest : public ::testing::Test {
protected:
    // `builtIn`: the build's program folder; ZELVARO_BIN_DIR overrides it.
    ProgramProcessTest(std::string program, std::vector<std::string> libraries, QString title,
                       const std::filesystem::path& builtIn);

    // Skips the test when the program's libraries are not built.
    void SetUp() override;

    const std::filesystem::path& binDir() const { return bin_; }
    void putLibrary(const std::filesystem::path& from, const std::string& name);
    void putLibraries();  // every library of the program, from binDir()

    void start(QProcess& p, const QStringList& answers, const std::filesystem::path& script);
    // Reads the records until the program ends, or until its main window
    // shows (then it is ended when `stopWhenShown`, else left running).
    SeamRun collect(QProcess& p, bool stopWhenShown = true) { return collectSeams(p, stopWhenShown); }
    SeamRun run(const QStringList& answers);

    // The run showed one critical box under the program's title with `text`,
    // answered `answer`.
    void expectOnlyBox(const SeamRun& r, const QString& text, const char* answer = "OK") const;

    TempDir root;
    std::filesystem::path prog = root / "prog";
    std::filesystem::path tmp = root / "tmp";

private:
    std::string program_;
    std::vector<std::string> libraries_;
    QString title_;
    std::filesystem::path bin_;
};

} // namespace testing_support
