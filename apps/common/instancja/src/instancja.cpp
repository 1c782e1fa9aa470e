/*
 * Takes a lock file per program and user with QLockFile, and keeps each taken lock alive in a
 * process-wide map keyed by program name. The lock therefore lasts until Zwolnij erases it or the
 * process ends.
 */
#include "instancja/instancja.h"

#include <QLockFile>
#include <filesystem>
#include <map>
#include <memory>

namespace instancja {
namespace {

std::map<QString, std::unique_ptr<QLockFile>>& trzymane()
{
    // The function-local static is built on first use, and destroying a QLockFile releases its
    // lock.
    static std::map<QString, std::unique_ptr<QLockFile>> locks;
    return locks;
}

QString bezpieczna(const QString& text)
{
    QString safe;
    for (QChar c : text)
        safe += (c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '.' ? c : QChar('_');
    return safe;
}

} // namespace

QString sciezkaBlokady(const QString& program, const QString& user)
{
    return QString::fromStdString(std::filesystem::temp_directory_path().string()) + "/zelvaro-" +
           bezpieczna(program) + "-" + bezpieczna(user) + ".lock";
}

bool Zajmij(const QString& program, const QString& user)
{
    auto lock = std::make_unique<QLockFile>(sciezkaBlokady(program, user));
    lock->setStaleLockTime(0);  // stale only when its holder is gone
    if (!lock->tryLock(0))
        return lock->error() != QLockFile::LockFailedError;
    // Assigning replaces, and so frees, any lock held before under the same program name, even one
    // taken for another user.
    trzymane()[program] = std::move(lock);
    return true;
}

void Zwolnij(const QString& program) { trzymane().erase(program); }

} // namespace instancja
