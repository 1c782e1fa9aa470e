/*
 * Helpers for file checks, column patterns, default column setup and the start-up check of the
 * data folders. SprawdzKatalogiDanych points the base library at SciezkaDanych and creates the
 * temporary folder when asked. It then makes DANE the current directory, so relative names checked
 * after that resolve inside it. Reader detection walks reader numbers 1 to 250 and records each
 * one in MaskaCzytnikow.
 */
#include "pozostale.h"

#include "files/files.h"
#include "globalne.h"
#include "libbind/libbind.h"
#include "platform/paths.h"
#include "seams/seams.h"
#include "textcode/textcode.h"
#include "admindata/plik_pracownika.h"
#include "platform/cp1250.h"
#include "rekord_raportu.h"

#include <filesystem>
#include <sys/stat.h>

namespace duvuvedu {
namespace {

// A name (file or folder) exists, letter case aside.
bool istnieje(const QString& path)
{
    // Any kind of entry counts; a stat failure for any reason is treated as absent.
    struct stat st{};
    return ::stat(platform::resolvePath(path.toStdString()).c_str(), &st) == 0;
}

bool jestKatalogiem(const std::string& path)
{
    struct stat st{};
    // True only for an existing directory.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Advice added to most of the missing-folder messages below.
const char* const kKonfiguracja = "W celu skonfigurowania katalogu, uruchom program Administrator.";

} // namespace

bool PlikIstnieje(const QString& path) { return files::PlikIstnieje(path.toStdString()); }

bool UsunPlik(const QString& path, bool pokaz)
{
    // A missing file counts as an error (BrakPliku::Blad); errors go through the program's error
    // reporter.
    return files::UsunPlik(path.toStdString(), pokaz, g().reporterBledu(), files::BrakPliku::Blad);
}

QString NazwaPlikuZTekstu(const QString& text)
{
    // The text is converted to code page 1250 for admindata's naming rule, and the resulting stem
    // back to UTF-8.
    const std::string stem = admindata::NazwaPlikuZTekstu(platform::utf8ToCp1250(text.toStdString()));
    return QString::fromStdString(platform::cp1250ToUtf8(stem));
}

okna::WzorKolumny WzorKolumnyElementu(uint8_t kod, bool sumyZegarowe)
{
    // Clock elements 1, 2, 23 and 24 get the wider "8760:00" pattern when sums are clock-style;
    // kKodGrupy gets the group pattern; every other element gets "160:00".
    const bool zegarowy = kod == 1 || kod == 2 || kod == 23 || kod == 24;
    const QString wzor = kod == kKodGrupy               ? okna::kWzorGrupy
                         : (zegarowy && sumyZegarowe) ? QStringLiteral("8760:00")
                                                      : QStringLiteral("160:00");
    return {wzor, true, true};
}

void UstawKolumnyDomyslne()
{
    Globalne& gl = g();
    // There are 26 short headers, stored at indexes 1..26 by element code; index 0 is not touched.
    static const char* const nazwy[26] = {
        "We.",     "Wy.",   "Przep.",  "Zalicz.",  "Rz.zal.",  "O.zal", "M.zal",  "S.wy",   "Spz.",
        "P.wy.",   "O.Pwy", "Przer.",  "OPrzer.",  "OMPrzr.",  "MPrzer.", "Nad.", "S.nad.", "NSWy.",
        "Nrm.",    "NRz.zal.", "PRz.zal.", "Grupa", "We.pp.", "Wy.pp.", "Edt.", "PP.wy."};
    for (int k = 1; k <= 26; ++k)
        gl.NazwyKolumn[k] = QString::fromUtf8(nazwy[k - 1]);
    // Only slots 1..9 of both layouts are set here; later slots keep whatever they held.
    static const uint8_t pracownikow[9] = {19, 3, 4, 5, 8, 9, 10, 16, 22};
    static const uint8_t obecnosci[9] = {1, 2, 3, 5, 8, 9, 10, 12, 16};
    for (int p = 1; p <= 9; ++p) {
        gl.UkladListyPracownikow[p] = pracownikow[p - 1];
        gl.UkladListyObecnosci[p] = obecnosci[p - 1];
    }
}

bool SprawdzKatalogiDanych(bool utworzTemp)
{
    Globalne& gl = g();
    QString root = gl.SciezkaDanych;
    // A bare drive such as "X:" gets a "/" so it names that drive's root.
    if (root.size() == 2 && root[1] == ':')
        root += '/';
    libbind::SetDir(platform::resolvePath(root.toStdString()));

    // The directory created is the one the program uses for its exchange files.
    const QString temp = gl.katalogTemp();
    // The folder is made, with its parents, only when asked for and missing. Success is judged by
    // the path being a directory afterwards, not by ec.
    if (utworzTemp && !istnieje(temp)) {
        const std::string p = platform::resolvePath(temp.toStdString());
        std::error_code ec;
        std::filesystem::create_directories(p, ec);
        if (!jestKatalogiem(p)) {
            // When no error code came back but the path is still not a directory, for example a
            // file stands there, EEXIST supplies the error number.
            const int numer = files::numerBleduPliku(ec ? ec.value() : EEXIST, p);
            // Start-up ends here only when PokazBladPliku returns true; otherwise the checks go
            // on.
            if (g().PokazBladPliku(static_cast<int16_t>(numer), QString(), QString(), false))
                return zakonczZKomunikatem("Nieudana próba utworzenia katalogu plików tymczasowych");
        }
    }
    if (!istnieje(gl.KatalogDanych))
        return zakonczZKomunikatem("Nie odnazliono katalogu z danymi pracowników.\r"
                                   + QString(kKonfiguracja));
    // DANE stays current from here on: the checks below and a relative [TEMP] folder are taken in it.
    platform::setCurrentDir(platform::resolvePath(gl.KatalogDanych.toStdString()));
    // Checked inside DANE, now the current directory.
    if (!istnieje("CZYTNIKI"))
        return zakonczZKomunikatem("Nie odnaleziono kalalogu czytników.\r" + QString(kKonfiguracja));
    if (!istnieje("PERSONEL"))
        return zakonczZKomunikatem("Nie odnaleziono kalalogu danych pracowników.\r" + QString(kKonfiguracja));
    // Unlike the other folder messages, this one carries no advice to run the Administrator
    // program.
    if (!istnieje("PLANY"))
        return zakonczZKomunikatem("Nie odnaleziono kalalogu z planami pracy.");
    return true;
}

bool JestCzytnikRCP(int16_t reader)
{
    const Globalne& gl = g();
    // The path is SciezkaDanych/KatalogDanych/CZYTNIKI/czytnik.<NumerTrzycyfrowy(reader)>. A
    // reader counts only when that folder exists and holds RCP.FLG.
    const std::string dir = platform::resolvePath(
        platform::joinPath(platform::joinPath(gl.SciezkaDanych.toStdString(), gl.KatalogDanych.toStdString()),
                           "CZYTNIKI/czytnik." + textcode::NumerTrzycyfrowy(reader)));
    if (!jestKatalogiem(dir))
        return false;
    return files::PlikIstnieje(platform::joinPath(dir, "RCP.FLG"));
}

bool SzukajCzytnikowRCP()
{
    Globalne& gl = g();
    bool found = false;
    // All 250 readers are checked even after a find, because every mask slot must be set. Slot 0
    // is always set to 1, and the return tells whether any reader was found.
    for (int16_t n = 1; n <= 250; ++n) {
        const bool rcp = JestCzytnikRCP(n);
        gl.MaskaCzytnikow[n] = rcp ? 1 : 0;
        found = found || rcp;
    }
    gl.MaskaCzytnikow[0] = 1;
    return found;
}

} // namespace duvuvedu
