// After the program's own start-up, Qt's standard dialogs speak Polish.
#include "globalne.h"
#include "powloka/start.h"

#include "testing/teksty_qt.h"

#include <gtest/gtest.h>

TEST(PrzygotujAplikacje, StandardButtonsReadInPolish)
{
    const auto start = [](QApplication& app) { powloka::PrzygotujAplikacje(app, eksport::kNazwaAplikacji); };
    EXPECT_EQ(testing_support::przyciskiPoStarcie(start), (QStringList{"Anuluj", "Otwórz"}))
        << "qtbase_pl.qm is missing (Debian package qt6-translations-l10n)";
}
