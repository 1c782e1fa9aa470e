#pragma once
#include "files/files.h"
#include "textcode/qtext.h"

#include <QString>
#include <string>
#include <string_view>

// What every routine of the data modules needs from the program that calls
// it: where the data tree is, the title of its message boxes and its own
// table of file errors.
namespace admindata {

struct Kontekst {
    std::string sciezkaDanych;           // the data root (UTF-8 path)
    std::string katalogDanych = "DANE";  // the data directory's name under the root
    QString tytul = "Administrator";     // title of every box shown
    files::ReporterBledu raportujBlad;   // the program's file-error table

    // <data root>/DANE as an absolute path (letter case of existing folders kept).
    std::string dane() const;
    // A folder or file under the data directory ("CZYTNIKI", "GRP/GRP.DAT"),
    // absolute, found without regard to letter case.
    std::string wDanych(std::string_view relative) const;
    // Reports a file error through the table (false when no table is set or
    // the table does not know the number).
    bool zglosBlad(int number, const std::string& fileName = {}, bool show = true) const;
};

// Code page 1250 bytes of the data files and the texts of the windows.
using textcode::do1250;
using textcode::z1250;

} // namespace admindata
