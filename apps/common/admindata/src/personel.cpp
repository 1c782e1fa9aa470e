/*
 * Lists employee file names in a folder through files::ZwyklePliki.
 */
#include "admindata/personel.h"

#include "files/files.h"

namespace admindata {

std::vector<std::string> PlikiPracownikow(const std::string& katalog, std::string_view wzorzec)
{
    return files::ZwyklePliki(katalog, wzorzec);
}

} // namespace admindata
