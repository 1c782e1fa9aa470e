#pragma once
// Window checks as a user meets a window at its first size: the keyboard
// order found by pressing Tab, whether that order reads the window as the
// screen does, and how much of a list's column shows without scrolling;
// where its frame lies on the screen, and what its lists show when the user
// narrows it. Widths are compared with what the list's own font and style
// ask for, never with pixel numbers.
#include "testing/komorki_cale.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QList>
#include <QMargins>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

// The control a focus belongs to: the inner part of a compound control (the
// edit field of a date or of a combo box) speaks for it.
inline QWidget* kontrolkaFokusu(QWidget* w)
{
    while (w && !w->isWindow() && w->parentWidget() &&
           (w->objectName().isEmpty() || w->objectName().startsWith("qt_")))
        w = w->parentWidget();
    return w;
}

inline QStringList nazwyKontrolek(const QList<QWidget*>& kontrolki)
{
    QStringList nazwy;
    for (const QWidget* w : kontrolki)
        nazwy << (w ? w->objectName() : QStringLiteral("(none)"));
    return nazwy;
}

// Shows `okno`, puts the focus on `pierwszy` and presses Tab in whatever
// holds the focus until the focus comes back to where it started. A control
// that keeps the focus over several presses (the day, month and year of a
// date) counts once.
inline QList<QWidget*> lancuchTab(QWidget& okno, QWidget* pierwszy, int limit = 80)
{
    okno.show();
    okno.activateWindow();
    QApplication::setActiveWindow(&okno);
    pierwszy->setFocus(Qt::TabFocusReason);
    QWidget* start = kontrolkaFokusu(QApplication::focusWidget());
    QList<QWidget*> kolejne{start};
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* teraz = kontrolkaFokusu(QApplication::focusWidget());
        // The first control may keep the focus over its own presses too.
        if (teraz == start && kolejne.size() > 1)
            break;
        if (teraz != kolejne.back())
            kolejne << teraz;
    }
    return kolejne;
}

// The same walk, by the controls' names.
inline QStringList nazwyLancuchaTab(QWidget& okno, QWidget* pierwszy, int limit = 80)
{
    return nazwyKontrolek(lancuchTab(okno, pierwszy, limit));
}

// The rectangle of `w`, or of the frame holding it, in `okno`'s coordinates:
// the part of `w`'s ancestry that is a direct child of the common ancestor
// of `w` and `inna` (a frame is read as one block).
inline QRect blokNaEkranie(QWidget* w, QWidget* inna)
{
    QWidget* blok = w;
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (p->isAncestorOf(inna))
            break;
        blok = p;
    }
    return QRect(blok->mapTo(blok->window(), QPoint(0, 0)), blok->size());
}

// True when `b` comes after `a` reading the screen: on a later line, or on
// the same line further right. Controls in different frames are compared
// by their frames.
inline bool dalejNaEkranie(QWidget* a, QWidget* b)
{
    const QRect ra = blokNaEkranie(a, b);
    const QRect rb = blokNaEkranie(b, a);
    if (rb.top() > ra.bottom())
        return true;
    const bool tenSamWiersz = rb.top() <= ra.bottom() && ra.top() <= rb.bottom();
    return tenSamWiersz && rb.left() > ra.right();
}

// The whole keyboard check of a window: Tab, from the control named first
// in `oczekiwane`, meets the controls named there in that order and comes
// back round, and every step goes on as the screen reads (dalejNaEkranie).
// The message names the walk found, or each step that goes back.
inline ::testing::AssertionResult lancuchTabJakEkran(QWidget& okno, const QStringList& oczekiwane)
{
    QWidget* pierwszy = oczekiwane.isEmpty() ? nullptr : okno.findChild<QWidget*>(oczekiwane.front());
    if (!pierwszy)
        return ::testing::AssertionFailure() << "no control named " << oczekiwane.value(0).toStdString();
    const QList<QWidget*> kolejne = lancuchTab(okno, pierwszy);
    const QStringList nazwy = nazwyKontrolek(kolejne);
    if (nazwy != oczekiwane)
        return ::testing::AssertionFailure() << "Tab walks " << nazwy.join(" -> ").toStdString()
                                             << "\n  expected " << oczekiwane.join(" -> ").toStdString();
    QString wstecz;
    for (qsizetype i = 1; i < kolejne.size(); ++i)
        if (!dalejNaEkranie(kolejne[i - 1], kolejne[i]))
            wstecz += "\n  goes back on the screen: " + nazwy[i - 1] + " -> " + nazwy[i];
    if (!wstecz.isEmpty())
        return ::testing::AssertionFailure() << "Tab walks " << nazwy.join(" -> ").toStdString() << wstecz.toStdString();
    return ::testing::AssertionSuccess();
}

// How much of column `kolumna` shows in the list's viewport, unscrolled.
inline int widocznaSzerokosc(const QTreeView* lista, int kolumna)
{
    const QHeaderView* h = lista->header();
    const int x = h->sectionViewportPosition(kolumna);
    const int lewa = std::max(x, 0);
    const int prawa = std::min(x + h->sectionSize(kolumna), lista->viewport()->width());
    return std::max(0, prawa - lewa);
}

// How much room the header leaves for the title of column `kolumna` in the
// part of its section that shows, with a sort arrow beside the title: the
// style's own label rectangle, as it draws the header.
inline int miejsceNaTytul(const QTreeView* lista, int kolumna)
{
    const QHeaderView* h = lista->header();
    QStyleOptionHeader opcje;
    opcje.initFrom(h);
    opcje.orientation = Qt::Horizontal;
    opcje.state |= QStyle::State_Horizontal;
    opcje.section = kolumna;
    opcje.text = lista->model()->headerData(kolumna, Qt::Horizontal).toString();
    opcje.sortIndicator = QStyleOptionHeader::SortDown;
    opcje.rect = QRect(0, 0, widocznaSzerokosc(lista, kolumna), h->height());
    return h->style()->subElementRect(QStyle::SE_HeaderLabel, &opcje, h).width();
}

// What the column needs to show whole: its title and the cell `tekst` in
// the list's own fonts, its header's own size hint, and what the list's
// delegate asks for its widest cell now.
inline int potrzebnaSzerokosc(const QTreeView* lista, int kolumna, const QString& tekst)
{
    const QHeaderView* h = lista->header();
    const QString tytul = lista->model()->headerData(kolumna, Qt::Horizontal).toString();
    return std::max({QFontMetrics(h->font()).horizontalAdvance(tytul), QFontMetrics(lista->font()).horizontalAdvance(tekst),
                     h->sectionSizeHint(kolumna),
                     static_cast<const QAbstractItemView*>(lista)->sizeHintForColumn(kolumna)});
}

// The window, frame included, lies within its screen's available area.
inline ::testing::AssertionResult wObrebieEkranu(const QWidget& okno)
{
    const QRect ramka = okno.frameGeometry();
    const QRect dostepne = okno.screen()->availableGeometry();
    if (dostepne.contains(ramka))
        return ::testing::AssertionSuccess();
    auto opis = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    return ::testing::AssertionFailure() << opis(ramka) << " poza " << opis(dostepne);
}

// A window manager's frame wider than the offscreen platform's own: left,
// top, right, bottom.
inline constexpr QMargins kRamkaMenedzera{5, 24, 5, 5};

// The frame seam of a window manager that tells a window's frame only once
// the window is on the screen, as X11 does: none until the window is first
// exposed, `ramka` from then on (hidden and shown again too).
inline std::function<QMargins(const QWidget&)> ramkaOdOdsloniecia(QMargins ramka = kRamkaMenedzera)
{
    return [ramka](const QWidget& w) {
        static const char* const kOdsloniete = "testing_ramka_powiedziana";
        const QWindow* uchwyt = w.windowHandle();
        if (uchwyt && uchwyt->isExposed())
            const_cast<QWidget&>(w).setProperty(kOdsloniete, true);
        return w.property(kOdsloniete).toBool() ? ramka : QMargins();
    };
}

// The window placed by its client geometry at the screen's left edge before
// it shows, where a window manager that has not yet told the frame may put a
// window as wide as the screen.
inline void przyLewejKrawedzi(QWidget& okno)
{
    okno.winId();
    okno.windowHandle()->setPosition(0, 100);
}

// The window's client geometry grown by the frame `ramka` the window
// manager draws about it lies within its screen's available area (the
// offscreen platform's own frame is narrower, so its frameGeometry() cannot
// show this).
inline ::testing::AssertionResult wObrebieEkranu(const QWidget& okno, QMargins ramka)
{
    const QRect r = okno.geometry().marginsAdded(ramka);
    const QRect dostepne = okno.screen()->availableGeometry();
    if (dostepne.contains(r))
        return ::testing::AssertionSuccess();
    auto opis = [](const QRect& q) {
        return QStringLiteral("%1,%2 %3x%4").arg(q.x()).arg(q.y()).arg(q.width()).arg(q.height()).toStdString();
    };
    return ::testing::AssertionFailure() << "frame " << opis(r) << " poza " << opis(dostepne);
}

// A window whose lists keep their columns within the window, as the user
// narrows it by `o` px through the window system and widens it back:
// - narrowed, it keeps that width, its minimum width allows it, and each
//   list lies wholly inside it, its header within its viewport, no
//   horizontal scroll bar, every column at least its base (`podstawa`), and
//   a column with a cut cell given no less of the room beyond the bases than
//   any other column (the shorter wishes are met whole, the longer share
//   what is left);
// - widened back, every cell that showed whole before shows whole again.
// `pomin` names cells the whole-cell check leaves out (a check box's room).
inline ::testing::AssertionResult zwezaSieIRozszerza(
    QWidget& okno, const QList<QTreeView*>& listy, int o, const std::function<int(const QTreeView*, int)>& podstawa,
    const std::function<bool(const QModelIndex&)>& pomin = {})
{
    QCoreApplication::processEvents();
    const int szerokosc = okno.width();
    QList<QStringList> przed;
    for (const QTreeView* l : listy)
        przed << ucieteKomorki(l, pomin);
    QStringList bledy;

    // The window system's resize, then what the list does after it: the
    // columns' geometry and the scroll bars follow a pass of events later.
    auto poZdarzeniach = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    okno.windowHandle()->resize(szerokosc - o, okno.height());
    poZdarzeniach();
    if (okno.width() != szerokosc - o)
        bledy << QStringLiteral("narrowed to %1, has %2").arg(szerokosc - o).arg(okno.width());
    const int minimum = std::max(okno.minimumWidth(), okno.minimumSizeHint().width());
    if (minimum > szerokosc - o)
        bledy << QStringLiteral("minimum width %1 > %2").arg(minimum).arg(szerokosc - o);
    for (const QTreeView* l : listy) {
        const QString nazwa = l->objectName() + ": ";
        if (!okno.rect().contains(QRect(l->mapTo(&okno, QPoint(0, 0)), l->size())))
            bledy << nazwa + "passes the window's edge";
        const QHeaderView* h = l->header();
        if (h->length() > l->viewport()->width())
            bledy << nazwa + QStringLiteral("header %1 > viewport %2").arg(h->length()).arg(l->viewport()->width());
        if (l->horizontalScrollBar()->isVisible())
            bledy << nazwa + "horizontal scroll bar";
        std::vector<int> ponad;
        for (int c = 0; c < h->count(); ++c) {
            const int baza = podstawa(l, c);
            ponad.push_back(h->isSectionHidden(c) ? 0 : h->sectionSize(c) - baza);
            if (!h->isSectionHidden(c) && h->sectionSize(c) < baza)
                bledy << nazwa + QStringLiteral("column %1: %2 < base %3").arg(c).arg(h->sectionSize(c)).arg(baza);
        }
        const int najwiecej = ponad.empty() ? 0 : *std::max_element(ponad.begin(), ponad.end());
        for (int c = 0; c < h->count(); ++c) {
            const QStringList uciete =
                ucieteKomorki(l, [&](const QModelIndex& i) { return i.column() != c || (pomin && pomin(i)); });
            // An even share may leave one column a pixel of the remainder.
            if (!uciete.isEmpty() && ponad[static_cast<size_t>(c)] + 1 < najwiecej)
                bledy << nazwa + QStringLiteral("cut with %1 px beyond its base where another has %2: ")
                                     .arg(ponad[static_cast<size_t>(c)])
                                     .arg(najwiecej) +
                             uciete.join("; ");
        }
    }

    okno.windowHandle()->resize(szerokosc, okno.height());
    poZdarzeniach();
    for (qsizetype i = 0; i < listy.size(); ++i)
        for (const QString& komorka : ucieteKomorki(listy[i], pomin))
            if (!przed[i].contains(komorka))
                bledy << listy[i]->objectName() + ": widened back, still cut: " + komorka;
    if (bledy.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bledy.join("\n").toStdString();
}

// The window can be narrowed to fit its screen's available width, frame
// included: neither its minimum width nor its layout's holds it wider.
inline ::testing::AssertionResult daSieZwezicDoEkranu(const QWidget& okno)
{
    const int ramka = okno.frameGeometry().width() - okno.width();
    const int minimum = std::max(okno.minimumWidth(), okno.minimumSizeHint().width());
    const int dostepne = okno.screen()->availableGeometry().width();
    if (minimum + ramka <= dostepne)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "minimum " << minimum << " + ramka " << ramka << " > " << dostepne;
}

} // namespace testing_support
