#pragma once
// What a list shows when its window opens: its headers, and every column as
// wide as its header and its widest cell, all of them side by side in view.
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <gtest/gtest.h>

namespace admin_test {

inline void expectKolumnyWidoczne(QAbstractItemView* lista)
{
    ASSERT_NE(lista, nullptr);
    QCoreApplication::processEvents(); // the window takes the room its lists ask for
    QHeaderView* naglowek = nullptr;
    if (auto* drzewo = qobject_cast<QTreeView*>(lista))
        naglowek = drzewo->header();
    else if (auto* siatka = qobject_cast<QTableView*>(lista))
        naglowek = siatka->horizontalHeader();
    ASSERT_NE(naglowek, nullptr);
    SCOPED_TRACE(lista->objectName().toStdString());
    EXPECT_TRUE(naglowek->isVisible());
    for (int c = 0; c < naglowek->count(); ++c) {
        SCOPED_TRACE(c);
        const int potrzeba = std::max(naglowek->sectionSizeHint(c), lista->sizeHintForColumn(c));
        EXPECT_GE(naglowek->sectionSize(c), potrzeba);
        EXPECT_LE(naglowek->sectionViewportPosition(c) + potrzeba, lista->viewport()->width());
    }
}

} // namespace admin_test
