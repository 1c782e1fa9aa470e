/*
 * Builds the main window, whose lstEksport list (registered as kListaEksportow) shows one row per
 * export definition, each row tagged with its file's name. Form_Load must follow construction: it
 * restores the period, opens the data and libraries, and then loads the employee, reader and
 * format tables and the export list behind a progress window. Dodaj and Edytuj set FlagaDodawania,
 * EdytowanyWiersz and BiezacyEksport in globalne() before opening frmEdycjaEksportu, which updates
 * the list itself. Usuń deletes the row's file before the row, and the two date fields are kept
 * consistent by their change handlers.
 */
#include "frm_root.h"

#include "eksporty.h"
#include "eksportuj.h"
#include "formaty.h"
#include "frm_edycja_eksportu.h"
#include "globalne.h"
#include "seams/seams.h"
#include "libbind/libbind.h"
#include "listy/listy.h"
#include "okna/frm_about.h"
#include "okna/frm_obrazek.h"
#include "okna/pole_daty.h"
#include "okna/szerokosc_kolumn.h"
#include "okna/widzety.h"
#include "plik_ini.h"
#include "powloka/start.h"
#include "rejestr/rejestr.h"
#include "textcode/qtext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace eksport {
namespace {

// The version shown in the about box.
const okna::WersjaProgramu kWersjaProgramu{2, 0, 0};

} // namespace

frmRoot::frmRoot(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmRoot");
    lstEksport = new okna::ListaKolumn(this);
    lstEksport->setObjectName("lstEksport");
    lstEksport->setRootIsDecorated(false);
    // Single selection means Edytuj and Usuń always act on the front of selectedItems.
    lstEksport->setSelectionMode(QAbstractItemView::SingleSelection);
    lstEksport->setHeaderLabels({"Nazwa eksportu", "Nazwa formatu"});
    lstEksport->header()->setSectionsClickable(true);

    lblPrzedzial = new QLabel("Przedział eksportu :", this);
    lblOd = new QLabel("Od", this);
    lblDo = new QLabel("do", this);
    dtpOd = new okna::PoleDaty(QDate(2001, 4, 1), this);
    dtpDo = new okna::PoleDaty(QDate(2001, 4, 19), this);
    for (okna::PoleDaty* d : {dtpOd, dtpDo})
        d->setMinimumDate(QDate(2000, 1, 1));
    dtpOd->setObjectName("dtpOd");
    dtpDo->setObjectName("dtpDo");

    cmdDodaj = okna::przycisk("cmdDodaj", "&Dodaj", this);
    cmdEdytuj = okna::przycisk("cmdEdytuj", "&Edytuj", this);
    cmdUsun = okna::przycisk("cmdUsun", "&Usuń", this);
    cmdEksportuj = okna::przycisk("cmdEksportuj", "&Eksportuj", this);
    cmdWyjdz = okna::przycisk("cmdWyjdz", "&Zamknij", this);
    cmdCopyright = okna::przycisk("cmdCopyright", "Copyright © Morvela", this);

    // The list with its buttons beside it; below, the period and Zamknij on
    // one line, so the keyboard order reads as the window does.
    auto* okres = new QHBoxLayout;
    okres->addWidget(lblPrzedzial);
    okres->addWidget(lblOd);
    okres->addWidget(dtpOd);
    okres->addWidget(lblDo);
    okres->addWidget(dtpDo);
    okres->addStretch();
    auto* przyciski = new QVBoxLayout;
    for (QPushButton* b : {cmdDodaj, cmdEdytuj, cmdUsun, cmdEksportuj})
        przyciski->addWidget(b);
    przyciski->addStretch();
    przyciski->addWidget(cmdCopyright);
    auto* grid = new QGridLayout(this);
    grid->addWidget(lstEksport, 0, 0);
    grid->addLayout(przyciski, 0, 1);
    grid->addLayout(okres, 1, 0);
    grid->addWidget(cmdWyjdz, 1, 1);
    okna::UstawKolumny(lstEksport, {{"Eksport kadr z pełnym zakresem"}, {"Format kadrowo-płacowy RCP"}});
    // Each pair chains the focus order, so Tab runs down the buttons and then along the period
    // line.
    for (auto [a, b] : {std::pair<QWidget*, QWidget*>{lstEksport, cmdDodaj}, {cmdDodaj, cmdEdytuj},
                        {cmdEdytuj, cmdUsun}, {cmdUsun, cmdEksportuj}, {cmdEksportuj, cmdCopyright},
                        {cmdCopyright, dtpOd}, {dtpOd, dtpDo}, {dtpDo, cmdWyjdz}})
        setTabOrder(a, b);

    connect(cmdDodaj, &QPushButton::clicked, this, &frmRoot::cmdDodaj_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &frmRoot::cmdEdytuj_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmRoot::cmdUsun_Click);
    connect(cmdEksportuj, &QPushButton::clicked, this, &frmRoot::cmdEksportuj_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmRoot::cmdWyjdz_Click);
    connect(cmdCopyright, &QPushButton::clicked, this, &frmRoot::cmdCopyright_Click);
    connect(dtpOd, &okna::PoleDaty::dataZatwierdzona, this, &frmRoot::dtpOd_Change);
    connect(dtpDo, &okna::PoleDaty::dataZatwierdzona, this, &frmRoot::dtpDo_Change);
    connect(lstEksport->header(), &QHeaderView::sectionClicked, this, &frmRoot::lstEksport_ColumnClick);
    // A double click does what Edytuj does on the selected row.
    connect(lstEksport, &QTreeWidget::itemDoubleClicked, this, [this] { cmdEdytuj_Click(); });

    // The filter turns Enter on the list into Edytuj and passes other keys to Klawisz.
    for (QWidget* w : std::initializer_list<QWidget*>{lstEksport, dtpOd, dtpDo, cmdDodaj, cmdEdytuj,
                                                      cmdUsun, cmdEksportuj, cmdWyjdz, cmdCopyright})
        w->installEventFilter(this);

    // Registering the list lets the editor's cmdOk_Click reach lstEksport through kListaEksportow.
    listy::ZarejestrujListe(kListaEksportow, [this] { return lstEksport; });
}

bool frmRoot::Form_Load()
{
    EksportGlobals& g = globalne();
    // The period kept from the last run.
    CzytajPlikINI(dtpOd, dtpDo);
    // The data root (the program folder when SCIEZKA.INI gives none), the
    // libraries, then the data folders; each failure has shown its box.
    if (!powloka::OtworzDane(g, {.biblioteki = {libbind::Lib::Velbase, libbind::Lib::Velevedt},
                                 .folderProgramu = "EKSPORTY.TXT",
                                 .folderDanych = "EKSPORTY"}))
        return false;
    // The title is set only after OtworzDane, which has filled the program context it comes from.
    setWindowTitle(g.TytulProgramu);
    // The lists, while the loading window shows.
    WczytajListy();
    // The export list sorted; the package name for the about box.
    ustawSortowanie(true);
    g.NazwaPakietu = rejestr::CzytajPakiet();
    return true;
}

void frmRoot::WczytajListy()
{
    EksportGlobals& g = globalne();
    // The window is shown and events pumped so it paints before the long loads; PasekObrazka hands
    // its progress bar to each loader.
    okna::frmObrazek obrazek(g.TytulProgramu);
    obrazek.show();
    seams::pump();
    okna::PasekObrazka pasek(obrazek.prgBar);
    const admindata::Kontekst k = g.kontekstDanych();
    admindata::WczytajPracownikow(k, g.pracownicy, &pasek);
    admindata::WczytajCzytniki(k, g.czytniki, &pasek);
    WczytajFormaty();
    // Sorting is off while ListaEksportow fills the list; Form_Load turns it on afterwards.
    ustawSortowanie(false);
    ListaEksportow();
    okna::DopasujKolumny(lstEksport);
    obrazek.hide();
}

void frmRoot::ustawSortowanie(bool sortowana)
{
    // sortowana_ is only recorded; sorting happens once per call with true, and rows added later
    // stay unsorted until the next such call.
    sortowana_ = sortowana;
    if (sortowana)
        lstEksport->sortItems(kluczSortowania_, Qt::AscendingOrder);
}

// Always ascending: clicking the same header again does not reverse the order.
void frmRoot::lstEksport_ColumnClick(int column)
{
    kluczSortowania_ = column;
    ustawSortowanie(true);
}

bool frmRoot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto key = static_cast<Qt::Key>(static_cast<QKeyEvent*>(event)->key());
        if (watched == lstEksport && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            cmdEdytuj_Click();
            return true;
        }
        if (Klawisz(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmRoot::Klawisz(Qt::Key key) { return okna::klawiszOknaListy(*this, key); }

// Both handlers run when a date is confirmed, not on each keystroke, and pass both fields with
// today's date to okna's correction.
void frmRoot::dtpOd_Change() { okna::PoprawPoczatek(*dtpOd, *dtpDo, okna::dzisiaj()); }

void frmRoot::dtpDo_Change() { okna::PoprawKoniec(*dtpOd, *dtpDo, okna::dzisiaj()); }

void frmRoot::pokazEdytor()
{
    // Sorting stays off while the editor is open, so EdytowanyWiersz keeps naming the same row.
    ustawSortowanie(false);
    {
        frmEdycjaEksportu edytor(this);
        seams::execDialog(edytor);
    }
    ustawSortowanie(true);
    okna::DopasujKolumny(lstEksport);
    // Brings the main window back to the front after the modal dialog.
    show();
    raise();
    activateWindow();
}

void frmRoot::cmdDodaj_Click()
{
    globalne().FlagaDodawania = true;
    pokazEdytor();
}

void frmRoot::cmdEdytuj_Click()
{
    // With an empty list nothing happens and FlagaDodawania is left unchanged.
    if (lstEksport->topLevelItemCount() == 0)
        return;
    EksportGlobals& g = globalne();
    g.FlagaDodawania = false;
    const QList<QTreeWidgetItem*> wybrane = lstEksport->selectedItems();
    if (wybrane.isEmpty())
        return;
    // Stored 1-based for the editor's uniqueness check and row replacement.
    g.EdytowanyWiersz = lstEksport->indexOfTopLevelItem(wybrane.front()) + 1;
    // The definition is read from the row's file into BiezacyEksport; when that fails, the editor
    // is not opened.
    if (!CzytajEksport(listy::PlikWiersza(wybrane.front()), g.BiezacyEksport)) {
        seams::messageBox("Nieudana próba odczytu eksportu.", seams::Buttons::Ok, seams::Icon::Critical,
                          g.TytulProgramu, this);
        return;
    }
    pokazEdytor();
}

void frmRoot::cmdUsun_Click()
{
    if (lstEksport->topLevelItemCount() == 0)
        return;
    // The confirmation comes before the selection is checked, so a Yes with nothing selected does
    // nothing.
    if (seams::messageBox("Czy jesteś pewien, że chcesz usunąć eksport?", seams::Buttons::YesNo,
                          seams::Icon::Question, globalne().TytulProgramu, this) != seams::Answer::Yes)
        return;
    const QList<QTreeWidgetItem*> wybrane = lstEksport->selectedItems();
    if (wybrane.isEmpty())
        return;
    QTreeWidgetItem* wybrany = wybrane.front();
    const int indeks = lstEksport->indexOfTopLevelItem(wybrany);
    EksportGlobals& g = globalne();
    // The row's own file goes, as the folder listed it: never a path or a pattern.
    if (!files::UsunPlikWKatalogu(katalogEksportow(), listy::PlikWiersza(wybrany), false, g.reporterBledu())) {
        seams::messageBox("Nieudana próba usunięcia eksportu." + textcode::trimSpaces(wybrany->text(0)),
                          seams::Buttons::Ok, seams::Icon::Critical, g.TytulProgramu, this);
        return;
    }
    delete lstEksport->takeTopLevelItem(indeks);
    const int pozostale = lstEksport->topLevelItemCount();
    if (pozostale > 0) {
        // Selects the row now at the deleted position, or the last row when the last was deleted:
        // deleting index 4 of 5 leaves 4 rows and selects index 3.
        QTreeWidgetItem* nastepny = lstEksport->topLevelItem(std::min(indeks, pozostale - 1));
        lstEksport->setCurrentItem(nastepny);
        nastepny->setSelected(true);
    }
}

void frmRoot::cmdEksportuj_Click() { UruchomEksport(*this); }

void frmRoot::cmdWyjdz_Click()
{
    if (seams::messageBox("Czy na pewno zakończyć program?", seams::Buttons::YesNo, seams::Icon::Question,
                          globalne().TytulProgramu, this) != seams::Answer::Yes)
        return;
    // The period is saved only on a confirmed Zamknij, not when the window is closed from its
    // title bar.
    ZapiszPlikINI(dtpOd, dtpDo);
    seams::endProgram(0);
}

void frmRoot::cmdCopyright_Click()
{
    EksportGlobals& g = globalne();
    // The about box also shows the event editor library's version, read through ZGRE_GetVersion.
    okna::PokazOProgramie(this, g.TytulProgramu, kWersjaProgramu, g.NazwaPakietu,
                          okna::wierszBiblioteki("Biblioteka edytora zdarzeń ", libbind::velevedt().ZGRE_GetVersion));
}

void frmRoot::closeEvent(QCloseEvent* event)
{
    // Closed from the title bar: the program ends at once, the period unsaved.
    seams::endProgram(0);
    event->accept();
}

} // namespace eksport
