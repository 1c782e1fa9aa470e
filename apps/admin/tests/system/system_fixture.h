/*
 * Builds the shared test bench. SetUp runs the link fixture, checks both libraries loaded, creates
 * the DANE subtree and points the data path at it. It then starts the simulator on port 1, sets
 * the fake wall time, installs the PC-clock hooks and resets the standard status and abort flag.
 * TearDown closes the link and windows before removing the hooks and stopping the simulator. The
 * hooks and tests share ustawioneZegary, zegarPrzyjmuje, panele and panelJest, so tests set these
 * before acting and read them after.
 */
#pragma once
// The settings and reader windows on a temporary data tree, with the real
// libvelcomm.so talking over a pseudo-terminal to the simulated devices, a
// fake wall clock and a fake of the PC clock setting.
#include "lacze_fixture.h"
#include "admindata/czytniki.h"
#include "dia_czytniki.h"
#include "dia_system.h"
#include "dia_wzorzec.h"
#include "globalne.h"
#include "platform/clock.h"
#include "reader_sim/devices.h"
#include "reader_sim/simulator.h"
#include "testing/biblioteki.h"
#include "testing/pty.h"
#include "zegar_komputera.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>

// googletest finds PrintTo through argument-dependent lookup, so defining these in Qt's namespace
// makes failures print the text of QString and QStringList.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}
QT_END_NAMESPACE

namespace system_test {

namespace fs = std::filesystem;

class SystemFixture : public admin_test::LaczeFixture {
protected:
    void SetUp() override
    {
        LaczeFixture::SetUp();
        ASSERT_TRUE(testing_support::zaladowane(admin_test::binDir(), {libbind::Lib::Velbase, libbind::Lib::Velcomm}));
        for (const char* sub : {"CZYTNIKI", "PERSONEL", "GRP", "MISC", "ODCZYTY", "ARCHIWUM", "LOCK"})
            fs::create_directories(prog / "DANE" / sub);
        admin::AdminGlobals& g = admin::globalne();
        g.SciezkaDanych = progDir();
        uruchomSymulator(1);
        // If no simulator is running, setup stops before the clock and hooks are installed.
        if (!sim)
            return;
        zegar.wall = {2024, 5, 17, 10, 20, 30, 0, 5};
        // Records each requested time and answers with the next entry of zegarPrzyjmuje, removing
        // it. An empty list accepts. With {false, false}, the first two calls fail and the third
        // succeeds.
        hooks.ustawZegar = [this](const platform::LocalDateTime& t) {
            ustawioneZegary.push_back(t);
            bool ok = true;
            if (!zegarPrzyjmuje.empty()) {
                ok = zegarPrzyjmuje.front();
                zegarPrzyjmuje.erase(zegarPrzyjmuje.begin());
            }
            return ok;
        };
        // Counts panel openings and reports whether the panel exists.
        hooks.panelDatyICzasu = [this](QWidget*) {
            ++panele;
            return panelJest;
        };
        admin::setZegarKomputeraHooks(&hooks);
        admin::resetZegarKomputera();
        // Clears state from a previous test: the standard status and the abort flag.
        admin::statusWzorca() = {};
        admin::PrzerwanieOperacji() = false;
    }
    void TearDown() override
    {
        admin_test::zamknijLacze();
        admin_test::zamknijOkna();
        admin::setZegarKomputeraHooks(nullptr);
        zatrzymajSymulator();
        LaczeFixture::TearDown();
    }

    // The time standard on the line with its status byte 4 and its clock.
    void wzorzec(uint8_t bledy = 0)
    {
        readersim::withDeviceState(*sim, 254, [&](readersim::Device&, readersim::DeviceState& s) {
            s.clock.status = {1, 7, 0, bledy};
            s.clock.day = 3;
            s.clock.month = 4;
            s.clock.year = 25;
            s.clock.hour = 6;
            s.clock.minute = 7;
            s.clock.second = 8;
            s.clock.actHour = 7;
            s.clock.actMinute = 5;
            s.clock.config = 3;
        });
    }
    readersim::DeviceState stan(uint8_t address)
    {
        readersim::DeviceState copy;
        readersim::withDeviceState(*sim, address,
                                   [&](readersim::Device&, readersim::DeviceState& s) { copy = s; });
        return copy;
    }
    std::vector<uint8_t> komendy(uint8_t address) const { return sim->commands(address); }
    int ile(uint8_t address, uint8_t command) const
    {
        const auto c = sim->commands(address);
        return static_cast<int>(std::count(c.begin(), c.end(), command));
    }
    // Payloads of the frames `address` received with `command`.
    std::vector<readersim::Bytes> ladunki(uint8_t address, uint8_t command) const
    {
        std::vector<readersim::Bytes> out;
        for (const auto& f : sim->frames())
            if (f.crcOk && f.address() == address && f.command() == command)
                out.push_back(f.payload());
        return out;
    }
    // Readers in the store, created as the program would.
    void czytnikWMagazynie(int numer, const QString& nazwa)
    {
        ASSERT_TRUE(admindata::DodajCzytnik(kontekst(), static_cast<int16_t>(numer), nazwa, true));
    }
    bool katalogCzytnika(int numer) const
    {
        // Reader 4 maps to the directory "Czytnik.004", with the number zero-padded to three
        // digits.
        return fs::exists(prog / "DANE" / "CZYTNIKI" /
                          ("Czytnik." + QString::number(numer).rightJustified(3, '0').toStdString()));
    }
    // Message-box texts in the order shown.
    std::vector<QString> teksty() const
    {
        std::vector<QString> out;
        for (const auto& b : seams.boxes)
            out.push_back(b.text);
        return out;
    }
    bool bylKomunikat(const QString& text) const
    {
        const auto t = teksty();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    // Tests treat an empty result as nothing saved.
    std::string adminIni() const { return testing_support::readFile(prog / "ADMIN.INI"); }

    platform::FakeClock zegar;
    // Declared after zegar, so it is built after the fake clock and destroyed before it.
    platform::ScopedClock zegarWTescie{zegar};
    admin::ZegarKomputeraHooks hooks;
    std::vector<platform::LocalDateTime> ustawioneZegary;
    // Example: {false} refuses the first attempt and accepts every later one.
    std::vector<bool> zegarPrzyjmuje;  // answers of the PC clock, in order (default: taken)
    int panele = 0;
    bool panelJest = true;
};

} // namespace system_test
