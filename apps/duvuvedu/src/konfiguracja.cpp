/*
 * Reads and writes DUVUVEDU.INI and SCIEZKA.INI in the program folder. Reading first resets the
 * settings to their defaults, then applies each known key with its own range check, so a bad value
 * keeps the previous one; the data root comes from SCIEZKA.INI. Writing renders every setting as
 * CP1250 text with CRLF line ends, replaces DUVUVEDU.INI, and creates SCIEZKA.INI only when it
 * does not exist yet. A read or write error is shown through PokazBladPliku with the file's path.
 */
#include "konfiguracja.h"
#include "textcode/qtext.h"

#include "files/files.h"
#include "inifile/inifile.h"
#include "platform/cp1250.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "seams/seams_core.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cmath>
#include <optional>

namespace duvuvedu {
namespace {

using textcode::z1250;

std::optional<double> wartosc(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Rejects text that is not a number, infinities, NaN and values above 1e15 in size, so the
    // later casts to long long cannot overflow.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e15)
        return std::nullopt;
    return v;
}

// "As a number": decimal, sign dropped, rounded half to even; nothing when
// the text is no number.
std::optional<long long> liczba(const QString& text)
{
    const auto v = wartosc(text);
    if (!v)
        return std::nullopt;
    // The sign is dropped before rounding, so "-3.5" gives 4 and "2.5" gives 2.
    return static_cast<long long>(std::nearbyint(std::fabs(*v)));
}

// A signed whole number, rounded half to even.
std::optional<long long> liczbaZeZnakiem(const QString& text)
{
    const auto v = wartosc(text);
    if (!v)
        return std::nullopt;
    // For example, "1.5" gives 2 and "-1.5" gives -2.
    return static_cast<long long>(std::nearbyint(*v));
}

// dd-MM-yyyy by position: day 1-2, month 4-5, year 7-10.
QDate data(const QString& v)
{
    bool d = false, m = false, r = false;
    // The separators are not checked, only the three digit fields. A day or month out of range
    // makes QDate invalid, and the caller keeps the old date.
    const int dzien = v.mid(0, 2).toInt(&d);
    const int miesiac = v.mid(3, 2).toInt(&m);
    const int rok = v.mid(6, 4).toInt(&r);
    if (!d || !m || !r)
        return {};
    return QDate(rok, miesiac, dzien);
}

bool w(long long n, long long od, long long do_) { return n >= od && n <= do_; }

void zastosuj(Ustawienia& s, const std::string& key, const QString& v, int wpisyL, int wpisyO)
{
    if (key == "[DRUKARKAL]" || key == "[DRUKARKAO]") {
        const bool l = key == "[DRUKARKAL]";
        // Only the first three characters are read. The index is stored only when it is below the
        // number of entries given, so "7" with wpisyL 4 keeps the default 0.
        const auto n = liczba(v.left(3));
        if (n && *n < (l ? wpisyL : wpisyO))
            (l ? s.drukarkaL : s.drukarkaO) = static_cast<int>(*n);
    } else if (key == "[DRUKARKAP]") {
        // This printer index has no upper bound check.
        if (const auto n = liczba(v.left(3)))
            s.drukarkaP = static_cast<int>(*n);
    } else if (key == "[LPT]") {
        const auto n = liczbaZeZnakiem(v);
        // Unlike the other keys, a bad or out-of-range port value resets the port to 0 instead of
        // keeping the previous one.
        s.lpt = n && w(*n, 0, 3) ? static_cast<int>(*n) : 0;
    } else if (key == "[INNY]") {
        s.inny = v;
    } else if (key == "[OD]" || key == "[DO]") {
        const QDate d = data(v);
        if (d.isValid())
            (key == "[OD]" ? s.od : s.do_) = d;
    } else if (key == "[PRZENIESKOLUMNE]") {
        // Values 0..8 are raised to 9 and values above 255 are ignored, so "3" gives 9 and "20"
        // gives 20.
        if (const auto n = liczba(v); n && *n <= 255)
            s.przeniesKolumne = *n < 9 ? 9 : static_cast<int>(*n);
    } else if (key == "[PODPIS]") {
        // -1 is stored as 1 through llabs, so the stored value is 0 or 1.
        if (const auto n = liczbaZeZnakiem(v); n && w(*n, -1, 1))
            s.podpis = static_cast<int>(std::llabs(*n));
    } else if (key == "[PODPISP]") {
        // An empty text falls back to the default signature text.
        s.podpisP = v.isEmpty() ? Ustawienia{}.podpisP : v;
    } else if (key == "[PODPISO]") {
        s.podpisO = v.isEmpty() ? Ustawienia{}.podpisO : v;
    } else if (key == "[PUSTALINIA]") {
        // Any value 1..255 is stored as 1; any other value keeps the default 0.
        if (const auto n = liczba(v); n && w(*n, 1, 255))
            s.pustaLinia = 1;
    } else if (key == "[ODSTEP]") {
        if (const auto n = liczba(v); n && w(*n, 1, 255))
            s.odstep = static_cast<int>(*n);
    } else if (key == "[OGONKI]") {
        if (const auto n = liczba(v); n && w(*n, 1, 4))
            s.ogonki = static_cast<int>(*n);
    } else if (key == "[RAPORTL]") {
        s.raportL = v;
    } else if (key == "[RAPORTO]") {
        s.raportO = v;
    } else if (key == "[SORTL]" || key == "[SORTO]") {
        // Sort orders 1..19 are accepted; 0 or anything else keeps the previous order.
        if (const auto n = liczba(v); n && w(*n, 1, 19))
            (key == "[SORTL]" ? s.sortL : s.sortO) = static_cast<int>(*n);
    } else if (key == "[CZCIONKA]") {
        s.czcionka = v.trimmed().isEmpty() ? Ustawienia{}.czcionka : v;
    } else if (key == "[TEMP]") {
        s.temp = v.trimmed();
    } else if (key == "[DELTEMP]") {
        // Only 1 or 2 are accepted.
        if (const auto n = liczba(v); n && w(*n, 1, 2))
            s.delTemp = static_cast<int>(*n);
    }
}

// Pads the number with one space on each side; reading trims the text, so " 9 " reads back as 9.
QString n(int v) { return " " + QString::number(v) + " "; }

QByteArray doPliku(const QStringList& lines)
{
    std::string out;
    for (const QString& l : lines)
        out += platform::utf8ToCp1250(l.toStdString()) + "\r\n";
    return QByteArray::fromStdString(out);
}

QString wFolderzeProgramu(const QString& name) { return QDir(seams::programDir()).filePath(name); }

// The data root of a SCIEZKA.INI content: the last [SCIEZKA] line wins,
// even an empty one.
QString sciezkaZTresci(const std::string& content)
{
    const auto root = inifile::sciezkaDanych(content, inifile::RegulaSciezki::OstatniaLinia);
    return root ? QString::fromStdString(*root) : QString();
}

// A settings file of the program folder, its name found without regard to
// letter case, read whole under a shared lock.
files::OdczytUstawien czytaj(const QString& path, std::string& content, int& numer)
{
    return files::CzytajPlikUstawien(platform::resolvePath(path.toStdString()), content, numer);
}

} // namespace

void czytajUstawienia(const std::string& content, Ustawienia& s, int wpisyL, int wpisyO)
{
    for (const inifile::Setting& setting : inifile::readSettings(content))
        zastosuj(s, setting.key, z1250(setting.value), wpisyL, wpisyO);
}

QByteArray trescKonfiguracji(const Ustawienia& s)
{
    QString temp = s.temp;
    // A [TEMP] of "temp\" or "temp/", in any letter case, is written as empty.
    if (temp.compare("temp\\", Qt::CaseInsensitive) == 0 || temp.compare("temp/", Qt::CaseInsensitive) == 0)
        temp.clear();
    QStringList lines = {
        "#PLIK KONFIGURACYJNY PROGRAMU - RCP DUVUVEDU",
        "#PROSZĘ NIE MODYFIKOWAĆ",
        "",
        "#WYBRANA DRUKARKA W OKNIE LISTY PRACOWNIKÓW",
        "[DRUKARKAL]=" + QString::number(s.drukarkaL),
        "",
        "#WYBRANA DRUKARKA W OKNIE LISTY OBECNOŚCI",
        "[DRUKARKAO]=" + QString::number(s.drukarkaO),
        "",
        "#WYBRANA DRUKARKA W OKNIE LISTY OBECNOŚCI",
        "[DRUKARKAP]=" + QString::number(s.drukarkaP),
        "",
        "#WYBRANY PORT LPT",
        "[LPT]=" + QString::number(s.lpt),
        "[INNY]=" + s.inny.trimmed(),
        "",
        "#PRZEDZIAŁ WYKONYWANIA RAPORTU",
        "[OD]=" + s.od.toString("dd-MM-yyyy"),
        "[DO]=" + s.do_.toString("dd-MM-yyyy"),
        "",
        "",
        "#ODSTEPY POMIĘDZY KOLUMNAMI",
        "[ODSTEP]=" + n(s.odstep),
        "",
        "#PRZENIESIENIE KOLUMNY WYDRUKU",
        "[PRZENIESKOLUMNE]=" + n(s.przeniesKolumne),
        "",
        "#ODDZIELENIE WIERSZY WYDRUKU",
        "[PUSTALINIA]=" + n(s.pustaLinia),
        "",
        "#WYDRUK PODPISÓW",
        "[PODPIS]=" + n(s.podpis),
        "",
        "#TEKST PODPISU PRACOWNIKA I OSOBY UPOWAŻNIONEJ",
        "[PODPISP]=" + s.podpisP,
        "[PODPISO]=" + s.podpisO,
        "",
        "#STANDARD OGONKÓW",
        "[OGONKI]=" + n(s.ogonki),
        "",
        "#RAPORT",
        "[RAPORTL]=" + s.raportL,
        "[RAPORTO]=" + s.raportO,
        "",
        "#SORTOWANIE LIST",
        "[SORTL]=" + n(s.sortL),
        "[SORTO]=" + n(s.sortO),
        "",
        "#CZCIONKA WYDRUKU",
        "[CZCIONKA]=" + s.czcionka,
        "",
        "#KATALOG TEMP",
        "[TEMP]=" + temp,
    };
    // [DELTEMP] is written only when it is 1, so the default 2 comes back from a file that lacks
    // the key.
    if (s.delTemp == 1)
        lines << "" << "#USUWANIE PLIKU TEMP" << "[DELTEMP]=" + n(s.delTemp);
    return doPliku(lines);
}

QByteArray trescSciezki(const QString& sciezka)
{
    return doPliku({"#PLIK KONFIGURACYJNY OPROGRAMOWANIA RCP", "#SCIEŻKA DANYCH", "[SCIEZKA]=" + sciezka});
}

void CzytajKonfiguracje(int wpisyL, int wpisyO)
{
    Globalne& gl = g();
    // With the defaults and an empty root set here, a missing file leaves both in place.
    gl.ust = Ustawienia{};
    gl.SciezkaDanych.clear();
    std::string content;
    int numer = 0;
    const QString ini = wFolderzeProgramu("DUVUVEDU.INI");
    switch (czytaj(ini, content, numer)) {
    case files::OdczytUstawien::Blad:
        // An error in DUVUVEDU.INI stops before SCIEZKA.INI is read, leaving the data root empty.
        gl.PokazBladPliku(static_cast<int16_t>(numer), ini, QString(), true);
        return;
    case files::OdczytUstawien::Jest:
        czytajUstawienia(content, gl.ust, wpisyL, wpisyO);
        break;
    case files::OdczytUstawien::Brak:
        break;
    }
    const QString sciezka = wFolderzeProgramu("SCIEZKA.INI");
    content.clear();
    switch (czytaj(sciezka, content, numer)) {
    case files::OdczytUstawien::Blad:
        gl.PokazBladPliku(static_cast<int16_t>(numer), sciezka, QString(), true);
        // A failed SCIEZKA.INI read leaves the data root empty.
        gl.SciezkaDanych.clear();
        return;
    case files::OdczytUstawien::Jest:
        gl.SciezkaDanych = sciezkaZTresci(content);
        break;
    case files::OdczytUstawien::Brak:
        break;
    }
}

void ZapiszKonfiguracje()
{
    Globalne& gl = g();
    // Unless the root came from SCIEZKA.INI, it is cleared here, so a SCIEZKA.INI created below
    // holds an empty [SCIEZKA] line.
    if (!gl.sciezkaZPliku)
        gl.SciezkaDanych.clear();
    // The new content replaces the old file whole under its lock: a failed
    // write leaves the old settings in place.
    const QString ini = QString::fromStdString(platform::resolvePath(wFolderzeProgramu("DUVUVEDU.INI").toStdString()));
    const QByteArray tresc = trescKonfiguracji(gl.ust);
    if (const int blad =
            files::ZapiszPlikUstawien(ini.toStdString(), std::string_view(tresc.constData(), tresc.size()))) {
        gl.PokazBladPliku(static_cast<int16_t>(blad), ini, QString(), true);
        // A failed DUVUVEDU.INI write skips SCIEZKA.INI entirely.
        return;
    }
    const QString sciezka = QString::fromStdString(platform::resolvePath(wFolderzeProgramu("SCIEZKA.INI").toStdString()));
    // An existing SCIEZKA.INI is never overwritten.
    if (QFile::exists(sciezka))
        return;
    const QByteArray s = trescSciezki(gl.SciezkaDanych);
    platform::FileError e = platform::FileError::None;
    // CreateNew with no sharing fails if the file appears between the check and the open, and no
    // other program can open it while it is written.
    platform::File f = platform::File::open(sciezka.toStdString(), platform::Access::Write, platform::Share::None,
                                            platform::Disposition::CreateNew, &e);
    if (!f.isOpen() || !f.write(s.constData(), static_cast<size_t>(s.size())))
        gl.PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(f.isOpen() ? f.lastError() : e)), sciezka,
                          QString(), true);
}

} // namespace duvuvedu
