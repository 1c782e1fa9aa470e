// Eksportuj with the export program's windows: the progress window shows
// the stages and the main window is off while the run works.
#include "formaty/eksport_do_pliku.h"

#include "frm_eksportuj/frm_eksportuj.h"
#include "uruchomienie.h"

#include <QLabel>
#include <QMainWindow>
#include <gtest/gtest.h>

namespace {

using namespace uruchomienie_test;
using testing_support::readFile;

class Eksportuj : public Uruchomienie {
protected:
    QMainWindow glowne;
    frm_eksportuj::frmEksportuj okno;
    formaty::Uruchomienie u;
    QStringList statusy;
    bool glowneWlaczoneWTrakcie = true;

    Eksportuj()
    {
        okno.ustawGlowneOkno(&glowne);
        glowne.show();
        przygotuj(u);
        u.glowneOkno = &glowne;
        u.okno = &okno;
        // Each pump while the progress window shows moves that status text to the end of the list,
        // so every text appears once, in the order of its last showing. The flag stays true only
        // if the main window was off at every such pump.
        s.onPump = [this](int) {
            if (okno.isVisible()) {
                statusy.removeAll(okno.lblStatus->text());
                statusy << okno.lblStatus->text();
                glowneWlaczoneWTrakcie = glowneWlaczoneWTrakcie && !glowne.isEnabled();
            }
        };
    }

    // The default name has blanks around it and a different letter case. Trimmed, and with case
    // set aside, it matches the live "KADRY" record rather than the deleted "Kadry" before it.
    void eksportuj(const QString& nazwaFormatu = "  kadry  ")
    {
        formaty::Eksportuj(u, formaty::WybranyEksport{nazwaFormatu, "003.EXP"}, definicja);
    }
};

TEST_F(Eksportuj, ANameInOtherCaseWithBlanksRunsWithTheMainWindowOff)
{
    zdarzenia(2);
    eksportuj();
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_EQ(readFile(wyjscie()), "007 01 08:00 WE\r\n007 01 16:05 WY\r\n007 02 08:00 WE\r\n007 02 16:05 WY\r\n");
    EXPECT_EQ(statusy, (QStringList{"Sortowanie danych", "Odczyt zdarzeń", "Vororiv do pliku"}));
    EXPECT_TRUE(glowneWlaczoneWTrakcie);
    EXPECT_TRUE(glowne.isEnabled());
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.windowTitle(), "Vororiv");
}

} // namespace
