// The access-control program's dialogs that hold a list: each one, opened
// from the main window as the user opens it, asks the window manager for
// the maximize button and stays maximized, as wide as the screen, once
// maximized.
#include "frm_grupy.h"
#include "jz_fixture.h"
#include "testing/maksymalizacja.h"

#include <QPushButton>
#include <QTest>
#include <ostream>

namespace {

using namespace jz_test;

class Dialogi;

// A dialog and the way the user opens it; a failing row prints its name.
struct Dialog {
    const char* nazwa;
    void (Dialogi::*otworz)();
};

void PrintTo(const Dialog& d, std::ostream* os) { *os << d.nazwa; }

class Dialogi : public JzFixture, public ::testing::WithParamInterface<Dialog> {
public:
    void grupy()
    {
        pracownik(1, "Nowak", "Jan", "Biuro");
        pracownik(2, "Lis", "Ewa", "Hala");
        jz::frmRoot& w = uruchom();
        w.show();
        sprawdzPrzyOtwarciu("frmGrupy", "cmdZamknij");
        QTest::mouseClick(w.cmdGrupy, Qt::LeftButton);
    }

protected:
    // The dialog of that objectName checked when it opens, then closed with
    // its button `zamknij`.
    void sprawdzPrzyOtwarciu(const char* obiekt, const char* zamknij)
    {
        seams.onDialog(obiekt, [this, zamknij](QDialog& d) {
            ++sprawdzenia;
            wynik = testing_support::daSieMaksymalizowac(d, false);
            auto* przycisk = d.findChild<QPushButton*>(zamknij);
            EXPECT_NE(przycisk, nullptr) << zamknij;
            if (przycisk)
                QTest::mouseClick(przycisk, Qt::LeftButton);
            return d.result();
        });
    }

    int sprawdzenia = 0;
    ::testing::AssertionResult wynik = ::testing::AssertionFailure() << "the dialog was not checked";
};

TEST_P(Dialogi, OffersTheMaximizeButtonAndStaysMaximized)
{
    (this->*GetParam().otworz)();
    EXPECT_EQ(sprawdzenia, 1);
    EXPECT_TRUE(wynik);
}

INSTANTIATE_TEST_SUITE_P(Jz, Dialogi, ::testing::Values(Dialog{"frmGrupy", &Dialogi::grupy}),
                         [](const ::testing::TestParamInfo<Dialog>& i) { return std::string(i.param.nazwa); });

} // namespace
