#pragma once
// The card windows against the simulated internal reader: the real velcomm
// over a pseudo-terminal, a fake clock for the 100 ms waits, scripted boxes
// and pumps.
#include "lacze_fixture.h"
#include "dia_system.h"
#include "globalne.h"
#include "platform/clock.h"
#include "reader_sim/devices.h"
#include "reader_sim/simulator.h"
#include "testing/biblioteki.h"
#include "testing/pty.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QLineEdit>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace admin_test {

// Distinct status colours, so that a test can tell which one a label got.
inline QColor kolorStatusu(int i)
{
    const int32_t bgr = admin::globalne().KoloryStatusu[static_cast<size_t>(i)];
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

class KartyFixture : public AdminFixture {
protected:
    static constexpr int kPort = 5;

    void SetUp() override
    {
        AdminFixture::SetUp();
        usunOdlozone();
        ASSERT_TRUE(testing_support::zaladowane(binDir(), {libbind::Lib::Velcomm}));
        ASSERT_TRUE(pty.ok());
        sim = std::make_unique<readersim::ReaderSimulator>(pty.masterFd());
        sim->addDevice(255);
        admin::AdminGlobals& g = admin::globalne();
        g.ustawienia.port = QString::number(kPort);
        g.ustawienia.nrSystemu = "4660";  // 0x1234
        g.KoloryStatusu = {0x00FFBBBB, 0x00BBBBFF, 0x00FFBBFF, 0x00BBFFBB, 0x0000FFFF, 0x00C0C0C0};
        otworzLacze(kPort);
    }
    void TearDown() override
    {
        zamknijLacze();
        sim.reset();
        AdminFixture::TearDown();
        usunOdlozone();
    }

    // Windows unloaded by an earlier test are deleted now, not inside a
    // later test's event loop (the settings window closes the link it finds
    // when it goes).
    static void usunOdlozone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The internal reader mode of the live settings: 0 none, 1 real,
    // 2 emulation on the reader numbered `numer`.
    void ustawTryb(int tryb, const QString& numer = "1")
    {
        admin::DiaSystem& s = admin::ustawieniaSystemu();
        s.optCzWewnetrzny[static_cast<size_t>(tryb)]->setChecked(true);
        s.txtNumerEmulowanego->setText(numer);
    }

    // A card in the internal reader.
    void wlozKarte(uint8_t stan = 1, uint16_t system = 0, uint16_t numer = 0, uint8_t typ = 1,
                   const std::string& nazwisko = "", const std::string& imie = "",
                   int bajty = -1)
    {
        readersim::withDeviceState(*sim, 255, [&](readersim::Device& d, readersim::DeviceState& s) {
            s.internal.cardState = stan;
            s.internal.systemNumber = system;
            s.internal.type = typ;
            s.internal.surname.fill(' ');
            s.internal.firstName.fill(' ');
            std::memcpy(s.internal.surname.data(), nazwisko.data(), std::min<size_t>(nazwisko.size(), 30));
            std::memcpy(s.internal.firstName.data(), imie.data(), std::min<size_t>(imie.size(), 16));
            d.cardNumber = numer;
            if (bajty >= 0)
                d.cardCounter = static_cast<uint16_t>(bajty);
        });
    }
    void ustawStanKarty(uint8_t stan)
    {
        readersim::withDeviceState(*sim, 255, [&](readersim::Device&, readersim::DeviceState& s) {
            s.internal.cardState = stan;
        });
    }
    void wyjmijKarte() { ustawStanKarty(0); }

    readersim::DeviceState stan(uint8_t adres)
    {
        readersim::DeviceState kopia;
        readersim::withDeviceState(*sim, adres,
                                   [&](readersim::Device&, readersim::DeviceState& s) { kopia = s; });
        return kopia;
    }
    int ile(uint8_t adres, uint8_t komenda) const
    {
        const auto c = sim->commands(adres);
        return static_cast<int>(std::count(c.begin(), c.end(), komenda));
    }
    // The payloads of every frame of `komenda` sent to 255, in order.
    std::vector<std::string> ladunki(uint8_t komenda) const
    {
        std::vector<std::string> wynik;
        for (const readersim::Frame& f : sim->frames())
            if (f.address() == 255 && f.command() == komenda) {
                const readersim::Bytes p = f.payload();
                wynik.emplace_back(p.begin(), p.end());
            }
        return wynik;
    }

    platform::FakeClock zegar;
    platform::ScopedClock zegarWMocy{zegar};
    testing_support::PseudoTerminal pty{kPort};
    std::unique_ptr<readersim::ReaderSimulator> sim;
};

} // namespace admin_test
