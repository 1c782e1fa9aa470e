#pragma once
// Runs a program as a real process whose boxes are answered from a script
// (ZELVARO_SEAM_SCRIPT) and recorded on its standard output (ZELVARO_SEAM_LOG).
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <vector>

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

} // namespace testing_support
