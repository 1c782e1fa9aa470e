// The report layouts of the two lists and the employee list's columns.
#include "files/files.h"
#include "frm_lista_pracownikow.h"
#include "globalne.h"
#include "grupy.h"
#include "libbind/libbind.h"
#include "platform/paths.h"
#include "pozostale.h"
#include "seams/seams.h"
#include "uklad/uklad.h"
#include "wypelnienie_listy.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>

namespace duvuvedu {
namespace {

// Shown when a layout file fails the employee-list checks. The attendance text below is shown bare
// by the kind checks, and with a note about the default layout when a bad byte turns up in a
// start-up attendance load.
const char* const kZlyPracownikow = "Plik definicji raportu listy pracowników jest nieprawidłowy.";
const char* const kZlyObecnosci = "Plik definicji raportu listy obecności jest nieprawidłowy.";

// Codes of positions 1..26 up to the first 0 or code above 26; every later
// position 0.
void kopiujKody(const std::array<uint8_t, 27>& bytes, std::array<uint8_t, kPozycjeUkladu + 1>& uklad)
{
    // Cleared first so that no code of an earlier layout outlives the stop. Bytes 0, 3, 5, 0, 7
    // give positions 1 and 2 the codes 3 and 5 and leave 7 out. bytes[0], the list kind, is never
    // copied.
    uklad.fill(0);
    for (int p = 1; p <= 26; ++p) {
        const uint8_t kod = bytes[p];
        if (kod == 0 || kod > 26)
            break;
        uklad[p] = kod;
    }
}

void ustawKatalogDanych()
{
    const std::string root = platform::resolvePath(g().SciezkaDanych.toStdString() + "/");
    libbind::SetDir(root);
}

} // namespace

// Both lists get the same columns, so an index means the same field in each: 1 to 3 are fixed,
// then 3 + p for each position p with a nonzero code. A layout from kopiujKody has no gaps, so
// codes at positions 1 and 2 make columns 4 and 5.
void frmListaPracownikow::TworzKolumnyListy()
{
    const Globalne& gl = g();
    auto naObu = [this](int16_t i, const QString& key, const QString& h, int w, int a) {
        DodajKolumne(i, key, h, w, a);
        DodajKolumneTemp(i, key, h, w, a);
    };
    naObu(1, "Numer", "Numer", 40, 0);
    naObu(2, "Nazwisko", "Nazwisko", 96, 0);
    naObu(3, "Imię", "Imię", 80, 0);
    // The widths above are the layout's units: each column is made as wide as
    // its header and its longest usual cell need in the list's own font, and
    // as wide as a longer cell (a group run's sums of the entries' and exits'
    // minute stamps run to millions of hours): the list then scrolls sideways.
    std::vector<okna::WzorKolumny> wzory{{okna::kWzorNumeru}, {okna::kWzorNazwiska}, {okna::kWzorImienia}};
    for (int p = 1; p <= 26; ++p)
        if (const uint8_t kod = gl.UkladListyPracownikow[p]) {
            naObu(static_cast<int16_t>(3 + p), QString(), gl.NazwyKolumn[kod], 48, 2);
            wzory.push_back(WzorKolumnyElementu(kod, true));
        }
    okna::UstawKolumny(lstListaPracownikow, wzory, false, okna::Nadmiar::Przewijanie);
}

void frmListaPracownikow::cmdGrupyZwykly()
{
    cmdGrupy->setPalette(palette());
    QFont f = cmdGrupy->font();
    f.setBold(false);
    cmdGrupy->setFont(f);
}

// wyborZDialogu_ sends WczytajUkladyRaportow to the file dialog and is cleared there at once, so a
// later call takes the saved paths.
void frmListaPracownikow::cmdTyp_Click()
{
    g().UkladZPrzycisku = true;
    wyborZDialogu_ = true;
    WczytajUkladyRaportow();
}

// A false from WypelnienieListy means the program was ended, so nothing more is touched. Removing
// column 1 until none is left works because each removal moves the others down.
void frmListaPracownikow::zbudujIZaladujListe()
{
    Globalne& gl = g();
    lstListaPracownikow->clear();
    lstListaPracownikowTemp->clear();
    while (liczbaKolumn() > 0)
        UsunKolumne(1);
    while (liczbaKolumnTemp() > 0)
        UsunKolumneTemp(1);
    TworzKolumnyListy();
    cmdGrupyZwykly();
    bool ok = false;
    if (!WypelnienieListy(*this, ok))
        return;
    // ok stays false when loading stopped early but the program goes on: the message label shows
    // over an empty list and the group button stays off.
    if (!ok) {
        txtKomunikat->show();
        CzyscListe(0);
        show();
        cmdGrupy->setEnabled(false);
        UstawPrzyciskiListy();
        return;
    }
    WyszarzWiersze();
    ZbudujGrupy();
    CzyscTagiTEMP(true);
    FiltrujPracownikow(*this, 0, false);
    WpiszGrupy(*this);
    FiltrGrup();
    SortujWedlug(gl.ust.sortL);
}

// bytes[0] picks the list: 1 the attendance list, 0 the employee list, and any other value changes
// nothing. The result tells WczytajUkladyRaportow whether the employee list was rebuilt, so the
// attendance branch returns false.
bool frmListaPracownikow::zastosujUklad(const std::array<uint8_t, 27>& bytes)
{
    Globalne& gl = g();
    if (bytes[0] == 1) {
        kopiujKody(bytes, gl.UkladListyObecnosci);
        if (odswiezKolumnyObecnosci)
            odswiezKolumnyObecnosci();
        ustawKatalogDanych();
        return false;
    }
    if (bytes[0] != 0)
        return false;
    kopiujKody(bytes, gl.UkladListyPracownikow);
    const bool widoczne = isVisible();
    if (widoczne)
        hide();
    zbudujIZaladujListe();
    // If the rebuild ended the program, this returns at once, without showing the window or
    // setting the data directory.
    if (zakonczony())
        return true;
    if (widoczne)
        show();
    ustawKatalogDanych();
    return true;
}

bool frmListaPracownikow::zaladujUklad(const QString& path, bool listaPracownikow, bool dialog)
{
    Globalne& gl = g();
    const uklad::OdczytUkladu odczyt = uklad::CzytajUklad(platform::resolvePath(path.toStdString()));
    if (!odczyt.ok) {
        g().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(odczyt.blad)), path, QString(), true);
        return false;
    }
    // Zeroed first, so a short read leaves the remaining positions 0, which kopiujKody takes as
    // the end.
    std::array<uint8_t, 27> bytes{};
    std::copy(odczyt.bajty.begin(), odczyt.bajty.end(), bytes.begin());
    // Any byte above 27 rejects the whole file before the extension is looked at. The dialog and
    // an employee-list load clear raportL, and a start-up attendance load clears raportO.
    for (uint8_t b : bytes)
        if (b > 27) {
            if (dialog) {
                g().Komunikat("Plik definicji raportu jest nieprawidłowy.");
                gl.ust.raportL.clear();
            } else if (!listaPracownikow) {
                g().Komunikat(QString(kZlyObecnosci) + "\rZostanie załadowana domyślna definicja raportu");
                gl.ust.raportO.clear();
            } else {
                g().Komunikat(kZlyPracownikow);
                gl.ust.raportL.clear();
            }
            return false;
        }
    // The last two characters, lowercased, decide the kind: "RAPORT.Lp" gives "lp".
    const QString ext = path.right(2).toLower();
    // The path is saved before the kind byte is checked. A kind byte other than 0 is refused with
    // a message when the file came from the dialog or from an employee-list load; an attendance
    // load passes it on.
    if (ext == "lp") {
        gl.ust.raportL = path;
        if (bytes[0] == 0)
            return zastosujUklad(bytes);
        if (dialog || listaPracownikow) {
            g().Komunikat(kZlyPracownikow);
            if (!dialog)
                gl.ust.raportL.clear();
            return false;
        }
        return zastosujUklad(bytes);
    }
    // Mirrors the .lp branch with kind byte 1, but every refusal here clears raportO.
    if (ext == "lo") {
        gl.ust.raportO = path;
        if (bytes[0] == 1)
            return zastosujUklad(bytes);
        if (dialog || listaPracownikow) {
            g().Komunikat(kZlyObecnosci);
            gl.ust.raportO.clear();
            return false;
        }
        return zastosujUklad(bytes);
    }
    if (dialog)
        g().Komunikat("Nieprawidłowe rozszeżenie pliku\rIstnieje podejrzenie, że plik jest nieprawidłowy");
    return false;
}

// After cmdTyp_Click it asks for one file in RAPORTY and loads it as a dialog choice. Otherwise it
// loads the saved employee layout, builds the list itself when that gave nothing, then loads the
// saved attendance layout.
void frmListaPracownikow::WczytajUkladyRaportow()
{
    Globalne& gl = g();
    txtKomunikat->hide();
    if (wyborZDialogu_) {
        wyborZDialogu_ = false;
        QFileDialog cmmPlik(this);
        cmmPlik.setObjectName("cmmPlik");
        cmmPlik.setOption(QFileDialog::DontUseNativeDialog);
        cmmPlik.setAcceptMode(QFileDialog::AcceptOpen);
        // AnyFile lets a name that does not exist be typed, which is why the choice is checked for
        // a folder and for existence.
        cmmPlik.setFileMode(QFileDialog::AnyFile);
        cmmPlik.setDirectory(QString::fromStdString(platform::resolvePath(
            gl.SciezkaDanych.toStdString() + "/" + gl.KatalogDanych.toStdString() + "/RAPORTY/")));
        cmmPlik.setNameFilters({"Wszystkie pliki (*.lo *.lp)", "Plik raportu listy obecności (*.lo)",
                                "Plik raportu listy pracowników (*.lp)"});
        cmmPlik.selectFile(QString());
        if (seams::execDialog(cmmPlik) != QDialog::Accepted)
            return;
        const QStringList wybrane = cmmPlik.selectedFiles();
        const QString plik = wybrane.isEmpty() ? QString() : wybrane.first();
        if (plik.isEmpty() || QFileInfo(plik).isDir())
            return;
        if (!PlikIstnieje(plik)) {
            seams::messageBox("Nieprawidłowa nazwa pliku", seams::Buttons::Ok, seams::Icon::Exclamation,
                              gl.TytulProgramu);
            return;
        }
        zaladujUklad(plik, true, true);
        return;
    }

    // A saved path whose file is gone is forgotten, so the list is built with the current layout.
    if (!gl.ust.raportL.isEmpty() && !PlikIstnieje(gl.ust.raportL))
        gl.ust.raportL.clear();
    bool zaladowano = false;
    if (!gl.ust.raportL.isEmpty()) {
        zaladowano = zaladujUklad(gl.ust.raportL, true, false);
        if (zakonczony())
            return;
    }
    // Whatever the file gave, the employee list is there after start-up.
    if (!zaladowano) {
        zbudujIZaladujListe();
        if (zakonczony())
            return;
    }
    // The attendance layout loads last and only when a path is saved; its result is not used.
    if (gl.ust.raportO.isEmpty())
        return;
    zaladujUklad(gl.ust.raportO, false, false);
}

} // namespace duvuvedu
