/*
 * Shows one employee's events for a period and lets the user add, delete and restore them.
 * LadujZdarzenia takes a per-employee lock, has the library write the events into an exchange
 * file, and zbudujWiersze turns its 8-byte records into rows, filling days that have no event with
 * empty-day rows. Each row keeps its absolute minute and a state code in item data; cmdDodaj_Click
 * and cmdUsun_Click move rows between states, and Zapisz writes the added and deleted sets as .ADD
 * and .DEL files for AddEvents and DelEvents under a global lock. opusc saves on leaving, and
 * Pokaz shows the dialog again when a failed save is not abandoned.
 */
#include "frm_edycja_zdarzenia.h"

#include "blokada/blokada.h"
#include "wydruk/kanal.h"
#include "drukuj_podglad.h"
#include "exchangename/exchangename.h"
#include "files/files.h"
#include "globalne.h"
#include "plany_raportu.h"
#include "platform/file.h"
#include "platform/le.h"
#include "platform/paths.h"
#include "pozostale.h"
#include "frm_lista_obecnosci.h"
#include "frm_lista_pracownikow.h"
#include "frm_progress.h"
#include "seams/seams.h"
#include "textcode/qtext.h"
#include "okna/widzety.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace duvuvedu {
namespace {

// Each row keeps its absolute minute in the first cell's data and its state code in the second
// cell's data.
constexpr int kRolaMinuty = Qt::UserRole;      // on column 1
constexpr int kRolaStanu = Qt::UserRole + 1;   // on column 2
// Minutes in one day; an event's day is its minute divided by this.
constexpr int32_t kDzien = 1440;

// Indexed by the suspicion code; TagA writes only codes 1 to 7, so entry 0 is never shown.
const char* const kOpisyPodejrzanych[8] = {
    "",
    "Wielokrotne wejście.",
    "Wielokrotne wyjście.",
    "Brak zdarzenia wejścia.",
    "Brak zdarzenia wyjścia.",
    "Brak powrotu z wyjścia służbowego.",
    "Nadgodziny bez godzin przepracowanych.",
    "Zdarzenie w obszarze nierozliczanym.",
};

// Floor division, so minutes before zero fall on negative days: 1439 gives day 0, -1 gives day -1,
// -1440 gives day -1.
int32_t dzienMinuty(int32_t minute)
{
    return minute >= 0 ? minute / kDzien : -((-minute + kDzien - 1) / kDzien);
}

// The temporary folder as the file system spells it.
std::string katalogWymiany()
{
    // Trailing slashes are removed, but a lone "/" is kept.
    QString dir = g().katalogTemp();
    while (dir.endsWith('/') && dir.size() > 1)
        dir.chop(1);
    return platform::resolvePath(dir.toStdString());
}

// A new exchange base in the temporary folder: a number below `limit` no
// file of which (any extension) exists, taken by creating `<n><extension>`
// new. None when the folder refuses the file (`blad` then holds the number).
std::optional<std::string> nowaBaza(uint32_t limit, const char* extension, int& blad)
{
    platform::FileError e = platform::FileError::None;
    auto taken = exchangename::createNewBase(katalogWymiany(), limit, extension, &e);
    // A failure that reports no error code is shown as Other, so the caller always gets a
    // file-error number.
    if (!taken) {
        blad = files::numerBleduPliku(e == platform::FileError::None ? platform::FileError::Other : e);
        return std::nullopt;
    }
    // Returns the created path without its extension, so ".../42.EVL" becomes ".../42", and the
    // caller appends other extensions to it.
    return taken->path.substr(0, taken->path.size() - std::strlen(extension));
}

void usunWymiane(const std::string& base)
{
    // Removes every file of the base, whatever its extension.
    files::UsunPlik(base + ".*", false, g().reporterBledu(), files::BrakPliku::Usuniety);
}

// Writes `bytes` as the whole file `path` (created or emptied); 0 or the
// file-error number.
int zapiszWymiane(const std::string& path, const std::string& bytes)
{
    platform::FileError e = platform::FileError::None;
    // CreateAlways empties an existing file, so an empty set leaves a zero-length file.
    platform::File f = platform::File::open(path, platform::Access::Write, platform::Share::None,
                                            platform::Disposition::CreateAlways, &e);
    if (!f.isOpen())
        return files::numerBleduPliku(e);
    if (!bytes.empty() && !f.write(bytes))
        return files::numerBleduPliku(f.lastError() == platform::FileError::None ? platform::FileError::Io
                                                                                   : f.lastError());
    f.close();
    return 0;
}

} // namespace

// Colour codes: 1 is grey and marks deleted events, 2 is green and marks added ones, 3 and 4 are
// reds, and any other code is black.
QColor KolorZdarzenia(int16_t code)
{
    switch (code) {
    case 1: return QColor(204, 204, 204);
    case 2: return QColor(30, 170, 30);
    case 3: return QColor(170, 30, 30);
    case 4: return QColor(153, 1, 1);
    default: return QColor(0, 0, 0);
    }
}

// ---- frmEdycjaZdarzenia -------------------------------------------------------

frmEdycjaZdarzenia::frmEdycjaZdarzenia(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmEdycjaZdarzenia");
    setWindowTitle("Duvuvedu - podgląd zdarzeń");
    setModal(true);
    okna::OferujMaksymalizacje(*this);

    auto etykieta = [this](const char* name, const QString& text) { return okna::etykieta(name, text, this); };
    lblOpis = etykieta("lblOpis", "Lista zdarzeń występujących w dniu :");
    lblDzien = etykieta("lblDzien", "");
    lblImieNazwisko = etykieta("lblImieNazwisko", "Imię i nazwisko :");
    lblImie = etykieta("lblImie", "");
    lblDlaPrac = etykieta("lblDlaPrac", "dla pracownika o numerze karty :");
    lblNrKarty = etykieta("lblNrKarty", "");
    lblOpisGrupa = etykieta("lblOpisGrupa", "Grupa :");
    lblGrupa = etykieta("lblGrupa", "");

    lstEdycjaZdarzen = new QTreeWidget(this);
    lstEdycjaZdarzen->setObjectName("lstEdycjaZdarzen");
    lstEdycjaZdarzen->setRootIsDecorated(false);
    lstEdycjaZdarzen->setUniformRowHeights(true);
    lstEdycjaZdarzen->setSelectionMode(QAbstractItemView::SingleSelection);
    lstEdycjaZdarzen->setSortingEnabled(false);
    struct Kolumna {
        const char* title;
        Qt::Alignment align;
        int twips;
    };
    const Kolumna kolumny[6] = {{"Data", Qt::AlignLeft, 2381},        {"We.", Qt::AlignHCenter, 1852},
                                {"Wy.", Qt::AlignHCenter, 1853},       {"Rejestrator", Qt::AlignHCenter, 2117},
                                {"Status", Qt::AlignHCenter, 2117},    {"Opis", Qt::AlignLeft, 5292}};
    QStringList titles;
    for (const auto& k : kolumny)
        titles << QString::fromUtf8(k.title);
    lstEdycjaZdarzen->setHeaderLabels(titles);
    // Widths are given in twips and divided by 15, so 2381 becomes 158 pixels.
    for (int c = 0; c < 6; ++c) {
        lstEdycjaZdarzen->headerItem()->setTextAlignment(c, kolumny[c].align | Qt::AlignVCenter);
        lstEdycjaZdarzen->setColumnWidth(c, kolumny[c].twips / 15);
    }

    cmdDodaj = new okna::Przycisk("&Dodaj", this);
    cmdDodaj->setObjectName("cmdDodaj");
    cmdUsun = new okna::Przycisk("&Usuń", this);
    cmdUsun->setObjectName("cmdUsun");
    cmdWyjdz = new okna::Przycisk("&Wyjdź", this);
    cmdWyjdz->setObjectName("cmdWyjdz");
    for (QPushButton* b : {cmdDodaj, cmdUsun, cmdWyjdz})
        b->setAutoDefault(false);
    fraWydruk = new QGroupBox("Wydruk", this);
    fraWydruk->setObjectName("fraWydruk");
    cboDrukarka = new QComboBox(fraWydruk);
    cboDrukarka->setObjectName("cboDrukarka");
    cmdDrukuj = new okna::Przycisk("D&rukuj", fraWydruk);
    cmdDrukuj->setObjectName("cmdDrukuj");
    cmdDrukuj->setAutoDefault(false);
    auto* wydruk = new QHBoxLayout(fraWydruk);
    wydruk->addWidget(cboDrukarka, 1);
    wydruk->addWidget(cmdDrukuj);

    auto* naglowek = new QGridLayout;
    naglowek->addWidget(lblOpis, 0, 0);
    naglowek->addWidget(lblDzien, 0, 1);
    naglowek->addWidget(lblImieNazwisko, 1, 0);
    naglowek->addWidget(lblImie, 1, 1);
    naglowek->addWidget(lblDlaPrac, 2, 0);
    naglowek->addWidget(lblNrKarty, 2, 1);
    naglowek->addWidget(lblOpisGrupa, 3, 0);
    naglowek->addWidget(lblGrupa, 3, 1);
    naglowek->setColumnStretch(1, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(cmdDodaj);
    przyciski->addWidget(cmdUsun);
    przyciski->addWidget(fraWydruk, 1);
    przyciski->addWidget(cmdWyjdz);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(naglowek);
    uklad->addWidget(lstEdycjaZdarzen, 1);
    uklad->addLayout(przyciski);
    resize(1000, 520);
    // The printer frame stands between "Usuń" and "Wyjdź" on the screen.
    setTabOrder(cmdUsun, cboDrukarka);
    setTabOrder(cboDrukarka, cmdDrukuj);
    setTabOrder(cmdDrukuj, cmdWyjdz);

    connect(cmdDodaj, &QPushButton::clicked, this, &frmEdycjaZdarzenia::cmdDodaj_Click);
    connect(cmdUsun, &QPushButton::clicked, this, &frmEdycjaZdarzenia::cmdUsun_Click);
    connect(cmdWyjdz, &QPushButton::clicked, this, &frmEdycjaZdarzenia::cmdWyjdz_Click);
    connect(cmdDrukuj, &QPushButton::clicked, this, &frmEdycjaZdarzenia::cmdDrukuj_Click);
    // activated fires only on a choice by the user, not on setCurrentIndex, so filling the box
    // leaves the globals alone.
    connect(cboDrukarka, qOverload<int>(&QComboBox::activated), this, &frmEdycjaZdarzenia::cboDrukarka_Click);
    connect(lstEdycjaZdarzen, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { lstEdycjaZdarzen_ItemClick(item); });
    // Insert, Delete and Escape on these widgets go to eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{lstEdycjaZdarzen, cmdDodaj, cmdUsun, cmdWyjdz, cboDrukarka,
                                                      cmdDrukuj})
        w->installEventFilter(this);
}

// Releases the per-employee lock if the dialog is destroyed while it still holds it.
frmEdycjaZdarzenia::~frmEdycjaZdarzenia() { zwolnijBlokade(); }

void frmEdycjaZdarzenia::Form_Load()
{
    // Resets the cursor and the list before each load.
    BiezacyWiersz = 1;
    lstEdycjaZdarzen->clear();
    wypelnijDrukarki();
}

void frmEdycjaZdarzenia::wypelnijDrukarki()
{
    wydruk::WypelnijDrukarki(*cboDrukarka);
    // Index 0 is the default, and the remembered index is used only when it still fits the
    // refilled box.
    cboDrukarka->setCurrentIndex(0);
    const int zapamietany = g().ust.drukarkaP;
    if (zapamietany >= 0 && zapamietany < cboDrukarka->count())
        cboDrukarka->setCurrentIndex(zapamietany);
}

void frmEdycjaZdarzenia::cboDrukarka_Click()
{
    Globalne& gl = g();
    const int n = cboDrukarka->count();
    const int i = cboDrukarka->currentIndex();
    // -1 means the box is empty.
    if (i < 0)
        return;
    // The channel comes from the item's position among n entries; only a printer channel records
    // the printer's name.
    gl.KanalWydruku = wydruk::KanalZPozycji(i, n);
    if (gl.KanalWydruku == wydruk::KanalDrukarka)
        gl.DrukarkaBiezaca = cboDrukarka->itemText(i);
}

void frmEdycjaZdarzenia::zwolnijBlokade()
{
    // 0 and -1 both mean no lock is held; they end as 0, and a held handle is replaced by what
    // ZGRB_DeleteLock returns.
    if (uchwytBlokady != 0 && uchwytBlokady != -1)
        uchwytBlokady = static_cast<ZgrLockHandle>(libbind::velbase().ZGRB_DeleteLock(uchwytBlokady));
    else
        uchwytBlokady = 0;
}

bool frmEdycjaZdarzenia::ustawKatalogDanych()
{
    const Globalne& gl = g();
    const std::string dane = platform::resolvePath((gl.SciezkaDanych + "/" + gl.KatalogDanych).toStdString());
    // The library works in SciezkaDanych/KatalogDanych; a nonzero answer stops the caller.
    if (libbind::SetDir(dane) != 0) {
        g().Komunikat("Nieprawidłowa ścieżka dostępu do danych", seams::Icon::Critical, seams::Buttons::Ok,
                      this);
        return false;
    }
    return true;
}

// ---- the list -------------------------------------------------------------------

int32_t frmEdycjaZdarzenia::liczbaWierszy() const { return lstEdycjaZdarzen->topLevelItemCount(); }

QString frmEdycjaZdarzenia::ListRead(int16_t column, int32_t row) const
{
    // Columns count from 1: column 1 or lower reads cell 0, columns 2 to 6 read cells 1 to 5, and
    // higher ones read cell 5. A row outside 1..count gives an empty string.
    if (liczbaWierszy() == 0 || row < 1 || row > liczbaWierszy())
        return {};
    const QTreeWidgetItem* item = lstEdycjaZdarzen->topLevelItem(row - 1);
    return textcode::trimSpaces(item->text(column >= 2 ? std::min<int>(column - 1, 5) : 0));
}

void frmEdycjaZdarzenia::ListWrite(int16_t column, int32_t row, const QString& text)
{
    // Only a column of 2 or more with a row of 1 or more edits an existing cell, and it is ignored
    // when out of range. Any other call, including column 1, inserts a new row.
    if (column >= 2 && row >= 1) {
        if (row <= liczbaWierszy() && column <= 6)
            lstEdycjaZdarzen->topLevelItem(row - 1)->setText(column - 1, text);
        return;
    }
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    for (int c = 1; c < 6; ++c)
        item->setTextAlignment(c, (c == 5 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    // Example: with 3 rows, row 0 inserts at the top and row 9 at the end, index 3.
    const int at = std::clamp<int32_t>(row, 1, liczbaWierszy() + 1) - 1;
    lstEdycjaZdarzen->insertTopLevelItem(at, item);
}

void frmEdycjaZdarzenia::ListCellColor(int16_t column, int32_t row, int16_t code, bool bold)
{
    if (column < 1 && row < 1)
        return;
    // Rows that do not exist are skipped; the date cell is never bold.
    if (row < 1 || row > liczbaWierszy() || column > 6)
        return;
    QTreeWidgetItem* item = lstEdycjaZdarzen->topLevelItem(row - 1);
    const int c = column <= 1 ? 0 : column - 1;
    item->setForeground(c, KolorZdarzenia(code));
    QFont font = item->font(c);
    font.setBold(c == 0 ? false : bold);
    item->setFont(c, font);
}

int32_t frmEdycjaZdarzenia::minuta(int32_t row) const
{
    // minuta, stan and their setters expect row to exist; they do not check bounds.
    return lstEdycjaZdarzen->topLevelItem(row - 1)->data(0, kRolaMinuty).toInt();
}

int16_t frmEdycjaZdarzenia::stan(int32_t row) const
{
    return static_cast<int16_t>(lstEdycjaZdarzen->topLevelItem(row - 1)->data(1, kRolaStanu).toInt());
}

void frmEdycjaZdarzenia::ustawMinute(int32_t row, int32_t minute)
{
    lstEdycjaZdarzen->topLevelItem(row - 1)->setData(0, kRolaMinuty, minute);
}

void frmEdycjaZdarzenia::ustawStan(int32_t row, int16_t state)
{
    lstEdycjaZdarzen->topLevelItem(row - 1)->setData(1, kRolaStanu, state);
}

QColor frmEdycjaZdarzenia::kolor(int16_t column, int32_t row) const
{
    return lstEdycjaZdarzen->topLevelItem(row - 1)->foreground(column <= 1 ? 0 : column - 1).color();
}

bool frmEdycjaZdarzenia::pogrubiony(int16_t column, int32_t row) const
{
    return lstEdycjaZdarzen->topLevelItem(row - 1)->font(column <= 1 ? 0 : column - 1).bold();
}

uint8_t frmEdycjaZdarzenia::typZdarzenia(int32_t row) const
{
    // 0 is an entry, 1 an exit, 2 an exit ending in "sł." (checked without case), and 3 a row with
    // neither time, such as an empty day, whose blank cells trim to empty.
    if (!ListRead(2, row).isEmpty())
        return 0;
    const QString wy = ListRead(3, row);
    if (!wy.isEmpty())
        return wy.right(3).compare("sł.", Qt::CaseInsensitive) == 0 ? 2 : 1;
    return 3;
}

QString frmEdycjaZdarzenia::dataDnia(int32_t day) const
{
    const int32_t midnight = day * kDzien;
    // The weekday index is the midnight minute modulo 7, kept non-negative: day 1 has midnight
    // 1440 and index 5.
    const int idx = ((midnight % 7) + 7) % 7;
    return MinutyNaDate(midnight) + " " + g().DniTygodnia[idx];
}

int16_t frmEdycjaZdarzenia::kodKoloruDaty(const QString& dayText) const
{
    // The weekday abbreviation follows the date and its blank.
    const QString skrot = dayText.mid(11).left(1).toUpper();
    if (skrot == "N")
        return 3;
    if (skrot == "S")
        return 2;
    return 0;
}

void frmEdycjaZdarzenia::wierszPustegoDnia(int32_t row, int32_t day)
{
    // Inserts a date-only row at midnight of day with state 6, marking a day with no event.
    const QString text = dataDnia(day);
    ListWrite(1, row, text);
    ListCellColor(1, row, kodKoloruDaty(text), false);
    ListWrite(2, row, " ");
    ListWrite(5, row, " ");
    ustawMinute(row, day * kDzien);
    ustawStan(row, 6);
}

void frmEdycjaZdarzenia::wierszZdarzenia(int32_t row, int32_t minute, uint8_t state, uint8_t reader,
                                         uint8_t type)
{
    const QString text = dataDnia(dzienMinuty(minute));
    ListWrite(1, row, text);
    ListCellColor(1, row, kodKoloruDaty(text), false);
    ustawMinute(row, minute);
    const QString czas = MinutyNaCzas(minute - dzienMinuty(minute) * kDzien);
    // Types 0 to 2 write their time; for any other type the row gets no time, and its colours go
    // to column 3.
    const int16_t kolumnaCzasu = type == 0 ? 2 : 3;
    if (type == 0)
        ListWrite(2, row, czas);
    else if (type == 1)
        ListWrite(3, row, czas);
    else if (type == 2)
        ListWrite(3, row, czas + "Sł.");
    // Reader 0 is shown as "-".
    ListWrite(4, row, reader == 0 ? QString("-") : QString::number(reader));
    ustawStan(row, 4);
    // Record state 1 becomes row state 0 (a deletion already stored), state 2 becomes row state 1
    // (an addition already stored), and any other state stays 4.
    if (state == 1) {
        ListCellColor(kolumnaCzasu, row, 1, true);
        ListCellColor(4, row, 1, true);
        ListWrite(5, row, "Usunięto");
        ustawStan(row, 0);
    } else if (state == 2) {
        ListCellColor(kolumnaCzasu, row, 2, true);
        ListCellColor(4, row, 2, true);
        ListWrite(5, row, "Dodano");
        ustawStan(row, 1);
    }
}

void frmEdycjaZdarzenia::WstawPusteZdarzenie(int32_t row)
{
    // Removes the row. If no neighbour falls on the same day, an empty-day row takes its place, so
    // every day in the list keeps at least one row.
    if (row < 1 || row > liczbaWierszy())
        return;
    const int32_t dzien = dzienMinuty(minuta(row));
    int32_t poprzedni = -1;
    int32_t nastepny = -1;
    if (liczbaWierszy() > row)
        nastepny = dzienMinuty(minuta(row + 1));
    if (row >= 2)
        poprzedni = dzienMinuty(minuta(row - 1));
    delete lstEdycjaZdarzen->takeTopLevelItem(row - 1);
    // The neighbour days are read before the removal, because after it the row numbers shift.
    if (poprzedni != dzien && nastepny != dzien) {
        ListWrite(1, row, dataDnia(dzien));
        ListWrite(2, row, " ");
        ListWrite(3, row, " ");
        ListWrite(5, row, " ");
        ustawMinute(row, dzien * kDzien);
        ustawStan(row, 6);
    }
}

void frmEdycjaZdarzenia::TagA()
{
    // Pairs minute i with code i. Each minute is matched to the first row with that minute, and
    // repeats of the same minute that come one after another go to the following rows.
    const auto& minuty = wejscie.MinutyPodejrzanych;
    const auto& kody = wejscie.KodyPodejrzanych;
    int32_t ostatnia = -1;
    int32_t k = 0;
    const size_t n = std::min(minuty.size(), kody.size());
    for (size_t i = 0; i < n; ++i) {
        const int32_t m = minuty[i];
        int32_t znaleziony = 0;
        for (int32_t r = 1; r <= liczbaWierszy(); ++r) {
            if (minuta(r) == m) {
                znaleziony = r;
                break;
            }
        }
        if (znaleziony == 0)
            continue;
        // Example: minutes 600, 600, 700 mark the first 600 row, the row after it, and the first
        // 700 row.
        k = m == ostatnia ? k + 1 : 0;
        const int32_t wiersz = znaleziony + k;
        if (wiersz <= liczbaWierszy() && kody[i] >= 1 && kody[i] <= 7)
            ListWrite(6, wiersz, QString::fromUtf8(kOpisyPodejrzanych[kody[i]]));
        ostatnia = m;
    }
}

void frmEdycjaZdarzenia::zaznaczWiersz(int32_t row)
{
    if (row < 1 || row > liczbaWierszy())
        return;
    QTreeWidgetItem* item = lstEdycjaZdarzen->topLevelItem(row - 1);
    // Makes the row current as well, so keyboard focus lands on it.
    lstEdycjaZdarzen->setCurrentItem(item);
    item->setSelected(true);
}

void frmEdycjaZdarzenia::lstEdycjaZdarzen_ItemClick(QTreeWidgetItem* item)
{
    const int i = lstEdycjaZdarzen->indexOfTopLevelItem(item);
    // BiezacyWiersz counts from 1, the tree from 0.
    if (i >= 0)
        BiezacyWiersz = i + 1;
}

// ---- loading --------------------------------------------------------------------

bool frmEdycjaZdarzenia::LadujZdarzenia()
{
    // Clears the list and the exchange base first, so a failed load leaves nothing from an earlier
    // one.
    Globalne& gl = g();
    lstEdycjaZdarzen->clear();
    zaladowanoUsuniete_ = false;
    bazaLadowania.clear();

    // The user name is never empty here, so the lock is always taken.
    if (!ustawKatalogDanych())
        return false;
    // The lock is keyed on the employee file; -1 means it was refused, and the holder's name is
    // shown when the lock library gives one.
    const blokada::Wynik lock = blokada::Zajmij("EnvEdit", gl.PlikPracownika.toStdString());
    if (lock.uchwyt == -1) {
        g().Komunikat(lock.posiadacz.isEmpty()
                          ? QString("Blokada zdarzeń pracownika niemożliwa.")
                          : "Edycja zdarzeń pracownika jest zablokowana przez: " + lock.posiadacz + ".",
                      seams::Icon::Critical, seams::Buttons::Ok, this);
        uchwytBlokady = 0;
        return false;
    }
    uchwytBlokady = lock.uchwyt;

    int blad = 0;
    // Exchange bases for loading are numbered below 100,000,000; the library writes base.EVL.
    const std::optional<std::string> baza = nowaBaza(100'000'000, ".EVL", blad);
    if (!baza) {
        g().PokazBladPliku(static_cast<int16_t>(blad), " zdarzeń", "", true);
        zwolnijBlokade();
        return false;
    }
    bazaLadowania = QString::fromStdString(*baza);

    // A card text that is not a number gives card 0.
    numerKarty = static_cast<int16_t>(textcode::trimSpaces(wejscie.nrKarty).toInt());

    if (!wejscie.JedenDzien) {
        poczatekOkresu = wejscie.RaportOd;
        // The end is one minute before RaportDo.
        koniecOkresu = wejscie.RaportDo - 1;
    } else {
        // A single day edits three days: from midnight of the day before to the last minute of the
        // day after, for example days 199 to 201 for day 200.
        const int32_t d = DataCzasNaMinuty(wejscie.WybranyDzien, "00:00");
        poczatekOkresu = d - kDzien;
        koniecOkresu = d + 2 * kDzien - 1;
        lblOpis->setText(textcode::trimSpaces(QStringLiteral("Lista zdarzeń w dniach : ")));
        lblDzien->setText(textcode::trimSpaces(MinutyNaDate(poczatekOkresu) + " do " + MinutyNaDate(koniecOkresu)));
    }

    // Every failure after the lock is taken closes the progress window, removes the exchange files
    // when delTemp is 2, and releases the lock.
    auto nieudane = [this, &baza]() {
        if (oknaPostepu)
            oknaPostepu->zamknijPostep();
        if (g().ust.delTemp == 2)
            usunWymiane(*baza);
        zwolnijBlokade();
        return false;
    };

    // An empty or reversed period ends without a message.
    if (poczatekOkresu >= koniecOkresu) {
        if (g().ust.delTemp == 2)
            usunWymiane(*baza);
        zwolnijBlokade();
        return false;
    }

    const VelProgress* postep = oknaPostepu ? oknaPostepu->pokazPostep(this) : nullptr;
    const uint8_t wynik =
        libbind::GetEvents(*baza, poczatekOkresu, koniecOkresu, numerKarty, gl.MaskaCzytnikow.data(), postep);
    if (wynik != 0) {
        g().PokazBladBiblioteki(wynik, true);
        return nieudane();
    }
    const std::string evl = *baza + ".EVL";
    if (!files::PlikIstnieje(evl)) {
        g().Komunikat("Nie udana generacja pliku zdarzeń.", seams::Icon::Critical, seams::Buttons::Ok,
                      this);
        return nieudane();
    }
    platform::FileError e = platform::FileError::None;
    platform::File plik = platform::File::openForReading(evl, &e);
    std::string bajty;
    // A list cut by a read error must never reach a save: it ends loading
    // as a file that cannot be opened does.
    if (!plik.isOpen() || !plik.readAll(bajty) || bajty.size() % 8 != 0) {
        // When the file opened, a fixed error number stands for a failed read or a length that is
        // not a whole number of 8-byte records.
        const int numer = plik.isOpen() ? 57 : files::numerBleduPliku(e);
        g().PokazBladPliku(static_cast<int16_t>(numer), " zdarzeń", "", true);
        return nieudane();
    }
    plik.close();

    zbudujWiersze(bajty);

    if (gl.ust.delTemp == 2)
        usunWymiane(*baza);
    // Suspicious events are marked after the rows exist, because TagA finds them by minute.
    TagA();
    if (oknaPostepu)
        oknaPostepu->zamknijPostep();
    return true;
}

void frmEdycjaZdarzenia::zbudujWiersze(const std::string& bajty)
{
    lstEdycjaZdarzen->clear();
    zaladowanoUsuniete_ = false;
    int32_t p = 1;
    // The cursor starts a day before the period, and never below minute 0, so the first expected
    // day is the period's first day. Example: a period starting at day 100 with the first event on
    // day 102 gets empty rows for days 100 and 101 before the event.
    int32_t kursor = std::max<int32_t>(poczatekOkresu - kDzien, 0);
    for (size_t off = 0; off < bajty.size(); off += 8) {
        const char* rec = bajty.data() + off;
        // Each record holds the minute at offset 0, then bytes for state, reader and type; its 8th
        // byte is not read.
        const int32_t m = platform::getI32(rec);
        const uint8_t st = platform::getU8(rec + 4);
        const uint8_t reader = platform::getU8(rec + 5);
        const uint8_t type = platform::getU8(rec + 6);
        int32_t oczekiwany = dzienMinuty(kursor) + 1;
        // Rows are inserted in file order, so the list follows the library's order of records.
        while (dzienMinuty(m) > oczekiwany) {
            wierszPustegoDnia(p, oczekiwany);
            ++oczekiwany;
            ++p;
            seams::pump();
        }
        wierszZdarzenia(p, m, st, reader, type);
        // A deletion mark in the loaded list makes Zapisz call DelEvents even when no row is
        // marked deleted at save time.
        if (st == 1)
            zaladowanoUsuniete_ = true;
        ++p;
        kursor = m;
    }
    // Tail fill: a period of several days runs up to OstatniDzien's day, a single day up to the
    // day of koniecOkresu. With no records the fill starts at the period's first day.
    int32_t licznik = dzienMinuty(kursor);
    if (!wejscie.JedenDzien) {
        const int32_t ostatni = dzienMinuty(DataCzasNaMinuty(wejscie.OstatniDzien, "00:00"));
        while (licznik < ostatni) {
            ++licznik;
            wierszPustegoDnia(p, licznik);
            ++p;
        }
    } else {
        ++licznik;
        const int32_t koniec = dzienMinuty(koniecOkresu);
        while (licznik <= koniec) {
            wierszPustegoDnia(p, licznik);
            ++licznik;
            ++p;
            seams::pump();
        }
    }

}

// ---- adding, deleting, restoring ------------------------------------------------------

void frmEdycjaZdarzenia::cmdDodaj_Click()
{
    const int32_t C0 = liczbaWierszy();
    // The current row is clamped to the list; an empty list takes its date from the attendance
    // list's row.
    const int32_t R = std::clamp<int32_t>(BiezacyWiersz, 1, std::max<int32_t>(C0, 1));
    const QString D = C0 == 0 ? wejscie.wierszListy : lstEdycjaZdarzen->topLevelItem(R - 1)->text(0);
    frmDodajZdarzenie& dlg = DodajZdarzenie();
    // The dialog shows the date without its last two characters.
    dlg.lblData->setText(textcode::trimSpaces(D.left(std::max<qsizetype>(D.size() - 2, 0))));

    int rodzaj = 0;
    int godzina = 0;
    int minutaDnia = 0;
    // The dialog starts from the current row: an entry gives type 0, an exit type 1 or 2, and a
    // row with neither gives type 1 at 00:00. The time is read as hours at 0..1 and minutes at
    // 3..4.
    if (C0 > 0) {
        const QString we = ListRead(2, R);
        const QString wy = ListRead(3, R);
        QString czas;
        if (!we.isEmpty()) {
            rodzaj = 0;
            czas = we;
        } else if (!wy.isEmpty()) {
            rodzaj = wy.right(3).compare("sł.", Qt::CaseInsensitive) == 0 ? 2 : 1;
            czas = wy;
        } else {
            rodzaj = 1;
        }
        if (!czas.isEmpty()) {
            godzina = czas.mid(0, 2).toInt();
            minutaDnia = czas.mid(3, 2).toInt();
        }
    }
    dlg.optZdarzenie[rodzaj]->setChecked(true);
    dlg.DTPGodzina->setTime(QTime(godzina, minutaDnia));

    seams::execDialog(dlg);
    AnulowanoDodawanie = dlg.AnulowanoDodawanie;
    if (AnulowanoDodawanie)
        return;
    WybranyTypZdarzenia = dlg.WybranyTypZdarzenia;
    // The changed flag is set as soon as the dialog is confirmed, before any check below.
    ZmienioneZdarzenia = true;

    const QTime t = dlg.DTPGodzina->time();
    // Confirming an unchanged time and type on a row marked deleted restores it instead of adding:
    // state 0 becomes 5 and state 3 becomes 4, and its colours go back to black.
    if (C0 > 0 && t.hour() == godzina && t.minute() == minutaDnia && WybranyTypZdarzenia == rodzaj) {
        const int16_t s = stan(R);
        if (s == 0 || s == 3) {
            ListWrite(5, R, "Przywrócono");
            ustawStan(R, s == 0 ? 5 : 4);
            for (int16_t c = 2; c <= 4; ++c)
                ListCellColor(c, R, 0, false);
            lstEdycjaZdarzen->setFocus();
            return;
        }
    }

    const QString T = DopelnijDoDwochCyfr(QString::number(t.hour())) + ":" + DopelnijDoDwochCyfr(QString::number(t.minute()));
    // M is the absolute minute of the dialog's date at T.
    const int32_t M = DataCzasNaMinuty(dlg.lblData->text(), T);
    // The library takes manual events only inside the edited range; one
    // outside it would make the whole save fail.
    if (M < poczatekOkresu || M > koniecOkresu) {
        seams::messageBox("Wprowadzenie zdarzenia o podanym czasie niemożliwe.\rPodany czas leży poza okresem "
                          "edycji zdarzeń.",
                          seams::Buttons::Ok, seams::Icon::Critical, g().TytulProgramu, this);
        return;
    }
    auto duplikat = [this] {
        seams::messageBox("Wprowadzenie zdarzenia o podanym czasie niemożliwe.\rZdarzenie już istnieje.",
                          seams::Buttons::Ok, seams::Icon::Critical, g().TytulProgramu, this);
    };

    int32_t n = 1;
    bool pustyUsuniety = false;
    bool szukaj = C0 > 0;
    // An empty-day row under the cursor is removed first, and the new event takes its place with
    // state 7.
    if (szukaj && stan(R) == 6) {
        delete lstEdycjaZdarzen->takeTopLevelItem(R - 1);
        pustyUsuniety = true;
        if (liczbaWierszy() == 0)
            szukaj = false;
    }
    if (szukaj) {
        const int32_t C = liczbaWierszy();
        n = BiezacyWiersz;
        // A cursor past the end starts the search at the row before the last.
        if (n > C)
            n = std::max(C - 1, 1);
        n = std::max(n, 1);
        // Live events are states 1, 2 and 4; state 7 counts only for the row the search starts
        // from.
        auto blokuje = [this, M](int32_t row, bool z7) {
            const int16_t s = stan(row);
            return (s == 1 || s == 2 || s == 4 || (z7 && s == 7)) && minuta(row) == M;
        };
        if (blokuje(n, true)) {
            duplikat();
            return;
        }
        // Moves n to the first row whose minute is not below M. Example: minutes 480, 600, 900
        // with M = 700 and n = 1 step to n = 2, then find 600 ≤ 700 ≤ 900 and stop at 3. With M =
        // 600, n ends on the 600 row, and the check below reports it if that row is live.
        for (;;) {
            if (n >= 1 && n < C && minuta(n) <= M && M <= minuta(n + 1)) {
                if (minuta(n) != M)
                    ++n;
                break;
            }
            if (minuta(n) >= M) {
                if (n > 1 && minuta(n - 1) < M)
                    break;
                --n;
                if (n < 2) {
                    n = 1;
                    break;
                }
            }
            if (minuta(n) < M) {
                ++n;
                if (n == C + 1)
                    break;
            }
            seams::pump();
        }
        // n equals C + 1 when M is after every row, and nothing is there to compare.
        if (n <= C && blokuje(n, false)) {
            duplikat();
            return;
        }
    }

    // A column-1 write inserts the new row at n, pushing the row found there down.
    ListWrite(1, n, D);
    const QString skrot = textcode::trimSpaces(D.right(2)).toUpper();
    // The date colour comes from the date's last two characters: "N" gives 3, "SO" gives 2, and
    // anything else 0.
    ListCellColor(1, n, skrot == "N" ? 3 : skrot == "SO" ? 2 : 0, false);
    ustawMinute(n, M);
    zaznaczWiersz(n);
    BiezacyWiersz = n;
    const int16_t kolumna = WybranyTypZdarzenia == 0 ? 2 : 3;
    ListWrite(kolumna, n, WybranyTypZdarzenia == 2 ? T + "Sł." : T);
    ListCellColor(kolumna, n, 2, true);
    ListWrite(4, n, "-");
    ListCellColor(4, n, 2, true);
    ListWrite(5, n, "Dodano");
    ustawStan(n, pustyUsuniety ? 7 : 2);
    lstEdycjaZdarzen->setFocus();
}

void frmEdycjaZdarzenia::cmdUsun_Click()
{
    // An empty list has nothing to delete.
    if (liczbaWierszy() == 0)
        return;
    const int32_t R = std::clamp<int32_t>(BiezacyWiersz, 1, liczbaWierszy());
    const int16_t s = stan(R);
    // States 0 and 3 are already marked deleted, and the call leaves the changed flag alone for
    // them.
    if (s == 0 || s == 3)
        return;
    // A loaded event is only marked: 4 becomes 3, and a restored 5 goes back to 0, the library's
    // own mark.
    if (s == 4 || s == 5) {
        ListWrite(5, R, "Usunięto");
        for (int16_t c = 2; c <= 4; ++c)
            ListCellColor(c, R, 1, true);
        ustawStan(R, s == 4 ? 3 : 0);
    } else if (s == 1 || s == 2 || s == 7) {
        // Rows added in this session (1, 2, 7) are taken out, and the cursor stays on the same
        // index or moves up one when it was the last row.
        WstawPusteZdarzenie(R);
        if (BiezacyWiersz <= liczbaWierszy()) {
            zaznaczWiersz(BiezacyWiersz);
        } else {
            --BiezacyWiersz;
            zaznaczWiersz(BiezacyWiersz);
        }
    }
    ZmienioneZdarzenia = true;
    lstEdycjaZdarzen->setFocus();
}

// ---- saving -----------------------------------------------------------------------

bool frmEdycjaZdarzenia::Zapisz()
{
    const Globalne& gl = g();
    // Hiding the dialog ends its exec; opusc decides whether Pokaz shows it again.
    hide();

    // The user name is never empty, so the global lock is always taken.
    if (!ustawKatalogDanych())
        return false;
    ZgrLockHandle globalna = -1;
    // Asks again while another user holds the global lock; an empty holder name or anything but
    // Retry gives up.
    for (;;) {
        // A fresh buffer every attempt: the holder shown is the present one, whole.
        const blokada::Wynik w = blokada::Zajmij("EnvEdit", "GlobLock");
        if (w.uchwyt != -1) {
            globalna = w.uchwyt;
            break;
        }
        if (w.posiadacz.isEmpty()) {
            g().Komunikat("Blokada globalna zdarzeń pracownika niemożliwa.", seams::Icon::Critical,
                          seams::Buttons::Ok, this);
            return false;
        }
        const seams::Answer a = seams::messageBox(
            "Pliki zdarzeń zablokowane są w tym momencie przez: " + w.posiadacz + ".\rCzy ponowić próbę zapisu?",
            seams::Buttons::RetryCancel, seams::Icon::Exclamation, gl.TytulProgramu, this);
        if (a != seams::Answer::Retry)
            return false;
    }

    bool ok = true;
    int blad = 0;
    // Exchange bases for saving are numbered below 1,000,000,000.
    const std::optional<std::string> baza = nowaBaza(1'000'000'000, ".ADD", blad);
    // Every exit after the global lock is taken runs this: it removes the exchange files when
    // delTemp is 2, releases the global lock and hides the waiting window.
    auto sprzatnij = [&] {
        if (baza && g().ust.delTemp == 2)
            usunWymiane(*baza);
        libbind::velbase().ZGRB_DeleteLock(globalna);
        if (oknaPostepu)
            oknaPostepu->ukryjCzekanie();
    };
    if (!baza) {
        g().PokazBladPliku(static_cast<int16_t>(blad), "", "", true);
        sprzatnij();
        return false;
    }
    bazaZapisu = QString::fromStdString(*baza);

    struct Rekord {
        int32_t minute;
        uint8_t type;
        uint8_t reader;
    };
    std::vector<Rekord> dodane;
    std::vector<Rekord> usuniete;
    for (int32_t r = 1; r <= liczbaWierszy(); ++r) {
        const int16_t s = stan(r);
        const uint8_t typ = typZdarzenia(r);
        // States 1, 2 and 7 are added events, states 0 and 3 are deleted ones, and 4, 5 and 6 go
        // in neither set. Type 3 is stored as 1, and a deleted event's reader is read from column
        // 4, where "-" gives 0.
        if (s == 1 || s == 2 || s == 7)
            dodane.push_back({minuta(r), static_cast<uint8_t>(typ == 3 ? 1 : typ), 0});
        else if (s == 0 || s == 3)
            usuniete.push_back({minuta(r), static_cast<uint8_t>(typ == 3 ? 1 : typ),
                                static_cast<uint8_t>(ListRead(4, r).toInt())});
    }
    // The library takes the records in ascending order (deletion marks by
    // minute, then reader); rows of one minute may stand in any order.
    std::stable_sort(dodane.begin(), dodane.end(), [](const Rekord& a, const Rekord& b) { return a.minute < b.minute; });
    std::stable_sort(usuniete.begin(), usuniete.end(), [](const Rekord& a, const Rekord& b) {
        return a.minute != b.minute ? a.minute < b.minute : a.reader < b.reader;
    });
    // Each record is 8 bytes: minute, type, reader and two zero bytes, the same size as a loaded
    // record.
    auto bajty = [](const std::vector<Rekord>& recs) {
        std::string out;
        for (const Rekord& r : recs) {
            platform::putI32(out, r.minute);
            platform::putU8(out, r.type);
            platform::putU8(out, r.reader);
            platform::putU16(out, 0);
        }
        return out;
    };

    if (const int e = zapiszWymiane(*baza + ".ADD", bajty(dodane)); e != 0) {
        g().PokazBladPliku(static_cast<int16_t>(e), "", "", true);
        sprzatnij();
        return false;
    }
    if (oknaPostepu)
        oknaPostepu->pokazCzekanie("Trwa zapis zdarzeń dodanych", this);
    seams::pump();
    // AddEvents runs even when no event was added.
    uint8_t wynik = libbind::AddEvents(*baza, poczatekOkresu, koniecOkresu, numerKarty);
    g().PokazBladBiblioteki(wynik, true);
    // A failed AddEvents does not stop the deletions; either failure makes the result false.
    ok = ok && wynik == 0;

    // A .DEL write that fails returns here after AddEvents has already run.
    if (const int e = zapiszWymiane(*baza + ".DEL", bajty(usuniete)); e != 0) {
        g().PokazBladPliku(static_cast<int16_t>(e), "", "", true);
        sprzatnij();
        return false;
    }
    // An empty set still goes to the library when the list showed a mark:
    // the user restored every deleted event, and the marks must go.
    if (!usuniete.empty() || zaladowanoUsuniete_) {
        if (oknaPostepu)
            oknaPostepu->pokazCzekanie("Trwa zapis zdarzeń usuniętych", this);
        seams::pump();
        wynik = libbind::DelEvents(*baza, poczatekOkresu, koniecOkresu, numerKarty);
        g().PokazBladBiblioteki(wynik, true);
        ok = ok && wynik == 0;
    }
    sprzatnij();
    return ok;
}

// ---- leaving ------------------------------------------------------------------------

bool frmEdycjaZdarzenia::opusc()
{
    // Guards against a second entry while leaving and after the dialog has left, since reject,
    // closeEvent and the Exit button all lead here.
    if (opuszczanie_ || opuszczony_)
        return true;
    opuszczanie_ = true;
    // The chosen printer index is kept for the next time the editor is opened.
    g().ust.drukarkaP = cboDrukarka->currentIndex();
    // Saves only when something changed, and a failed save asks whether to leave anyway.
    if (ZmienioneZdarzenia && !Zapisz()) {
        const seams::Answer a = seams::messageBox(
            "Zmiany zdarzeń nie zostały zapisane.\rCzy zamknąć edycję bez zapisu zmian?", seams::Buttons::YesNo,
            seams::Icon::Exclamation, g().TytulProgramu, this);
        if (a != seams::Answer::Yes) {
            // Shown again with its rows, changes and lock.
            ponownie_ = true;
            opuszczanie_ = false;
            return false;
        }
    }
    zwolnijBlokade();
    opuszczony_ = true;
    opuszczanie_ = false;
    // The lock is released before the dialog closes, and the destructor finds no lock left.
    QDialog::done(QDialog::Accepted);
    return true;
}

void frmEdycjaZdarzenia::cmdWyjdz_Click() { opusc(); }

// Escape and the window's close go through opusc, so changes get saved or the user confirms
// dropping them.
void frmEdycjaZdarzenia::reject() { opusc(); }

void frmEdycjaZdarzenia::closeEvent(QCloseEvent* event)
{
    // A close is refused while opusc keeps the dialog open.
    if (!opuszczony_ && !opusc()) {
        event->ignore();
        return;
    }
    event->accept();
}

void frmEdycjaZdarzenia::Pokaz()
{
    // Runs the dialog again while opusc asks for it, until the dialog has left.
    do {
        ponownie_ = false;
        seams::execDialog(*this);
    } while (ponownie_ && !opuszczony_);
}

void frmEdycjaZdarzenia::cmdDrukuj_Click()
{
    // A DrukujZdarzenia handler set from outside replaces the built-in printout.
    if (DrukujZdarzenia) {
        DrukujZdarzenia(*this);
        return;
    }
    ZrodloZdarzen z;
    z.cboDrukarka = cboDrukarka;
    // The lambdas read the live list; the captions are copied when the button is pressed.
    z.wierszy = [this] { return static_cast<int>(liczbaWierszy()); };
    z.ListRead = [this](int kolumna, int wiersz) { return ListRead(static_cast<int16_t>(kolumna), wiersz); };
    z.lblOpis = lblOpis->text();
    z.lblDzien = lblDzien->text();
    z.lblDlaPrac = lblDlaPrac->text();
    z.lblNrKarty = lblNrKarty->text();
    z.lblImieNazwisko = lblImieNazwisko->text();
    z.lblImie = lblImie->text();
    z.lblOpisGrupa = lblOpisGrupa->text();
    z.lblGrupa = lblGrupa->text();
    drukujPodglad().DrukujZdarzenia(z);
}

bool frmEdycjaZdarzenia::eventFilter(QObject* watched, QEvent* event)
{
    // The keys are consumed, so the focused widget does not see them.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            cmdDodaj_Click();
            return true;
        }
        if (key == Qt::Key_Delete) {
            cmdUsun_Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            cmdWyjdz_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the program's progress windows and the attendance list's opening ------------------

const VelProgress* OknaPostepuProgramu::pokazPostep(QWidget* owner) { return okna_.get<frmProgress>().pokaz(owner); }

void OknaPostepuProgramu::zamknijPostep()
{
    // Hides the window only if it is loaded, so no window is created just to be hidden.
    if (okna_.isLoaded<frmProgress>())
        okna_.get<frmProgress>().hide();
}

void OknaPostepuProgramu::pokazCzekanie(const QString& text, QWidget*)
{
    // The owner is not used; the waiting window is shown without one.
    frmProgress2& w = okna_.get<frmProgress2>();
    w.lblOpis->setText(text);
    w.show();
}

void OknaPostepuProgramu::ukryjCzekanie()
{
    if (okna_.isLoaded<frmProgress2>())
        okna_.get<frmProgress2>().hide();
}

namespace {

void otworz(frmEdycjaZdarzenia& ed, frmListaObecnosci& lista, OknaPostepu* okna)
{
    const Globalne& gl = g();
    ed.oknaPostepu = okna;
    WejscieEdytora& w = ed.wejscie;
    // Clears every input, so nothing from an earlier opening remains.
    w = {};
    w.JedenDzien = gl.JedenDzien;
    w.WybranyDzien = gl.WybranyDzien;
    w.RaportOd = gl.RaportOd;
    w.RaportDo = gl.RaportDo;
    w.OstatniDzien = gl.OstatniDzien;
    // Both lists count from 1.
    w.MinutyPodejrzanych.assign(gl.MinutyPodejrzanych.begin() + std::min<size_t>(1, gl.MinutyPodejrzanych.size()),
                                gl.MinutyPodejrzanych.end());
    w.KodyPodejrzanych.assign(gl.KodyPodejrzanych.begin() + std::min<size_t>(1, gl.KodyPodejrzanych.size()),
                              gl.KodyPodejrzanych.end());
    w.nrKarty = lista.lblNrKarty->text();
    // WybranyWiersz counts from 1; outside the list, wierszListy stays empty.
    if (gl.WybranyWiersz >= 1 && gl.WybranyWiersz <= lista.lstListaObecnosci->topLevelItemCount())
        w.wierszListy = lista.lstListaObecnosci->topLevelItem(gl.WybranyWiersz - 1)->text(0);
    // Labels and flags are set only after a successful load; a failed load shows nothing.
    if (ed.LadujZdarzenia()) {
        ed.ZmienioneZdarzenia = false;
        ed.lblNrKarty->setText(lista.lblNrKarty->text());
        ed.lblImie->setText(lista.lblImie->text());
        ed.lblGrupa->setText(lista.lblGrupa->text());
        if (!gl.JedenDzien) {
            ed.lblOpis->setText("Lista zdarzeń za okres : ");
            ed.lblDzien->setText(lista.lblOkres->text());
        }
        ed.BiezacyWiersz = 1;
        ed.Pokaz();
    }
    // The progress windows object belongs to the caller and ends after this call, so the pointer
    // is cleared.
    ed.oknaPostepu = nullptr;
}

} // namespace

void OtworzEdytorZdarzen(frmListaObecnosci& lista)
{
    // With a main window, its registry lends the editor and the progress windows, and the editor
    // is unloaded afterwards. Without one, a temporary registry is used and emptied.
    if (frmListaPracownikow* glowne = oknoGlowne()) {
        OknaPostepuProgramu okna(glowne->okna);
        otworz(glowne->okna.get<frmEdycjaZdarzenia>(), lista, &okna);
        glowne->okna.unload<frmEdycjaZdarzenia>();
        return;
    }
    seams::WindowRegistry okna;
    OknaPostepuProgramu postep(okna);
    otworz(okna.get<frmEdycjaZdarzenia>(), lista, &postep);
    okna.unloadAll();
}

// ---- frmDodajZdarzenie ----------------------------------------------------------------

frmDodajZdarzenie::frmDodajZdarzenie(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmDodajZdarzenie");
    setWindowTitle("Edycja zdarzenia");
    setModal(true);

    Frame1 = new QGroupBox("Czas wystąpienia zdarzenia", this);
    Frame1->setObjectName("Frame1");
    Label1 = new QLabel("Data ", Frame1);
    Label1->setObjectName("Label1");
    lblData = new QLabel(Frame1);
    lblData->setObjectName("lblData");
    Label2 = new QLabel("Godzina", Frame1);
    Label2->setObjectName("Label2");
    DTPGodzina = new QTimeEdit(Frame1);
    DTPGodzina->setObjectName("DTPGodzina");
    DTPGodzina->setDisplayFormat("HH:mm");
    auto* czas = new QGridLayout(Frame1);
    czas->addWidget(Label1, 0, 0);
    czas->addWidget(lblData, 0, 1);
    czas->addWidget(Label2, 1, 0);
    czas->addWidget(DTPGodzina, 1, 1);

    Frame2 = new QGroupBox("Typ zdarzenia", this);
    Frame2->setObjectName("Frame2");
    auto* typy = new QVBoxLayout(Frame2);
    const char* const nazwy[3] = {"Wejście", "Wyjście", "Wyjście służbowe"};
    for (int i = 0; i < 3; ++i) {
        optZdarzenie[i] = new QRadioButton(QString::fromUtf8(nazwy[i]), Frame2);
        optZdarzenie[i]->setObjectName(QString("optZdarzenie(%1)").arg(i));
        typy->addWidget(optZdarzenie[i]);
    }
    // Entry is the default type.
    optZdarzenie[0]->setChecked(true);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName("Frame3");
    cmdOK = new okna::Przycisk("&Ok", Frame3);
    cmdOK->setObjectName("cmdOK");
    cmdAnuluj = new okna::Przycisk("&Anuluj", Frame3);
    cmdAnuluj->setObjectName("cmdAnuluj");
    cmdOK->setAutoDefault(false);
    cmdAnuluj->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout(Frame3);
    przyciski->addWidget(cmdOK);
    przyciski->addWidget(cmdAnuluj);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Frame1);
    uklad->addWidget(Frame2);
    uklad->addWidget(Frame3);

    connect(cmdOK, &QPushButton::clicked, this, &frmDodajZdarzenie::cmdOK_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmDodajZdarzenie::cmdAnuluj_Click);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOK, cmdAnuluj, DTPGodzina, optZdarzenie[0], optZdarzenie[1],
                                                      optZdarzenie[2]})
        w->installEventFilter(this);
}

void frmDodajZdarzenie::cmdOK_Click()
{
    // The first checked option gives the type, and 0 when none is checked.
    AnulowanoDodawanie = false;
    WybranyTypZdarzenia = 0;
    for (uint8_t i = 0; i < 3; ++i) {
        if (optZdarzenie[i]->isChecked()) {
            WybranyTypZdarzenia = i;
            break;
        }
    }
    QDialog::done(QDialog::Accepted);
}

void frmDodajZdarzenie::cmdAnuluj_Click()
{
    AnulowanoDodawanie = true;
    QDialog::done(QDialog::Rejected);
}

// Closing the window or pressing Escape counts as cancelling.
void frmDodajZdarzenie::reject() { cmdAnuluj_Click(); }

void frmDodajZdarzenie::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The time gets focus on each showing, since the dialog is reused.
    DTPGodzina->setFocus();
}

bool frmDodajZdarzenie::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            cmdAnuluj_Click();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter steps from the time to the checked type, then from a type to Ok.
            if (watched == DTPGodzina) {
                for (QRadioButton* o : optZdarzenie)
                    if (o->isChecked())
                        o->setFocus();
                return true;
            }
            for (QRadioButton* o : optZdarzenie) {
                if (watched == o) {
                    cmdOK->setFocus();
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

frmDodajZdarzenie& DodajZdarzenie()
{
    // One dialog, reused between calls; QPointer lets it be built again if it is destroyed, and it
    // is deleted when the application quits.
    static QPointer<frmDodajZdarzenie> dialog;
    if (!dialog) {
        dialog = new frmDodajZdarzenie;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog.data(), &QObject::deleteLater);
    }
    // Set to true on each fetch, so a dialog closed without Ok reads as cancelled.
    dialog->AnulowanoDodawanie = true;
    return *dialog;
}

} // namespace duvuvedu
