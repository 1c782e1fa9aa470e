#pragma once
// The guard against a second running instance of a program for the same
// user: a lock file in the temporary folder, named by program and user,
// which the system frees when its holder ends. The program shows its own
// refusal text and ends when Zajmij gives false.
#include <QString>

namespace instancja {

// The lock file of `program` for `user` (characters other than ASCII
// letters, digits, "-" and "." become "_").
QString sciezkaBlokady(const QString& program, const QString& user);

// Tries to take the lock of `program` for `user`. False when another holder
// has it (another process, or another take of the same lock in this one);
// true when taken (it then replaces what this process held for `program`)
// and also when the lock file cannot be made at all, so a temporary folder
// without rights never stops a program.
bool Zajmij(const QString& program, const QString& user);

// Frees what this process holds for `program` (nothing when it holds none).
void Zwolnij(const QString& program);

} // namespace instancja
