#pragma once
#include <array>
#include <ostream>
#include <string>

// The data-tree installer: run once by an installation, after the programs
// and a TEMP folder of template files are in the program folder. It makes
// the shared data tree and places the default files without overwriting
// anything, then removes the templates it no longer needs.
namespace demogen {

// The folders of the data tree, in the order they are made; LOCK is made
// by the first lock taken, not here.
inline constexpr std::array<const char*, 10> kDataFolders = {
    "DANE",         "DANE/ARCHIWUM", "DANE/CZYTNIKI", "DANE/EKSPORTY", "DANE/GRP",
    "DANE/MISC",    "DANE/ODCZYTY",  "DANE/PERSONEL", "DANE/PLANY",    "DANE/RAPORTY",
};

struct TemplateFile {
    const char* source; // in TEMP of the program folder
    const char* target; // in the data tree
};

inline constexpr std::array<TemplateFile, 4> kTemplates = {{
    {"TEMP/LISTA_OB.LO", "DANE/RAPORTY/LISTA_OB.LO"},
    {"TEMP/LISTA_PR.LP", "DANE/RAPORTY/LISTA_PR.LP"},
    {"TEMP/000.EXP", "DANE/EKSPORTY/000.EXP"},
    {"TEMP/FORMAT.DAT", "DANE/EKSPORTY/FORMAT.DAT"},
}};

// The whole command line: the arguments joined by single blanks, so a folder
// with blanks passed unquoted (split into several arguments) comes whole.
std::string commandLine(int argc, const char* const* argv);

// The program folder named by the command line: one pair of surrounding
// double quotes removed, as installers quote folders with blanks.
std::string programFolder(const std::string& commandLine);

// Makes the folders of the data tree in the current directory (each failure
// skipped, an existing folder under any spelling reused), then copies each
// template to its target unless the target is there already. False when a
// template that is present could not be placed; each such file is named on
// `err`.
bool CreateDataTree(std::ostream& err);

// Deletes the templates whose targets now exist; a template whose target is
// still missing stays for a later run. TEMP itself stays.
void DeleteTemplateFiles();

// The whole run: exit code 0 when nothing was asked or everything present
// was placed, 1 when the folder cannot be entered or a template could not be
// placed.
int run(int argc, const char* const* argv, std::ostream& err);

} // namespace demogen
