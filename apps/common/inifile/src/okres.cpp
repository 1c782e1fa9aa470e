/*
 * Parses and prints day-month-year dates and stores the [OD] and [DO] settings of a period.
 * wczytajDateOkresu picks the target field by key and parses the value through dataWartosci. It
 * writes only a valid date that is no earlier than that key's first day, so a later bad line
 * leaves an earlier date in place.
 */
#include "inifile/okres.h"

#include "textcode/qtext.h"

#include <QRegularExpression>

namespace inifile {

std::optional<QDate> dataWartosci(std::string_view wartosc, BialeZnaki biale)
{
    static const QRegularExpression wzor(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"));
    QString tekst = textcode::z1250(wartosc);
    if (biale == BialeZnaki::Odpadaja)
        tekst = tekst.trimmed();
    const QRegularExpressionMatch m = wzor.match(tekst);
    if (!m.hasMatch())
        return std::nullopt;
    // QDate checks the day itself: 31-02-2004 matches the pattern but gives an invalid date, and
    // so nullopt.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString tekstDaty(const QDate& data)
{
    return textcode::zeroPadded(data.day(), 2) + "-" + textcode::zeroPadded(data.month(), 2) + "-" +
           QString::number(data.year());
}

bool wczytajDateOkresu(const Setting& s, BialeZnaki biale, const PierwszeDni& pierwsze, Okres& okres)
{
    std::optional<QDate>* cel = nullptr;
    QDate pierwszy;
    if (s.key == "[OD]") {
        cel = &okres.od;
        pierwszy = pierwsze.od;
    } else if (s.key == "[DO]") {
        cel = &okres.do_;
        pierwszy = pierwsze.do_;
    } else {
        return false;
    }
    const std::optional<QDate> d = dataWartosci(s.value, biale);
    // A null first day takes any date; otherwise the first day itself passes, so 1-1-2000 is taken
    // against 01-01-2000.
    if (d && (pierwszy.isNull() || *d >= pierwszy))
        *cel = d;
    return true;
}

} // namespace inifile
