// After the program's own start-up, Qt's standard dialogs speak Polish.
#include "globalne.h"
#include "powloka/start.h"

#include "testing/teksty_qt.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(PrzygotujAplikacje, StandardButtonsReadInPolish)
{
    const QStringList przyciski = testing_support::przyciskiPoStarcie(
        [](QApplication& app) { powloka::PrzygotujAplikacje(app, duvuvedu::kNazwaAplikacji); });
    EXPECT_EQ(przyciski, (QStringList{"Anuluj", "Otwórz"}))
        << "qtbase_pl.qm is missing (Debian package qt6-translations-l10n)";
}
