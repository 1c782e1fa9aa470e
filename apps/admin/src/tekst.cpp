#include "tekst.h"

#include "textcode/textcode.h"

namespace admin {

QString przytnij(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    return text.mid(b, e - b);
}

QString trzyCyfry(int numer)
{
    return QString::fromStdString(textcode::NumerTrzycyfrowy(static_cast<int16_t>(numer)));
}

} // namespace admin
