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
        maks.przyOtwarciu(seams, "frmGrupy", "cmdZamknij");
        QTest::mouseClick(w.cmdGrupy, Qt::LeftButton);
    }

protected:
    testing_support::SprawdzenieMaksymalizacji maks;
};

TEST_P(Dialogi, OffersTheMaximizeButtonAndStaysMaximized)
{
    (this->*GetParam().otworz)();
    EXPECT_TRUE(maks.wynik());
}

INSTANTIATE_TEST_SUITE_P(Jz, Dialogi, ::testing::Values(Dialog{"frmGrupy", &Dialogi::grupy}),
                         [](const ::testing::TestParamInfo<Dialog>& i) { return std::string(i.param.nazwa); });

} // namespace
