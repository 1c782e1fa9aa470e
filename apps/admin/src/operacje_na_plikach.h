#pragma once
#include <QString>

namespace admin {

// Deletes a file (relative to the current directory); a failure, a missing
// file included, goes to the file-error table with the name. False when the
// table knew the error.
bool UsunPlik(const QString& fileName, bool show);
// Removes an empty folder, reporting like UsunPlik.
bool UsunKatalog(const QString& directory, bool show);

} // namespace admin
