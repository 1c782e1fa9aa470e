#include "blokada/blokada.h"

#include "platform/cp1250.h"
#include "seams/seams.h"

#include <string>

namespace blokada {
namespace {

QString bezSpacji(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace

QString TekstWlasciciela()
{
    return bezSpacji(seams::userName()) + " z " + bezSpacji(seams::computerName());
}

Wynik Zajmij(const char* area, const char* name)
{
    const std::string owner = platform::utf8ToCp1250(TekstWlasciciela().toStdString());
    std::string holder(255, ' ');  // the library copies the holder's text over these
    Wynik w;
    w.uchwyt = libbind::velbase().ZGRB_CreateLock(area, name, owner.c_str(), holder.data());
    if (w.uchwyt == -1)
        w.posiadacz = bezSpacji(QString::fromStdString(platform::cp1250ToUtf8(holder)));
    return w;
}

} // namespace blokada
