#pragma once
// Whether the cells of a list show their texts whole, as the list draws
// them: the text, in the cell's own font (bold where bold), fits the cell's
// rectangle less the margins the item delegate keeps on either side of a
// text. The margins come from the list's own style, never from pixel
// numbers. For lists whose cells carry no check box or icon.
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
// sides together.
inline int marginesyTekstu(const QAbstractItemView* lista)
{
    return 2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1);
}

// The font the list draws the cell at `indeks` in.
inline QFont czcionkaKomorki(const QAbstractItemView* lista, const QModelIndex& indeks)
{
    const QVariant v = indeks.data(Qt::FontRole);
    return v.isValid() ? qvariant_cast<QFont>(v).resolve(lista->font()) : lista->font();
}

// The cells of the list's shown columns whose text the list cuts, one line
// each ("row 3, We.: 2357229:35 (bold)"); empty when every cell is whole.
// `pomin` names cells cut on purpose.
inline QStringList ucieteKomorki(const QTreeView* lista,
                                 const std::function<bool(const QModelIndex&)>& pomin = {})
{
    QStringList uciete;
    const QAbstractItemModel* model = lista->model();
    const QModelIndex korzen = lista->rootIndex();
    const int margines = marginesyTekstu(lista);
    for (int r = 0; r < model->rowCount(korzen); ++r) {
        if (lista->isRowHidden(r, korzen))
            continue;
        for (int c = 0; c < model->columnCount(korzen); ++c) {
            if (lista->isColumnHidden(c))
                continue;
            const QModelIndex indeks = model->index(r, c, korzen);
            const QString tekst = indeks.data(Qt::DisplayRole).toString();
            if (tekst.isEmpty() || (pomin && pomin(indeks)))
                continue;
            const QFont czcionka = czcionkaKomorki(lista, indeks);
            const int miejsce = lista->visualRect(indeks).width() - margines;
            if (QFontMetrics(czcionka).elidedText(tekst, Qt::ElideRight, miejsce) != tekst)
                uciete << QStringLiteral("row %1, %2: %3%4")
                              .arg(r + 1)
                              .arg(model->headerData(c, Qt::Horizontal).toString(), tekst,
                                   czcionka.bold() ? QStringLiteral(" (bold)") : QString());
        }
    }
    return uciete;
}

} // namespace testing_support
