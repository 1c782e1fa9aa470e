#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Names in the data tree are compared without regard to case: ASCII letters
// and the nine Polish letter pairs are folded. Names are UTF-8.
std::string foldName(std::string_view name);
bool sameName(std::string_view a, std::string_view b);

// '?' one character, '*' any run; case folded as above. As in the system's
// directory searches, a pattern ending in ".*" also matches names without
// a dot ("*.*" matches every name).
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Resolves a path whose separators may be '/' or '\': each component is the
// exact name when it exists, else an existing case variant in that folder,
// else the spelling given (so a new file reuses an existing variant's
// spelling of its folders). Relative paths resolve against the current
// directory and stay relative.
std::string resolvePath(std::string_view path);

// Names (not paths) of the entries of `dir` matching `pattern`, filtered by
// name before anything is stat'ed; "." and "..", and the temporary files of
// a rewrite in progress (isRewriteTempName), never. Sorted by name bytes.
// `dir` is resolved like resolvePath. Missing folder: empty.
std::vector<std::string> findFiles(std::string_view dir, std::string_view pattern);

// Joins with '/', turning '\' into '/': for paths a user or a setting gives.
std::string joinPath(std::string_view a, std::string_view b);

// The path of the entry `name` of the folder `dir`, for a name a folder
// listing gave (or a list row holding one): the name is one component,
// byte for byte, so a '\' in it is an ordinary character and it never
// reaches another folder. Empty when it cannot be an entry's name: empty,
// "." or "..", or holding '/' or a zero byte. `dir` is taken as it is.
std::string entryPath(std::string_view dir, std::string_view name);

// Makes `dir` the process's current folder; false (and the current folder
// unchanged) when it is no folder or cannot be entered. The programs' own way
// to change it (the other is the base library's SetDir, through libbind):
// say at each call what relies on the current folder.
bool setCurrentDir(std::string_view dir);

// Whether setCurrentDir(dir) would succeed (a folder, or a link to one, that
// this process may enter), without changing the current folder: the check
// for a folder whose files are then named by full paths.
bool canEnterDir(std::string_view dir);

} // namespace platform
