#pragma once
// Whether the cells of a list show their texts whole, as the list draws
// them: the text, in the cell's own font (bold where bold), fits the cell's
// rectangle less the margins the item delegate keeps on either side of a
// text and, in a cell with an icon, less the room the icon takes. Every row
// the list draws is read: the rows of a tree under each expanded node too,
// each cell's rectangle already short of its row's indentation. The margins
// and the icon's room come from the list's own style, never from pixel
// numbers. For lists whose cells carry no check box.
#include <QAbstractItemView>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTreeView>
#include <functional>

namespace testing_support {

// What the item delegate keeps of a cell's width beside its text, both
// sides together; an icon keeps as much beside itself.
inline int marginesyTekstu(const QAbstractItemView* lista)
{
    return 2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1);
}

// The room an icon takes of a cell's width: the icon as the list draws it
// (the list's icon size, else the style's small icon) and its margins.
inline int miejsceIkony(const QAbstractItemView* lista)
{
    const int ikona = lista->iconSize().isValid()
                          ? lista->iconSize().width()
                          : lista->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lista);
    return ikona + marginesyTekstu(lista);
}

// The font the list draws the cell at `indeks` in.
inline QFont czcionkaKomorki(const QAbstractItemView* lista, const QModelIndex& indeks)
{
    const QVariant v = indeks.data(Qt::FontRole);
    return v.isValid() ? qvariant_cast<QFont>(v).resolve(lista->font()) : lista->font();
}

namespace detail {

// The rows under `rodzic` the list draws, named from `nazwa` ("3", "1.2").
inline void ucieteWiersze(const QTreeView* lista, const QModelIndex& rodzic, const QString& nazwa,
                          const std::function<bool(const QModelIndex&)>& pomin, QStringList& uciete)
{
    const QAbstractItemModel* model = lista->model();
    const int margines = marginesyTekstu(lista);
    for (int r = 0; r < model->rowCount(rodzic); ++r) {
        if (lista->isRowHidden(r, rodzic))
            continue;
        const QString wiersz = (nazwa.isEmpty() ? QString() : nazwa + '.') + QString::number(r + 1);
        for (int c = 0; c < model->columnCount(rodzic); ++c) {
            if (lista->isColumnHidden(c))
                continue;
            const QModelIndex indeks = model->index(r, c, rodzic);
            const QString tekst = indeks.data(Qt::DisplayRole).toString();
            if (tekst.isEmpty() || (pomin && pomin(indeks)))
                continue;
            const QFont czcionka = czcionkaKomorki(lista, indeks);
            const bool ikona = indeks.data(Qt::DecorationRole).isValid();
            const int miejsce = lista->visualRect(indeks).width() - margines - (ikona ? miejsceIkony(lista) : 0);
            if (QFontMetrics(czcionka).elidedText(tekst, Qt::ElideRight, miejsce) != tekst)
                uciete << QStringLiteral("row %1, %2: %3%4")
                              .arg(wiersz, model->headerData(c, Qt::Horizontal).toString(), tekst,
                                   czcionka.bold() ? QStringLiteral(" (bold)") : QString());
        }
        const QModelIndex pierwsza = model->index(r, 0, rodzic);
        if (lista->isExpanded(pierwsza))
            ucieteWiersze(lista, pierwsza, wiersz, pomin, uciete);
    }
}

} // namespace detail

// The cells of the list's shown columns whose text the list cuts, one line
// each ("row 3, We.: 2357229:35 (bold)", "row 1.2, …" for the second row
// under the first); empty when every cell is whole. `pomin` names cells cut
// on purpose.
inline QStringList ucieteKomorki(const QTreeView* lista,
                                 const std::function<bool(const QModelIndex&)>& pomin = {})
{
    QStringList uciete;
    detail::ucieteWiersze(lista, lista->rootIndex(), QString(), pomin, uciete);
    return uciete;
}

} // namespace testing_support
