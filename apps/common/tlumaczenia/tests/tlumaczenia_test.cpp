#include "tlumaczenia/tlumaczenia.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(TlumaczenieQt, StandardButtonsSpeakPolish)
{
    // Needs a live application object; the message names the file to look for when the translation
    // is not installed.
    ASSERT_TRUE(tlumaczenia::ZaladujTlumaczenieQt(*qApp))
        << "qtbase_pl.qm is missing (Debian package qt6-translations-l10n)";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open |
                         QDialogButtonBox::Save);
    auto tekst = [&](QDialogButtonBox::StandardButton b) {
        // Strips the ampersand mnemonic markers so captions compare as plain words.
        return box.button(b)->text().remove('&');
    };
    EXPECT_EQ(tekst(QDialogButtonBox::Cancel), QString("Anuluj"));
    EXPECT_EQ(tekst(QDialogButtonBox::Open), QString("Otwórz"));
    EXPECT_EQ(tekst(QDialogButtonBox::Save), QString("Zachowaj"));
}
