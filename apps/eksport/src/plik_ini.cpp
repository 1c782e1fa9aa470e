#include "plik_ini.h"

#include "files/files.h"
#include "globalne.h"
#include "inifile/inifile.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "textcode/qtext.h"

#include <QDateEdit>
#include <QRegularExpression>

namespace eksport {
namespace {

std::optional<QDate> data(const QString& value)
{
    static const QRegularExpression wzor(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"));
    const QRegularExpressionMatch m = wzor.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::string sciezkaPliku()
{
    return platform::resolvePath(platform::joinPath(powloka::KatalogProgramu().toStdString(), "EKSPORT.INI"));
}

void ustaw(QDateEdit* picker, const std::optional<QDate>& d)
{
    if (!picker || !d || *d < picker->minimumDate() || *d > picker->maximumDate())
        return;
    picker->setDate(*d);
}

QString tekstDaty(const QDate& d)
{
    return textcode::zeroPadded(d.day(), 2) + "-" + textcode::zeroPadded(d.month(), 2) + "-" +
           QString::number(d.year());
}

} // namespace

OkresINI czytajOkres(std::string_view content)
{
    OkresINI okres;
    for (const inifile::Setting& s : inifile::readSettings(content)) {
        const QString value = textcode::z1250(s.value);
        // A value that is no date leaves what an earlier line gave.
        if (s.key == "[OD]") {
            if (auto d = data(value))
                okres.od = d;
        } else if (s.key == "[DO]") {
            if (auto d = data(value))
                okres.do_ = d;
        }
    }
    return okres;
}

QByteArray trescPlikuINI(const QDate& od, const QDate& do_)
{
    const QString lines[] = {
        "#PLIK KONFIGURACYJNY PROGRAMU - RCP VUREVIZEZ",
        "#PROSZĘ NIE MODYFIKOWAĆ",
        "",
        "#PRZEDZIAL EKSPORTOWANIA",
        "[OD]=" + tekstDaty(od),
        "[DO]=" + tekstDaty(do_),
    };
    std::string out;
    for (const QString& line : lines)
        out += admindata::do1250(line) + "\r\n";
    return QByteArray::fromStdString(out);
}

bool CzytajPlikINI(QDateEdit* dtpOd, QDateEdit* dtpDo)
{
    const std::string path = sciezkaPliku();
    std::string content;
    int blad = 0;
    switch (files::CzytajPlikUstawien(path, content, blad)) {
    case files::OdczytUstawien::Brak:
        return true;
    case files::OdczytUstawien::Blad:
        globalne().PokazBladPliku(static_cast<int16_t>(blad), "", "", true);
        return false;
    case files::OdczytUstawien::Jest:
        break;
    }
    // Each value counts as it stands, not as a rule on the other picker would change it.
    const OkresINI okres = czytajOkres(content);
    const QSignalBlocker blokadaOd(dtpOd);
    const QSignalBlocker blokadaDo(dtpDo);
    ustaw(dtpOd, okres.od);
    ustaw(dtpDo, okres.do_);
    return true;
}

bool ZapiszPlikINI(const QDateEdit* dtpOd, const QDateEdit* dtpDo)
{
    const std::string path = sciezkaPliku();
    const QByteArray content = trescPlikuINI(dtpOd->date(), dtpDo->date());
    if (const int blad = files::ZapiszPlikUstawien(path, content.toStdString())) {
        globalne().PokazBladPliku(static_cast<int16_t>(blad), "", "", true);
        return false;
    }
    return true;
}

} // namespace eksport
