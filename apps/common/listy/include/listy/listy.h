#pragma once
// The list helpers: a program's list views addressed by a one-byte selector,
// so a module can fill whichever window's list it is asked for. Each program
// gives its selectors their meaning by registering its lists. Rows and
// columns count from 1; column 1 is the row's own text, column c its
// (c - 1)th sub-item. A selector nobody registered reaches no list.
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <string>

namespace listy {

// A window registers how to reach its list (loading the window hidden when
// it is not loaded yet, through the window registry); nullptr forgets it.
using DostawcaListy = std::function<QTreeWidget*()>;
void ZarejestrujListe(uint8_t selector, DostawcaListy dostawca);
QTreeWidget* lista(uint8_t selector);

// The item data role of a row's tag.
inline constexpr int kRolaZnacznika = Qt::UserRole;
// A row's file in its tag: the name's bytes as the folder listed them, so
// the row reaches that very entry. Nothing for no row; empty for no row or
// no tag.
void UstawPlikWiersza(QTreeWidgetItem* wiersz, const std::string& plik);
std::string PlikWiersza(const QTreeWidgetItem* wiersz);
// Row `row` of the list of `selector`; nullptr for no such row.
QTreeWidgetItem* WierszListy(int16_t row, uint8_t selector);

// Column 1: inserts a row at position `row` (later rows move down; past the
// end appends) with the trimmed text; column >= 2: sets that column of row
// `row` to the trimmed text. Only spaces are trimmed.
void WpiszDoListy(int16_t column, int16_t row, const QString& text, uint8_t selector);
// The cell's text without its outer spaces; empty for no such row.
QString CzytajZListy(int16_t column, int16_t row, uint8_t selector);
// Sets a cell bold or normal, then pumps once so it shows.
void PogrubWiersz(int16_t column, int16_t row, bool bold, uint8_t selector);

// The row's check box: set for any non-zero mark, cleared for 0.
void UstawZaznaczenie(int16_t row, int16_t mark, uint8_t selector);
bool CzytajZaznaczenie(int16_t row, uint8_t selector);
// The row's tag (every caller passes column 1).
void UstawZnacznik(int16_t column, int16_t row, const QString& value, uint8_t selector);
QString CzytajZnacznik(int16_t column, int16_t row, uint8_t selector);

int32_t LiczbaWierszy(uint8_t selector);

// What a report list's header does with a click on a column title.
enum class Naglowek {
    Staly,       // nothing
    Klikany,     // the click reaches the window
    ZeStrzalka,  // the click reaches the window, which sorts by that column; the
                 // title sorted by shows the sort arrow (none before the first
                 // sort) and every title is measured with room for it
};

// What sets one report list apart from another.
struct UstawieniaListy {
    QAbstractItemView::SelectionMode zaznaczanie = QAbstractItemView::SingleSelection;
    Naglowek naglowek = Naglowek::Staly;
    bool fokusCalegoWiersza = false;  // the focus frame spans the whole row, not its first cell
};

// A list in report form: rows of cells under the column titles `kolumny`,
// no tree branches. Without titles the list has no column at all (its
// window adds them). The view never sorts by itself: a window sorts its
// rows when it means to (listy::Wiersz order).
QTreeWidget* ListaRaportu(const char* nazwa, const QStringList& kolumny, QWidget* rodzic,
                          const UstawieniaListy& ustawienia = {});

// A list of check-box rows in report form: several rows may be highlighted,
// a click on a column title reaches the window.
QTreeWidget* ListaZaznaczen(const char* nazwa, const QStringList& kolumny, QWidget* rodzic);
// Ticks (zaznacz) or unticks the highlighted rows; the others keep theirs.
void ZaznaczPodswietlone(QTreeWidget* lista, bool zaznacz);

// For a window filling its own list: a row at the end of `lista`, its cells
// without their outer spaces as WpiszDoListy writes them, its check box set
// or cleared. The row, which sorts as the helpers' rows do.
QTreeWidgetItem* DodajWiersz(QTreeWidget* lista, const QStringList& komorki, bool zaznaczony);

} // namespace listy
