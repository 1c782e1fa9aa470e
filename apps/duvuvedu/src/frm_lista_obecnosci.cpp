/*
 * Runs the attendance list window: one employee's days in a visible list, plus a hidden twin that
 * holds the full copy and keeps each day's state under Qt::UserRole of its first column. The
 * helpers here take columns and rows from 1. Plain writes and colourings go to both lists, and the
 * Norm variants go to the visible one only, so the twin stays the source that UkryjWolne copies
 * back from. Every show runs Form_Activate, which fills the lists through Pracownik only while the
 * global ListaWypelniona is false; the destructor clears that flag. Form_Load builds the columns,
 * sets the editor opener and hooks the column rebuild into the main window.
 */
#include "frm_lista_obecnosci.h"

#include "frm_edycja_zdarzenia.h"
#include "wydruk/kanal.h"
#include "frm_lista_pracownikow.h"
#include "frm_progress.h"
#include "globalne.h"
#include "listy/listy.h"
#include "okna/szerokosc_kolumn.h"
#include "okna/widzety.h"
#include "pozostale.h"
#include "seams/seams.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace duvuvedu {
namespace {

// Role under which column 0 of each twin row keeps that day's state (values as described at
// kDzienWolny).
constexpr int kRolaStanu = Qt::UserRole;

// Writes one cell, columns and rows from 1. Column 2 or more sets text in an existing row, and a
// missing row or column is ignored. Column 1 always inserts a new row at row-1, clamped to the
// end, so writing column 1 twice for one row makes two rows; e.g. row 99 on a 5-row list appends
// as row 6.
void zapisz(QTreeWidget* l, int16_t column, int16_t row, const QString& text)
{
    if (column >= 2) {
        if (QTreeWidgetItem* it = l->topLevelItem(row - 1); it && column <= l->columnCount())
            it->setText(column - 1, text);
        return;
    }
    // A new row starts black in every column and takes each column's alignment from its header, so
    // centred value columns stay centred.
    auto* it = new QTreeWidgetItem();
    for (int c = 0; c < l->columnCount(); ++c) {
        it->setForeground(c, QColor(0, 0, 0));
        it->setTextAlignment(c, Qt::Alignment(l->headerItem()->textAlignment(c)));
    }
    it->setText(0, text);
    l->insertTopLevelItem(std::clamp<int>(row - 1, 0, l->topLevelItemCount()), it);
}

// A missing row reads as an empty string, and column 0 or below reads the first column.
QString czytaj(const QTreeWidget* l, int16_t column, int16_t row)
{
    const QTreeWidgetItem* it = l->topLevelItem(row - 1);
    return it ? it->text(std::max(0, column - 1)) : QString();
}

// Inserts a heading at index (from 1, clamped to one past the last column) by rebuilding the whole
// label list, since setHeaderLabels replaces every label. Only alignment 2 centres, and never in
// the first position. E.g. headers Data, A with index 2 and heading B give Data, B, A, and the
// alignments are re-applied by position afterwards.
void dodajKolumne(QTreeWidget* l, int16_t index, const QString& heading, int width, int alignment)
{
    QStringList naglowki;
    QList<int> wyrownania;
    QTreeWidgetItem* h = l->headerItem();
    for (int c = 0; c < l->columnCount(); ++c) {
        naglowki << h->text(c);
        wyrownania << h->textAlignment(c);
    }
    const int pos = std::clamp<int>(index - 1, 0, static_cast<int>(naglowki.size()));
    naglowki.insert(pos, heading);
    const Qt::Alignment a = (pos == 0 || alignment != 2) ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                         : (Qt::AlignHCenter | Qt::AlignVCenter);
    wyrownania.insert(pos, static_cast<int>(a));
    l->setColumnCount(static_cast<int>(naglowki.size()));
    l->setHeaderLabels(naglowki);
    for (int c = 0; c < naglowki.size(); ++c)
        h->setTextAlignment(c, Qt::Alignment(wyrownania[c]));
    l->setColumnWidth(pos, width);
}

// Removes column index (from 1; out of range does nothing). Each row's text, colour and font move
// one column left from the removed position before the count drops, because lowering the column
// count cuts only the last column. E.g. removing 2 of Data, A, B moves B's cells into column 2.
void usunKolumne(QTreeWidget* l, int16_t index)
{
    const int n = l->columnCount();
    if (index < 1 || index > n)
        return;
    const int pos = index - 1;
    QTreeWidgetItem* h = l->headerItem();
    QStringList naglowki;
    QList<int> wyrownania;
    for (int c = 0; c < n; ++c)
        if (c != pos) {
            naglowki << h->text(c);
            wyrownania << h->textAlignment(c);
        }
    for (int r = 0; r < l->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = l->topLevelItem(r);
        for (int c = pos; c + 1 < n; ++c) {
            it->setText(c, it->text(c + 1));
            it->setForeground(c, it->foreground(c + 1));
            it->setFont(c, it->font(c + 1));
        }
    }
    l->setColumnCount(n - 1);
    if (n - 1 > 0)
        l->setHeaderLabels(naglowki);
    for (int c = 0; c < naglowki.size(); ++c)
        h->setTextAlignment(c, Qt::Alignment(wyrownania[c]));
}

// The base of a day state (without the day-off 100) and the mark its cells get.
int16_t bazaStanu(int16_t s) { return s >= kDzienWolny ? static_cast<int16_t>(s - kDzienWolny) : s; }

} // namespace

frmListaObecnosci::frmListaObecnosci(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmListaObecnosci");
    setWindowTitle("Duvuvedu - lista obecności");
    setModal(false);
    okna::OferujMaksymalizacje(*this, true);

    // The columns come with the report layout.
    const listy::UstawieniaListy lista{.fokusCalegoWiersza = true};
    // Both lists share the same settings. The twin stays in the layout but hidden, so
    // chkUkryj_Click can show it in the list's place while the visible list is rebuilt.
    lstListaObecnosci = listy::ListaRaportu("lstListaObecnosci", {}, this, lista);
    LstListaObecnosciTemp = listy::ListaRaportu("LstListaObecnosciTemp", {}, this, lista);
    LstListaObecnosciTemp->hide();

    auto etykieta = [this](const char* name) { return okna::etykieta(name, QString(), this); };
    lblOkres = etykieta("lblOkres");
    lblImie = etykieta("lblImie");
    lblNrKarty = etykieta("lblNrKarty");
    lblGrupa = etykieta("lblGrupa");

    chkUkryj = new QCheckBox("Ukryj dni wolne", this);
    chkUkryj->setObjectName("chkUkryj");
    chkUkryj->setChecked(false);
    fraWydruk = new QGroupBox("Wydruk", this);
    fraWydruk->setObjectName("fraWydruk");
    cboDrukarka = new QComboBox(fraWydruk);
    cboDrukarka->setObjectName("cboDrukarka");
    cmdDrukuj = new okna::Przycisk("&Drukuj", fraWydruk);
    cmdDrukuj->setObjectName("cmdDrukuj");
    auto* wydruk = new QHBoxLayout(fraWydruk);
    wydruk->addWidget(cboDrukarka, 1);
    wydruk->addWidget(cmdDrukuj);
    cmdEdytuj = new okna::Przycisk("&Edytuj zdarzenia", this);
    cmdEdytuj->setObjectName("cmdEdytuj");
    cmdWyjdz = new okna::Przycisk("&Powrót", this);
    cmdWyjdz->setObjectName("cmdWyjdz");

    // Each value right after its label, the pairs in two columns.
    auto* naglowek = new QGridLayout;
    auto para = [&](int row, int col, const QString& text, QLabel* value) {
        auto* p = new QHBoxLayout;
        p->addWidget(new QLabel(text, this));
        p->addWidget(value, 1);
        naglowek->addLayout(p, row, col);
    };
    para(0, 0, "Lista obecności za okres :", lblOkres);
    para(1, 0, "Imię i nazwisko :", lblImie);
    para(0, 1, "dla pracownika o numerze karty :", lblNrKarty);
    para(1, 1, "Grupa :", lblGrupa);
    // The printer box on a line of its own with the check box, the buttons
    // under it: the window keeps its first width with the box's long entries.
    auto* dol = new QVBoxLayout;
    auto* wydrukWiersz = new QHBoxLayout;
    wydrukWiersz->addWidget(chkUkryj);
    wydrukWiersz->addWidget(fraWydruk, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(cmdEdytuj);
    przyciski->addWidget(cmdWyjdz);
    dol->addLayout(wydrukWiersz);
    dol->addLayout(przyciski);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(naglowek);
    uklad->addWidget(lstListaObecnosci, 1);
    uklad->addWidget(LstListaObecnosciTemp, 1);
    uklad->addLayout(dol);

    // The filter on these widgets gives Escape and, on the list, Enter their meaning (see
    // eventFilter).
    for (QWidget* w : std::initializer_list<QWidget*>{lstListaObecnosci, cboDrukarka, cmdDrukuj, cmdEdytuj, cmdWyjdz})
        w->installEventFilter(this);
    // QCheckBox::clicked fires only on activation by the user, not on setChecked, which is why
    // cmdWyjdz_Click calls the handler itself after unchecking.
    connect(chkUkryj, &QCheckBox::clicked, this, &frmListaObecnosci::chkUkryj_Click);
    connect(cmdDrukuj, &QPushButton::clicked, this, &frmListaObecnosci::cmdDrukuj_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &frmListaObecnosci::cmdEdytuj_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmListaObecnosci::cmdWyjdz_Click);
    connect(lstListaObecnosci, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem*, int) { lstListaObecnosci_DblClick(); });
    connect(lstListaObecnosci, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* it, int) { lstListaObecnosci_ItemClick(it); });
}

// Clearing ListaWypelniona makes the next instance of the window fill its lists again on its first
// activation.
frmListaObecnosci::~frmListaObecnosci()
{
    g().ListaWypelniona = false;
}

// Selects the stored entry drukarkaO, or the first entry when that index is outside the box.
void frmListaObecnosci::Form_Load()
{
    TworzKolumny();
    otworzEdytor = OtworzEdytorZdarzen;
    wydruk::WypelnijDrukarki(*cboDrukarka);
    const int wybor = g().ust.drukarkaO;
    cboDrukarka->setCurrentIndex(wybor >= 0 && wybor < cboDrukarka->count() ? wybor : 0);
    if (frmListaPracownikow* glowne = oknoGlowne()) {
        // The main window keeps this callback beyond this window's life; through the QPointer, a
        // call after destruction does nothing instead of touching a destroyed window.
        QPointer<frmListaObecnosci> self(this);
        glowne->odswiezKolumnyObecnosci = [self] {
            if (self)
                self->PrzebudujKolumny();
        };
    }
}

// ---- list operations -----------------------------------------------------------

void frmListaObecnosci::ListWrite(int16_t column, int16_t row, const QString& text)
{
    // Writing both lists keeps the twin a full copy that UkryjWolne can rebuild the visible list
    // from.
    zapisz(lstListaObecnosci, column, row, text);
    zapisz(LstListaObecnosciTemp, column, row, text);
}

void frmListaObecnosci::ListWriteNorm(int16_t column, int16_t row, const QString& text)
{
    // Visible list only: used while the visible list is rebuilt from the twin, so the twin keeps
    // every day.
    zapisz(lstListaObecnosci, column, row, text);
}

QString frmListaObecnosci::ListRead(int16_t column, int16_t row) const { return czytaj(lstListaObecnosci, column, row); }

QString frmListaObecnosci::ListReadTemp(int16_t column, int16_t row) const
{
    return czytaj(LstListaObecnosciTemp, column, row);
}

// The key and icon arguments are unused here. The column goes into both lists, so their column
// indices stay in step.
void frmListaObecnosci::DodajKolumne(int16_t index, const QString&, const QString& heading, int width, int alignment,
                                     int)
{
    dodajKolumne(lstListaObecnosci, index, heading, width, alignment);
    dodajKolumne(LstListaObecnosciTemp, index, heading, width, alignment);
}

void frmListaObecnosci::RemoveListColumn(int16_t index)
{
    usunKolumne(lstListaObecnosci, index);
    usunKolumne(LstListaObecnosciTemp, index);
}

// Colours one cell. A mark outside 0 to 2, or a cell outside the list, is ignored. The date column
// (c == 0) has its own palette and keeps its font; any other column is bold exactly when mark is
// 1, so marks 0 and 2 also clear an earlier bold.
void frmListaObecnosci::kolorKomorki(QTreeWidget* list, int16_t column, int16_t row, int16_t mark)
{
    if (mark < 0 || mark > 2 || column < 1 || row < 1)
        return;
    QTreeWidgetItem* it = list->topLevelItem(row - 1);
    if (!it || column > list->columnCount())
        return;
    const int c = column - 1;
    static const QColor pierwsza[3] = {QColor(0, 0, 0), QColor(170, 30, 30), QColor(30, 170, 30)};
    static const QColor dalsze[3] = {QColor(0, 0, 0), QColor(170, 0, 0), QColor(190, 190, 190)};
    it->setForeground(c, c == 0 ? pierwsza[mark] : dalsze[mark]);
    if (c > 0) {
        QFont f = it->font(c);
        f.setBold(mark == 1);
        it->setFont(c, f);
    }
}

void frmListaObecnosci::KolorKomorki(int16_t column, int16_t row, int16_t mark)
{
    kolorKomorki(lstListaObecnosci, column, row, mark);
    kolorKomorki(LstListaObecnosciTemp, column, row, mark);
}

void frmListaObecnosci::KolorKomorkiNorm(int16_t column, int16_t row, int16_t mark)
{
    kolorKomorki(lstListaObecnosci, column, row, mark);
}

void frmListaObecnosci::TworzKolumny()
{
    const Globalne& gl = g();
    DodajKolumne(1, QString(), "Data", 80, 0);
    // The widths above are the layout's units: each column is made as wide as
    // its header and its longest usual cell need in the list's own font, a
    // value column as wide as a longer cell, the list then scrolling
    // sideways. The date column holds a date with its widest weekday and
    // goes no wider: its separator row is cut.
    const QFontMetrics miara(lstListaObecnosci->font());
    QString data = QStringLiteral("28-12-2026 Wt");
    // Starts from a sample and keeps whichever weekday abbreviation measures widest in this font,
    // so the width pattern fits every date.
    for (const QString& dzien : gl.DniTygodnia)
        if (miara.horizontalAdvance("28-12-2026 " + dzien) > miara.horizontalAdvance(data))
            data = "28-12-2026 " + dzien;
    std::vector<okna::WzorKolumny> wzory{{data, false}};
    // Layout codes are read from entry 1 up to the first zero. E.g. entries 3, 7, 0 give Data,
    // NazwyElementow[3], NazwyElementow[7]; a code above 26 gets an empty heading. The patterns
    // list stays parallel to the columns, date first.
    for (int p = 1; p <= 26 && gl.UkladListyObecnosci[p] != 0; ++p) {
        const uint8_t code = gl.UkladListyObecnosci[p];
        DodajKolumne(static_cast<int16_t>(p + 1), QString(), code <= 26 ? gl.NazwyElementow[code] : QString(), 48, 2);
        wzory.push_back(WzorKolumnyElementu(code, false));
    }
    okna::UstawKolumny(lstListaObecnosci, wzory, false, okna::Nadmiar::Przewijanie);
    okna::UstawKolumny(LstListaObecnosciTemp, wzory, false, okna::Nadmiar::Przewijanie);
}

// Removes column 1 as many times as the visible list has columns, clearing both lists' headers,
// then builds again from the current layout.
void frmListaObecnosci::PrzebudujKolumny()
{
    for (int n = lstListaObecnosci->columnCount(); n > 0; --n)
        RemoveListColumn(1);
    TworzKolumny();
}

// Read from the twin, since the visible list loses rows when days off are hidden; a missing row
// gives 0.
int16_t frmListaObecnosci::StanDnia(int16_t row) const
{
    const QTreeWidgetItem* it = LstListaObecnosciTemp->topLevelItem(row - 1);
    return it ? static_cast<int16_t>(it->data(0, kRolaStanu).toInt()) : 0;
}

void frmListaObecnosci::UstawStanDnia(int16_t row, int16_t state)
{
    if (QTreeWidgetItem* it = LstListaObecnosciTemp->topLevelItem(row - 1))
        it->setData(0, kRolaStanu, state);
}

int frmListaObecnosci::liczbaWierszy() const { return lstListaObecnosci->topLevelItemCount(); }
int frmListaObecnosci::liczbaWierszyTemp() const { return LstListaObecnosciTemp->topLevelItemCount(); }
int frmListaObecnosci::liczbaKolumn() const { return lstListaObecnosci->columnCount(); }

QColor frmListaObecnosci::kolor(int16_t column, int16_t row) const
{
    const QTreeWidgetItem* it = lstListaObecnosci->topLevelItem(row - 1);
    return it ? it->foreground(column - 1).color() : QColor();
}

bool frmListaObecnosci::pogrubiony(int16_t column, int16_t row) const
{
    const QTreeWidgetItem* it = lstListaObecnosci->topLevelItem(row - 1);
    return it && it->font(column - 1).bold();
}

QColor frmListaObecnosci::kolorTemp(int16_t column, int16_t row) const
{
    const QTreeWidgetItem* it = LstListaObecnosciTemp->topLevelItem(row - 1);
    return it ? it->foreground(column - 1).color() : QColor();
}

// Rebuilds the visible list from the twin. The visible row counter r advances only for copied
// rows, so with hide set every state of 100 or more is skipped and the rows close up. The
// separator, average and sum rows carry 0 and always stay.
void frmListaObecnosci::UkryjWolne(bool hide)
{
    lstListaObecnosci->clear();
    int16_t r = 1;
    const int kolumny = LstListaObecnosciTemp->columnCount();
    for (int16_t i = 1; i <= liczbaWierszyTemp(); ++i) {
        const int16_t s = StanDnia(i);
        if (hide && s >= kDzienWolny)
            continue;
        ListWriteNorm(1, r, ListReadTemp(1, i));
        // Date column: the Saturday bases (2, 4) get mark 2 and the Sunday bases (3, 5) get mark
        // 1.
        const int16_t b = bazaStanu(s);
        const bool wolny = s >= kDzienWolny;
        if (b == 2 || b == 4)
            KolorKomorkiNorm(1, r, 2);
        else if (b == 3 || b == 5)
            KolorKomorkiNorm(1, r, 1);
        for (int16_t c = 2; c <= kolumny; ++c) {
            ListWriteNorm(c, r, ListReadTemp(c, i));
            // Value cells: a suspect event (base 1, 4 or 5) gives the bold mark 1, otherwise a day
            // off gives mark 2. E.g. state 104 has base 4: date mark 2, values mark 1. State 100
            // has base 0: date unmarked, values mark 2.
            if (b == 1 || b == 4 || b == 5)
                KolorKomorkiNorm(c, r, 1);
            else if (wolny)
                KolorKomorkiNorm(c, r, 2);
        }
        ++r;
        seams::pump();
    }
}

// ---- opening and the handlers -----------------------------------------------------

void frmListaObecnosci::setVisible(bool visible)
{
    // Every opening at the first size, whatever the last one was left at or
    // what the platform makes of a hidden window's size, and wider where the
    // columns need it and the screen has the room. A window left maximized
    // opens maximized again: a resize would drop that state.
    if (visible && !isVisible()) {
        if (!okna::WStaniePelnym(*this))
            resize(kPierwszyRozmiar);
        okna::OtworzNaKolumny(lstListaObecnosci);
    }
    QDialog::setVisible(visible);
}

void frmListaObecnosci::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    seams::noteShown(this);
    Form_Activate();
}

// wypelnianie_ blocks a nested activation while a fill is under way, and the window stays disabled
// for the whole fill.
void frmListaObecnosci::Form_Activate()
{
    if (wypelnianie_)
        return;
    wypelnianie_ = true;
    Globalne& gl = g();
    setEnabled(false);
    lstListaObecnosci->show();
    LstListaObecnosciTemp->hide();
    seams::pump();
    // Only an activation with ListaWypelniona false fills the lists; later activations just swap
    // the lists back and re-enable the window.
    if (!gl.ListaWypelniona) {
        cmdDrukuj->setEnabled(true);
        LstListaObecnosciTemp->clear();
        const QString numer = gl.NumerPracownika.trimmed();
        // An empty employee number skips loading but still marks the list as filled.
        if (!numer.isEmpty()) {
            seams::pump();
            // On a failed load the window hides and hands the main window back, leaving
            // ListaWypelniona false so the next activation tries again.
            if (!Pracownik(static_cast<int16_t>(numer.toInt()))) {
                hide();
                setEnabled(true);
                if (frmListaPracownikow* glowne = oknoGlowne())
                    glowne->show();
                wypelnianie_ = false;
                return;
            }
        }
        // Automatic printing has hidden the window again: its next opening
        // fits the columns to what it shows then.
        if (isVisible())
            okna::DopasujKolumny(lstListaObecnosci);
        if (liczbaWierszy() > 0)
            lstListaObecnosci->setCurrentItem(lstListaObecnosci->topLevelItem(0));
        // The first row becomes the current row for the keyboard and for a double-click.
        gl.WybranyWiersz = 1;
        gl.ListaWypelniona = true;
    }
    setEnabled(true);
    wypelnianie_ = false;
}

// While UkryjWolne clears and refills the visible list, the twin is shown in its place. The main
// window's progress window, when that window exists, names the work. Both are reverted afterwards,
// its timer stopped.
void frmListaObecnosci::chkUkryj_Click()
{
    const bool ukryj = chkUkryj->isChecked();
    setEnabled(false);
    lstListaObecnosci->hide();
    LstListaObecnosciTemp->show();
    seams::pump();
    frmProgress2* czekaj = nullptr;
    if (frmListaPracownikow* glowne = oknoGlowne()) {
        czekaj = &glowne->okna.get<frmProgress2>();
        czekaj->lblOpis->setText(ukryj ? "Ukrywanie dni wolnych. Prosze czekać..."
                                       : "Przywracanie dni ukrytych. Prosze czekać...");
        czekaj->show();
        seams::pump();
    }
    UkryjWolne(ukryj);
    LstListaObecnosciTemp->hide();
    lstListaObecnosci->show();
    setEnabled(true);
    if (czekaj) {
        czekaj->Timer->stop();
        czekaj->hide();
    }
    seams::pump();
}

// With automatic printing and a main window, the main window's printer box decides; otherwise this
// window's box does. The position and count give the output channel, and for a printer the same
// position indexes seams::printerNames(). Nothing prints unless the main window has set
// DrukujListe.
void frmListaObecnosci::cmdDrukuj_Click()
{
    Globalne& gl = g();
    frmListaPracownikow* glowne = oknoGlowne();
    QComboBox* wybor = (gl.DrukAutomatyczny && glowne) ? glowne->cboDrukarka : cboDrukarka;
    const int i = wybor->currentIndex();
    const int n = wybor->count();
    gl.RodzajWydruku = wydruk::KanalZPozycji(i, n);
    if (gl.RodzajWydruku == wydruk::KanalDrukarka) {
        const QStringList drukarki = seams::printerNames();
        if (i >= 0 && i < drukarki.size())
            gl.DrukarkaBiezaca = drukarki[i];
    }
    if (glowne && glowne->DrukujListe)
        glowne->DrukujListe(true);
}

// WybranyWiersz counts rows from 1.
void frmListaObecnosci::lstListaObecnosci_ItemClick(QTreeWidgetItem* item)
{
    if (item)
        g().WybranyWiersz = lstListaObecnosci->indexOfTopLevelItem(item) + 1;
}

// Opens the event editor for one day, with WybranyDzien set to the date text of WybranyWiersz. The
// last three rows (separator, averages, sums) are excluded: with 33 rows, only rows 1 to 30 open
// it.
void frmListaObecnosci::lstListaObecnosci_DblClick()
{
    Globalne& gl = g();
    gl.JedenDzien = true;
    setEnabled(false);
    gl.WybranyDzien = ListRead(1, static_cast<int16_t>(gl.WybranyWiersz));
    if (gl.WybranyWiersz >= 1 && gl.WybranyWiersz < liczbaWierszy() - 2 && otworzEdytor)
        otworzEdytor(*this);
    setEnabled(true);
    show();
}

// Three rows are only the separator, averages and sums, with no day to edit. JedenDzien false asks
// the editor for the whole period.
void frmListaObecnosci::cmdEdytuj_Click()
{
    Globalne& gl = g();
    setEnabled(false);
    if (liczbaWierszy() == 3) {
        setEnabled(true);
        return;
    }
    gl.JedenDzien = false;
    if (otworzEdytor)
        otworzEdytor(*this);
    setEnabled(true);
    show();
    lstListaObecnosci->setFocus();
}

// Automatic printing prints before leaving. Hidden days are restored, so the next opening starts
// from the full list. The main window comes back only outside automatic printing.
void frmListaObecnosci::cmdWyjdz_Click()
{
    Globalne& gl = g();
    if (gl.DrukAutomatyczny)
        cmdDrukuj_Click();
    if (chkUkryj->isChecked()) {
        chkUkryj->setChecked(false);
        chkUkryj_Click();
    }
    hide();
    if (!gl.DrukAutomatyczny) {
        if (frmListaPracownikow* glowne = oknoGlowne()) {
            glowne->show();
            glowne->setEnabled(true);
            glowne->lstListaPracownikow->setEnabled(true);
            glowne->lstListaPracownikow->setFocus();
        }
    }
}

// Closing hides the window rather than destroying it, unless the program has ended. It also
// forgets the employee number and shows the main window.
void frmListaObecnosci::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (zakonczony()) {
        event->accept();
        return;
    }
    hide();
    g().NumerPracownika.clear();
    if (frmListaPracownikow* glowne = oknoGlowne())
        glowne->show();
}

// Escape on any watched widget acts as Powrót. Enter on the list first takes the current row,
// because keyboard moves do not fire itemClicked, then acts as a double-click.
bool frmListaObecnosci::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            cmdWyjdz_Click();
            return true;
        }
        if (watched == lstListaObecnosci && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (QTreeWidgetItem* it = lstListaObecnosci->currentItem())
                g().WybranyWiersz = lstListaObecnosci->indexOfTopLevelItem(it) + 1;
            lstListaObecnosci_DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace duvuvedu
