#pragma once
// The readout windows on a temporary data tree, with the built libraries,
// a clock whose wall time moves only with its sleeps and, for the runs, the
// reader simulator on a pseudo-terminal.
#include "lacze_fixture.h"
#include "admindata/czytniki.h"
#include "frm_odczyt.h"
#include "frm_odczyt_zdarzen.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "platform/clock.h"
#include "reader_sim/devices.h"
#include "reader_sim/simulator.h"
#include "testing/biblioteki.h"
#include "testing/pty.h"
#include "testing/temp_tree.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace odczyt_test {

namespace fs = std::filesystem;

// A test clock whose wall time moves with its sleeps; `naSen` sees each
// sleep before the time moves.
class ZegarTestowy : public platform::FakeClock {
public:
    void ustaw(const QDateTime& t)
    {
        chwila = t;
        odswiez();
    }
    void sleepMs(uint32_t ms) override
    {
        if (naSen)
            naSen(ms);
        FakeClock::sleepMs(ms);
        chwila = chwila.addMSecs(ms);
        odswiez();
    }
    std::function<void(uint32_t)> naSen;
    QDateTime chwila;

private:
    void odswiez()
    {
        const QDate d = chwila.date();
        const QTime t = chwila.time();
        wall = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec(),
                d.dayOfWeek() % 7};
    }
};

class OdczytFixture : public admin_test::LaczeFixture {
protected:
    void SetUp() override
    {
        LaczeFixture::SetUp();
        ASSERT_TRUE(testing_support::zaladowane(
            admin_test::binDir(), {libbind::Lib::Velbase, libbind::Lib::Velcomm, libbind::Lib::Velevedt}));
        for (const char* dir : {"ARCHIWUM", "CZYTNIKI", "ODCZYTY", "MISC"})
            fs::create_directories(prog / "DANE" / dir);
        admin::AdminGlobals& g = admin::globalne();
        g.SciezkaDanych = progDir();
        g.KoloryStatusu = {0xFFBBBB, 0xBBBBFF, 0xFFBBFF, 0xBBFFBB, 0x00FFFF, 0xC0C0C0};
        zegar.ustaw(QDateTime(QDate(2026, 3, 5), QTime(10, 15, 7)));
        zakres = std::make_unique<platform::ScopedClock>(zegar);
    }
    void TearDown() override
    {
        admin_test::zamknijOkna();
        admin_test::zamknijLacze();
        zatrzymajSymulator();
        zakres.reset();
        LaczeFixture::TearDown();
    }

    // A reader of the store, written by the store's own writer.
    void czytnik(int16_t numer, const QString& nazwa, bool rcp)
    {
        ASSERT_TRUE(admindata::DodajCzytnik(kontekst(), numer, nazwa, rcp));
    }
    admin::frmOdczytZdarzen& wybor() { return seams::programWindows().get<admin::frmOdczytZdarzen>(); }
    bool wyborZaladowany() const { return seams::programWindows().isLoaded<admin::frmOdczytZdarzen>(); }
    admin::frmOdczyt* okno() { return wyborZaladowany() ? wybor().oknoOdczytu() : nullptr; }

    void zaznacz(int row, bool on = true)
    {
        wybor().lstListaCzytnikow->topLevelItem(row - 1)->setCheckState(0, on ? Qt::Checked
                                                                               : Qt::Unchecked);
    }
    QString tekstWiersza(int row, int column)
    {
        return wybor().lstListaCzytnikow->topLevelItem(row - 1)->text(column - 1);
    }

    // The serial line with the simulated devices, and the program's link on it.
    void polacz()
    {
        uruchomSymulator(kPort);
        if (!sim)
            return;
        admin::globalne().ustawienia.port = QString::number(kPort);
        admin_test::otworzLacze(kPort);
    }

    // Answers "Tak" to the question (then the boxes of the run with `dalej`), runs the run window to its end and
    // lets it go. The final status is caught in the run's last wait.
    void uruchom()
    {
        zegar.naSen = [this](uint32_t ms) {
            admin::frmOdczyt* w = okno();
            if (ms == 1000 && w && !w->trwa()) {
                statusKoncowy = w->lblStatus->text();
                kolorKoncowy = w->lblStatus->palette().color(QPalette::Window);
                pogrubionyKoncowy = w->lblStatus->font().bold();
                paskKoncowy = w->prgBar->value();
            }
        };
        seams.answer(seams::Answer::Yes);
        for (seams::Answer a : dalej)
            seams.answer(a);
        QTest::mouseClick(wybor().cmdOdczytaj, Qt::LeftButton);
        ASSERT_NE(okno(), nullptr);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    fs::path dzien() const { return prog / "DANE" / "ARCHIWUM" / "260305"; }

    // 23-byte readout line.
    static std::string linia(int reader, int day, int month, int year, int hour, int minute,
                             int card, int type)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%03d%02d%02d%04d%02d%02d%03d%03d\r\n", reader, day, month,
                      year, hour, minute, card, type);
        return buf;
    }

    static constexpr int kPort = 7;
    ZegarTestowy zegar;
    std::unique_ptr<platform::ScopedClock> zakres;
    std::vector<seams::Answer> dalej;
    QString statusKoncowy = "(brak)";
    QColor kolorKoncowy;
    bool pogrubionyKoncowy = false;
    int paskKoncowy = -1;
};

} // namespace odczyt_test
