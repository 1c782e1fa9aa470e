#include "testing/seam_process.h"

#include "testing/temp_tree.h"

#include <gtest/gtest.h>

namespace testing_support {

std::vector<SeamRecord> SeamRun::boxes() const
{
    std::vector<SeamRecord> b;
    for (const SeamRecord& r : records)
        if (r.kind == "box" || r.kind == "unscripted")
            b.push_back(r);
    return b;
}

bool SeamRun::ended(int code) const
{
    for (const SeamRecord& r : records)
        if (r.kind == "end")
            return r.fields.value(0) == QString::number(code);
    return false;
}

QString unescapeSeamField(const QString& field)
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

bool startWithSeams(QProcess& p, const std::filesystem::path& program, const std::filesystem::path& root,
                    const std::filesystem::path& tmp, const std::filesystem::path& script, const QStringList& answers)
{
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
    auto take = [&] {
        pending += p.readAllStandardOutput();
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QStringList parts = QString::fromUtf8(pending.left(nl)).split('\t');
            pending.remove(0, nl + 1);
            SeamRecord rec{parts.value(0), {}};
            for (qsizetype i = 1; i < parts.size(); ++i)
                rec.fields << unescapeSeamField(parts[i]);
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

SeamRun runWithSeams(const std::filesystem::path& program, const std::filesystem::path& root,
                     const std::filesystem::path& tmp, const QStringList& answers)
{
    QProcess p;
    if (!startWithSeams(p, program, root, tmp, root / "script", answers))
        return {};
    return collectSeams(p);
}

} // namespace testing_support
