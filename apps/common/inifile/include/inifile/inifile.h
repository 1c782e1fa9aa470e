#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Settings files of the system (ADMIN.INI, SCIEZKA.INI, ...) are read as
// delimited input: an item ends at a comma or at the end of a line, leading
// spaces are skipped, and an item that begins with a double quote runs to the
// closing quote and loses the quotes (the rest up to the next comma or line
// end is dropped). A setting item is "[KEY]" followed by one separator
// character (normally "=") and the value.
namespace inifile {

// Removes spaces (only spaces) at both ends.
std::string trimSpaces(std::string_view text);

// The items of a whole file, in order. Lines end at CR LF, LF or CR.
std::vector<std::string> splitItems(std::string_view content);

struct Setting {
    std::string key;    // with its brackets, e.g. "[COM]"; letter case as written
    std::string value;  // trimmed
};

// One item as a setting: trimmed, it must start with "[" and hold a "]"; the
// key runs to the first "]" inclusive, the character after it is skipped
// unseen, the rest trimmed is the value. Anything else is no setting.
std::optional<Setting> parseSetting(std::string_view item);

// Every setting item of a file, in file order (later ones win for a caller
// that assigns them in turn).
std::vector<Setting> readSettings(std::string_view content);

} // namespace inifile
