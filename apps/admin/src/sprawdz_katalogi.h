#pragma once

namespace admin {

// Makes sure that TEMP exists in the program folder and DANE with its
// standard subfolders under the data root (offering to create a new DANE).
// Returns false when it ended the program; on success the data directory is
// the current directory.
bool SprawdzKatalogiDanych();

} // namespace admin
