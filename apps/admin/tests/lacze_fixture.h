#pragma once
// The pieces the window fixtures share for the reader line: the simulated
// devices on a pseudo-terminal, the program's link on it, and the windows
// and deferred deletes a test leaves behind. Each fixture calls them in its
// own SetUp and TearDown, in the order that fixture needs.
#include "admin_fixture.h"
#include "admindata/kontekst.h"
#include "dia_options.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "libbind/libbind.h"
#include "reader_sim/devices.h"
#include "reader_sim/simulator.h"
#include "testing/pisanie.h"
#include "testing/pty.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace admin_test {

// A reader's name of the full 30 characters it may take.
inline const QString kNazwaCzytnika30 = QStringLiteral("Brama magazynu północnego nr 1");

// Opens the program's link on `port`.
inline void otworzLacze(int port)
{
    admin::AdminGlobals& g = admin::globalne();
    g.LinkHandle = libbind::velcomm().ZGRC_Open(port);
    ASSERT_NE(g.LinkHandle, nullptr);
}

// Closes the program's link when it is open; the handle is left empty.
inline void zamknijLacze()
{
    admin::AdminGlobals& g = admin::globalne();
    if (g.LinkHandle)
        libbind::velcomm().ZGRC_Close(g.LinkHandle);
    g.LinkHandle = nullptr;
}

// Unloads every window and deletes at once what that left for later.
inline void zamknijOkna()
{
    seams::programWindows().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The data store's context for the program folder `folder`.
inline admindata::Kontekst kontekstDanych(const std::filesystem::path& folder)
{
    admindata::Kontekst k;
    k.sciezkaDanych = folder.string();
    k.raportujBlad = admin::globalne().reporterBledu();
    return k;
}

// A temporary program folder with room for the simulated devices on a
// pseudo-terminal.
class LaczeFixture : public AdminFixture {
protected:
    // The pseudo-terminal numbered `port` and the simulator on it; `sim`
    // stays empty when the terminal cannot be opened.
    void uruchomSymulator(int port)
    {
        pty = std::make_unique<testing_support::PseudoTerminal>(port);
        ASSERT_TRUE(pty->ok());
        sim = std::make_unique<readersim::ReaderSimulator>(pty->masterFd());
    }
    // The simulator goes before its terminal.
    void zatrzymajSymulator()
    {
        sim.reset();
        pty.reset();
    }
    admindata::Kontekst kontekst() const { return kontekstDanych(prog.path()); }

    // The reader at `adres` on the line carries the system's number, so its
    // options ask nothing about it.
    void numerSystemuWCzytniku(uint8_t adres)
    {
        readersim::withDeviceState(*sim, adres, [](readersim::Device&, readersim::DeviceState& s) {
            s.reader.systemNumber = static_cast<uint16_t>(admin::globalne().ustawienia.nrSystemu.toInt());
        });
    }
    // The dialog shown and made the active window, as it opens before the user.
    static void pokazAktywne(QDialog& d)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    // The reader's options, when they open, as the user renames the reader:
    // the name field clicked, its text typed over, "&OK" clicked.
    void nazwaWOpcjach(const QString& nazwa)
    {
        seams.onDialog("diaOptions", [nazwa](QDialog& d) {
            auto& o = static_cast<admin::diaOptions&>(d);
            pokazAktywne(o);
            QTest::mouseClick(o.txtNazwa, Qt::LeftButton);
            QTest::keyClick(o.txtNazwa, Qt::Key_A, Qt::ControlModifier);
            testing_support::pisz(o.txtNazwa, nazwa);
            QTest::mouseClick(o.cmdOk, Qt::LeftButton);
            if (o.result() != QDialog::Accepted) {
                ADD_FAILURE() << "the options refused " << nazwa.toStdString();
                QTest::mouseClick(o.CancelButton, Qt::LeftButton);
            }
            return o.result();
        });
    }

    std::unique_ptr<testing_support::PseudoTerminal> pty;
    std::unique_ptr<readersim::ReaderSimulator> sim;
};

} // namespace admin_test
