#include "okna/frm_obrazek.h"
#include "seams/scripted.h"

#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

// The table loaders step the bar past its ends; it shows the nearer end.
TEST(PasekObrazka, DrivesTheLoadingWindowsBarWithinItsRange)
{
    seams::ScriptedSeams seams;
    okna::frmObrazek obrazek("Vororiv");
    okna::PasekObrazka pasek(obrazek.prgBar);
    const struct {
        int pozycja;
        int wartosc;
    } cases[] = {{0, 0}, {42, 42}, {100, 100}, {150, 100}, {-5, 0}};
    for (const auto& c : cases) {
        pasek.ustaw(c.pozycja);
        EXPECT_EQ(obrazek.prgBar->value(), c.wartosc) << c.pozycja;
        EXPECT_EQ(pasek.wartosc(), c.wartosc) << c.pozycja;
    }
}

} // namespace
