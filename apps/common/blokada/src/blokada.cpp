/*
 * Builds the "user z computer" holder text from the seams and takes a lock through
 * libbind::CreateLock. When the lock is refused, the holder text it reports is trimmed and
 * returned.
 */
#include "blokada/blokada.h"

#include "seams/seams_core.h"
#include "textcode/qtext.h"

#include <string>

namespace blokada {

QString TekstWlasciciela()
{
    return textcode::trimSpaces(seams::userName()) + " z " + textcode::trimSpaces(seams::computerName());
}

Wynik Zajmij(std::string_view area, std::string_view name)
{
    std::string holder;
    Wynik w;
    w.uchwyt = libbind::CreateLock(area, name, TekstWlasciciela().toStdString(), &holder);
    // Only a refusal (-1) fills posiadacz; a taken lock leaves it empty.
    if (w.uchwyt == -1)
        w.posiadacz = textcode::trimSpaces(QString::fromStdString(holder));
    return w;
}

} // namespace blokada
