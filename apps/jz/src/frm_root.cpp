/*
 * Implements the main JZ window. It holds tick lists of readers and employees, a report list, the
 * report period, a printer choice and buttons. Form_Load must run after construction: it guards
 * against a second copy, opens the data, loads the tables, fills the lists, sets up printing and
 * applies JZ.INI. Shared state lives in globalne(): tables, group choice, ticks and print channel.
 * The group dialog narrows the employee list through PrzebudujPracownikow, and cmdPrzelicz_Click
 * prepares a report and fills lstRaport from TabelaZdarzen. While a list is rebuilt, its hidden
 * "Temp" twin is shown in its place. zakoncz saves JZ.INI and ends the program after the user
 * confirms.
 */
#include "frm_root.h"

#include "admindata/grupy.h"
#include "frm_eksportuj/frm_eksportuj.h"
#include "frm_eksportuj/postep_okna.h"
#include "frm_grupy.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "jz_gra/frm_tmp.h"
#include "libbind/libbind.h"
#include "listy/listy.h"
#include "listy_jz.h"
#include "okna/frm_about.h"
#include "okna/frm_obrazek.h"
#include "okna/pole_daty.h"
#include "okna/szerokosc_kolumn.h"
#include "okna/widzety.h"
#include "platform/paths.h"
#include "plik_ini.h"
#include "podlacz_wydruk.h"
#include "powloka/start.h"
#include "przeliczenie.h"
#include "rejestr/rejestr.h"
#include "zdarzenia.h"
#include "textcode/qtext.h"
#include "wydruk/kanal.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <vector>

namespace jz {
namespace {

// The version shown in the about box.
const okna::WersjaProgramu kWersjaProgramu{2, 0, 0};
// The background of cmdGrupy while the group choice narrows the employee list.
const QColor kKolorGrup(187, 255, 187);

// A file or folder of the program folder, found under any letter case.
std::string wKataloguProgramu(const char* nazwa)
{
    return platform::resolvePath(platform::joinPath(powloka::KatalogProgramu().toStdString(), nazwa));
}

// The numbers (first column) of a check-box list's ticked rows.
std::vector<int> zaznaczoneNumery(const QTreeWidget* lista)
{
    std::vector<int> numery;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lista->topLevelItem(i);
        // The first column holds zero-padded numbers, so "007" gives 7.
        if (item->checkState(0) == Qt::Checked)
            numery.push_back(item->text(0).toInt());
    }
    return numery;
}

} // namespace

frmRoot::frmRoot(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmRoot");
    // The Temp lists copy the columns of their real lists and stay hidden except during a rebuild.
    lstCzytniki = listy::ListaZaznaczen("lstCzytniki", {"Numer", "Nazwa rejestratora"}, this);
    lstPracownicy = listy::ListaZaznaczen("lstPracownicy", {"Numer", "Nazwisko", "Imię", "Grupa"}, this);
    lstPracownicyTemp = listy::ListaZaznaczen("lstPracownicyTemp", {"Numer", "Nazwisko", "Imię", "Grupa"}, this);
    lstPracownicyTemp->hide();
    cmdZC[0] = okna::przycisk("cmdZC_0", "&Zaznacz", this);
    cmdZC[1] = okna::przycisk("cmdZC_1", "&Odznacz", this);
    cmdZP[0] = okna::przycisk("cmdZP_0", "Z&aznacz", this);
    cmdZP[1] = okna::przycisk("cmdZP_1", "O&dznacz", this);
    lblRaport = okna::etykieta("lblRaport", "Raport JZ za okres :", this);
    lblOkres = okna::etykieta("lblOkres", kBrakOkresu, this);
    lstRaport = listy::ListaRaportu(
        "lstRaport", {"Data", "Rejestr.", "Nazwa rejestr.", "We.", "Wy.", "Karta", "Nazwisko", "Imię"}, this);
    lstRaportTemp = listy::ListaRaportu(
        "lstRaportTemp", {"Data", "Czyt.", "Nazwa czyt.", "We.", "Wy.", "Karta", "Nazwisko", "Imię"}, this);
    lstRaportTemp->hide();

    fraPrzedzial = new QGroupBox("Przedział raportu JZ", this);
    fraPrzedzial->setObjectName("fraPrzedzial");
    // These are starting dates only; CzytajPlikINI replaces them from JZ.INI when the file has
    // them. The start date cannot go before the first day of 2000.
    dtpOd = new okna::PoleDaty(QDate(2000, 6, 4), fraPrzedzial);
    dtpOd->setObjectName("dtpOd");
    dtpOd->setMinimumDate(QDate(2000, 1, 1));
    dtpDo = new okna::PoleDaty(QDate(2001, 6, 4), fraPrzedzial);
    dtpDo->setObjectName("dtpDo");
    cmdPrzelicz = okna::przycisk("cmdPrzelicz", "&Wyświetl", fraPrzedzial);
    cmdGrupy = okna::przycisk("cmdGrupy", "&Grupy", fraPrzedzial);
    auto* przedzial = new QHBoxLayout(fraPrzedzial);
    przedzial->addWidget(new QLabel("Od", fraPrzedzial));
    przedzial->addWidget(dtpOd);
    przedzial->addWidget(new QLabel("do", fraPrzedzial));
    przedzial->addWidget(dtpDo);
    przedzial->addWidget(cmdPrzelicz);
    przedzial->addWidget(cmdGrupy);

    fraWydruk = new QGroupBox("Wydruk", this);
    fraWydruk->setObjectName("fraWydruk");
    cboDrukarka = new QComboBox(fraWydruk);
    cboDrukarka->setObjectName("cboDrukarka");
    cboDrukarka->setEditable(false);
    cmdDrukuj = okna::przycisk("cmdDrukuj", "&Drukuj", fraWydruk);
    auto* wydruk = new QHBoxLayout(fraWydruk);
    wydruk->addWidget(cboDrukarka, 1);
    wydruk->addWidget(cmdDrukuj);

    cmdCopyright = okna::przycisk("cmdCopyright", "Copyright © Morvela", this);
    cmdZamknij = okna::przycisk("cmdZamknij", "&Zamknij", this);

    auto* grid = new QGridLayout(this);
    auto kolumna = [](QTreeWidget* lista, QTreeWidget* zastepcza, QPushButton* a, QPushButton* b) {
        auto* v = new QVBoxLayout;
        v->addWidget(lista);
        if (zastepcza)
            v->addWidget(zastepcza);
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b);
        h->addStretch();
        v->addLayout(h);
        return v;
    };
    grid->addLayout(kolumna(lstCzytniki, nullptr, cmdZC[0], cmdZC[1]), 0, 0);
    grid->addLayout(kolumna(lstPracownicy, lstPracownicyTemp, cmdZP[0], cmdZP[1]), 0, 1);
    auto* okres = new QHBoxLayout;
    okres->addWidget(lblRaport);
    okres->addWidget(lblOkres);
    okres->addStretch();
    grid->addLayout(okres, 1, 0, 1, 2);
    grid->addWidget(lstRaport, 2, 0, 1, 2);
    grid->addWidget(lstRaportTemp, 3, 0, 1, 2);
    // The frame of the period beside cmdCopyright, the printing frame beside
    // cmdZamknij: each pair on one line, as the keyboard order goes.
    grid->addWidget(fraPrzedzial, 4, 0);
    grid->addWidget(cmdCopyright, 4, 1, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(fraWydruk, 5, 0);
    grid->addWidget(cmdZamknij, 5, 1, Qt::AlignRight | Qt::AlignBottom);

    const std::vector<okna::WzorKolumny> pracownicy{
        {okna::kWzorNumeru}, {okna::kWzorNazwiska}, {okna::kWzorImienia}, {okna::kWzorGrupy}};
    okna::UstawKolumny(lstCzytniki, {{okna::kWzorNumeru}, {okna::kWzorNazwyCzytnika}}, true);
    okna::UstawKolumny(lstPracownicy, pracownicy, true);
    okna::UstawKolumny(lstPracownicyTemp, pracownicy, true);
    // The report columns are fitted to sample texts shaped like their contents, such as a date
    // with a weekday and a time.
    const std::vector<okna::WzorKolumny> raport{
        {"28-12-2026 Wt"}, {okna::kWzorNumeru}, {okna::kWzorNazwyCzytnika}, {"23:59"},
        {"23:59Sł."}, {okna::kWzorNumeru}, {okna::kWzorNazwiska}, {okna::kWzorImienia}};
    okna::UstawKolumny(lstRaport, raport);
    okna::UstawKolumny(lstRaportTemp, raport);

    // Each widget is chained to the next for Tab. The hidden Temp lists and the labels are left
    // out.
    QWidget* kolejnosc[] = {lstCzytniki, lstPracownicy, cmdZC[0], cmdZC[1], cmdZP[0], cmdZP[1], lstRaport,
                            dtpOd, dtpDo, cmdPrzelicz, cmdGrupy, cmdCopyright, cboDrukarka, cmdDrukuj, cmdZamknij};
    for (size_t i = 1; i < std::size(kolejnosc); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    connect(cmdZC[0], &QPushButton::clicked, this, [this] { cmdZC_Click(0); });
    connect(cmdZC[1], &QPushButton::clicked, this, [this] { cmdZC_Click(1); });
    connect(cmdZP[0], &QPushButton::clicked, this, [this] { cmdZP_Click(0); });
    connect(cmdZP[1], &QPushButton::clicked, this, [this] { cmdZP_Click(1); });
    connect(cmdPrzelicz, &QPushButton::clicked, this, &frmRoot::cmdPrzelicz_Click);
    connect(cmdGrupy, &QPushButton::clicked, this, &frmRoot::cmdGrupy_Click);
    connect(cmdDrukuj, &QPushButton::clicked, this, &frmRoot::cmdDrukuj_Click);
    connect(cmdCopyright, &QPushButton::clicked, this, &frmRoot::cmdCopyright_Click);
    connect(cmdZamknij, &QPushButton::clicked, this, &frmRoot::cmdZamknij_Click);
    // Any change of printer entry recomputes KanalWydruku at once.
    connect(cboDrukarka, &QComboBox::currentIndexChanged, this, &frmRoot::cboDrukarka_Click);
    connect(dtpOd, &okna::PoleDaty::dataZatwierdzona, this, &frmRoot::dtpOd_Change);
    connect(dtpDo, &okna::PoleDaty::dataZatwierdzona, this, &frmRoot::dtpDo_Change);
    // A header click stores that column as the sort key and sorts ascending. At other times the
    // lists sort only when posortuj is called.
    connect(lstCzytniki->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        kluczCzytnikow_ = c;
        posortuj(lstCzytniki);
    });
    connect(lstPracownicy->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        kluczPracownikow_ = c;
        posortuj(lstPracownicy);
    });

    // The buttons get the filter too, so Escape and the list keys work while a button has focus.
    for (QWidget* w : std::initializer_list<QWidget*>{lstCzytniki, lstPracownicy, cmdZC[0], cmdZC[1], cmdZP[0],
                                                      cmdZP[1]})
        w->installEventFilter(this);

    // The destructor clears this registration so the lookup cannot return a deleted list.
    listy::ZarejestrujListe(kListaRaportu, [this] { return lstRaport; });
}

frmRoot::~frmRoot()
{
    listy::ZarejestrujListe(kListaRaportu, nullptr);
}

// Returns false when the program must not go on: another copy is running or opening the data
// failed.
bool frmRoot::Form_Load()
{
    JzGlobals& g = globalne();
    // One copy per user: a second start says so and ends.
    if (!powloka::JednaKopia(g, "JZ", "Program JZ jest już uruchomiony."))
        return false;
    // The group window, whose list the lists below fill.
    seams::programWindows().get<frmGrupy>().ustawGlowne(this);
    // The data root (the last non-empty [SCIEZKA], else the program folder),
    // the libraries, then the data folders; each failure has shown its box.
    if (!powloka::OtworzDane(g, {.regula = inifile::RegulaSciezki::OstatniaNiepusta,
                                 .biblioteki = {libbind::Lib::Velbase, libbind::Lib::Velevedt},
                                 .folderProgramu = "RAPORTY.TXT",
                                 .folderDanych = "ODCZYTY"}))
        return false;
    setWindowTitle(g.TytulProgramu);
    // The tables, then the lists filled from them, their columns fitted.
    wczytajTabele();
    wypelnijListy();
    okna::DopasujKolumny(lstCzytniki);
    okna::DopasujKolumny(lstPracownicy);
    // The printers, then the text port and the ASCII file; the first entry
    // filled into the empty box is the current one, and the channel follows it.
    {
        // The blocker stops each added entry from firing cboDrukarka_Click. The channel is set
        // once, right after.
        const QSignalBlocker blokada(cboDrukarka);
        wydruk::WypelnijDrukarki(*cboDrukarka);
    }
    cboDrukarka_Click();
    // The port window takes the settings just read.
    CzytajPlikINI();
    PodlaczWydruk(*this);
    g.NazwaPakietu = rejestr::CzytajPakiet();
    // Both lists sort by their stored keys, which a header click may change later.
    posortuj(lstPracownicy);
    posortuj(lstCzytniki);
    lblOkres->setText(kBrakOkresu);
    return true;
}

void frmRoot::wczytajTabele()
{
    JzGlobals& g = globalne();
    // The splash window with a progress bar covers the loading. The pump lets it paint before
    // loading blocks the event loop.
    okna::frmObrazek obrazek(g.TytulProgramu, QStringLiteral("Trwa ładowanie danych"));
    obrazek.show();
    seams::pump();
    okna::PasekObrazka pasek(obrazek.prgBar);
    const admindata::Kontekst k = g.kontekstDanych();
    admindata::WczytajPracownikow(k, g.pracownicy, &pasek);
    g.TabelaGrup.clear();
    // A group file that cannot be read counts as missing: entry 0 alone.
    if (admindata::WczytajGrupy(k, g.TabelaGrup) == admindata::WynikGrup::Blad || g.TabelaGrup.empty())
        g.TabelaGrup.assign(1, kBezGrupy);
    // Entry 0 always becomes kBezGrupy, even when the group file supplied its own first entry.
    g.TabelaGrup[0] = kBezGrupy;
    admindata::WczytajCzytniki(k, g.czytniki, &pasek);
    obrazek.hide();
    DopiszGrupyPracownikow(g);
}

void frmRoot::wypelnijListy()
{
    JzGlobals& g = globalne();
    wypelnijGrupy();
    // Employees 1..999 and readers 1..250 are listed, and index 0 is never shown. The tables must
    // therefore hold at least 1000 and 251 entries. Numbers are padded to three digits, so 7
    // becomes "007".
    for (int c = 1; c < 1000; ++c) {
        const admindata::EmployeeTableEntry& p = g.pracownicy[static_cast<size_t>(c)];
        if (p.present)
            listy::DodajWiersz(lstPracownicy, {textcode::zeroPadded(c, 3), p.nazwisko, p.imie, p.grupa}, false);
    }
    for (int r = 1; r <= 250; ++r) {
        const admindata::ReaderTableEntry& c = g.czytniki[static_cast<size_t>(r)];
        if (c.present)
            listy::DodajWiersz(lstCzytniki, {textcode::zeroPadded(r, 3), c.nazwa}, false);
    }
}

void frmRoot::wypelnijGrupy()
{
    JzGlobals& g = globalne();
    // The list comes through kListaGrup, so it is whatever frmGrupy the registry holds at this
    // moment.
    QTreeWidget* lista = listy::lista(kListaGrup);
    // Sorting stays off while rows go in by row number, then the list sorts once by column 0.
    lista->setSortingEnabled(false);
    lista->clear();
    for (size_t k = 0; k < g.TabelaGrup.size(); ++k) {
        // Rows are 1-based, so group k goes to row k+1. Its marker keeps k, which
        // frmGrupy::cmdWyswietl_Click reads back after sorting has moved the rows.
        const auto wiersz = static_cast<int16_t>(k + 1);
        listy::WpiszDoListy(1, wiersz, g.TabelaGrup[k], kListaGrup);
        listy::UstawZnacznik(1, wiersz, QString::number(k), kListaGrup);
        // A group without an entry in WyborGrup goes in unticked.
        listy::UstawZaznaczenie(wiersz, k < g.WyborGrup.size() && g.WyborGrup[k] ? 1 : 0, kListaGrup);
    }
    lista->sortItems(0, Qt::AscendingOrder);
    okna::DopasujKolumny(lista);
}

void frmRoot::posortuj(QTreeWidget* lista)
{
    // Any list other than lstCzytniki sorts by the employee key.
    lista->sortItems(lista == lstCzytniki ? kluczCzytnikow_ : kluczPracownikow_, Qt::AscendingOrder);
}

bool frmRoot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const auto key = static_cast<Qt::Key>(k->key());
        // obsluzony decides whether the key stops here. Escape is always consumed, even when the
        // user declines to quit.
        bool obsluzony = true;
        if (key == Qt::Key_Escape) {
            zakoncz();
        } else {
            // Keys on lstCzytniki or its two buttons act on the readers, and all others act on the
            // employees.
            QTreeWidget* lista = watched == lstCzytniki || watched == cmdZC[0] || watched == cmdZC[1]
                                     ? lstCzytniki
                                     : lstPracownicy;
            obsluzony = KlawiszListy(lista, key, k->modifiers());
        }
        // The characters typed into the employee list gather for the hidden game.
        if (watched == lstPracownicy && !zakonczono_) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                lstPracownicy_KeyPress(buforKlawiszy_, 13, this);
            else
                for (const QChar c : k->text())
                    lstPracownicy_KeyPress(buforKlawiszy_, static_cast<int16_t>(c.unicode()), this);
        }
        if (obsluzony)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmRoot::cmdZC_Click(int index) { listy::ZaznaczPodswietlone(lstCzytniki, index == 0); }

void frmRoot::cmdZP_Click(int index) { listy::ZaznaczPodswietlone(lstPracownicy, index == 0); }

void frmRoot::dtpOd_Change() { okna::PoprawPoczatek(*dtpOd, *dtpDo, okna::dzisiaj()); }

void frmRoot::dtpDo_Change() { okna::PoprawKoniec(*dtpOd, *dtpDo, okna::dzisiaj()); }

void frmRoot::cboDrukarka_Click()
{
    // An empty box gives index -1, which is passed on as is.
    globalne().KanalWydruku = wydruk::KanalZPozycji(cboDrukarka->currentIndex(), cboDrukarka->count());
}

void frmRoot::cmdDrukuj_Click()
{
    // With an empty report, the user is offered a recompute. If the list is still empty
    // afterwards, nothing is printed.
    if (lstRaport->topLevelItemCount() == 0) {
        if (seams::messageBox("Brak danych do wydruku.\rCzy przeliczyć raport JZ dla ustawionych parametrów?",
                              seams::Buttons::YesNo, seams::Icon::Information, globalne().TytulProgramu,
                              this) != seams::Answer::Yes)
            return;
        cmdPrzelicz_Click();
        if (lstRaport->topLevelItemCount() == 0)
            return;
    }
    // Printing happens only when drukujRaport has been set; otherwise the click does nothing more.
    if (drukujRaport)
        drukujRaport();
}

void frmRoot::cmdGrupy_Click()
{
    JzGlobals& g = globalne();
    // The ticks now, so the rebuilt list can give them back.
    g.ZaznaczeniPracownicy.fill(false);
    for (int i = 0; i < lstPracownicy->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstPracownicy->topLevelItem(i);
        const int c = item->text(0).toInt();
        if (c >= 1 && c <= 999)
            g.ZaznaczeniPracownicy[static_cast<size_t>(c)] = item->checkState(0) == Qt::Checked;
    }
    // The group window, modal, on a freshly filled group list.
    frmGrupy& okno = seams::programWindows().get<frmGrupy>();
    okno.ustawGlowne(this);
    wypelnijGrupy();
    // The dialog runs modally and is unloaded once it returns. The group list is filled again each
    // time it opens.
    seams::execDialog(okno);
    seams::programWindows().unload<frmGrupy>();
    // The button shows whether the choice of groups narrows the list.
    oznaczGrupy();
}

void frmRoot::oznaczGrupy()
{
    const auto& w = globalne().WyborGrup;
    // The list counts as narrowed when any group is unticked. An empty WyborGrup counts as not
    // narrowed.
    const bool zawezona = std::find(w.begin(), w.end(), false) != w.end();
    cmdGrupy->setAutoFillBackground(zawezona);
    // The palette starts from the window's own, so a choice that does not narrow the list puts the
    // plain colour back.
    QPalette paleta = palette();
    if (zawezona)
        paleta.setColor(QPalette::Button, kKolorGrup);
    cmdGrupy->setPalette(paleta);
    QFont f = cmdGrupy->font();
    f.setBold(zawezona);
    cmdGrupy->setFont(f);
}

void frmRoot::PrzebudujPracownikow()
{
    JzGlobals& g = globalne();
    // The list sorts only when asked (posortuj), so the rows go in as they
    // come; switching the view's own sorting off would also make the column
    // titles unclickable for the rest of the run.
    lstPracownicyTemp->show();
    lstPracownicy->hide();
    lstPracownicy->clear();
    seams::pump();
    for (int c = 1; c < 1000; ++c) {
        const admindata::EmployeeTableEntry& p = g.pracownicy[static_cast<size_t>(c)];
        // indeksGrupy gives each employee's position in WyborGrup. An employee whose index lies
        // outside WyborGrup is left out, like one whose group is unticked.
        const auto k = static_cast<size_t>(g.indeksGrupy[static_cast<size_t>(c)]);
        if (p.present && k < g.WyborGrup.size() && g.WyborGrup[k])
            listy::DodajWiersz(lstPracownicy, {textcode::zeroPadded(c, 3), p.nazwisko, p.imie, p.grupa},
                               g.ZaznaczeniPracownicy[static_cast<size_t>(c)]);
    }
    posortuj(lstPracownicy);
    okna::DopasujKolumny(lstPracownicy);
    lstPracownicy->show();
    lstPracownicyTemp->hide();
}

void frmRoot::zakonczPrzebieg()
{
    if (postep_)
        postep_->hide();
    setEnabled(true);
}

void frmRoot::cmdPrzelicz_Click()
{
    JzGlobals& g = globalne();
    // The window waits while the run goes; the progress window is made once.
    setEnabled(false);
    // A minimized or maximized window is restored to normal before the run.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    // The progress window is made on the first run and reused afterwards. wypelnijRaport relies on
    // it existing.
    if (!postep_) {
        postep_ = std::make_unique<frm_eksportuj::frmEksportuj>("Generowanie raportu");
        postep_->ustawGlowneOkno(this);
    }
    // Clears the abort flag left by an earlier run.
    postep_->wyczyscPrzerwanie();
    ZadanieRaportu z;
    z.od = dtpOd->date();
    z.do_ = dtpDo->date();
    // The masks are built from the ticked employee and reader numbers.
    z.maski = MaskiWyboru(zaznaczoneNumery(lstPracownicy), zaznaczoneNumery(lstCzytniki));
    z.katalogTemp = wKataloguProgramu("TEMP");
    frm_eksportuj::PostepOkna okno(*postep_, frm_eksportuj::Pokazanie::BezStanu);
    OtoczenieRaportu biblioteka;
    const WynikRaportu w = PrzygotujRaport(g, z, okno, biblioteka);
    PokazKomunikatRaportu(g, w, this);
    // The list is refilled only when the report is ready. The outcome message has already been
    // shown either way.
    if (w.gotowe())
        wypelnijRaport();
    // The window is always enabled again, whether the run succeeded, failed or was aborted.
    zakonczPrzebieg();
}

void frmRoot::wypelnijRaport()
{
    const JzGlobals& g = globalne();
    // The report list, for the new period, gives way to its stand-in while it
    // is rebuilt.
    postep_->ustawStatus("Generowanie raportu");
    postep_->ustawPasek(0);
    lblOkres->setText(g.OkresOd + " do " + g.OkresDo);
    const size_t n = g.TabelaZdarzen.size();
    // krok is the bar's share per row: 400 rows give 0.25, shown rounded by adding 0.5. min keeps
    // rounding drift from going past 100. With no rows the loop does not run.
    const double krok = n ? 100.0 / static_cast<double>(n) : 100.0;
    lstRaportTemp->show();
    lstRaport->hide();
    lstRaport->clear();
    seams::pump();
    // The rows are made apart from the list and go in in one batch.
    QList<QTreeWidgetItem*> wiersze;
    wiersze.reserve(static_cast<qsizetype>(n));
    double postep = 0;
    bool przerwano = false;
    for (size_t d = 1; d <= n; ++d) {
        const WierszRaportu r = zbudujWiersz(g.TabelaZdarzen[d - 1], g.pracownicy, g.czytniki);
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < 8; ++c)
            item->setText(c, r.kolumny[static_cast<size_t>(c)]);
        // Only the date column takes the row's colour.
        item->setForeground(0, kolorKodu(r.kolor));
        wiersze.push_back(item);
        // The abort flag is checked after each row. An abort deletes the rows built so far, clears
        // the list and resets the period label.
        if (postep_->przerwano()) {
            seams::pump();
            przerwano = true;
            break;
        }
        postep = std::min(100.0, postep + krok);
        postep_->ustawPasek(static_cast<int>(postep + 0.5));
        // A pump every 100 rows keeps the window painting and lets the abort be clicked.
        if (d % 100 == 0)
            seams::pump();
    }
    if (przerwano) {
        qDeleteAll(wiersze);
        lblOkres->setText(kBrakOkresu);
        lstRaport->clear();
    } else {
        lstRaport->addTopLevelItems(wiersze);
        okna::DopasujKolumny(lstRaport);
    }
    lstRaport->show();
    lstRaportTemp->hide();
}

void frmRoot::cmdCopyright_Click()
{
    JzGlobals& g = globalne();
    okna::PokazOProgramie(this, g.TytulProgramu, kWersjaProgramu, g.NazwaPakietu,
                          okna::wierszBiblioteki("Biblioteka edytora zdarzeń ", libbind::velevedt().ZGRE_GetVersion));
}

bool frmRoot::zakoncz()
{
    // Once the program is ending, further close requests pass without asking again.
    if (zakonczono_)
        return true;
    if (seams::messageBox("Czy na pewno zakończyć program?", seams::Buttons::YesNo, seams::Icon::Question,
                          globalne().TytulProgramu, this) != seams::Answer::Yes)
        return false;
    ZapiszPlikINI();
    // The flag is set before endProgram, so a close event raised while ending is accepted through
    // the check above.
    zakonczono_ = true;
    seams::endProgram(0);
    return true;
}

void frmRoot::cmdZamknij_Click() { zakoncz(); }

void frmRoot::closeEvent(QCloseEvent* event)
{
    // The window closes only when the user confirms ending the program.
    if (zakoncz())
        event->accept();
    else
        event->ignore();
}

bool frmRoot::CzytajPlikINI()
{
    JzGlobals& g = globalne();
    const std::string path = wKataloguProgramu("JZ.INI");
    std::string content;
    int blad = 0;
    // A missing file is not an error: the current settings stay. A read error shows a box and
    // returns false.
    switch (files::CzytajPlikUstawien(path, content, blad)) {
    case files::OdczytUstawien::Brak:
        return true;
    case files::OdczytUstawien::Blad:
        g.PokazBladPliku(static_cast<int16_t>(blad), "", "", true);
        return false;
    case files::OdczytUstawien::Jest:
        break;
    }
    // The pickers' minimum dates are passed along with the file's text.
    const UstawieniaINI u = czytajUstawienia(content, {dtpOd->minimumDate(), dtpDo->minimumDate()});
    {
        // The days as the file has them; the change rules act on the user's changes.
        const QSignalBlocker blokadaOd(dtpOd);
        const QSignalBlocker blokadaDo(dtpDo);
        if (u.od)
            dtpOd->setDate(*u.od);
        if (u.do_)
            dtpDo->setDate(*u.do_);
    }
    // The printer index is used only when it fits the current list. The explicit cboDrukarka_Click
    // sets the channel even when the index was already current.
    if (u.drukarka && *u.drukarka < cboDrukarka->count()) {
        cboDrukarka->setCurrentIndex(*u.drukarka);
        cboDrukarka_Click();
    }
    // Each setting is applied only when the file has it.
    if (u.lpt)
        g.WyborPortu = *u.lpt;
    if (u.inny)
        g.InnyPort = *u.inny;
    if (u.ogonki)
        g.StandardOgonkow = *u.ogonki;
    if (u.czcionka)
        g.CzcionkaDrukarki = *u.czcionka;
    return true;
}

bool frmRoot::ZapiszPlikINI()
{
    JzGlobals& g = globalne();
    ZapisINI z;
    z.od = dtpOd->date();
    z.do_ = dtpDo->date();
    // An empty printer box (index -1) is saved as 0.
    z.drukarka = std::max(cboDrukarka->currentIndex(), 0);
    z.lpt = g.WyborPortu;
    z.inny = g.InnyPort;
    z.ogonki = g.StandardOgonkow;
    z.czcionka = g.CzcionkaDrukarki;
    const std::string path = wKataloguProgramu("JZ.INI");
    // A nonzero result is the error code, shown in a box with the file's name.
    if (const int blad = files::ZapiszPlikUstawien(path, trescPlikuINI(z).toStdString())) {
        g.PokazBladPliku(static_cast<int16_t>(blad), "", "Utworzenie pliku JZ.INI niemożliwe.", true);
        return false;
    }
    return true;
}

} // namespace jz
