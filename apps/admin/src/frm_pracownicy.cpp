/*
 * Runs the employee window: a list of employees beside a list of readers, and one shared rights
 * table indexed by card (1–999) and reader (1–250) that the buttons edit and then write to the
 * readers. Opening goes through OtworzOknoPracownikow. The loader fills the employee list through
 * ListyOknaPracownikow, then PrzygotujPoWczytaniu reads every reader's rights into the table and
 * lists only the readers that answered. A changed right stays in the table in its pending form
 * (the written value plus 4), and its reader row carries the SAVE tag until cmdZapiszUpr_Click
 * sends it. Long operations count in zajety_, which blocks closing, and drive velbase's progress
 * window while pumping events.
 */
#include "frm_pracownicy.h"

#include "bledy.h"
#include "dia_czytniki.h"
#include "dia_options.h"
#include "dia_system.h"
#include "frm_czyt_wew.h"
#include "frm_lista_plikow.h"
#include "frm_pracownicy_edycja.h"
#include "frm_progress.h"
#include "frm_utworz_karty.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "lista.h"
#include "pracownicy_wspolne.h"
#include "admindata/pracownicy.h"
#include "libbind/libbind.h"
#include "listy/listy.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "seams/seams.h"
#include "textcode/textcode.h"
#include "widzety.h"
#include "textcode/qtext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace admin {
namespace {

// List numbers for the list helpers: ZarejestrujListe binds each one to a list of this window, and
// the loader addresses the employee list by kPracownicy.
constexpr uint8_t kPracownicy = 1;
constexpr uint8_t kCzytniki = 2;
constexpr uint8_t kPracownicyTemp = 3;
constexpr int kRolaZnacznika = Qt::UserRole;    // row tag (file name; reader "SAVE"/"****")
constexpr int kRolaKlucza = Qt::UserRole + 1;   // reader row key "Cnnn"
// Marks a reader row whose table entries were changed but not yet written; Zamykanie offers to
// write every row that still has it.
const QString kSave = QStringLiteral("SAVE");
// Replaces kSave on a reader row only once every pending right of that reader has been sent.
const QString kZapisane = QStringLiteral("****");

// A failed reader command: the box with Abort, Retry and Ignore.
seams::Answer bladCzytnika(const QString& text, QWidget* parent)
{
    // Returns the user's choice. Every caller repeats the command on Retry; what Abort and Ignore
    // end differs from one caller to another.
    return seams::messageBox(text,
                             seams::Buttons::AbortRetryIgnore, seams::Icon::Critical, globalne().TytulProgramu, parent);
}

// velbase's progress window (texts in code page 1250).
void oknoPostepu(uint8_t kind, const QString& caption, const QString& lineA, const QString& lineB,
                 QWidget* owner)
{
    // The three texts are converted into locals first, so their buffers outlive the call that
    // receives the raw pointers.
    const std::string c = admindata::do1250(caption);
    const std::string a = admindata::do1250(lineA);
    const std::string b = admindata::do1250(lineB);
    libbind::velbase().ZGRB_WorkWindow(kind, c.c_str(), a.c_str(), b.c_str(), owner);
}
// Called wherever an operation ends; it passes kind 0, empty texts and no owner.
void zamknijOknoPostepu() { libbind::velbase().ZGRB_WorkWindow(0, "", "", "", nullptr); }
// The value is cut to 100 before the narrowing cast, so an accumulated sum of steps such as
// 100.0000001 still gives 100.
void postepA(double p) { libbind::velbase().ZGRB_SetProgressA(static_cast<uint8_t>(std::min(100.0, p))); }
void postepB(double p) { libbind::velbase().ZGRB_SetProgressB(static_cast<uint8_t>(std::min(100.0, p))); }
void opisA(const QString& t)
{
    const std::string a = admindata::do1250(t);
    libbind::velbase().ZGRB_SetAboutA(a.c_str());
}

// The shared progress window from the window registry, shown while the readers' rights are read.
frmProgress& postep() { return seams::programWindows().get<frmProgress>(); }

// The loader writes the employee window's lists through the list helpers.
class ListyOknaPracownikow : public admindata::ListyPracownikow {
public:
    // Adapter through which admindata's loader reaches the Qt lists. Every call names a list by
    // its list number and a row counted from 1; a list number with no registered list is ignored.
    void wyczysc(uint8_t selector) override
    {
        if (QTreeWidget* l = lista(selector))
            l->clear();
    }
    void wpisz(int16_t column, int16_t row, const QString& text, uint8_t selector) override
    {
        // WpiszDoListy takes the same column, row and list number and writes the text into that
        // cell.
        WpiszDoListy(column, row, text, selector);
    }
    void ustawZnacznik(int16_t row, const QString& tag, uint8_t selector) override
    {
        // The row tag goes to column 0 under kRolaZnacznika, the role the window reads back; a row
        // beyond the end of the list is skipped.
        if (QTreeWidget* l = lista(selector))
            if (QTreeWidgetItem* item = l->topLevelItem(row - 1))
                item->setData(0, kRolaZnacznika, tag);
    }
    void ustawZnacznikPodpozycji(int16_t row, const QString& tag, uint8_t selector) override
    {
        // The sub-item tag goes to column 1 under the same role; cmdDodaj_Click puts kBrakPlanu
        // there for a new employee.
        if (QTreeWidget* l = lista(selector))
            if (QTreeWidgetItem* item = l->topLevelItem(row - 1))
                item->setData(1, kRolaZnacznika, tag);
    }
    void ustawNazwePliku(int16_t row, const std::string& name, uint8_t selector) override
    {
        // The damaged-files list has its own setter. Every other list stores the name on the row,
        // and listy::PlikWiersza later reads it back to find the file to delete.
        if (selector == admindata::kListaUszkodzonych) {
            UstawNazwePlikuUszkodzonego(row, name);
        } else if (QTreeWidget* l = lista(selector)) {
            listy::UstawPlikWiersza(l->topLevelItem(row - 1), name);
        }
    }
    int32_t liczbaWierszy(uint8_t selector) override
    {
        QTreeWidget* l = lista(selector);
        // Zero when the list number has no list, so the loader sees that list as empty.
        return l ? l->topLevelItemCount() : 0;
    }
    void pokazUszkodzone() override
    {
        // The damaged-files window is unloaded as soon as Pokaz returns.
        seams::programWindows().get<frmListaPlikow>().Pokaz();
        seams::programWindows().unload<frmListaPlikow>();
    }
};

// The window's lists: several rows may be highlighted, a click on a column
// title reaches the window, the columns fit their contents whenever shown.
QTreeWidget* nowaLista(QWidget* parent, const char* name, const QStringList& headers)
{
    // Several rows can be highlighted at once. For the employee list, the window connects header
    // clicks to its own sort.
    QTreeWidget* l = listy::ListaRaportu(name, headers, parent,
                                         {.zaznaczanie = QAbstractItemView::ExtendedSelection,
                                          .naglowek = listy::Naglowek::Klikany});
    KolumnyWedlugZawartosci(l);
    return l;
}

// Returns the number in the first column of row `row` (counted from 1). A non-numeric text gives
// 0, as QString::toInt does. The row must exist.
int numerWiersza(QTreeWidget* l, int row) { return l->topLevelItem(row - 1)->text(0).trimmed().toInt(); }

// Registered at start, so the group window's load finds the damaged-files list too.
const bool g_zarejestrowane = [] {
    // Runs during static initialisation, before any window exists. Each registered getter fetches
    // the window only when its list is asked for.
    zarejestrujListyPracownikow();
    return true;
}();

} // namespace

TablicaUprawnien& tablicaUprawnien()
{
    // One table for the whole program, created on first use. Every reading, edit and write in this
    // file goes through it as t(card, reader).
    static TablicaUprawnien t;
    return t;
}

QString Uprawnienie(uint8_t right)
{
    // Each text belongs to two values: 0/4, 1/5 and 3/7. The higher one is the pending form set by
    // the rights buttons and not yet written. Any other value, such as 2, gives an empty text.
    switch (right) {
    case 0:
    case 4: return QStringLiteral("Brak");
    case 1:
    case 5: return QStringLiteral("Karta");
    case 3:
    case 7: return QStringLiteral("Klawiatura");
    default: return QString();
    }
}

frmPracownicy& oknoPracownikow() { return seams::programWindows().get<frmPracownicy>(); }
bool oknoPracownikowZaladowane() { return seams::programWindows().isLoaded<frmPracownicy>(); }

void zarejestrujListyPracownikow()
{
    // Also called on every opening by WczytajPracownikowDoOkna; each getter reaches its list
    // through oknoPracownikow.
    ZarejestrujListe(kPracownicy, [] { return oknoPracownikow().lstListaPracownikow; });
    ZarejestrujListe(kCzytniki, [] { return oknoPracownikow().lstListaCzytnikow; });
    ZarejestrujListe(kPracownicyTemp, [] { return oknoPracownikow().lstListaPracownikowTemp; });
    zarejestrujListePlikow();
}

// ---- the window ---------------------------------------------------------------

frmPracownicy::frmPracownicy(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmPracownicy");
    setWindowTitle("Administrator - lista pracowników");
    (void)g_zarejestrowane;

    // Each button gets the window's event filter, so Escape closes the window from any of them,
    // and Insert and Delete work from the employee-list buttons.
    auto button = [this](const char* name, const QString& text, const QString& tip = QString()) {
        auto* b = przycisk(name, text, this);
        b->setAutoDefault(false);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        b->installEventFilter(this);
        return b;
    };

    frmLP = new QGroupBox("Lista pracowników", this);
    frmLP->setObjectName("frmLP");
    lstListaPracownikow = nowaLista(frmLP, "lstListaPracownikow", {"Numer", "Nazwisko", "Imię", "Grupa"});
    lstListaPracownikowTemp =
        nowaLista(frmLP, "lstListaPracownikowTemp", {"Numer", "Nazwisko", "Imię", "Grupa"});
    // The hidden twin list. cmdUsun_Click fills it with a still copy of the visible rows and shows
    // it in place of the real list while deleting; Form_Activate hides it again.
    lstListaPracownikowTemp->setVisible(false);
    cmdDodaj = button("cmdDodaj", "&Dodaj");
    cmdUsun = button("cmdUsun", "&Usuń");
    cmdEdytuj = button("cmdEdytuj", "&Edytuj");
    cmdUtworz = button("cmdUtworz", "U&twórz karty");
    cmdWyjdz = button("cmdWyjdz", "&Zamknij");
    auto* lp = new QVBoxLayout(frmLP);
    lp->addWidget(lstListaPracownikow);
    lp->addWidget(lstListaPracownikowTemp);
    auto* lpButtons = new QHBoxLayout();
    for (QPushButton* b : {cmdDodaj, cmdUsun, cmdEdytuj, cmdUtworz})
        lpButtons->addWidget(b);
    lpButtons->addStretch();
    lpButtons->addWidget(cmdWyjdz);
    lp->addLayout(lpButtons);

    frmLC = new QGroupBox("Lista czytników", this);
    frmLC->setObjectName("frmLC");
    lstListaCzytnikow = nowaLista(frmLC, "lstListaCzytnikow", {"Numer", "Nazwa", "Uprawnienie"});
    lblOpisUpr = new QLabel("Ustaw uprawnienia z prawem wyjścia służbowego za pomocą:", frmLC);
    lblOpisUpr->setObjectName("lblOpisUpr");
    lblOpisUpr->setWordWrap(true);
    cmdKlawiatura = button("cmdKlawiatura", "&Klawiatury");
    cmdKarty = button("cmdKarty", "&Karty");
    cmdUsunUpr = button("cmdUsunUpr", "U&suń");
    cmdZapiszUpr = button("cmdZapiszUpr", "Za&pisz uprawnienia",
                          "Zapisuje uprawnienia do czytników zaznaczonych na liście.");
    cmdEdytujUpr = button("cmdEdytujUpr", "Ed&ytuj", "Wyświetla konfigurację czytnika");
    cmdUsunUprCzyt = button("cmdUsunUprCzyt", "&Resetuj", "Usuwa wszystkie uprawnienia z wybranych czytników");
    auto* lc = new QVBoxLayout(frmLC);
    lc->addWidget(lstListaCzytnikow);
    lc->addWidget(lblOpisUpr);
    auto* rights = new QHBoxLayout();
    for (QPushButton* b : {cmdKlawiatura, cmdKarty, cmdUsunUpr})
        rights->addWidget(b);
    lc->addLayout(rights);
    auto* rights2 = new QHBoxLayout();
    for (QPushButton* b : {cmdZapiszUpr, cmdEdytujUpr, cmdUsunUprCzyt})
        rights2->addWidget(b);
    lc->addLayout(rights2);

    // The employee frame takes three parts of the width, the reader frame two.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frmLP, 3);
    layout->addWidget(frmLC, 2);

    lstListaPracownikow->installEventFilter(this);
    // The viewport gets the filter as well, because mouse releases over the rows reach the
    // viewport rather than the list; they refresh the rights shown.
    lstListaPracownikow->viewport()->installEventFilter(this);
    lstListaCzytnikow->installEventFilter(this);

    connect(cmdDodaj, &QPushButton::clicked, this, &frmPracownicy::cmdDodaj_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmPracownicy::cmdUsun_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &frmPracownicy::cmdEdytuj_Click);
    connect(cmdUtworz, &QPushButton::clicked, this, &frmPracownicy::cmdUtworz_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmPracownicy::cmdWyjdz_Click);
    connect(cmdKlawiatura, &QPushButton::clicked, this, &frmPracownicy::cmdKlawiatura_Click);
    connect(cmdKarty, &QPushButton::clicked, this, &frmPracownicy::cmdKarty_Click);
    connect(cmdUsunUpr, &QPushButton::clicked, this, &frmPracownicy::cmdUsunUpr_Click);
    connect(cmdZapiszUpr, &QPushButton::clicked, this, &frmPracownicy::cmdZapiszUpr_Click);
    connect(cmdUsunUprCzyt, &QPushButton::clicked, this, &frmPracownicy::cmdUsunUprCzyt_Click);
    connect(cmdEdytujUpr, &QPushButton::clicked, this, &frmPracownicy::cmdEdytujUpr_Click);
    connect(lstListaPracownikow->header(), &QHeaderView::sectionClicked, this,
            &frmPracownicy::lstListaPracownikow_ColumnClick);
    connect(lstListaPracownikow, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // BiezacyWiersz counts from 1. The rights for the clicked row are refreshed by the
        // viewport's mouse release in the event filter.
        globalne().BiezacyWiersz = lstListaPracownikow->indexOfTopLevelItem(item) + 1;
    });
    connect(lstListaPracownikow, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (lstListaPracownikow->topLevelItemCount() > 0)
            Edytuj();
    });
    connect(lstListaCzytnikow, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item) {
        // The clicked reader becomes the one that cmdEdytujUpr_Click and a double click open the
        // options for.
        globalne().AdresCzytnika = static_cast<uint8_t>(item->text(0).trimmed().toInt());
    });
    connect(lstListaCzytnikow, &QTreeWidget::itemDoubleClicked, this, &frmPracownicy::lstListaCzytnikow_DblClick);
}

void frmPracownicy::Form_Load()
{
    AdminGlobals& gl = globalne();
    gl.OpcjeZOknaPracownikow = true;
    // Selects the first employee and shows its rights, then takes the first listed reader as the
    // chosen one. It expects both lists to be filled already, as PrzygotujPoWczytaniu ensures.
    if (lstListaPracownikow->topLevelItemCount() > 0) {
        lstListaPracownikow->topLevelItem(0)->setSelected(true);
        gl.BiezacyWiersz = 1;
        WyswietlUprawnieniaDlaPracownika();
    }
    ukryjPostep();
    if (lstListaCzytnikow->topLevelItemCount() > 0)
        gl.AdresCzytnika = static_cast<uint8_t>(numerWiersza(lstListaCzytnikow, 1));
}

void frmPracownicy::PrzygotujPoWczytaniu()
{
    // The rights are read before Form_Load, which shows the first employee's rights from the
    // table.
    OdczytajCzytniki();
    ukryjPostep();
    // What the load does once both lists are filled.
    Form_Load();
}

void frmPracownicy::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows the program causes itself, such as show(), run Form_Activate. Shows from the
    // window system, such as a restore from minimised, are spontaneous and skip it.
    if (!event->spontaneous())
        Form_Activate();
}

bool frmPracownicy::internalReaderPresent() const { return trybCzytnikaWewnetrznego() != 0; }

void frmPracownicy::Form_Activate()
{
    // Puts the real employee list back in place of the still copy used while deleting.
    lstListaPracownikowTemp->setVisible(false);
    lstListaPracownikow->setVisible(true);
    // Sorted before the rights are shown, so they are the current row's.
    wlaczSortowanie();
    odswiezPrzyciski();
    if (lstListaPracownikow->topLevelItemCount() > 0)
        WyswietlUprawnieniaDlaPracownika();
}

void frmPracownicy::odswiezPrzyciski()
{
    const bool pracownicy = lstListaPracownikow->topLevelItemCount() > 0;
    const bool czytniki = lstListaCzytnikow->topLevelItemCount() > 0;
    BlokujPrzyciskiListyPracownikow(!pracownicy);
    // The rights buttons need both an employee and a reader; card creation also needs an internal
    // reader.
    BlokujPrzyciskiUprawnien(!(pracownicy && czytniki));
    cmdUsunUprCzyt->setEnabled(czytniki);
    cmdEdytujUpr->setEnabled(czytniki);
    lstListaCzytnikow->setEnabled(czytniki);
    cmdUtworz->setEnabled(pracownicy && internalReaderPresent());
}

void frmPracownicy::BlokujPrzyciskiListyPracownikow(bool lock)
{
    // Add stays available even with an empty list, so the first employee can still be added.
    cmdDodaj->setEnabled(true);
    cmdUsun->setEnabled(!lock);
    cmdEdytuj->setEnabled(!lock);
    lstListaPracownikow->setEnabled(!lock);
    // Card creation follows whether an internal reader is present, and a lock turns it off
    // regardless.
    cmdUtworz->setEnabled(internalReaderPresent());
    if (lock)
        cmdUtworz->setEnabled(false);
}

void frmPracownicy::BlokujPrzyciskiUprawnien(bool lock)
{
    for (QWidget* w : {static_cast<QWidget*>(cmdKlawiatura), static_cast<QWidget*>(cmdKarty),
                       static_cast<QWidget*>(cmdUsunUpr), static_cast<QWidget*>(cmdZapiszUpr),
                       static_cast<QWidget*>(lblOpisUpr)})
        w->setEnabled(!lock);
}

void frmPracownicy::wlaczSortowanie()
{
    // Sorts only while sortowanie_ is false. cmdDodaj_Click clears the flag itself to force a
    // fresh sort by kluczSortowania_.
    if (sortowanie_)
        return;
    sortowanie_ = true;
    lstListaPracownikow->sortItems(kluczSortowania_, Qt::AscendingOrder);
}

void frmPracownicy::lstListaPracownikow_ColumnClick(int column)
{
    // Remembers the column so that later sorts by wlaczSortowanie use it as well; the order is
    // always ascending.
    kluczSortowania_ = column;
    sortowanie_ = true;
    lstListaPracownikow->sortItems(column, Qt::AscendingOrder);
}

bool frmPracownicy::eventFilter(QObject* watched, QEvent* event)
{
    // Handles keys for the lists and buttons the filter is installed on. An event goes on to
    // QWidget::eventFilter unless a key is consumed by returning true.
    const bool listaPracownikow = watched == lstListaPracownikow;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // close() goes through closeEvent, so Escape is refused while an operation runs, or
            // when the user cancels the unsaved-rights question.
            close();
            return true;
        }
        const bool przyciskLP = watched == cmdDodaj || watched == cmdUsun || watched == cmdEdytuj ||
                                watched == cmdUtworz || watched == cmdWyjdz;
        if (listaPracownikow || przyciskLP) {
            if (key->key() == Qt::Key_Insert) {
                // Insert and Delete are consumed even when their button is disabled, so the list
                // never receives them.
                if (cmdDodaj->isEnabled())
                    cmdDodaj_Click();
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                if (cmdUsun->isEnabled())
                    cmdUsun_Click();
                return true;
            }
        }
        if (listaPracownikow && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (lstListaPracownikow->topLevelItemCount() > 0 && cmdEdytuj->isEnabled()) {
                // A list that was never clicked has BiezacyWiersz 0; Enter then edits the first
                // row.
                if (globalne().BiezacyWiersz == 0)
                    globalne().BiezacyWiersz = 1;
                Edytuj();
            }
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && listaPracownikow) {
        // The keyboard moves the current employee as a click does.
        if (QTreeWidgetItem* item = lstListaPracownikow->currentItem())
            globalne().BiezacyWiersz = lstListaPracownikow->indexOfTopLevelItem(item) + 1;
        // On the key release the list's current row becomes BiezacyWiersz and its rights are
        // shown, so arrow keys move the employee just as a click does.
        WyswietlUprawnieniaDlaPracownika();
    } else if (event->type() == QEvent::MouseButtonRelease && watched == lstListaPracownikow->viewport()) {
        WyswietlUprawnieniaDlaPracownika();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Edit and Add -------------------------------------------------------------

void frmPracownicy::cmdEdytuj_Click()
{
    // Zero highlighted employees means there is nothing to edit.
    if (ZaznaczonePozycje(lstListaPracownikow) == 0) {
        seams::messageBox(QStringLiteral("Nie zaznaczono pracowników na liście."),
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
        return;
    }
    Edytuj();
}

void frmPracownicy::Edytuj()
{
    AdminGlobals& gl = globalne();
    const int32_t r = gl.BiezacyWiersz;
    // Edits the BiezacyWiersz row, which need not be a highlighted one; an out-of-range row does
    // nothing.
    if (r < 1 || r > lstListaPracownikow->topLevelItemCount())
        return;
    gl.NowyPracownik = false;
    gl.EdycjaAnulowana = false;
    QTreeWidgetItem* item = lstListaPracownikow->topLevelItem(r - 1);
    frmPracownicyEdycja ed(this);
    ed.txtNumer->setText(item->text(0));
    ed.txtNazwisko->setText(item->text(1));
    ed.txtImie->setText(item->text(2));
    ed.lblGrupa->setText(item->text(3));
    // The dialog runs modally only when Otworz returns true.
    if (ed.Otworz())
        seams::execDialog(ed);
    // Unless the dialog set EdycjaAnulowana, the row takes the dialog's number reformatted by
    // trzyCyfry, the trimmed names and the file left in PlikPracownika. The group column is not
    // rewritten.
    if (!gl.EdycjaAnulowana) {
        int16_t numer = 0;
        sprawdzNumer(ed.txtNumer->text(), numer);
        item->setText(0, textcode::trzyCyfry(numer));
        item->setText(1, ed.txtNazwisko->text().trimmed());
        item->setText(2, ed.txtImie->text().trimmed());
        listy::UstawPlikWiersza(item, gl.PlikPracownika);
        // The columns fit the row's new texts, as they fit the rows when shown.
        DopasujKolumny(lstListaPracownikow);
    }
    // Form_Activate refreshes the buttons and the current employee's rights.
    Form_Activate();
}

void frmPracownicy::cmdDodaj_Click()
{
    AdminGlobals& gl = globalne();
    gl.EdycjaAnulowana = false;
    gl.NowyPracownik = true;
    frmPracownicyEdycja ed(this);
    ed.lblGrupa->setText(QStringLiteral("Brak"));
    if (ed.Otworz())
        seams::execDialog(ed);
    wylaczSortowanie();
    lstListaPracownikow->setFocus();
    QTreeWidget* l = lstListaPracownikow;
    if (!gl.EdycjaAnulowana) {
        const int rows = l->topLevelItemCount();
        // BiezacyWiersz is forced into 1..rows, or 1 for an empty list, before it is used as an
        // index; for example, 0 with 5 rows becomes 1.
        gl.BiezacyWiersz = std::clamp<int32_t>(gl.BiezacyWiersz, 1, std::max(rows, 1));
        if (rows > 0)
            l->topLevelItem(gl.BiezacyWiersz - 1)->setSelected(false);
        // With fewer than two selected rows the new row becomes the only one.
        if (ZaznaczonePozycje(lstListaPracownikow) < 2)
            l->clearSelection();
        // With fewer than two rows before the insert, the new employee goes in as row 1.
        if (rows < 2)
            gl.BiezacyWiersz = 1;
        int16_t numer = 0;
        sprawdzNumer(ed.txtNumer->text(), numer);
        // The new row is inserted at the current row and moves to its sorted place below; its
        // group column stays empty.
        QTreeWidgetItem* nowy =
            wstawWiersz(l, gl.BiezacyWiersz, {textcode::trzyCyfry(numer), ed.txtNazwisko->text(), ed.txtImie->text()});
        listy::UstawPlikWiersza(nowy, gl.PlikPracownika);
        // A new employee starts with kBrakPlanu as its column-1 tag.
        nowy->setData(1, kRolaZnacznika, QString::fromLatin1(admindata::kBrakPlanu.data(),
                                                             static_cast<int>(admindata::kBrakPlanu.size())));
        nowy->setSelected(true);
        // The columns fit the new row, as they fit the rows when shown.
        DopasujKolumny(l);
        WyswietlUprawnieniaDlaPracownika();
    }
    if (l->topLevelItemCount() > 0) {
        BlokujPrzyciskiListyPracownikow(false);
        if (lstListaCzytnikow->topLevelItemCount() > 0)
            BlokujPrzyciskiUprawnien(false);
    }
    // Clearing the flag first makes wlaczSortowanie sort again, so the new row moves by the
    // remembered column.
    sortowanie_ = false;
    wlaczSortowanie();
    // After the sort, the new row is found again by its number and made current. If two employees
    // share that number, the first one wins.
    if (!gl.EdycjaAnulowana) {
        int16_t numer = 0;
        sprawdzNumer(ed.txtNumer->text(), numer);
        l->setEnabled(false);
        for (int r = 1; r <= l->topLevelItemCount(); ++r)
            if (numerWiersza(l, r) == numer) {
                gl.BiezacyWiersz = r;
                break;
            }
        l->setEnabled(true);
    }
    Form_Activate();
}

// ---- Delete -------------------------------------------------------------------

void frmPracownicy::cmdUsun_Click()
{
    AdminGlobals& gl = globalne();
    QTreeWidget* l = lstListaPracownikow;
    const int32_t wybrane = ZaznaczonePozycje(lstListaPracownikow);
    if (wybrane == 0) {
        seams::messageBox(QStringLiteral("Nie zaznaczono pracowników na liście."),
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
        return;
    }
    if (seams::messageBox(QStringLiteral("Czy jesteś pewien, że chcesz usunąć zaznaczonych na liście "
                                         "pracowników?"),
                          seams::Buttons::YesNo, seams::Icon::Exclamation,
                          globalne().TytulProgramu, this) != seams::Answer::Yes)
        return;

    // A still picture of the visible rows.
    lstListaPracownikowTemp->clear();
    // The copy starts at the topmost visible row and takes at most 31 rows (f to f+30), with only
    // the first three columns.
    int f = 0;
    if (QTreeWidgetItem* top = l->itemAt(0, 0))
        f = l->indexOfTopLevelItem(top);
    for (int r = f; r <= f + 30 && r < l->topLevelItemCount(); ++r) {
        auto* copy = new QTreeWidgetItem(lstListaPracownikowTemp);
        for (int c = 0; c < 3; ++c)
            copy->setText(c, l->topLevelItem(r)->text(c));
    }
    // zajety_ keeps closeEvent from closing the window until the deletion ends.
    ++zajety_;
    setEnabled(false);
    // oknoPostepu converts the texts to code page 1250 for velbase.
    oknoPostepu(1, QStringLiteral("Trwa usuwanie plików pracowników"), QStringLiteral("Procent zaawansowania:"),
                QString(), this);
    postepA(0);
    // Events are pumped so that the progress window and the still copy are drawn before the real
    // list is hidden.
    seams::pump();
    lstListaPracownikowTemp->setVisible(true);
    seams::pump();
    l->setVisible(false);
    wylaczSortowanie();

    const std::string katalog = katalogPracownikow();
    // The loop runs at most once per row present at the start. r moves only past rows that stay,
    // because a deleted row's successor moves into its place.
    const int przebiegi = l->topLevelItemCount();
    int r = 1;
    // While a delete returns 70 it is retried once a second. The five retries are shared by the
    // whole run, not given to each file.
    int budzet = 5;
    bool komunikatyCzytnikow = true;
    bool blad = false;
    double postepUsuwania = 0;
    uint64_t ostatniePompowanie = platform::tickMs();
    std::vector<int> pozostale;  // readers that kept a deleted card's right
    for (int przebieg = 0; przebieg < przebiegi && r <= l->topLevelItemCount(); ++przebieg) {
        QTreeWidgetItem* item = l->topLevelItem(r - 1);
        if (!item->isSelected()) {
            ++r;
            continue;
        }
        // The row's file is the entry its listed name names, nothing else.
        const std::string plik = listy::PlikWiersza(item);
        // Returns 0 on success; any other value is a file error number.
        int wynik = usunPlikPodBlokada(katalog, plik);
        while (wynik == 70 && budzet > 0) {
            platform::sleepMs(1000);
            --budzet;
            wynik = usunPlikPodBlokada(katalog, plik);
        }
        // Still 70 once the retries are spent: the run stops, and the rows not yet reached stay in
        // the list.
        if (wynik == 70) {
            seams::messageBox(QStringLiteral("Próba usunięcia plików pracowników przerwana. Dane pracowników są "
                                             "zablokowane przez inny program.") +
                                  "\r" + QStringLiteral("Poczekaj chwilę i powtórz operację."),
                              seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
            blad = false;
            break;
        }
        // Any other error is reported and the row is kept; r moves on to the next row.
        if (wynik != 0) {
            // Every error number has a text of the table: the file stays.
            globalne().PokazBladPliku(static_cast<int16_t>(wynik), QString(), QString(), false);
            blad = true;
            ++r;
        } else {
            // The card number is taken before the row is removed.
            const int karta = numerWiersza(l, r);
            delete l->takeTopLevelItem(r - 1);
            // The deleted card's right is removed from every listed reader, not only the
            // highlighted ones, with a SetCard right of 0. A failing reader is recorded once in
            // pozostale.
            for (int c = 1; c <= lstListaCzytnikow->topLevelItemCount(); ++c) {
                const int czytnik = numerWiersza(lstListaCzytnikow, c);
                gl.OstatniWynik = ZGR_FN(Velcomm, ZGRC_SetCard)(gl.LinkHandle, static_cast<uint8_t>(czytnik),
                                                               static_cast<uint16_t>(karta), 0);
                if (gl.OstatniWynik == 0)
                    continue;
                if (std::find(pozostale.begin(), pozostale.end(), czytnik) == pozostale.end())
                    pozostale.push_back(czytnik);
                // Answering No turns off further per-reader messages for the rest of the run; the
                // final summary still lists every such reader.
                if (komunikatyCzytnikow &&
                    seams::messageBox(QStringLiteral("Nieudana próba usunięcia uprawnienia pracownika o numerze "
                                                     "karty: ") +
                                          QString::number(karta) + QStringLiteral(" z czytnika nr.: ") +
                                          QString::number(czytnik) + "\r" +
                                          QStringLiteral("Czy wyświetlać komunikat dla innych prób usunięcia?"),
                                      seams::Buttons::YesNo, seams::Icon::Exclamation,
                                      globalne().TytulProgramu, this) == seams::Answer::No)
                    komunikatyCzytnikow = false;
            }
        }
        // Each highlighted row handled, deleted or not, adds 100/wybrane; with 4 highlighted rows
        // the bar goes 25, 50, 75, 100.
        postepUsuwania += 100.0 / wybrane;
        postepA(postepUsuwania);
        // Events are pumped at most every 100 ms, so the window stays drawn without a pump for
        // every file.
        if (platform::tickMs() - ostatniePompowanie >= 100) {
            seams::pump();
            ostatniePompowanie = platform::tickMs();
        }
    }
    zamknijOknoPostepu();
    if (blad)
        seams::messageBox(QStringLiteral("Podczas usuwania plików pracowników wystąpił błąd."),
                          seams::Buttons::Ok, seams::Icon::Critical, globalne().TytulProgramu, this);
    if (!pozostale.empty()) {
        QStringList numery;
        for (int c : pozostale)
            numery << QString::number(c);
        seams::messageBox(QStringLiteral("Uprawnienia usuniętych kart pozostały w czytnikach: ") + numery.join(", "),
                          seams::Buttons::Ok, seams::Icon::Exclamation, globalne().TytulProgramu, this);
    }
    // The real list returns in place of the still copy.
    l->setVisible(true);
    lstListaPracownikowTemp->setVisible(false);
    wlaczSortowanie();
    l->setEnabled(true);
    setEnabled(true);
    --zajety_;
    setFocus();
    seams::pump();
    // An emptied list locks every list and rights button except Add.
    if (l->topLevelItemCount() == 0) {
        BlokujPrzyciskiListyPracownikow(true);
        BlokujPrzyciskiUprawnien(true);
        cmdUtworz->setEnabled(false);
    } else {
        BlokujPrzyciskiListyPracownikow(false);
    }
    // The current employee may be gone; WyswietlUprawnieniaDlaPracownika falls back to row 1 when
    // BiezacyWiersz is out of range.
    WyswietlUprawnieniaDlaPracownika();
}

// ---- Card creation ------------------------------------------------------------

void frmPracownicy::cmdUtworz_Click()
{
    // The card service prepares the internal reader without being shown.
    const bool gotowy = EmulowanieWewnetrznego();
    // Its window was only loaded for that: it goes without its own closing,
    // since this window ends the emulation itself.
    seams::programWindows().unload<frmCzytWew>();
    if (!gotowy)
        return;
    ZaznaczonePozycje(lstListaPracownikow);
    UtworzKarty(this);
    // Emulation mode 2 is switched off here once the cards are made; other modes are left as they
    // are.
    if (trybCzytnikaWewnetrznego() == 2)
        OffEmulowanieWewnetrznego();
    Form_Activate();
}

void frmPracownicy::OffEmulowanieWewnetrznego()
{
    AdminGlobals& gl = globalne();
    uint8_t karta = 0;
    gl.OstatniWynik = ZGR_FN(Velcomm, ZGRC_TestCard)(gl.LinkHandle, &karta);
    // While TestCard succeeds and reports a card, the user is asked to take it out; a failing
    // TestCard ends the wait.
    while (gl.OstatniWynik == 0 && karta != 0) {
        seams::pump();
        gl.OstatniWynik = ZGR_FN(Velcomm, ZGRC_TestCard)(gl.LinkHandle, &karta);
        seams::messageBox(QStringLiteral("Proszę wyjąć kartę z czytnika."),
                          seams::Buttons::Ok, seams::Icon::Information, globalne().TytulProgramu, this);
    }
    // The switch-off result is kept apart because the configuration query below overwrites
    // OstatniWynik.
    const uint8_t wylaczenie = ZGR_FN(Velcomm, ZGRC_InternalOff)(gl.LinkHandle);
    gl.OstatniWynik = wylaczenie;
    if (wylaczenie == 0)
        return;
    // The emulation runs on the reader the settings name: ask that one.
    uint8_t konfiguracja = 0;
    const auto emulowany = static_cast<uint8_t>(numerEmulowanegoCzytnika().trimmed().toInt());
    // If the emulated reader still answers GetConfig, the failed switch-off is not reported. Only
    // when that query fails too is the switch-off error shown.
    gl.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetConfig)(gl.LinkHandle, emulowany, &konfiguracja);
    if (gl.OstatniWynik == 0)
        return;
    // The extra message follows only when PokazBladKomunikacji returns true.
    if (PokazBladKomunikacji(wylaczenie, 0))
        seams::messageBox(QStringLiteral("Nie powiodło się wyłączenie emulacji czytnika wewnętrznego."),
                          seams::Buttons::Ok, seams::Icon::Exclamation, globalne().TytulProgramu, this);
}

// ---- Closing ------------------------------------------------------------------

void frmPracownicy::cmdWyjdz_Click() { close(); }

void frmPracownicy::closeEvent(QCloseEvent* event)
{
    // Once Zamykanie has succeeded (zamkniete_), any later close is simply accepted.
    if (zamkniete_) {
        event->accept();
        return;
    }
    // Refused while an operation counts in zajety_, while Zamykanie is already running, or when
    // the user cancels the save question.
    if (zajety_ > 0 || wZamykaniu_ || !Zamykanie()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool frmPracownicy::Zamykanie()
{
    wZamykaniu_ = true;
    bool zmiany = false;
    // Every reader row still tagged SAVE becomes selected and every other row unselected, so the
    // save offered below starts from exactly those rows.
    for (int r = 0; r < lstListaCzytnikow->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = lstListaCzytnikow->topLevelItem(r);
        const bool save = item->data(0, kRolaZnacznika).toString() == kSave;
        item->setSelected(save);
        zmiany = zmiany || save;
    }
    if (zmiany) {
        const seams::Answer a =
            seams::messageBox(QStringLiteral("Zmiany uprawnień nie zostały zapisane do czytników. Czy zapisać "
                                             "uprawnienia do czytników?"),
                              seams::Buttons::YesNoCancel, seams::Icon::Question, globalne().TytulProgramu, this);
        // Cancel keeps the window open. No closes without writing, and the pending values stay in
        // the shared table.
        if (a == seams::Answer::Cancel) {
            wZamykaniu_ = false;
            return false;
        }
        if (a == seams::Answer::Yes)
            cmdZapiszUpr_Click();
    }
    // zamkniete_ is set before the unload, so the close that follows is accepted at once.
    zamkniete_ = true;
    wZamykaniu_ = false;
    hide();
    // The reader list loaded for the reader options goes without its closing
    // (no table to the time standard, the link stays open).
    seams::programWindows().unload<diaCzytniki>();
    // The main window handed over by OtworzOknoPracownikow is shown again if it is still set.
    if (oknoGlowne_)
        oknoGlowne_->show();
    seams::programWindows().unload<frmPracownicy>();
    return true;
}

// ---- Access rights per employee -----------------------------------------------

int frmPracownicy::wierszCzytnika(uint8_t reader) const
{
    // Returns the row (counted from 1) showing this reader number, or 0 when the reader is not
    // listed.
    for (int r = 1; r <= lstListaCzytnikow->topLevelItemCount(); ++r)
        if (numerWiersza(lstListaCzytnikow, r) == reader)
            return r;
    return 0;
}

void frmPracownicy::wstawCzytnik(int row, uint8_t reader, const QString& name, bool withKey)
{
    // Rows read from the store get the key Cnnn; rows rebuilt after the options window are
    // inserted without it.
    QTreeWidgetItem* item = wstawWiersz(lstListaCzytnikow, row, {textcode::trzyCyfry(reader), name});
    if (withKey)
        item->setData(0, kRolaKlucza, "C" + textcode::trzyCyfry(reader));
}

bool frmPracownicy::OdczytajCzytniki()
{
    // Returns false only when the user aborts after a reader error. A cancel in the progress
    // window stops early but still returns true.
    AdminGlobals& gl = globalne();
    gl.PrzerwanieWczytywania = false;
    czytniki_.clear();
    // The store's entries are read from index 1; an empty store leaves the reader list empty.
    const int16_t n = admindata::WczytajListeCzytnikow(globalne().kontekstDanych(), czytniki_);
    lstListaCzytnikow->clear();
    if (n < 1)
        return true;
    frmProgress& p = postep();
    etykietyCzytnika(p, true);
    pogrub(p.lblCzytnik);
    pogrub(p.lblNazwa);
    p.lblCzytnik->clear();
    p.lblNazwa->clear();
    p.prgBar->setRange(0, 100);
    p.prgBar->setValue(0);
    pogrub(p.lblOpis);
    p.lblOpis->setText(QStringLiteral("Trwa przygotowanie danych."));
    p.show();
    seams::pump();
    // The whole table is cleared first, so a reader that is not read keeps all its rights at 0.
    tablicaUprawnien().wyczysc();
    p.lblOpis->setText(QStringLiteral("Trwa odczyt uprawnień z czytnika: "));
    seams::pump();
    // Each reader adds 100/n; with 4 readers the bar steps 25, 50, 75, 100.
    const float step = 100.0f / n;
    float position = 0;
    bool ok = true;
    int next = 1;
    for (int i = 1; i <= n && i < static_cast<int>(czytniki_.size()); ++i) {
        const admindata::ReaderEntry& e = czytniki_[static_cast<size_t>(i)];
        const auto reader = static_cast<uint8_t>(e.numer.trimmed().toInt());
        p.lblCzytnik->setText(textcode::trzyCyfry(reader));
        p.lblNazwa->setText(e.nazwa.trimmed());
        seams::pump();
        const Odczyt result = OdczytajUprawnienia(reader);
        p.show();
        // Only readers that answered get a row, packed from row 1 in the store's order. A reader
        // skipped with Ignore has no row and all its rights at 0.
        if (result == Odczyt::Odczytane) {
            wstawCzytnik(next, reader, e.nazwa, true);
            ++next;
        } else if (result == Odczyt::Przerwane) {
            // Abort stops the whole reading; the readers after it get neither rows nor table
            // values.
            ok = false;
            break;
        }
        position = std::min(100.0f, position + step);
        p.prgBar->setValue(static_cast<int>(position));
        p.show();
        seams::pump();
        // The progress window's cancel ends the reading after this reader.
        if (gl.PrzerwanieWczytywania)
            break;
    }
    return ok;
}

frmPracownicy::Odczyt frmPracownicy::OdczytajUprawnienia(uint8_t reader)
{
    AdminGlobals& gl = globalne();
    // Byte i of the buffer goes to t(i+1, reader), so all 999 cards of this reader are covered.
    std::array<uint8_t, 999> buffer{};
    Odczyt result = Odczyt::Odczytane;
    for (;;) {
        buffer.fill(0);
        seams::pump();
        gl.OstatniWynik = ZGR_FN(Velcomm, ZGRC_GetCardGroup)(gl.LinkHandle, reader, 1, 999, buffer.data());
        const QString text = tekstBleduCzytnika(gl.OstatniWynik, reader);
        // tekstBleduCzytnika gives an empty text for a result that needs no message.
        if (text.isEmpty())
            break;
        // The progress window is hidden so the error box is not covered.
        ukryjPostep();
        const seams::Answer a = bladCzytnika(text, this);
        if (a == seams::Answer::Retry)
            continue;
        if (a == seams::Answer::Abort)
            return Odczyt::Przerwane;
        // Ignore: nothing of a failed reading counts.
        buffer.fill(0);
        result = Odczyt::Pominiete;
        break;
    }
    seams::pump();
    TablicaUprawnien& t = tablicaUprawnien();
    // The table is written in every case except Abort; after Ignore all 999 entries of this reader
    // become 0.
    for (int card = 1; card <= 999; ++card)
        t(card, reader) = buffer[static_cast<size_t>(card - 1)];
    return result;
}

void frmPracownicy::WyswietlUprawnieniaDlaPracownika()
{
    // Fills the reader list's third column with the current employee's rights or, when several
    // employees are highlighted, with the right they all share.
    AdminGlobals& gl = globalne();
    QTreeWidget* l = lstListaPracownikow;
    const int rows = l->topLevelItemCount();
    if (rows == 0)
        return;
    // An out-of-range BiezacyWiersz is reset to 1 here, for example after the current row was
    // deleted.
    if (gl.BiezacyWiersz < 1 || gl.BiezacyWiersz > rows)
        gl.BiezacyWiersz = 1;
    const int card = numerWiersza(l, gl.BiezacyWiersz);
    const int32_t k = ZaznaczonePozycje(lstListaPracownikow);
    TablicaUprawnien& t = tablicaUprawnien();
    const int readers = lstListaCzytnikow->topLevelItemCount();
    // With one or no employee highlighted, the current employee's own values are shown. A card or
    // reader outside 1–999 or 1–250 shows as Brak (value 0).
    if (k < 2) {
        for (int j = 1; j <= readers; ++j) {
            const int reader = numerWiersza(lstListaCzytnikow, j);
            const uint8_t v = card >= 1 && card <= 999 && reader >= 1 && reader <= 250 ? t(card, reader) : 0;
            lstListaCzytnikow->topLevelItem(j - 1)->setText(2, Uprawnienie(v));
        }
    } else {
        // klasa puts a written right and its pending form together (0 with 4, 1 with 5, 3 with 7)
        // and gives -1 for any other value.
        auto klasa = [](int v) {
            switch (v) {
            case 0:
            case 4: return 0;
            case 1:
            case 5: return 1;
            case 3:
            case 7: return 3;
            default: return -1;
            }
        };
        for (int j = 1; j <= readers; ++j) {
            const int reader = numerWiersza(lstListaCzytnikow, j);
            int count = 0;
            int first = -1;
            for (int e = 1; e <= rows; ++e) {
                // Only the rows flagged in gl.WybraniPracownicy take part.
                if (!gl.WybraniPracownicy[static_cast<size_t>(e)])
                    continue;
                const int c = numerWiersza(l, e);
                const int v = c >= 1 && c <= 999 && reader >= 1 && reader <= 250 ? t(c, reader) : 0;
                if (klasa(v) < 0)
                    continue;
                ++count;
                // first holds the first value seen. It becomes 100, which klasa maps to -1, as
                // soon as two classes differ.
                if (first == -1)
                    first = v;
                else if (first != 100 && klasa(first) != klasa(v))
                    first = 100;
            }
            // A right is shown only when all k employees had known values of one class: 1 and 5
            // show Karta, while 1 and 7, or one unknown value, leave the cell empty.
            const bool jednolite = count == k && klasa(first) >= 0;
            lstListaCzytnikow->topLevelItem(j - 1)->setText(
                2, jednolite ? Uprawnienie(static_cast<uint8_t>(first)) : QString());
        }
    }
    seams::pump();
}

void frmPracownicy::ZmienUprawnienia(uint8_t right)
{
    // Sets the right for every flagged employee on every flagged reader, in the table only;
    // nothing is sent to the readers. Each reader touched gets the SAVE tag.
    AdminGlobals& gl = globalne();
    ZaznaczonePozycje(lstListaPracownikow);
    ZaznaczoneCzytniki(lstListaCzytnikow);
    TablicaUprawnien& t = tablicaUprawnien();
    for (int e = 1; e < static_cast<int>(gl.WybraniPracownicy.size()); ++e) {
        if (!gl.WybraniPracownicy[static_cast<size_t>(e)])
            continue;
        const int card = numerWiersza(lstListaPracownikow, e);
        // Employees and readers outside the table's ranges are skipped.
        if (card < 1 || card > 999)
            continue;
        for (int j = 1; j < static_cast<int>(gl.WybraneCzytniki.size()); ++j) {
            if (!gl.WybraneCzytniki[static_cast<size_t>(j)])
                continue;
            const int reader = numerWiersza(lstListaCzytnikow, j);
            if (reader < 1 || reader > 250)
                continue;
            t(card, reader) = right;
            lstListaCzytnikow->topLevelItem(j - 1)->setData(0, kRolaZnacznika, kSave);
        }
    }
}

void frmPracownicy::cmdKlawiatura_Click()
{
    // 7, 5 and 4 are the pending forms of Klawiatura, Karta and Brak; cmdZapiszUpr_Click sends
    // them minus 4.
    ZmienUprawnienia(7);
    WyswietlUprawnieniaDlaPracownika();
}

void frmPracownicy::cmdKarty_Click()
{
    ZmienUprawnienia(5);
    WyswietlUprawnieniaDlaPracownika();
}

void frmPracownicy::cmdUsunUpr_Click()
{
    ZmienUprawnienia(4);
    WyswietlUprawnieniaDlaPracownika();
}

void frmPracownicy::cmdZapiszUpr_Click()
{
    AdminGlobals& gl = globalne();
    TablicaUprawnien& t = tablicaUprawnien();
    // Counts as busy, so the window cannot close in the middle of the writes.
    ++zajety_;
    setEnabled(false);
    ZaznaczoneCzytniki(lstListaCzytnikow);
    int k = 0;
    // k is the number of flagged readers; no progress window opens when it is 0.
    for (size_t j = 1; j < gl.WybraneCzytniki.size(); ++j)
        k += gl.WybraneCzytniki[j] ? 1 : 0;
    // Kind 1 is used for a single reader, kind 2 for several.
    if (k > 0)
        oknoPostepu(k == 1 ? 1 : 2, QStringLiteral("Zapis uprawnień"),
                    QStringLiteral("Zapis uprawnień do czytnika nr.: "), QStringLiteral("Postęp"), this);
    seams::pump();
    // Bar B moves 100/(k+1) per reader, for example 25 for three readers. It shows 75 after the
    // last reader and is set to 100 at the end.
    const double stepB = 100.0 / (k + 1);
    double positionB = 0;

    // Sends one command until it succeeds or the user gives it up.
    auto wyslij = [&](uint8_t reader, const std::function<uint8_t()>& command) {
        // Repeats the command while the user picks Retry; returns Ok on success, or the user's
        // Abort or Ignore.
        for (;;) {
            gl.OstatniWynik = command();
            const QString text = tekstBleduCzytnika(gl.OstatniWynik, reader);
            if (text.isEmpty())
                return seams::Answer::Ok;
            const seams::Answer a = bladCzytnika(text, this);
            if (a != seams::Answer::Retry)
                return a;
        }
    };

    for (int j = 1; j < static_cast<int>(gl.WybraneCzytniki.size()); ++j) {
        if (!gl.WybraneCzytniki[static_cast<size_t>(j)])
            continue;
        QTreeWidgetItem* row = lstListaCzytnikow->topLevelItem(j - 1);
        const auto reader = static_cast<uint8_t>(numerWiersza(lstListaCzytnikow, j));
        opisA(QStringLiteral("Zapis uprawnień do czytnika nr.: ") + textcode::trzyCyfry(reader));
        bool stop = false;
        bool skip = false;
        // The reader is switched off before its rights are written. If that fails and the user
        // does not retry, the whole save ends and the remaining readers are left as they are.
        if (wyslij(reader, [&] { return ZGR_FN(Velcomm, ZGRC_ReaderOff)(gl.LinkHandle, reader); }) !=
            seams::Answer::Ok)
            break;

        // L holds, in card order, the cards with a pending right (a value above 3) on this reader.
        std::vector<int> L;
        for (int card = 1; card <= 999; ++card)
            if (t(card, reader) > 3)
                L.push_back(card);
        seams::pump();
        // Full groups of six go in one SetCardSelect call each and the rest one by one; for
        // example, 14 pending cards give 2 groups (12 cards) and 2 single writes, with bar A
        // moving 50 per group.
        const size_t groups = L.size() / 6;
        const double stepA = groups > 0 ? 100.0 / static_cast<double>(groups) : 0;
        double positionA = 0;
        size_t sent = 0;
        for (size_t gi = 0; gi < groups && !stop && !skip; ++gi) {
            std::array<int32_t, 6> cards{};
            std::array<uint8_t, 6> rights{};
            for (size_t i = 0; i < 6; ++i) {
                cards[i] = L[gi * 6 + i];
                // The right sent is the pending value minus 4; for example, 5 becomes 1 (Karta).
                rights[i] = static_cast<uint8_t>(t(cards[i], reader) - 4);
            }
            const seams::Answer a = wyslij(reader, [&] {
                return ZGR_FN(Velcomm, ZGRC_SetCardSelect)(gl.LinkHandle, reader, 6, cards.data(), rights.data());
            });
            // Abort ends this reader and, once it is switched on again, the whole save; Ignore
            // skips this reader's remaining writes.
            if (a == seams::Answer::Abort) {
                stop = true;
                break;
            }
            if (a == seams::Answer::Ignore) {
                skip = true;
                break;
            }
            // Written: the right is no longer pending.
            for (size_t i = 0; i < 6; ++i)
                t(cards[i], reader) = rights[i];
            sent += 6;
            positionA = std::min(100.0, positionA + stepA);
            postepA(positionA);
            seams::pump();
        }
        if (!stop && !skip) {
            // Single writes: Ignore on one card stops the singles for this reader, and Abort stops
            // the save.
            for (size_t i = groups * 6; i < L.size(); ++i) {
                const int card = L[i];
                const auto right = static_cast<uint8_t>(t(card, reader) - 4);
                const seams::Answer a = wyslij(reader, [&] {
                    return ZGR_FN(Velcomm, ZGRC_SetCard)(gl.LinkHandle, reader, static_cast<uint16_t>(card), right);
                });
                seams::pump();
                if (a == seams::Answer::Abort) {
                    stop = true;
                    break;
                }
                if (a == seams::Answer::Ignore)
                    break;
                // The table keeps the written value, so this card is no longer pending on the next
                // save.
                t(card, reader) = right;
                ++sent;
            }
        }
        // A reader keeps its mark while any of its rights is still pending.
        if (sent == L.size())
            row->setData(0, kRolaZnacznika, kZapisane);
        // The reader switched off for the writes is always switched on again.
        const seams::Answer on =
            wyslij(reader, [&] { return ZGR_FN(Velcomm, ZGRC_ReaderOn)(gl.LinkHandle, reader); });
        // The save stops after a reader whose writes or switch-on were aborted; Ignore on the
        // switch-on moves on to the next reader.
        if (stop || on == seams::Answer::Abort)
            break;
        positionB = std::min(100.0, positionB + stepB);
        postepB(positionB);
        seams::pump();
    }
    // Both bars are set to 100 before closing, whatever was skipped.
    postepA(100);
    postepB(100);
    seams::pump();
    zamknijOknoPostepu();
    setEnabled(true);
    --zajety_;
    setFocus();
}

void frmPracownicy::cmdUsunUprCzyt_Click()
{
    AdminGlobals& gl = globalne();
    // The window counts as busy from the start, including while the question is asked.
    ++zajety_;
    setEnabled(false);
    ZaznaczoneCzytniki(lstListaCzytnikow);
    if (seams::messageBox(QStringLiteral("Czy jesteś pewien, że chcesz usunąć uprawnienia z wybranych czytników?"),
                          seams::Buttons::YesNo, seams::Icon::Exclamation,
                          globalne().TytulProgramu, this) == seams::Answer::Yes) {
        oknoPostepu(3, gl.TytulProgramu, QStringLiteral("Proszę czekać"), QString(), this);
        TablicaUprawnien& t = tablicaUprawnien();
        for (int j = 1; j < static_cast<int>(gl.WybraneCzytniki.size()); ++j) {
            if (!gl.WybraneCzytniki[static_cast<size_t>(j)])
                continue;
            const auto reader = static_cast<uint8_t>(numerWiersza(lstListaCzytnikow, j));
            for (;;) {
                // Only when ClearPrivilege succeeds is the table updated, with all of this
                // reader's entries set to 0.
                gl.OstatniWynik = ZGR_FN(Velcomm, ZGRC_ClearPrivilege)(gl.LinkHandle, reader);
                const QString text = tekstBleduCzytnika(gl.OstatniWynik, reader);
                if (text.isEmpty()) {
                    for (int card = 1; card <= 999; ++card)
                        t(card, reader) = 0;
                    break;
                }
                const seams::Answer a = bladCzytnika(text, this);
                if (a == seams::Answer::Retry)
                    continue;
                // Abort closes the progress window and returns without refreshing the rights
                // shown.
                if (a == seams::Answer::Abort) {
                    zamknijOknoPostepu();
                    setEnabled(true);
                    --zajety_;
                    return;
                }
                // Ignore leaves this reader's table values as they were and moves on to the next
                // reader.
                break;
            }
        }
    }
    // The rights shown follow the cleared table.
    WyswietlUprawnieniaDlaPracownika();
    zamknijOknoPostepu();
    setEnabled(true);
    --zajety_;
    setFocus();
}

void frmPracownicy::cmdEdytujUpr_Click()
{
    AdminGlobals& gl = globalne();
    QTreeWidget* l = lstListaCzytnikow;
    const int rows = l->topLevelItemCount();
    if (rows == 0)
        return;
    // With one reader, that one is edited. Otherwise the clicked reader (AdresCzytnika) is used if
    // still listed, else the first highlighted one, else nothing opens.
    if (rows == 1) {
        gl.AdresCzytnika = static_cast<uint8_t>(numerWiersza(l, 1));
    } else {
        int pierwszyWybrany = 0;
        bool jest = false;
        for (int r = 1; r <= rows; ++r) {
            const int n = numerWiersza(l, r);
            if (n == gl.AdresCzytnika) {
                jest = true;
                break;
            }
            // Only used when the loop ends without finding AdresCzytnika.
            if (pierwszyWybrany == 0 && l->topLevelItem(r - 1)->isSelected())
                pierwszyWybrany = n;
        }
        if (!jest)
            gl.AdresCzytnika = static_cast<uint8_t>(pierwszyWybrany);
    }
    if (gl.AdresCzytnika == 0)
        return;
    OpcjeCzytnika();
}

void frmPracownicy::lstListaCzytnikow_DblClick()
{
    // The double-clicked reader was already made AdresCzytnika by the itemClicked handler.
    if (globalne().AdresCzytnika != 0)
        OpcjeCzytnika();
}

void frmPracownicy::OpcjeCzytnika()
{
    AdminGlobals& gl = globalne();
    // The window counts as busy and stays disabled while the reader options are open.
    ++zajety_;
    setEnabled(false);
    // The row being edited: the one of the chosen reader.
    const int wiersz = wierszCzytnika(gl.AdresCzytnika);

    // The reader options take their reader from the reader list's chosen
    // node; that list is loaded hidden and stays loaded while this window is.
    diaCzytniki& lista = seams::programWindows().get<diaCzytniki>();
    gl.OpcjeZOknaPracownikow = true;
    // The node for the chosen reader becomes current; nodes keyed S0 are never matched.
    for (QTreeWidgetItem* w : lista.wezly())
        if (w->data(0, diaCzytniki::RolaKlucza).toString() != "S0" &&
            diaCzytniki::numerWezla(w) == gl.AdresCzytnika) {
            lista.TreeView1->setCurrentItem(w);
            break;
        }
    gl.OpcjeAnulowane = false;
    // OpcjeAnulowane is cleared before the call and read after it, so only a cancel inside the
    // options leaves it true.
    OtworzOpcjeCzytnika(lista, this);

    if (!gl.OpcjeAnulowane) {
        wylaczSortowanie();
        oknoPostepu(3, gl.TytulProgramu, QStringLiteral("Proszę czekać"), QString(), this);
        // The number and name as the options window left them on the node.
        int numer = gl.AdresCzytnika;
        QString nazwa;
        // The row's old name is the fallback when no reader node is current.
        if (wiersz > 0)
            nazwa = lstListaCzytnikow->topLevelItem(wiersz - 1)->text(1);
        if (QTreeWidgetItem* w = lista.TreeView1->currentItem();
            w && w->data(0, diaCzytniki::RolaKlucza).toString() != "S0") {
            numer = diaCzytniki::numerWezla(w);
            nazwa = w->data(0, diaCzytniki::RolaTag).toString();
        }
        // A number outside 1–250 leaves both the list and the table untouched.
        if (numer >= 1 && numer <= 250) {
            gl.AdresCzytnika = static_cast<uint8_t>(numer);
            if (wiersz > 0) {
                // The row is rebuilt with the possibly new number and name but keeps its SAVE or
                // **** tag; it gets no Cnnn key.
                const QString tag = lstListaCzytnikow->topLevelItem(wiersz - 1)->data(0, kRolaZnacznika).toString();
                delete lstListaCzytnikow->takeTopLevelItem(wiersz - 1);
                wstawCzytnik(wiersz, gl.AdresCzytnika, nazwa, false);
                lstListaCzytnikow->topLevelItem(wiersz - 1)->setData(0, kRolaZnacznika, tag);
                // The columns fit the reader's new name, as they fit the rows when shown.
                DopasujKolumny(lstListaCzytnikow);
            }
            // Rights are read again from the reader, whose number may have changed; the result of
            // that reading is not checked.
            OdczytajUprawnienia(gl.AdresCzytnika);
        }
        zamknijOknoPostepu();
        // The list is sorted by number so the rebuilt row moves to its place, and the row is then
        // found again to be selected.
        lstListaCzytnikow->sortItems(0, Qt::AscendingOrder);
        wlaczSortowanie();
        const int r = wierszCzytnika(gl.AdresCzytnika);
        if (r > 0) {
            lstListaCzytnikow->clearSelection();
            lstListaCzytnikow->topLevelItem(r - 1)->setSelected(true);
        }
    }
    // The rights column is refreshed even after a cancel.
    WyswietlUprawnieniaDlaPracownika();
    setEnabled(true);
    --zajety_;
    seams::pump();
    setFocus();
}

// ---- Opening from the main window -----------------------------------------------

bool WczytajPracownikowDoOkna()
{
    // Registers the lists again, then lets admindata load the employees into list kPracownicy
    // through the adapter and the shared tables; returns the loader's result.
    AdminGlobals& gl = globalne();
    zarejestrujListyPracownikow();
    ListyOknaPracownikow listy;
    PostepOknaWczytywania postepWczytywania;
    admindata::TabelePracownikow tabele{gl.RepeatedCardTable, gl.TabelaGrup, gl.WybraniPracownicy,
                                        gl.ListaNaprawionych};
    // The callback deletes the startup lock if one is held and marks it -1, so a second call does
    // nothing.
    return admindata::WczytajPracownikow(gl.kontekstDanych(), kPracownicy, listy, postepWczytywania, tabele, [] {
        AdminGlobals& a = globalne();
        if (a.blokadaStartowa != -1) {
            libbind::velbase().ZGRB_DeleteLock(a.blokadaStartowa);
            a.blokadaStartowa = -1;
        }
    });
}

void OtworzOknoPracownikow(QWidget* oknoGlowne)
{
    // When opening the port returns true nothing else happens, and the main window stays as it is.
    if (OtwarciePortu())
        return;
    AdminGlobals& gl = globalne();
    // The QPointer becomes null if the main window is destroyed while the load pumps events.
    QPointer<QWidget> glowne = oknoGlowne;
    if (glowne)
        glowne->hide();
    // The damaged-files list sets it again when it is shown.
    gl.PozostalyUszkodzone = false;
    const bool ok = WczytajPracownikowDoOkna();
    // If the program ended during the load, nothing more is touched.
    if (seams::ended())
        return;
    // A failed or cancelled load, or damaged files left over, unloads both windows and brings the
    // main window back.
    if (!ok || gl.PrzerwanieWczytywania || gl.PozostalyUszkodzone) {
        ukryjPostep();
        seams::programWindows().unload<frmPracownicy>();
        seams::programWindows().unload<frmProgress>();
        if (glowne)
            glowne->show();
        return;
    }
    ukryjPostep();
    frmPracownicy& okno = oknoPracownikow();
    // The window keeps the main window so that Zamykanie can show it again.
    okno.ustawOknoGlowne(glowne);
    // Reads the readers' rights and runs Form_Load before the first show, so the Form_Activate
    // that follows finds both lists filled.
    okno.PrzygotujPoWczytaniu();
    okno.show();
    seams::programWindows().unload<frmProgress>();
    // Re-enabled while still hidden; Zamykanie shows it again.
    if (glowne)
        glowne->setEnabled(true);
}

} // namespace admin
