#include "okna/szerokosc_kolumn.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>

namespace okna {
namespace {

// The samples live with the list they size.
class WzoryListy : public QObject {
public:
    WzoryListy(QTreeView* lista, std::vector<WzorKolumny> wzory, bool zPolemWyboru)
        : QObject(lista), wzory(std::move(wzory)), zPolemWyboru(zPolemWyboru)
    {
        setObjectName(kNazwa);
    }
    static constexpr const char* kNazwa = "okna_wzory_kolumn";

    std::vector<WzorKolumny> wzory;
    bool zPolemWyboru;
};

WzoryListy* wzoryListy(const QTreeView* lista)
{
    return lista->findChild<WzoryListy*>(WzoryListy::kNazwa, Qt::FindDirectChildrenOnly);
}

int szerokoscNaglowka(const QTreeView* lista, int kolumna)
{
    const QHeaderView* naglowek = lista->header();
    return naglowek->isHidden() ? 0 : naglowek->sectionSizeHint(kolumna);
}

// Header and sample, without the cells.
int szerokoscWzoru(const QTreeView* lista, const WzoryListy& w, int kolumna)
{
    int s = szerokoscNaglowka(lista, kolumna);
    if (static_cast<size_t>(kolumna) < w.wzory.size())
        s = std::max(s, SzerokoscKomorki(lista, kolumna, w.wzory[static_cast<size_t>(kolumna)].tekst,
                                         w.zPolemWyboru));
    return s;
}

} // namespace

int SzerokoscKomorki(const QTreeView* lista, int kolumna, const QString& tekst, bool zPolemWyboru)
{
    // The cell is measured by the list's own delegate, as the list measures
    // its rows: text, margins and, in column 0, the check box.
    QStandardItemModel model(1, kolumna + 1);
    const QModelIndex indeks = model.index(0, kolumna);
    model.setData(indeks, tekst, Qt::DisplayRole);
    if (zPolemWyboru && kolumna == 0)
        model.setData(indeks, Qt::Unchecked, Qt::CheckStateRole);
    QStyleOptionViewItem opcje;
    opcje.initFrom(lista);
    opcje.font = lista->font();
    opcje.fontMetrics = lista->fontMetrics();
    const int ikona = lista->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lista);
    opcje.decorationSize = lista->iconSize().isValid() ? lista->iconSize() : QSize(ikona, ikona);
    opcje.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opcje.widget = lista;
    QAbstractItemDelegate* delegat = lista->itemDelegateForColumn(kolumna);
    if (!delegat)
        delegat = lista->itemDelegate();
    int s = delegat ? delegat->sizeHint(opcje, indeks).width() : lista->fontMetrics().horizontalAdvance(tekst);
    if (kolumna == 0 && lista->rootIsDecorated())
        s += lista->indentation();
    return s;
}

void UstawKolumny(QTreeView* lista, std::vector<WzorKolumny> wzory, bool zPolemWyboru)
{
    delete wzoryListy(lista);
    auto* w = new WzoryListy(lista, std::move(wzory), zPolemWyboru);
    lista->ensurePolished();
    int szerokosc = 2 * lista->frameWidth() + lista->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < lista->header()->count(); ++c)
        if (!lista->header()->isSectionHidden(c))
            szerokosc += szerokoscWzoru(lista, *w, c);
    if (lista->minimumWidth() < szerokosc)
        lista->setMinimumWidth(szerokosc);
    DopasujKolumny(lista);
}

void DopasujKolumny(QTreeView* lista)
{
    const WzoryListy* w = wzoryListy(lista);
    if (!w)
        return;
    lista->ensurePolished();
    QHeaderView* naglowek = lista->header();
    for (int c = 0; c < naglowek->count(); ++c) {
        if (naglowek->isSectionHidden(c))
            continue;
        int s = szerokoscWzoru(lista, *w, c);
        const bool wgZawartosci = static_cast<size_t>(c) >= w->wzory.size() || w->wzory[static_cast<size_t>(c)].wgZawartosci;
        if (wgZawartosci)
            s = std::max(s, static_cast<const QAbstractItemView*>(lista)->sizeHintForColumn(c));
        naglowek->resizeSection(c, s);
    }
}

} // namespace okna
