// The reporting program's dialogs that hold a list: each one, opened as the
// user opens it, asks the window manager for the maximize button (the
// attendance window, which stands beside the main window, for the minimize
// button too) and stays maximized, as wide as the screen, once maximized.
#include "frm_edycja_zdarzenia.h"
#include "frm_grupy.h"
#include "frm_niezgodnosc.h"
#include "planfile/plan_build.h"
#include "przebieg_grupowy.h"
#include "testing/maksymalizacja.h"

#include <QPushButton>
#include <ostream>

namespace duvuvedu_test {
namespace {

class Dialogi;

// A dialog and the way the user opens it; a failing row prints its name.
struct Dialog {
    const char* nazwa;
    bool minimalizacja;  // modeless beside the main window
    void (Dialogi::*otworz)();
};

void PrintTo(const Dialog& d, std::ostream* os) { *os << d.nazwa; }

class Dialogi : public PrzebiegGrupowy, public ::testing::WithParamInterface<Dialog> {
public:
    // Each opens its dialog as the user does and has it checked while it is open.
    void listaObecnosci()
    {
        przygotujDane(31);
        obecnosciPoPrzeliczeniu();
        maks.sprawdz(obecnosci(), GetParam().minimalizacja);
    }
    void edycjaZdarzen()
    {
        przygotujDane(31);
        obecnosciPoPrzeliczeniu();
        maks.przyOtwarciu(seams, "frmEdycjaZdarzenia", "cmdWyjdz");
        QTest::mouseClick(obecnosci().cmdEdytuj, Qt::LeftButton);
    }
    // "Grupy" is offered once some employee has a group.
    void grupy()
    {
        przygotujDane(31);
        pracownik("P001.001", plikPracownika("P001.001", "Imie", {{100, 1}}, "Biuro"));
        ASSERT_TRUE(uruchom());
        okno->show();
        ASSERT_TRUE(okno->cmdGrupy->isEnabled());
        maks.przyOtwarciu(seams, "frmGrupy", "cmdAnuluj");
        QTest::mouseClick(okno->cmdGrupy, Qt::LeftButton);
    }
    // A plan that starts a week into the period lists its employee as out of
    // step with it.
    void niezgodnosc()
    {
        przygotujDane(31);
        const auto plan = planfile::weekdaySchedulePlan({2026, 1, 7}, {2026, 1, 31},
                                                        planfile::DaySchedule::work(8, 0, 16, 0));
        ASSERT_TRUE(planfile::writeSchedulePlan(prog / "DANE" / "PLANY" / "LATE.PLN", plan));
        pracownik("P001.001", plikPracownika("P001.001", "Imie", {{100, 1}}, std::nullopt, "LATE"));
        uruchomZOkresem("01-01-2026", "29-01-2026");
        maks.przyOtwarciu(seams, "frmniezgodnosc", "cmdAnuluj");
        przelicz();
    }

protected:
    void obecnosciPoPrzeliczeniu()
    {
        uruchomZOkresem("01-01-2026", "29-01-2026");
        przelicz();
        otworzObecnosci();
    }
    testing_support::SprawdzenieMaksymalizacji maks;
};

TEST_P(Dialogi, OffersTheMaximizeButtonAndStaysMaximized)
{
    (this->*GetParam().otworz)();
    EXPECT_TRUE(maks.wynik());
}

INSTANTIATE_TEST_SUITE_P(Raporty, Dialogi,
                         ::testing::Values(Dialog{"frmListaObecnosci", true, &Dialogi::listaObecnosci},
                                           Dialog{"frmEdycjaZdarzenia", false, &Dialogi::edycjaZdarzen},
                                           Dialog{"frmGrupy", false, &Dialogi::grupy},
                                           Dialog{"frmniezgodnosc", false, &Dialogi::niezgodnosc}),
                         [](const ::testing::TestParamInfo<Dialog>& i) { return std::string(i.param.nazwa); });

} // namespace
} // namespace duvuvedu_test
