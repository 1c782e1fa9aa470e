#include "admindata/personel.h"

#include "wewnetrzne.h"

namespace admindata {

std::vector<std::string> PlikiPracownikow(const std::string& katalog, std::string_view wzorzec)
{
    return detail::zwyklePliki(katalog, wzorzec);
}

} // namespace admindata
