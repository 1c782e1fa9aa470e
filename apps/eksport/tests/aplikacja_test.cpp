// After the program's own start-up, Qt's standard dialogs speak Polish.
#include "aplikacja.h"

#include "testing/teksty_qt.h"

#include <gtest/gtest.h>

TEST(PrzygotujAplikacje, StandardButtonsReadInPolish)
{
    EXPECT_EQ(testing_support::przyciskiPoStarcie(eksport::PrzygotujAplikacje), (QStringList{"Anuluj", "Otwórz"}))
        << "qtbase_pl.qm is missing (Debian package qt6-translations-l10n)";
}
