/*
 * Keeps the export period's two dates in EKSPORT.INI in the program folder. Reading parses every
 * setting of the file into one inifile::Okres, then sets the pickers while their signals are
 * blocked. Writing builds six lines, four fixed and the [OD] and [DO] dates, in code page 1250
 * with CR LF endings, and hands them to files::ZapiszPlikUstawien. Both directions report a file
 * error through globalne().PokazBladPliku and then return false.
 */
#include "plik_ini.h"

#include "files/files.h"
#include "globalne.h"
#include "inifile/inifile.h"
#include "platform/file.h"
#include "platform/paths.h"

#include <QDateEdit>

namespace eksport {
namespace {

std::string sciezkaPliku()
{
    return platform::resolvePath(platform::joinPath(powloka::KatalogProgramu().toStdString(), "EKSPORT.INI"));
}

// A date before the picker's first day never gets here (czytajOkres).
void ustaw(QDateEdit* picker, const std::optional<QDate>& d)
{
    // A missing picker or date leaves the picker as it was; a date after the picker's maximum is
    // passed over, so the picker keeps its current date.
    if (!picker || !d || *d > picker->maximumDate())
        return;
    picker->setDate(*d);
}

} // namespace

// One Okres is passed through every setting in file order, so whatever wczytajDateOkresu stores
// from a later line replaces what an earlier line gave.
inifile::Okres czytajOkres(std::string_view content, const inifile::PierwszeDni& pierwsze)
{
    inifile::Okres okres;
    for (const inifile::Setting& s : inifile::readSettings(content))
        inifile::wczytajDateOkresu(s, inifile::BialeZnaki::Zostaja, pierwsze, okres);
    return okres;
}

QByteArray trescPlikuINI(const QDate& od, const QDate& do_)
{
    const QString lines[] = {
        "#PLIK KONFIGURACYJNY PROGRAMU - RCP VUREVIZEZ",
        "#PROSZĘ NIE MODYFIKOWAĆ",
        "",
        "#PRZEDZIAL EKSPORTOWANIA",
        "[OD]=" + inifile::tekstDaty(od),
        "[DO]=" + inifile::tekstDaty(do_),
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
    // A missing file leaves the pickers untouched and still counts as success, and a read error
    // shows its code and gives false. Only an existing file goes on to parsing.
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
    const inifile::Okres okres = czytajOkres(content, {dtpOd->minimumDate(), dtpDo->minimumDate()});
    // Both pickers stay silent until both dates are set, so no change handler sees the first date
    // before the second one is in place. The blockers lift on return.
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
    // A nonzero result is an error code: it is narrowed to int16_t for the error box, and the
    // function returns false.
    if (const int blad = files::ZapiszPlikUstawien(path, content.toStdString())) {
        globalne().PokazBladPliku(static_cast<int16_t>(blad), "", "", true);
        return false;
    }
    return true;
}

} // namespace eksport
