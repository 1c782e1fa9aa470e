#include "blokada/blokada.h"

#include "platform/cp1250.h"
#include "seams/seams_core.h"
#include "textcode/qtext.h"

#include <string>

namespace blokada {

QString TekstWlasciciela()
{
    return textcode::trimSpaces(seams::userName()) + " z " + textcode::trimSpaces(seams::computerName());
}

Wynik Zajmij(const char* area, const char* name)
{
    const std::string owner = platform::utf8ToCp1250(TekstWlasciciela().toStdString());
    std::string holder(255, ' ');  // the library copies the holder's text over these
    Wynik w;
    w.uchwyt = libbind::velbase().ZGRB_CreateLock(area, name, owner.c_str(), holder.data());
    if (w.uchwyt == -1)
        w.posiadacz = textcode::trimSpaces(QString::fromStdString(platform::cp1250ToUtf8(holder)));
    return w;
}

} // namespace blokada
