/*
 * Drives the settings window through its widgets against simulated devices: the time standard at
 * address 254, readers on the line and a second pseudo-terminal standing in for COM3. Each test
 * sets device state and faults through the fixture. It queues message-box answers or dialog
 * handlers on seams, then opens the window with okno() and clicks or edits fields. Checks cover
 * the commands and payloads the simulator logged, the message boxes shown, ADMIN.INI, the global
 * settings and whether the link handle was left open or closed.
 */
#include "system_fixture.h"

using namespace admin;
using namespace system_test;
using readersim::Fault;

namespace {

// The settings window on the settings in memory.
class Ustawienia : public SystemFixture {
protected:
    DiaSystem& okno() { return ustawieniaSystemu(); }
    // Marks the standard as present in the settings, so loading the window talks to the standard
    // at 254 and may set the PC clock. Tests that skip it see no traffic to 254 on load.
    void obecnyWzorzec() { globalne().ustawienia.wzorzec = "Obecny"; }
};

TEST_F(Ustawienia, LoadWithAFaultFreeStandardReadsItInOrderAndSetsThePcClock)
{
    // No status errors: the standard reports version 1.7, clock 03-04-25 06:07:08, update hour
    // 07:05 and configuration 3.
    wzorzec(0);
    obecnyWzorzec();
    // Answers the box that reports the PC clock was synchronised.
    seams.answer(seams::Answer::Ok);
    DiaSystem& d = okno();

    // With no fault the load sends all five commands, in this order.
    EXPECT_EQ(komendy(254), (std::vector<uint8_t>{90, 83, 81, 87, 85}));
    ASSERT_EQ(ustawioneZegary.size(), 1u);
    const platform::LocalDateTime& t = ustawioneZegary[0];
    // The two-digit year 25 becomes 2025. Day 3, month 4 and 06:07:08 pass through unchanged.
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
              (std::vector<int>{2025, 4, 3, 6, 7, 8}));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Czas komputera został zsynchronizowany z wzorcem czasu");
    EXPECT_EQ(lastBox().icon, seams::Icon::Information);
    EXPECT_TRUE(d.chkWzorzecCzasu->isChecked());
    // actHour 7 and actMinute 5 are shown zero-padded.
    EXPECT_EQ(d.txtAktualizacja->text(), "07:05");
    EXPECT_TRUE(d.txtAktualizacja->isEnabled());
    EXPECT_TRUE(d.StatusButton->isEnabled());
    // Configuration 3 ticks both this box and chkBladCzasu.
    EXPECT_TRUE(d.chkSygnalizacja->isChecked());
    EXPECT_TRUE(d.chkBladCzasu->isChecked());
    EXPECT_TRUE(seams.dialogsOpened.isEmpty());
    EXPECT_NE(globalne().LinkHandle, nullptr);  // the link stays open after the dialogue
}

TEST_F(Ustawienia, AStandardWithAClockFaultLeavesThePcClockAndShowsItsStatus)
{
    // 0x05 sets error bits 0 and 2, so the handler expects boxes 0 and 2 ticked. With this fault
    // the load sends only 90, 87 and 85 and never touches the PC clock.
    wzorzec(0x04 | 0x01);
    obecnyWzorzec();
    QStringList etykiety;
    seams.onDialog("diaWzorzec", [&](QDialog& w) {
        auto& s = static_cast<diaWzorzec&>(w);
        etykiety << s.labWersja->text() << s.labLetniZimowy->text() << s.labAktualizacja->text();
        for (int i = 0; i < 4; ++i)
            etykiety << (s.chkBledy[i]->isChecked() ? "x" : "-");
        etykiety << (s.cmdWyswietl->isEnabled() ? "wyswietl" : "");
        return QDialog::Accepted;
    });
    okno();
    EXPECT_EQ(komendy(254), (std::vector<uint8_t>{90, 87, 85}));
    EXPECT_TRUE(ustawioneZegary.empty());
    EXPECT_TRUE(seams.boxes.empty());
    // Status bytes 1 and 7 give the version text "1.7".
    EXPECT_EQ(etykiety, (QStringList{"1.7", "zimowy", "zakończona", "x", "-", "x", "-", "wyswietl"}));
}

TEST_F(Ustawienia, ARefusedPcClockIsReportedOncePerRunAndNeverAsSuccess)
{
    wzorzec(0);
    obecnyWzorzec();
    // Both clock attempts are refused, one on load and one on the reload after Cancel. The failure
    // box must still appear only once.
    zegarPrzyjmuje = {false, false};
    seams.answer(seams::Answer::Ok);
    DiaSystem& d = okno();
    // Cancelling loads the window again: the dialogue and the clock run again.
    d.CancelButton->click();
    EXPECT_EQ(ustawioneZegary.size(), 2u);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Nie udało się ustawić zegara komputera.");
    EXPECT_FALSE(bylKomunikat("Czas komputera został zsynchronizowany z wzorcem czasu"));
}

TEST_F(Ustawienia, AStandardThatFailsUnticksTheBoxButKeepsTheSetting)
{
    wzorzec(0);
    // The standard fails on load, so its section is unticked and disabled.
    sim->addFault(254, Fault::deviceError(12, 90));
    obecnyWzorzec();
    seams.answer(seams::Answer::Ok);
    DiaSystem& d = okno();
    EXPECT_EQ(lastBox().text, "Wzorzec czasu.\r\nNieudana próba zapisu czasu lub daty. Może być "
                              "uszkodzony zegar.");
    EXPECT_FALSE(d.chkWzorzecCzasu->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{d.txtAktualizacja, d.StatusButton,
                                                      d.lblGodzina, d.chkSygnalizacja,
                                                      d.chkBladCzasu})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The stored setting survives the failure, while the runtime flag reports no standard.
    EXPECT_EQ(globalne().ustawienia.wzorzec, "Obecny");
    EXPECT_FALSE(jestWzorzecCzasu());
}

TEST_F(Ustawienia, UpdateHourIsCheckedBeforeItGoesToTheStandard)
{
    struct Przypadek {
        const char* tekst;
        bool dobry;
    };
    // Bad cases: hour out of range, no colon, empty hour, empty minute, minute 60 and a non-digit.
    // "7:5" is the only good one.
    const Przypadek przypadki[] = {{"24:00", false}, {"7", false}, {":5", false}, {"7:", false},
                                   {"7:60", false},  {"a:5", false}, {"7:5", true}};
    wzorzec(0);
    obecnyWzorzec();
    seams.answer(seams::Answer::Ok);  // the PC clock
    DiaSystem& d = okno();
    // Only the frames sent by the OK clicks are counted below.
    sim->clearLog();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        seams.boxes.clear();
        d.txtAktualizacja->setText(p.tekst);
        // The good case shows no box, so an answer is queued only for the bad ones.
        if (!p.dobry)
            seams.answer(seams::Answer::Ok);
        d.OKButton->click();
        if (p.dobry) {
            EXPECT_TRUE(seams.boxes.empty());
            EXPECT_EQ(d.result(), QDialog::Accepted);
        } else {
            ASSERT_EQ(seams.boxes.size(), 1u);
            EXPECT_EQ(lastBox().text, "Niepoprawna godzina rozpoczęcia aktualizacji!");
            EXPECT_EQ(lastBox().icon, seams::Icon::Exclamation);
            // A rejected hour never reaches the standard.
            EXPECT_EQ(ile(254, 86), 0);
        }
    }
    // Saved before the check, then the hour and the configuration byte went out.
    EXPECT_NE(adminIni().find("[WZORZEC]=Obecny"), std::string::npos);
    // "7:5" goes out as {5, 7}, minute before hour. Configuration 3 follows as its own frame.
    EXPECT_EQ(ladunki(254, 86), (std::vector<readersim::Bytes>{{5, 7}}));
    EXPECT_EQ(ladunki(254, 84), (std::vector<readersim::Bytes>{{3}}));
    EXPECT_EQ(globalne().LinkHandle, nullptr);
}

TEST_F(Ustawienia, APortChangeMovesAnOpenLinkAndCancelRestoresThePort)
{
    // A second pseudo-terminal and simulator play COM3. Its standard gets a status so the status
    // query has an answer there.
    testing_support::PseudoTerminal com3(3);
    readersim::ReaderSimulator sim3(com3.masterFd());
    readersim::withDeviceState(sim3, 254, [](readersim::Device&, readersim::DeviceState& s) {
        s.clock.status = {1, 0, 0, 0};
    });
    DiaSystem& d = okno();
    // Index 0 of the port list is port 1.
    EXPECT_EQ(d.cboPorty->currentIndex(), 0);
    // OtwarciePortu returns false when the port opened and true when it failed and was reported.
    ASSERT_FALSE(d.OtwarciePortu());
    // Index 2 selects port 3, and the already open link moves to COM3.
    emit d.cboPorty->activated(2);
    EXPECT_EQ(globalne().ustawienia.port, "3");
    ASSERT_NE(globalne().LinkHandle, nullptr);
    seams.onDialog("diaWzorzec", [](QDialog&) { return QDialog::Accepted; });
    d.StatusButton_Click();
    // The status query reached the COM3 simulator, not the fixture's one.
    EXPECT_EQ(sim3.commands(254), (std::vector<uint8_t>{90}));

    d.CancelButton->click();
    EXPECT_EQ(globalne().ustawienia.port, "1");
    EXPECT_EQ(globalne().LinkHandle, nullptr);
    EXPECT_EQ(d.cboPorty->currentIndex(), 0);
    // After Cancel the link reopens on port 1, where the fixture's standard answers.
    ASSERT_FALSE(OtwarciePortu());
    wzorzec(0);
    d.StatusButton_Click();
    EXPECT_EQ(komendy(254), (std::vector<uint8_t>{90}));
    EXPECT_EQ(adminIni(), "");  // nothing written by a cancel
}

TEST_F(Ustawienia, APortThatCannotBeOpenedIsReportedWithItsCause)
{
    const std::string brak = (prog / "brak-portu").string();
    const std::string plik = (prog / "zwykly-plik").string();
    // An empty regular file, which exists but is no serial port.
    testing_support::writeFile(prog / "zwykly-plik", "");
    struct Przypadek {
        std::string urzadzenie;
        QString tekst;
    };
    const std::vector<Przypadek> przypadki = {
        {brak, QString::fromStdString("Port COM7 jest zajęty przez inny program.\nUrządzenie " +
                                      brak +
                                      " nie istnieje (port COM7 to urządzenie wskazane zmienną "
                                      "ZELVARO_COM7, a bez niej /dev/ttyS6).")},
        {plik, QString::fromStdString("Port COM7 jest zajęty przez inny program.\nPlik " + plik +
                                      " nie jest portem szeregowym.")},
    };
    for (const Przypadek& p : przypadki) {
        // The variable points COM7 at the test path instead of its default device.
        setenv("ZELVARO_COM7", p.urzadzenie.c_str(), 1);
        globalne().ustawienia.port = "7";
        seams.answer(seams::Answer::Ok);
        EXPECT_TRUE(OtwarciePortu());
        unsetenv("ZELVARO_COM7");
        EXPECT_EQ(lastBox().text, p.tekst);
        EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
        EXPECT_EQ(globalne().LinkHandle, nullptr);
        // Port 7 has no list entry, so nothing is selected.
        EXPECT_EQ(okno().cboPorty->currentIndex(), -1);  // no list entry for port 7
    }
}

TEST(TekstBleduPortu, EachCauseHasItsSecondLine)
{
    using platform::SerialOpenError;
    const QString zajety = "Port COM3 jest zajęty przez inny program.";
    struct Przypadek {
        SerialOpenError przyczyna;
        QString tekst;
    };
    // Busy and None produce only the first line. Every other cause adds a second line that names
    // the device.
    for (const Przypadek& p : std::vector<Przypadek>{
             {SerialOpenError::Busy, zajety},
             {SerialOpenError::None, zajety},
             {SerialOpenError::NoDevice,
              zajety + "\nUrządzenie /dev/ttyS2 nie istnieje (port COM3 to urządzenie wskazane "
                       "zmienną ZELVARO_COM3, a bez niej /dev/ttyS2)."},
             {SerialOpenError::NoPermission,
              zajety + "\nBrak uprawnień do urządzenia /dev/ttyS2 (użytkownik nie należy do "
                       "grupy dialout)."},
             {SerialOpenError::NotSerial, zajety + "\nPlik /dev/ttyS2 nie jest portem szeregowym."},
             {SerialOpenError::Failed, zajety + "\nNie można otworzyć urządzenia /dev/ttyS2."},
         })
        EXPECT_EQ(TekstBleduPortu("3", p.przyczyna, "/dev/ttyS2"), p.tekst)
            << static_cast<int>(p.przyczyna);
}

// Confirms or refuses the warning window, noting the state of its OK button.
struct Ostrzezenie {
    // Whether the warning is confirmed (true) or cancelled.
    bool potwierdz = true;
    // How many times the warning window was opened.
    int otwarcia = 0;
    // OK-button state at opening. False shows OK starts disabled until an option is picked.
    bool okNaPoczatku = true;
    int operator()(QDialog& w)
    {
        auto& f = static_cast<frmPotwierdzZmianeSystemu&>(w);
        ++otwarcia;
        okNaPoczatku = f.cmdOk->isEnabled();
        if (!potwierdz) {
            f.cmdAnuluj->click();
            return QDialog::Rejected;
        }
        // Picking option 1 is what enables OK.
        f.optPotwierdzenie[1]->click();
        EXPECT_TRUE(f.cmdOk->isEnabled());
        f.cmdOk->click();
        return QDialog::Accepted;
    }
};

TEST_F(Ustawienia, AConfirmedSystemNumberIsWrittenWithTheSettings)
{
    // Shared so the copy held by the handler and the test read the same counters.
    auto ostrzezenie = std::make_shared<Ostrzezenie>();
    seams.onDialog("frmPotwierdźZmianęSystemu", [ostrzezenie](QDialog& w) { return (*ostrzezenie)(w); });
    DiaSystem& d = okno();
    d.txtSystem->setText("25");
    // Emulation without a reader number stops after the warning: the new
    // number waits, and the next OK does not warn again.
    d.optCzWewnetrzny[2]->click();
    d.txtNumerEmulowanego->clear();
    seams.answer(seams::Answer::Ok);
    d.OKButton->click();
    // The warning was shown once, but the empty reader number stopped the save. The system number
    // stays 1 and nothing is written.
    EXPECT_EQ(ostrzezenie->otwarcia, 1);
    EXPECT_FALSE(ostrzezenie->okNaPoczatku);
    EXPECT_EQ(lastBox().text, "Brak numeru czytnika.");
    EXPECT_EQ(globalne().ustawienia.nrSystemu, "1");
    EXPECT_EQ(adminIni(), "");

    // With option 0 no reader number is needed. The pending 25 is saved without a second warning.
    d.optCzWewnetrzny[0]->click();
    d.OKButton->click();
    EXPECT_EQ(ostrzezenie->otwarcia, 1);
    EXPECT_EQ(globalne().ustawienia.nrSystemu, "25");
    EXPECT_NE(adminIni().find("[NRSYSTEMU]=25\r\n"), std::string::npos);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(Ustawienia, ARefusedOrCancelledSystemNumberIsDropped)
{
    auto ostrzezenie = std::make_shared<Ostrzezenie>();
    // The warning is cancelled, so OK leaves everything unsaved.
    ostrzezenie->potwierdz = false;
    seams.onDialog("frmPotwierdźZmianęSystemu", [ostrzezenie](QDialog& w) { return (*ostrzezenie)(w); });
    DiaSystem& d = okno();
    d.txtSystem->setText("25");
    d.OKButton->click();
    EXPECT_EQ(ostrzezenie->otwarcia, 1);
    EXPECT_EQ(d.txtSystem->text(), "25");  // the window stays open with the new number
    EXPECT_EQ(adminIni(), "");

    // Confirmed in the warning window, then the settings are cancelled.
    ostrzezenie->potwierdz = true;
    d.optCzWewnetrzny[2]->click();
    d.txtNumerEmulowanego->setText("300");
    seams.answer(seams::Answer::Ok);
    d.OKButton->click();
    // 300 is outside 1..250, so the save stops. Cancel then drops the pending number and restores
    // 1.
    EXPECT_EQ(lastBox().text, "Czytnik może mieć numer z przedziału od 1 do 250.");
    d.CancelButton->click();
    EXPECT_EQ(d.txtSystem->text(), "1");
    EXPECT_EQ(d.oczekujacyNrSystemu, QString());
    EXPECT_EQ(globalne().ustawienia.nrSystemu, "1");
    EXPECT_EQ(adminIni(), "");
}

TEST_F(Ustawienia, SystemNumberFieldTakesDigitsOnlyAndRefusesAStoredFraction)
{
    DiaSystem& d = okno();
    d.txtSystem->clear();
    // Only digits are accepted: "12.5a7" keeps 1257 and "-3x" keeps 3.
    QTest::keyClicks(d.txtSystem, "12.5a7");
    EXPECT_EQ(d.txtSystem->text(), "1257");
    d.optCzWewnetrzny[2]->click();
    d.txtNumerEmulowanego->clear();
    QTest::keyClicks(d.txtNumerEmulowanego, "-3x");
    EXPECT_EQ(d.txtNumerEmulowanego->text(), "3");

    struct Przypadek {
        const char* tekst;
        const char* komunikat;
    };
    const Przypadek przypadki[] = {{"", "Brak numeru systemu."},
                                   {"12.5", "System może mieć numer z przedziału od 1 do 9999."},
                                   {"0", "System może mieć numer z przedziału od 1 do 9999."},
                                   {"10000", "System może mieć numer z przedziału od 1 do 9999."}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        // setText bypasses the key filter to reach the OK-time checks.
        d.txtSystem->setText(p.tekst);
        seams.answer(seams::Answer::Ok);
        d.OKButton->click();
        EXPECT_EQ(lastBox().text, p.komunikat);
        EXPECT_EQ(lastBox().icon, seams::Icon::Exclamation);
        // The bad text is left selected, cut to four characters, so "10000" is expected as "1000".
        EXPECT_EQ(d.txtSystem->selectedText(), QString(p.tekst).left(4));
    }
    EXPECT_TRUE(seams.dialogsOpened.isEmpty());
    EXPECT_EQ(adminIni(), "");
}

TEST_F(Ustawienia, EmulationWhileARealInternalReaderAnswersWarnsAfterSaving)
{
    // A reader at the internal address 255 is on the line and answers its single probe, command
    // 33, with a device error.
    sim->addDevice(255);
    sim->addFault(255, Fault::deviceError(4, 33));
    DiaSystem& d = okno();
    d.optCzWewnetrzny[2]->click();
    d.txtNumerEmulowanego->setText("3");
    seams.answer(seams::Answer::Ok);
    d.OKButton->click();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text,
              "Czytnik wewnętrzny znajduje się w sieci. \rEmulacja czytnika może działać "
              "nieprawidłowo.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Exclamation);
    // The warning comes after saving, so emulation and reader 3 are already in ADMIN.INI.
    EXPECT_NE(adminIni().find("[EMULACJA]=Emulacja\r\n"), std::string::npos);
    EXPECT_NE(adminIni().find("[WEWNETRZNY]=3\r\n"), std::string::npos);
    EXPECT_EQ(komendy(255), (std::vector<uint8_t>{33}));
    EXPECT_EQ(globalne().LinkHandle, nullptr);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Mode 2 matches the third radio option, emulation.
    EXPECT_EQ(trybCzytnikaWewnetrznego(), 2);
    EXPECT_EQ(numerEmulowanegoCzytnika(), "3");
}

TEST_F(Ustawienia, SetTimeSendsThePcClockToTheStandard)
{
    wzorzec(0);
    obecnyWzorzec();
    seams.answer(seams::Answer::Ok);  // the PC clock from the standard
    DiaSystem& d = okno();
    // Only the Set Time traffic is checked from here on.
    sim->clearLog();
    seams.answer(seams::Answer::Ok);
    d.cmdCzas->click();
    // The date-and-time panel was opened once.
    EXPECT_EQ(panele, 1);
    // The fake wall clock 10:20:30 goes out as {30, 20, 10}, seconds first. 17-05-2024 goes out as
    // {17, 5, 24}.
    EXPECT_EQ(ladunki(254, 80), (std::vector<readersim::Bytes>{{30, 20, 10}}));
    EXPECT_EQ(ladunki(254, 82), (std::vector<readersim::Bytes>{{17, 5, 24}}));
    EXPECT_EQ(lastBox().text, "Wzorzec czasu rozpoczął procedurę synchronizacji czasu w czytnikach");
    // On success command 92 is never sent.
    EXPECT_EQ(ile(254, 92), 0);
    EXPECT_EQ(globalne().LinkHandle, nullptr);
    EXPECT_TRUE(d.isEnabled());
}

TEST_F(Ustawienia, ARefusedStandardTimeBreaksTheUpdateOff)
{
    wzorzec(0);
    obecnyWzorzec();
    seams.answer(seams::Answer::Ok);
    DiaSystem& d = okno();
    sim->clearLog();
    // The missing panel, the refused time and the final error each raise a box, so three answers
    // are queued.
    panelJest = false;
    sim->addFault(254, Fault::deviceError(5, 80));
    for (int i = 0; i < 3; ++i)
        seams.answer(seams::Answer::Ok);
    d.cmdCzas->click();
    // Index 0 holds the synchronisation box from loading the window.
    EXPECT_EQ(teksty()[1], "Brak programu do ustawiania daty i czasu.");
    EXPECT_EQ(teksty()[2], "Wzorzec czasu.\r\nBłędny czas.");
    EXPECT_EQ(lastBox().text, "Błąd! Problemy z synchronizacją wzorca czasu!");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    // After 80 is refused, 92 follows and the update stops.
    EXPECT_EQ(komendy(254), (std::vector<uint8_t>{80, 92}));
}

TEST_F(Ustawienia, SetTimeWithoutAStandardSetsTheListedReaders)
{
    // Reader 4 is both in the store and on the line.
    czytnikWMagazynie(4, "Brama");
    sim->addDevice(4);
    DiaSystem& d = okno();
    seams.onDialog("diaCzySynchronizować", [](QDialog& w) {
        auto& s = static_cast<diaCzySynchronizowac&>(w);
        // The last 16 characters of the label carry the fake date.
        EXPECT_EQ(s.labCzasData->text().right(16), "Data: 17-05-2024");
        s.OKButton->click();
        EXPECT_EQ(s.Label1->text(), "Trwa synchronizowanie czasu w czytnikach");
        return QDialog::Accepted;
    });
    d.cmdCzas->click();
    EXPECT_EQ(ladunki(4, 1), (std::vector<readersim::Bytes>{{30, 20, 10}}));
    EXPECT_EQ(ladunki(4, 3), (std::vector<readersim::Bytes>{{17, 5, 24}}));
    // Without the standard setting, 254 receives nothing.
    EXPECT_EQ(komendy(254), std::vector<uint8_t>{});
    EXPECT_EQ(globalne().LinkHandle, nullptr);
}

TEST_F(Ustawienia, StatusWindowShowsTheStandardsState)
{
    readersim::withDeviceState(*sim, 254, [](readersim::Device&, readersim::DeviceState& s) {
        // Error byte 0xF1 ticks only box 0. The high nibble shows nothing.
        s.clock.status = {2, 10, 3, 0xF1};
        s.clock.notUpdated[0] = 0x05;  // readers 1 and 3
        s.clock.notUpdated[31] = 0xFE; // reader 250 and the bits beyond it
    });
    DiaSystem& d = okno();
    QStringList lista;
    seams.onDialog("diaWzorzLista", [&](QDialog& w) {
        auto& l = static_cast<diaWzorzLista&>(w);
        for (int i = 0; i < l.lvwLista->topLevelItemCount(); ++i) {
            lista << l.lvwLista->topLevelItem(i)->text(0);
            EXPECT_FALSE(l.lvwLista->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable);
        }
        EXPECT_TRUE(l.cmdDodaj->isHidden());
        EXPECT_EQ(l.labText->text(), "Lista nie zaktualizowanych czytników.");
        return QDialog::Rejected;
    });
    seams.onDialog("diaWzorzec", [&](QDialog& w) {
        auto& s = static_cast<diaWzorzec&>(w);
        EXPECT_EQ(s.labWersja->text(), "2.10");
        EXPECT_EQ(s.labLetniZimowy->text(), "letni");
        EXPECT_EQ(s.labAktualizacja->text(), "w trakcie");
        EXPECT_TRUE(s.chkBledy[0]->isChecked());
        EXPECT_FALSE(s.chkBledy[1]->isChecked());
        EXPECT_EQ(s.lblBledy[0]->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_EQ(s.lblBledy[0]->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        s.cmdWyswietl->click();
        return QDialog::Accepted;
    });
    d.StatusButton_Click();
    // Bit b of byte n stands for reader n*8+b+1: byte 31 bit 1 is 250. The bits for readers above
    // 250 are left out.
    EXPECT_EQ(lista, (QStringList{"1", "3", "250"}));
}

TEST_F(Ustawienia, ErrorBitsBeyondTheFourShowNothing)
{
    // The dialog fills itself from statusWzorca when built. 0xF0 leaves all four bits clear, so
    // there is nothing to show.
    statusWzorca().bajty = {1, 7, 0, 0xF0};
    diaWzorzec s;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(s.chkBledy[i]->isChecked());
    EXPECT_FALSE(s.cmdWyswietl->isEnabled());
    EXPECT_EQ(s.labWersja->text(), "1.7");
}

} // namespace
