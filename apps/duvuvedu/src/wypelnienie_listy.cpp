/*
 * Fills the employee list from the files of the data directory's PERSONEL folder in two passes.
 * ZnajdzPowtorzoneNumery first marks every card number that ends more than one file name.
 * WypelnienieListy then opens each file and stops at a locked or unreadable file or at the second
 * file of a marked card. It checks each name against its surname, writes one row per good file,
 * and stores each card's group, file name and plan index in the globals. WypelnienieListy must set
 * g_wlasciciel before the progress helpers run, since they reach the start window through it.
 */
#include "wypelnienie_listy.h"
#include "textcode/qtext.h"

#include "admindata/personel.h"
#include "admindata/plik_pracownika.h"
#include "files/files.h"
#include "frm_lista_pracownikow.h"
#include "globalne.h"
#include "platform/cp1250.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "okna_programu.h"
#include "pozostale.h"
#include "seams/seams.h"
#include "textcode/textcode.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <optional>

namespace duvuvedu {
namespace {

std::string katalogPersonel()
{
    const Globalne& gl = g();
    return platform::resolvePath(platform::joinPath(
        platform::joinPath(gl.SciezkaDanych.toStdString(), gl.KatalogDanych.toStdString()), "PERSONEL"));
}

// The card a file name's extension (all after the first ".") names.
std::optional<int> kartaZRozszerzenia(const std::string& name)
{
    // The part after the first dot must be 1 to 6 digits naming a card in 1..kKarty. "NOWAK.007"
    // gives 7, while "A.B.7" and "NOWAK.000" give nothing. Six digits keep stoi in range, and
    // callers index arrays with the result minus 1.
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return std::nullopt;
    const std::string ext = name.substr(dot + 1);
    if (ext.empty() || ext.size() > 6 || !std::all_of(ext.begin(), ext.end(), ::isdigit))
        return std::nullopt;
    const int n = std::stoi(ext);
    if (n < 1 || n > kKarty)
        return std::nullopt;
    return n;
}

using textcode::z1250;

const char* const kAdministrator =
    "W celu usunięcia problemu proszę uruchomić program Administrator i wejść w edycję pracowników w "
    "oknie głównym aplikacji.";

frmListaPracownikow* g_wlasciciel = nullptr;  // whose registry holds the program's own start window

// Takes the window from get without the isLoaded check the other two helpers make, and resets the
// bar to 0.
void pokazOkno()
{
    auto& o = g_wlasciciel->okna.get<frmOknoPoczatkowe>();
    o.prgBar->setValue(0);
    o.show();
}
void postep(int p)
{
    if (g_wlasciciel->okna.isLoaded<frmOknoPoczatkowe>())
        g_wlasciciel->okna.get<frmOknoPoczatkowe>().prgBar->setValue(p);
}
void ukryjOkno()
{
    if (g_wlasciciel->okna.isLoaded<frmOknoPoczatkowe>())
        g_wlasciciel->okna.get<frmOknoPoczatkowe>().hide();
}

} // namespace

void ZnajdzPowtorzoneNumery()
{
    Globalne& gl = g();
    gl.ZdublowaneKarty.fill(false);
    std::array<bool, kKarty> widziane{};
    for (const std::string& name : admindata::PlikiPracownikow(katalogPersonel())) {
        if (const auto k = kartaZRozszerzenia(name)) {
            if (widziane[*k - 1])
                gl.ZdublowaneKarty[*k - 1] = true;
            widziane[*k - 1] = true;
        }
        seams::pump();
    }
}

bool WypelnienieListy(frmListaPracownikow& okno, bool& ok)
{
    Globalne& gl = g();
    ok = false;
    g_wlasciciel = &okno;
    pokazOkno();
    seams::pump();
    // A reload keeps no group of an employee whose file is gone.
    gl.GrupaPracownika.fill("Bez grupy");
    // Duplicates are found before the second pass, so that pass can tell the first file of a
    // flagged card, which it loads, from the second, which ends loading.
    ZnajdzPowtorzoneNumery();
    gl.LiczbaPlanow = 0;
    // Index 0 of NazwyPlanow stays empty; plans count from 1 up to LiczbaPlanow.
    gl.NazwyPlanow.assign(1, QString());
    int16_t wiersz = 1;
    std::array<bool, kKarty> widzianeZdublowane{};

    const std::string dir = katalogPersonel();
    const std::vector<std::string> pliki = admindata::PlikiPracownikow(dir);
    if (pliki.empty()) {
        okno.cmdDrukuj->setEnabled(false);
        okno.cmdWyswietl->setEnabled(false);
        ukryjOkno();
        return zakonczZKomunikatem(
            "Pliki z danymi pracowników nie istnieją.\rUtwórz pracowników i powtórnie uruchom program.");
    }
    okno.UstawSortowanie(false);
    okno.lstListaPracownikow->clear();
    // Each file adds an equal share and the bar shows the whole part, capped at 100: three files
    // show 33, 66 and 99.
    const double krok = 100.0 / static_cast<double>(pliki.size());
    double suma = 0;

    for (const std::string& name : pliki) {
        const std::string path = platform::entryPath(dir, name);
        // A file another program holds is tried six times a second apart.
        platform::FileError e = platform::FileError::None;
        platform::File f = files::OtworzZPonowieniami(path, platform::Access::Read, platform::Share::Read,
                                                      platform::Disposition::OpenExisting, &e, seams::pump);
        if (!f.isOpen()) {
            // A locked file returns true with ok still false, so the caller shows its message over
            // an empty list. Any other open error shows the file error box and returns whatever
            // zakonczZKomunikatem gives.
            if (e == platform::FileError::SharingViolation) {
                seams::messageBox("Dane pracowników są zablokowane przez inny program.\rPoczekaj chwilę i "
                                  "uruchom program ponownie.",
                                  seams::Buttons::Ok, seams::Icon::Critical, gl.TytulProgramu);
                ukryjOkno();
                return true;
            }
            g().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)), z1250(name), QString(), false);
            ukryjOkno();
            return zakonczZKomunikatem("Dostęp do plików pracowników niemożliwy.");
        }
        if (const auto k = kartaZRozszerzenia(name); k && gl.ZdublowaneKarty[*k - 1]) {
            if (widzianeZdublowane[*k - 1]) {
                ukryjOkno();
                return zakonczZKomunikatem("Niektóre numery kart pracowników są zdublowane. \r"
                                           + QString(kAdministrator));
            }
            widzianeZdublowane[*k - 1] = true;
        }
        std::string bytes;
        f.readAll(bytes);
        f.close();

        // In code page 1250 each letter is one byte, so dropping four bytes removes ".007" and
        // NOWAK.007 leaves the stem "nowak". A name under 5 bytes counts as damaged. The stem must
        // match the start of the name made from the surname, so a stem shorter than that name
        // passes.
        const std::string nazwa1250 = platform::utf8ToCp1250(name);
        const admindata::OdczytPliku odczyt = admindata::czytajPlikPracownika(bytes);
        bool uszkodzony = odczyt.obciety || !odczyt.historiaPrzeczytana || nazwa1250.size() < 5;
        int karta = 0;
        if (!uszkodzony) {
            const QString stem = z1250(nazwa1250.substr(0, nazwa1250.size() - 4)).toLower();
            const QString zNazwiska = NazwaPlikuZTekstu(z1250(odczyt.plik.surname)).toLower();
            if (stem != zNazwiska.left(stem.size())) {
                ukryjOkno();
                return zakonczZKomunikatem("Wykryto błędne pliki z danymi pracowników.\r" + QString(kAdministrator));
            }
            // A card from the history that falls outside 1..kKarty also marks the file damaged.
            karta = admindata::BiezacaKarta(odczyt.plik.history, admindata::RownyStempel::Pierwszy);
            uszkodzony = karta < 1 || karta > kKarty;
        }
        if (uszkodzony) {
            const QString pytanie = "Wykryto nieprawidłowy plik: " + z1250(nazwa1250) + " danych w katalogu: "
                + QString::fromStdString(dir) + "\rNależy uruchomić Edytor Pracowników i poprawić dane pracowników."
                + "\rCzy kontynuować ładowanie danych?";
            // Yes skips the file with no row, though it still counts toward progress. No ends the
            // program with code 1 and returns false.
            if (seams::messageBox(pytanie, seams::Buttons::YesNo, seams::Icon::Critical, gl.TytulProgramu)
                != seams::Answer::Yes) {
                ukryjOkno();
                zakonczProgram(1);
                return false;
            }
        } else {
            const QString grupa = odczyt.plik.group ? z1250(*odczyt.plik.group) : QString();
            gl.GrupaPracownika[karta - 1] = grupa;
            okno.ListWrite(1, wiersz, QString::fromStdString(textcode::NumerTrzycyfrowy(static_cast<int16_t>(karta))));
            okno.ListWrite(2, wiersz, z1250(odczyt.plik.surname).trimmed());
            okno.ListWrite(3, wiersz, z1250(odczyt.plik.firstName).trimmed());
            // Layout columns line up with TworzKolumnyListy at 3 + p. The group code gets the
            // group name, and every other code gets "00:00".
            for (int p = 1; p <= 26; ++p) {
                const uint8_t kod = gl.UkladListyPracownikow[p];
                if (kod != 0)
                    okno.ListWrite(static_cast<int16_t>(3 + p), wiersz, kod == 22 ? grupa : QString("00:00"));
            }
            gl.PlikiPracownikow[karta - 1] = QString::fromStdString(name);
            const QString plan = z1250(odczyt.plik.plan);
            int32_t indeks = 0;
            // Equal plan names share an index: plans A, B, A get 1, 2, 1.
            for (int32_t i = 1; i <= gl.LiczbaPlanow; ++i)
                if (gl.NazwyPlanow[i] == plan) {
                    indeks = i;
                    break;
                }
            if (indeks == 0) {
                gl.NazwyPlanow.push_back(plan);
                indeks = ++gl.LiczbaPlanow;
            }
            gl.PlanPracownika[karta - 1] = indeks;
            ++wiersz;
        }
        suma += krok;
        postep(std::min(100, static_cast<int>(suma)));
        seams::pump();
    }
    // One flag per row plus an unused index 0, so rows are indexed from 1.
    gl.FlagiWierszy.assign(static_cast<size_t>(okno.liczbaWierszy()) + 1, false);
    ukryjOkno();
    ok = true;
    return true;
}

} // namespace duvuvedu
