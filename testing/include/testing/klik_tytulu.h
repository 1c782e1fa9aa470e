#pragma once
// A list's column title clicked as the user's mouse clicks it: pressed and
// released with the left button on the middle of the title, where the
// header shows it. The windows sort on that click, so a header that takes
// no clicks leaves the rows as they were. And the texts a column shows, to
// read the order the click left.
#include <QApplication>
#include <QHeaderView>
#include <QPoint>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace testing_support {

// Clicks the title of column `kolumna` (from 0) of `lista`. Fails, without a
// click, when the title is not where a user could click it: the list does
// not show, or the title's middle lies out of the header's sight; and fails
// when the header did not take the click.
inline ::testing::AssertionResult kliknijTytul(QTreeView* lista, int kolumna)
{
    // Layouts still pending would move the titles after the click.
    QApplication::sendPostedEvents();
    QHeaderView* h = lista->header();
    const std::string nazwa = lista->objectName().toStdString();
    if (!h->isVisible())
        return ::testing::AssertionFailure() << "the titles of " << nazwa << " do not show";
    if (kolumna < 0 || kolumna >= h->count() || h->isSectionHidden(kolumna))
        return ::testing::AssertionFailure() << nazwa << " shows no column " << kolumna;
    const int x = h->sectionViewportPosition(kolumna) + h->sectionSize(kolumna) / 2;
    if (x < 0 || x >= h->viewport()->width())
        return ::testing::AssertionFailure() << "the title of column " << kolumna << " of " << nazwa
                                             << " lies out of sight";
    // A header that takes no clicks gives no sign of it but the rows left
    // as they were, which a list already in that order cannot show.
    QSignalSpy klikniecia(h, &QHeaderView::sectionClicked);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    if (klikniecia.size() != 1 || klikniecia.front().front().toInt() != kolumna)
        return ::testing::AssertionFailure() << "the title of column " << kolumna << " of " << nazwa
                                             << " took no click";
    return ::testing::AssertionSuccess();
}

// The texts of column `kolumna` (from 0) in the first `ile` rows of `lista`
// (every row for -1), top to bottom as the list shows them.
inline QStringList tekstyKolumny(const QTreeWidget* lista, int kolumna, int ile = -1)
{
    QStringList teksty;
    const int n = ile < 0 ? lista->topLevelItemCount() : std::min(ile, lista->topLevelItemCount());
    for (int r = 0; r < n; ++r)
        teksty << lista->topLevelItem(r)->text(kolumna);
    return teksty;
}

} // namespace testing_support
