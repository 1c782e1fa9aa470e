// The administrator's dialogs that hold a list: each one, opened from the
// main window as the user opens it, asks the window manager for the
// maximize button and stays maximized, as wide as the screen, once
// maximized.
#include "frm_import.h"
#include "frm_lista_plikow.h"
#include "okno_glowne.h"
#include "system/system_fixture.h"
#include "testing/maksymalizacja.h"

#include <memory>
#include <ostream>

namespace {

using namespace admin;

class Dialogi;

// A dialog and the way the user opens it; a failing row prints its name.
struct Dialog {
    const char* nazwa;
    void (Dialogi::*otworz)();
};

void PrintTo(const Dialog& d, std::ostream* os) { *os << d.nazwa; }

class Dialogi : public system_test::SystemFixture, public ::testing::WithParamInterface<Dialog> {
public:
    void listaCzytnikow()
    {
        czytnikWMagazynie(2, "Hala");
        maks.przyOtwarciu(seams, "diaCzytniki", "cmdZamknij");
        QTest::mouseClick(glowne().cmdCzytniki, Qt::LeftButton);
    }
    // "Edytuj" in the reader list on the reader it chose as it opened.
    void opcjeCzytnika()
    {
        czytnikWMagazynie(2, "Hala");
        sim->addDevice(2);
        numerSystemuWCzytniku(2);
        seams.onDialog("diaCzytniki", [](QDialog& d) {
            auto& lista = static_cast<diaCzytniki&>(d);
            EXPECT_TRUE(lista.cmdEdytuj->isEnabled());
            QTest::mouseClick(lista.cmdEdytuj, Qt::LeftButton);
            QTest::mouseClick(lista.cmdZamknij, Qt::LeftButton);
            return d.result();
        });
        maks.przyOtwarciu(seams, "diaOptions", "CancelButton");
        QTest::mouseClick(glowne().cmdCzytniki, Qt::LeftButton);
    }
    // The time standard updates a reader the list lacks: the reader list
    // offers it as it opens.
    void listaWzorca()
    {
        czytnikWMagazynie(3, "Brama");
        wzorzec(0);
        readersim::withDeviceState(*sim, 254, [](readersim::Device&, readersim::DeviceState& s) {
            readersim::setReaderBit(s.clock.actTable, 3, true);
            readersim::setReaderBit(s.clock.actTable, 5, true);
        });
        globalne().ustawienia.wzorzec = "Obecny";
        seams.answer(seams::Answer::Ok);  // the computer's clock set from the standard's
        maks.przyOtwarciu(seams, "diaWzorzLista", "cmdZamknij");
        seams.onDialog("diaCzytniki", [](QDialog& d) {
            QTest::mouseClick(static_cast<diaCzytniki&>(d).cmdZamknij, Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(glowne().cmdCzytniki, Qt::LeftButton);
    }
    void import()
    {
        maks.przyOtwarciu(seams, "frmImport", "cmdZamknij");
        QTest::mouseClick(glowne().cmdImport, Qt::LeftButton);
    }
    // The groups window reads the employees and lists a damaged file; the
    // list has no closing button of its own, so Esc closes it.
    void listaPlikow()
    {
        testing_support::writeFile(prog / "DANE" / "PERSONEL" / "NOWAK.001", bajty("Nowak", "Jan", 1, "Biuro"));
        testing_support::writeFile(prog / "DANE" / "PERSONEL" / "ZLY.ABC", "uszkodzony");
        seams.onDialog("frmListaPlikow", [this](QDialog& d) {
            maks.sprawdz(d);
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
        QTest::mouseClick(glowne().cmdGrupy, Qt::LeftButton);
    }

protected:
    void TearDown() override
    {
        glowne_.reset();
        SystemFixture::TearDown();
    }
    OknoGlowne& glowne()
    {
        if (!glowne_) {
            glowne_ = std::make_unique<OknoGlowne>();
            glowne_->show();
        }
        return *glowne_;
    }
    testing_support::SprawdzenieMaksymalizacji maks;

private:
    std::unique_ptr<OknoGlowne> glowne_;
};

TEST_P(Dialogi, OffersTheMaximizeButtonAndStaysMaximized)
{
    ASSERT_TRUE(sim);
    (this->*GetParam().otworz)();
    EXPECT_TRUE(maks.wynik());
}

INSTANTIATE_TEST_SUITE_P(Administrator, Dialogi,
                         ::testing::Values(Dialog{"diaCzytniki", &Dialogi::listaCzytnikow},
                                           Dialog{"diaOptions", &Dialogi::opcjeCzytnika},
                                           Dialog{"diaWzorzLista", &Dialogi::listaWzorca},
                                           Dialog{"frmImport", &Dialogi::import},
                                           Dialog{"frmListaPlikow", &Dialogi::listaPlikow}),
                         [](const ::testing::TestParamInfo<Dialog>& i) { return std::string(i.param.nazwa); });

} // namespace
