/*
 * Helpers the windows use to lay out and mark controls. KolumnyWedlugZawartosci attaches a filter,
 * owned by the list, that calls DopasujKolumny at each Show event. DopasujKolumny widens header
 * sections to their content and raises the list's minimum width to their sum plus frame, scroll
 * bar and any row header.
 */
#include "widzety.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

namespace admin {
namespace {

class DopasowanieKolumn : public QObject {
public:
    // Parented to the list, so it is deleted together with it.
    explicit DopasowanieKolumn(QAbstractItemView* lista) : QObject(lista) {}

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            DopasujKolumny(static_cast<QAbstractItemView*>(obj));
        // Returning false lets the Show event reach the list as usual.
        return false;
    }
};

} // namespace

void UstawKolejnoscTab(std::initializer_list<QWidget*> kontrolki)
{
    QWidget* poprzednia = nullptr;
    for (QWidget* w : kontrolki) {
        if (poprzednia)
            QWidget::setTabOrder(poprzednia, w);
        poprzednia = w;
    }
}

void KolumnyWedlugZawartosci(QAbstractItemView* lista)
{
    lista->installEventFilter(new DopasowanieKolumn(lista));
}

void DopasujKolumny(QAbstractItemView* lista)
{
    QHeaderView* naglowek = nullptr;
    // Room for the frame on both sides and for a vertical scroll bar, counted even when none is
    // shown.
    int szerokosc = 2 * lista->frameWidth() + lista->verticalScrollBar()->sizeHint().width();
    if (auto* drzewo = qobject_cast<QTreeView*>(lista)) {
        naglowek = drzewo->header();
    } else if (auto* siatka = qobject_cast<QTableView*>(lista)) {
        naglowek = siatka->horizontalHeader();
        if (!siatka->verticalHeader()->isHidden())
            szerokosc += siatka->verticalHeader()->sizeHint().width();
    }
    // A view that is neither a tree nor a table is left unchanged.
    if (!naglowek)
        return;
    for (int c = 0; c < naglowek->count(); ++c) {
        if (naglowek->isSectionHidden(c))
            continue;
        // A hidden header adds no width, so only the cells count.
        int potrzeba = std::max(lista->sizeHintForColumn(c),
                                naglowek->isHidden() ? 0 : naglowek->sectionSizeHint(c));
        // A column never shrinks below the width it was given; a stretched
        // last column's width is the window's, not its own.
        if (!(naglowek->stretchLastSection() && c == naglowek->count() - 1))
            potrzeba = std::max(potrzeba, naglowek->sectionSize(c));
        naglowek->resizeSection(c, potrzeba);
        szerokosc += potrzeba;
    }
    // The minimum width only ever grows, so a refill with narrower content keeps the earlier
    // width.
    if (lista->minimumWidth() < szerokosc)
        lista->setMinimumWidth(szerokosc);
}

// E.g. 0x0000FF gives red 255, green 0, blue 0.
QColor kolorWindows(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

void pogrub(QLabel* etykieta, bool pogrubiona)
{
    QFont f = etykieta->font();
    f.setBold(pogrubiona);
    etykieta->setFont(f);
}

void UstawStatus(QLabel* etykieta, const QColor& tlo, const QString& tekst)
{
    QPalette p = etykieta->palette();
    // The background colour is set through the palette's Window role.
    p.setColor(QPalette::Window, tlo);
    etykieta->setPalette(p);
    pogrub(etykieta);
    etykieta->setText(tekst);
}

} // namespace admin
