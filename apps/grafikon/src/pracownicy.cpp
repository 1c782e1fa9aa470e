/*
 * Loads the employee files of the PERSONEL data folder into the shared employee list and provides
 * helpers that write, read and select its rows. WczytajPracownikow first flags the cards that more
 * than one file carries. It then opens each file with retries, reads and parses it, and checks
 * that the file name matches the surname and the extension matches the current card before filling
 * five columns of a new row. Duplicates, mismatches and a bad card end the program through koniec,
 * while an open or read failure shows its box and returns false. The selection flags in globalne()
 * are sized one past the row count, so rows index them from 1.
 */
#include "pracownicy.h"

#include "globalne.h"
#include "textcode/textcode.h"

#include <admindata/kontekst.h>
#include <admindata/plik_pracownika.h>
#include <admindata/czytniki.h>
#include <admindata/personel.h>
#include <files/files.h>
#include <platform/clock.h>
#include <platform/cp1250.h>
#include <platform/file.h>
#include <platform/paths.h>
#include <seams/seams_core.h>
#include <textcode/textcode.h>

#include <algorithm>

namespace grafikon {

namespace {

const QString kPodpowiedz = QStringLiteral(
    "W celu usunięcia problemu proszę uruchomić program Administrator i wejść w edycję "
    "pracowników w oknie głównym aplikacji.");

// The box, then the end of the program.
void koniec(const QString& tekst)
{
    // The box comes before endProgram so it is seen; callers still return false after this call.
    globalne().Komunikat(tekst);
    seams::endProgram(1);
}

// Trims the spaces of a stored field, then converts it from CP1250 for display.
QString przyciete(std::string_view bajty) { return admindata::z1250(textcode::trimSpaces(bajty)); }

// The card number of a file name: its text after the first "." read as a
// decimal number; 0 when that is no whole number.
int numerRozszerzenia(std::string_view nazwa)
{
    const size_t kropka = nazwa.find('.');
    if (kropka == std::string_view::npos)
        return 0;
    const std::string_view r = nazwa.substr(kropka + 1);
    // Example: "KOWALSKI.012" gives 12; "ABC.1X" or a name with no dot gives 0. The nine-digit cap
    // keeps stoi within int range.
    if (r.empty() || r.size() > 9 || !std::all_of(r.begin(), r.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(std::string(r));
}

} // namespace

void ZnajdzPowtorzoneNumery()
{
    admindata::ZnajdzPowtorzoneNumery(globalne().kontekstDanych(), globalne().PowtorzoneNumery);
}

bool WczytajPracownikow(PasekPostepu& pasek)
{
    GrafikonGlobals& g = globalne();
    pasek.ustaw(0);
    seams::pump();

    const std::string dir = g.kontekstDanych().wDanych("PERSONEL");
    // A folder the program may not enter is as good as missing; every path
    // below is built from `dir`, so the current folder stays where it is.
    if (!platform::canEnterDir(dir)) {
        koniec(QStringLiteral("Nie odnazliono katalogu z danymi pracowników.") + "\r" +
               QStringLiteral("W celu skonfigurowania na nowo katalogu, uruchom program Administrator."));
        return false;
    }
    ZnajdzPowtorzoneNumery();

    const std::vector<std::string> nazwy = admindata::PlikiPracownikow(dir);
    // One step more than there are files, so the bar ends short of 100: four files give steps of
    // 20 and the bar stops at 80.
    const float krok = 100.0f / static_cast<float>(nazwy.size() + 1);
    float postep = 0;
    ListaPracownikow* lista = g.listaPracownikow;
    lista->wyczysc();
    // Rows count from 1; wiersz advances only when a row is added, so a damaged file leaves no
    // gap.
    int wiersz = 1;
    const QString katalogTekst = QString::fromStdString(dir) + "/";

    for (const std::string& nazwa : nazwy) {
        platform::FileError e = platform::FileError::None;
        platform::File f = files::OtworzZPonowieniami(platform::entryPath(dir, nazwa), platform::Access::Read,
                                                      platform::Share::Read,
                                                      platform::Disposition::OpenExisting, &e, seams::pump);
        if (!f.isOpen()) {
            if (e == platform::FileError::SharingViolation) {
                g.Komunikat(QStringLiteral("Dane pracowników są zablokowane przez inny program.") + "\r" +
                            QStringLiteral("Poczekaj chwilę i uruchom program ponownie."));
            } else {
                g.PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)), QString(), QString(), true);
            }
            return false;
        }
        std::string bajty;
        if (!f.readAll(bajty)) {
            g.PokazBladPliku(57, QString(), QString(), true);
            return false;
        }

        const int numer = numerRozszerzenia(nazwa);
        // Only cards flagged as repeated are tracked, and the second file seen with such a card
        // ends the program. The 1..999 check keeps the index within 0..998.
        if (numer >= 1 && numer <= 999 && g.PowtorzoneNumery[static_cast<size_t>(numer - 1)]) {
            if (g.NapotkaneNumery[static_cast<size_t>(numer - 1)]) {
                koniec(QStringLiteral("Niektóre numery kart pracowników są zdublowane. ") + "\r" + kPodpowiedz);
                return false;
            }
            g.NapotkaneNumery[static_cast<size_t>(numer - 1)] = true;
        }

        const admindata::OdczytPliku o = admindata::czytajPlikPracownika(bajty);
        const int32_t liczba = o.liczbaRekordow;
        // A count below zero, a file that ends inside its texts or whose last
        // counted record is torn: the file is damaged, never read with zeros.
        const bool uszkodzony = liczba < 0 || o.obciety || (liczba >= 1 && !o.historiaPrzeczytana);
        const std::string nazwa1250 = platform::utf8ToCp1250(nazwa);
        // A damaged file only shows a box; loading goes on with the next file and adds no row.
        if (uszkodzony) {
            g.Komunikat(QStringLiteral("Wykryto nieprawidłowy plik ") + QString::fromStdString(nazwa) +
                        QStringLiteral(" w katalogu") + "\r" + katalogTekst + "\r" + kPodpowiedz);
        } else if (nazwa1250.size() >= 5) {
            // Example: "NOWAK.005" is 9 bytes, so the first 5 bytes of the surname's file name are
            // compared with "NOWAK".
            const size_t dlugoscRdzenia = nazwa1250.size() - 4;
            const std::string wlasny =
                admindata::NazwaPlikuZTekstu(o.plik.surname).substr(0, dlugoscRdzenia);
            // A readable file with no record, or with a stem other than its surname's, ends the
            // program.
            if (liczba < 1 || !platform::sameName(wlasny, std::string_view(nazwa1250).substr(0, dlugoscRdzenia))) {
                koniec(QStringLiteral("Wykryto błędne pliki z danymi pracowników.") + "\r" + kPodpowiedz);
                return false;
            }
            const int karta = admindata::BiezacaKarta(o.plik.history);
            if (karta < 1 || karta > 999) {
                koniec(QStringLiteral("Wykryto nieprawidłowy plik ") + QString::fromStdString(nazwa) +
                       QStringLiteral(" w katalogu") + "\r" + katalogTekst + "\r" + kPodpowiedz);
                return false;
            }
            // The extension must equal the history's current card; a file whose card is not
            // repeated can still fail here.
            if (numer != karta) {
                koniec(QStringLiteral("Wykryto nieprawidłowe pliki zawierające dane pracowników.") + "\r" +
                       kPodpowiedz);
                return false;
            }
            const admindata::EmployeeFile& p = o.plik;
            WpiszDoListy(1, wiersz, QString::fromStdString(textcode::NumerTrzycyfrowy(static_cast<int16_t>(karta))));
            WpiszDoListy(2, wiersz, przyciete(p.surname));
            WpiszDoListy(3, wiersz, przyciete(p.firstName));
            // The base library's no-plan marker is shown as the program's own no-plan text.
            WpiszDoListy(4, wiersz, p.plan == admindata::kBrakPlanu ? kBrakPlanu : przyciete(p.plan));
            WpiszDoListy(5, wiersz, przyciete(p.group.value_or(std::string())));
            ++wiersz;
        }

        // Capped at 100 in case the float steps add up past it.
        postep = std::min(100.0f, postep + krok);
        pasek.ustaw(static_cast<int>(postep));
        f.close();
        seams::pump();
    }
    // Index 0 is unused; every row starts unselected.
    g.WybraniPracownicy.assign(static_cast<size_t>(lista->liczbaWierszy()) + 1, false);
    return true;
}

void WpiszDoListy(int kolumna, int wiersz, const QString& tekst)
{
    ListaPracownikow* lista = globalne().listaPracownikow;
    // Column 1, or a row below 1, inserts a row at wiersz instead of writing a cell.
    if (kolumna >= 2 && wiersz >= 1)
        lista->ustawTekst(wiersz, kolumna, tekst);
    else
        lista->dodajWiersz(wiersz, tekst);
}

QString CzytajZListy(int kolumna, int wiersz)
{
    // Same split as WpiszDoListy: column 1 or a row below 1 reads column 1.
    return globalne().listaPracownikow->tekst(wiersz, kolumna >= 2 && wiersz >= 1 ? kolumna : 1);
}

void ZaznaczonePozycje()
{
    GrafikonGlobals& g = globalne();
    ListaPracownikow* lista = g.listaPracownikow;
    // The list is disabled while its selection is copied and enabled again afterwards.
    lista->ustawWlaczona(false);
    const int n = lista->liczbaWierszy();
    g.WybraniPracownicy.assign(static_cast<size_t>(n) + 1, false);
    for (int r = 1; r <= n; ++r)
        g.WybraniPracownicy[static_cast<size_t>(r)] = lista->zaznaczony(r);
    lista->ustawWlaczona(true);
}

QString NazwaPlikuZTekstu(const QString& tekst)
{
    return admindata::z1250(admindata::NazwaPlikuZTekstu(admindata::do1250(tekst)));
}

} // namespace grafikon
