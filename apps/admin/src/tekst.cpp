/*
 * Wraps textcode's three-digit number padding as a QString for the windows.
 */
#include "tekst.h"

#include "textcode/textcode.h"
#include "textcode/qtext.h"

namespace admin {

QString trzyCyfry(int numer)
{
    return QString::fromStdString(textcode::NumerTrzycyfrowy(static_cast<int16_t>(numer)));
}

} // namespace admin
