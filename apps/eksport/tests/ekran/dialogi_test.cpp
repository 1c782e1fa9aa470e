// The export program's dialogs that hold a list: each one, opened from the
// main window as the user opens it, asks the window manager for the
// maximize button and stays maximized, as wide as the screen, once
// maximized.
#include "eksport_fixture.h"
#include "exportfile/exportfile.h"
#include "formaty/formaty.h"
#include "frm_edycja_eksportu.h"
#include "frm_root.h"
#include "libbind/libbind.h"
#include "testing/maksymalizacja.h"

#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <ostream>

namespace {

using namespace eksport;
using namespace eksport_test;

class Dialogi;

// A dialog and the way the user opens it; a failing row prints its name.
struct Dialog {
    const char* nazwa;
    void (Dialogi::*otworz)();
};

void PrintTo(const Dialog& d, std::ostream* os) { *os << d.nazwa; }

// The main window with its lists read: an employee, a reader and a format.
class Dialogi : public EksportFixture, public ::testing::WithParamInterface<Dialog> {
public:
    Dialogi()
    {
        const char* bin = std::getenv("ZELVARO_BIN_DIR");
        libbind::setDirectory(bin && *bin ? bin : ZELVARO_TEST_BIN);
        pracownik(7, "Nowak", "Jan", "Biuro");
        fs::create_directories(prog.dane() / "CZYTNIKI" / "Czytnik.003");
        writeFile(prog.dane() / "CZYTNIKI" / "Czytnik.003" / "NAZWA.DAT", "Brama\r\n");
        exportfile::ExportFormat f;
        f.name = "Kadry";
        f.definition = "KKK$;$O";
        writeFile(eksporty("FORMAT.DAT"), exportfile::encodeFormat(f));
        okno.WczytajListy();
        okno.ustawSortowanie(true);
        okno.show();
    }

    void edycjaEksportu()
    {
        maks.przyOtwarciu(seams, "frmEdycjaEksportu", "cmdAnuluj");
        QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    }
    // "Wybierz" in the editor of a new export.
    void listaFormatow()
    {
        seams.onDialog("frmEdycjaEksportu", [](QDialog& d) {
            auto& e = static_cast<frmEdycjaEksportu&>(d);
            QTest::mouseClick(e.cmdWybierz, Qt::LeftButton);
            QTest::mouseClick(e.cmdAnuluj, Qt::LeftButton);
            return d.result();
        });
        maks.przyOtwarciu(seams, "frmListaFormatow", "cmdWyjdz");
        QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    }

protected:
    frmRoot okno;
    testing_support::SprawdzenieMaksymalizacji maks;
};

TEST_P(Dialogi, OffersTheMaximizeButtonAndStaysMaximized)
{
    (this->*GetParam().otworz)();
    EXPECT_TRUE(maks.wynik());
}

INSTANTIATE_TEST_SUITE_P(Eksport, Dialogi,
                         ::testing::Values(Dialog{"frmEdycjaEksportu", &Dialogi::edycjaEksportu},
                                           Dialog{"frmListaFormatow", &Dialogi::listaFormatow}),
                         [](const ::testing::TestParamInfo<Dialog>& i) { return std::string(i.param.nazwa); });

} // namespace
