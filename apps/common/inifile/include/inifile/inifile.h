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

// ---- the data root of SCIEZKA.INI -------------------------------------------
//
// SCIEZKA.INI in the program folder names the data root on a "[SCIEZKA]=" line
// (key in upper case only; other keys and comment lines are ignored).

// Which of several "[SCIEZKA]" lines gives the data root.
enum class RegulaSciezki {
    OstatniaNiepusta,  // the last line with a value; empty values are passed over
    OstatniaLinia,     // the last line, even an empty one (the administrator program)
};

// The data root a SCIEZKA.INI content gives, or nothing when no line applies.
// A leading UTF-8 byte-order mark is skipped. The value is trimmed, cut at a
// comma (delimited input), taken as it is when the whole file reads as UTF-8
// with letters beyond ASCII (as Linux editors write it) and else turned from
// code page 1250 into UTF-8, loses one trailing backslash (or one trailing
// "/" unless it is the whole value), and has every backslash turned into "/".
std::optional<std::string> sciezkaDanych(std::string_view content, RegulaSciezki regula);

// Reads SCIEZKA.INI of `programDir` (the name found without regard to letter
// case) and, when it gives a data root by the rule, stores it in `root`; a
// relative root is taken from the program folder, where the file lies (the
// programs move the current folder on to the data folder later).
// A missing or unreadable file leaves `root` as it was and reports nothing;
// the caller takes the program folder when `root` is still empty.
void WczytajSciezkeDanych(const std::string& programDir, std::string& root,
                          RegulaSciezki regula = RegulaSciezki::OstatniaNiepusta);

// The data root a program starts on: `root` as WczytajSciezkeDanych leaves
// it; when that is still empty, the program folder, which then becomes the
// current folder.
std::string SciezkaDanychProgramu(const std::string& programDir, std::string root,
                                  RegulaSciezki regula = RegulaSciezki::OstatniaNiepusta);

} // namespace inifile
