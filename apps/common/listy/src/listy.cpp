/*
 * Keeps a map from one-byte selectors to functions that return a list, and routes every cell,
 * check-box, tag and row-count helper through it. Each call asks the registry for the list and
 * turns the 1-based row and column into Qt's 0-based item and column. It does nothing, or returns
 * an empty value, when either is missing. The provider is called on every lookup, so nothing here
 * holds a list pointer between calls. Rows made here are Wiersz items, so they sort in the Polish
 * order. The builders at the end create report lists whose header behaves as the window asks.
 */
#include "listy/listy.h"

#include "listy/porzadek.h"
#include "okna/szerokosc_kolumn.h"
#include "seams/seams.h"
#include "textcode/qtext.h"

#include <QHeaderView>
#include <algorithm>
#include <map>

namespace listy {
namespace {

std::map<uint8_t, DostawcaListy>& dostawcy()
{
    // A function-local static is built on first use, whatever order static objects are initialised
    // in; one map serves every selector of the program.
    static std::map<uint8_t, DostawcaListy> m;
    return m;
}

QTreeWidgetItem* wiersz(QTreeWidget* l, int16_t row)
{
    // Row 1 is top-level item 0; row 0 or below gives nullptr, and so does a row past the end,
    // since topLevelItem returns nullptr out of range.
    return l && row >= 1 ? l->topLevelItem(row - 1) : nullptr;
}

// Column 1, and any value below 2, is the row's own text at index 0; column 3 gives index 2.
int kolumna(int16_t column) { return column >= 2 ? column - 1 : 0; }

} // namespace

void ZarejestrujListe(uint8_t selector, DostawcaListy dostawca)
{
    // Registering a selector again replaces its provider; an empty function removes the entry, so
    // later calls reach no list.
    if (dostawca)
        dostawcy()[selector] = std::move(dostawca);
    else
        dostawcy().erase(selector);
}

QTreeWidget* lista(uint8_t selector)
{
    auto it = dostawcy().find(selector);
    // An unknown selector gives nullptr without running any provider; a known one runs its
    // provider on every lookup.
    return it == dostawcy().end() ? nullptr : it->second();
}

void UstawPlikWiersza(QTreeWidgetItem* wiersz, const std::string& plik)
{
    if (wiersz)
        wiersz->setData(0, kRolaZnacznika, QByteArray::fromStdString(plik));
}

std::string PlikWiersza(const QTreeWidgetItem* wiersz)
{
    return wiersz ? wiersz->data(0, kRolaZnacznika).toByteArray().toStdString() : std::string();
}

QTreeWidgetItem* WierszListy(int16_t row, uint8_t selector) { return wiersz(lista(selector), row); }

void WpiszDoListy(int16_t column, int16_t row, const QString& text, uint8_t selector)
{
    QTreeWidget* l = lista(selector);
    if (!l)
        return;
    // Only a column of 2 or more with a row of 1 or more writes into an existing cell; if that row
    // is missing, nothing is inserted. Every other call inserts a new row.
    if (column >= 2 && row >= 1) {
        if (QTreeWidgetItem* item = wiersz(l, row))
            item->setText(column - 1, textcode::trimSpaces(text));
        return;
    }
    auto* item = new Wiersz();
    item->setText(0, textcode::trimSpaces(text));
    // Row 1 inserts at the top; in a two-row list, row 9 clamps to index 2 and appends, and row 0
    // or below clamps to 0.
    const int at = std::clamp<int>(row - 1, 0, l->topLevelItemCount());
    l->insertTopLevelItem(at, item);
}

QString CzytajZListy(int16_t column, int16_t row, uint8_t selector)
{
    QTreeWidgetItem* item = wiersz(lista(selector), row);
    return item ? textcode::trimSpaces(item->text(kolumna(column))) : QString();
}

void PogrubWiersz(int16_t column, int16_t row, bool bold, uint8_t selector)
{
    if (column < 1 && row < 1)
        return;
    QTreeWidgetItem* item = wiersz(lista(selector), row);
    if (!item)
        return;
    // Reads the cell's current font and changes only its weight, so the cell's other font settings
    // stay.
    const int c = kolumna(column);
    QFont f = item->font(c);
    f.setBold(bold);
    item->setFont(c, f);
    seams::pump();
}

void UstawZaznaczenie(int16_t row, int16_t mark, uint8_t selector)
{
    if (QTreeWidgetItem* item = wiersz(lista(selector), row))
        item->setCheckState(0, mark != 0 ? Qt::Checked : Qt::Unchecked);
}

bool CzytajZaznaczenie(int16_t row, uint8_t selector)
{
    QTreeWidgetItem* item = wiersz(lista(selector), row);
    return item && item->checkState(0) == Qt::Checked;
}

void UstawZnacznik(int16_t /*column*/, int16_t row, const QString& value, uint8_t selector)
{
    // The tag uses the same column 0 and role as the file written by UstawPlikWiersza, so a row
    // holds one or the other; the column argument is ignored.
    if (QTreeWidgetItem* item = wiersz(lista(selector), row))
        item->setData(0, kRolaZnacznika, value);
}

QString CzytajZnacznik(int16_t /*column*/, int16_t row, uint8_t selector)
{
    QTreeWidgetItem* item = wiersz(lista(selector), row);
    return item ? item->data(0, kRolaZnacznika).toString() : QString();
}

QTreeWidget* ListaRaportu(const char* nazwa, const QStringList& kolumny, QWidget* rodzic,
                          const UstawieniaListy& ustawienia)
{
    auto* l = new okna::ListaKolumn(rodzic);
    l->setObjectName(nazwa);
    l->setRootIsDecorated(false);
    l->setSelectionMode(ustawienia.zaznaczanie);
    l->setAllColumnsShowFocus(ustawienia.fokusCalegoWiersza);
    // A new tree list has one column, titled "1".
    l->setColumnCount(static_cast<int>(kolumny.size()));
    l->setHeaderLabels(kolumny);
    QHeaderView* naglowek = l->header();
    naglowek->setSectionsClickable(ustawienia.naglowek != Naglowek::Staly);
    if (ustawienia.naglowek == Naglowek::ZeStrzalka) {
        naglowek->setSortIndicatorShown(true);
        // Section -1 puts the arrow on no column until a sort sets one.
        naglowek->setSortIndicator(-1, Qt::AscendingOrder);
    }
    return l;
}

QTreeWidget* ListaZaznaczen(const char* nazwa, const QStringList& kolumny, QWidget* rodzic)
{
    return ListaRaportu(nazwa, kolumny, rodzic,
                        {.zaznaczanie = QAbstractItemView::ExtendedSelection, .naglowek = Naglowek::Klikany});
}

void ZaznaczPodswietlone(QTreeWidget* lista, bool zaznacz)
{
    // lista is dereferenced, so it must not be null; rows that are not highlighted keep their
    // check state.
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lista->topLevelItem(i);
        if (item->isSelected())
            item->setCheckState(0, zaznacz ? Qt::Checked : Qt::Unchecked);
    }
}

QTreeWidgetItem* DodajWiersz(QTreeWidget* lista, const QStringList& komorki, bool zaznaczony)
{
    auto* item = new Wiersz();
    for (int c = 0; c < komorki.size(); ++c)
        item->setText(c, textcode::trimSpaces(komorki[c]));
    // Setting a check state gives the row its check box in column 0, even when the box is
    // unticked.
    item->setCheckState(0, zaznaczony ? Qt::Checked : Qt::Unchecked);
    lista->addTopLevelItem(item);
    return item;
}

int32_t LiczbaWierszy(uint8_t selector)
{
    QTreeWidget* l = lista(selector);
    // An unregistered selector counts as an empty list.
    return l ? l->topLevelItemCount() : 0;
}

} // namespace listy
