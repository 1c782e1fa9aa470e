/*
 * Reads and writes JZ.INI's values. czytajUstawienia lets the shared period reader take each
 * setting first and then reads the remaining keys; a later duplicate overrides an earlier one, and
 * unknown keys are ignored. trescPlikuINI lays out a fixed 19 lines, each converted from UTF-8 to
 * code page 1250 and ended with CR LF.
 */
#include "plik_ini.h"

#include "globalne.h"
#include "inifile/okres.h"
#include "platform/cp1250.h"
#include "textcode/qtext.h"

#include <QRegularExpression>
#include <cmath>

namespace jz {

double wartoscLiczby(const QString& text)
{
    static const QRegularExpression wzor(QStringLiteral("^\\s*([+-]?\\d*(?:\\.\\d*)?)"));
    const QString m = wzor.match(text).captured(1);
    bool ok = false;
    const double v = m.toDouble(&ok);
    return ok ? v : 0.0;
}

UstawieniaINI czytajUstawienia(std::string_view content, const inifile::PierwszeDni& pierwsze)
{
    UstawieniaINI u;
    for (const inifile::Setting& s : inifile::readSettings(content)) {
        if (inifile::wczytajDateOkresu(s, inifile::BialeZnaki::Odpadaja, pierwsze, u))
            continue;
        const QString value = textcode::z1250(s.value);
        if (s.key == "[DRUKARKA]") {
            // Only the first three characters count, truncated and made positive: "-2.9" gives 2.
            u.drukarka = static_cast<int>(std::fabs(std::trunc(wartoscLiczby(value.left(3)))));
        } else if (s.key == "[LPT]") {
            const double n = std::trunc(wartoscLiczby(value));
            u.lpt = n >= 0 && n <= 3 ? static_cast<uint8_t>(n) : 0;
        } else if (s.key == "[INNY]") {
            u.inny = value;
        } else if (s.key == "[OGONKI]") {
            // This value is rounded rather than truncated, so "2.6" gives 3. A 0 or anything above
            // 4 leaves it unset.
            const double n = std::fabs(std::nearbyint(wartoscLiczby(value)));
            if (n >= 1 && n <= 4)
                u.ogonki = static_cast<uint8_t>(n);
        } else if (s.key == "[CZCIONKA]") {
            u.czcionka = value.trimmed().isEmpty() ? QString(kCzcionkaDomyslna) : value.trimmed();
        }
    }
    return u;
}

QByteArray trescPlikuINI(const ZapisINI& z)
{
    // [OGONKI] is written with a blank on each side; wartoscLiczby skips the leading one when the
    // file is read back.
    const QString lines[] = {
        "#PLIK KONFIGURACYJNY PROGRAMU - RCP JZ",
        "#PROSZĘ NIE MODYFIKOWAĆ",
        "",
        "#PRZEDZIAL RAPORTOWANIA",
        "[OD]=" + inifile::tekstDaty(z.od),
        "[DO]=" + inifile::tekstDaty(z.do_),
        "#WYBRANA DRUKARKA",
        "[DRUKARKA]=" + QString::number(z.drukarka),
        "",
        "#WYBRANY PORT LPT",
        "[LPT]=" + QString::number(z.lpt),
        "[INNY]=" + textcode::trimSpaces(z.inny),
        "",
        "#STANDARD OGONKÓW",
        "[OGONKI]= " + QString::number(z.ogonki) + " ",
        "",
        "#CZCIONKA WYDRUKU",
        "[CZCIONKA]=" + z.czcionka,
        "",
    };
    std::string out;
    for (const QString& line : lines)
        out += platform::utf8ToCp1250(line.toStdString()) + "\r\n";
    return QByteArray::fromStdString(out);
}

} // namespace jz
