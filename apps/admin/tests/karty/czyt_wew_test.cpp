// The card service window against the simulated internal reader.
#include "rejestr_okien.h"
#include "frm_czyt_wew.h"
#include "karty_fixture.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace admin;
using admin_test::KartyFixture;
using admin_test::kolorStatusu;
using seams::Answer;

namespace {

// The exact status text the loop test expects while the window waits for a card in the real
// internal reader. It is compared character for character, so it must match the window's own
// string exactly.
const QString kOczekiwanie = "Oczekiwaniwanie na włożenie karty do czytnika wewnętrznego.";

// Each test gets a freshly constructed window that has already been through Form_Load. The
// simulator, the message-box seams, the clock and the card helpers come from KartyFixture.
class CzytWew : public KartyFixture {
protected:
    void SetUp() override
    {
        KartyFixture::SetUp();
        // A skipped base fixture creates no window. TearDown then resets an empty pointer, which
        // is harmless.
        if (IsSkipped())
            return;
        okno = std::make_unique<frmCzytWew>();
        okno->Form_Load();
    }
    void TearDown() override
    {
        // The window is destroyed before the base teardown runs, so it disappears while the
        // fixture's simulator and seams still exist.
        okno.reset();
        KartyFixture::TearDown();
    }
    // A real left-click through QTest runs the slot connected to the button. Calling the handler
    // directly would skip that connection.
    void klik(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    std::unique_ptr<frmCzytWew> okno;
};

// Each case inserts a card and reads it into the same window. A later read must overwrite every
// label written by an earlier one.
TEST_F(CzytWew, ShowsTheCardTypeActivityAndByteCount)
{
    struct Przypadek {
        uint8_t typ;
        int bajty;
        QString typTekst, aktywnosc, bajtyTekst, przycisk;
    };
    const Przypadek przypadki[] = {
        {0x01, 912, "indywidualna", "bez ograniczeń", "912", "Zablokowanie karty"},
        {0x00, 0, "systemowa", "bez ograniczeń", "0", "Zablokowanie karty"},
        {0x42, 100, "służbowa", "miesiące parzyste", "100", "Zablokowanie karty"},
        {0x61, 5, "indywidualna", "miesiące nieparzyste", "5", "Zablokowanie karty"},
        {0xA3, 1, "służbowa indywidualna - karta zablokowana", "miesiące nieparzyste", "1",
         "Odblokowanie karty"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.typ);
        wlozKarte(1, 4660, 17, p.typ, "KOWAL", "JAN", p.bajty);
        ASSERT_TRUE(okno->InformacjeOKarcie());
        EXPECT_EQ(okno->labNrSystemu->text(), "4660");
        EXPECT_EQ(okno->labNrKarty->text(), "17");
        EXPECT_EQ(okno->labTypKarty->text(), p.typTekst);
        EXPECT_EQ(okno->labAktywnosc->text(), p.aktywnosc);
        EXPECT_EQ(okno->labLiczbaBajtow->text(), p.bajtyTekst);
        // The bar's maximum is 912 for every card, whatever the card holds. The value is the
        // card's byte count.
        EXPECT_EQ(okno->ProgressBarKarty->maximum(), 912);
        EXPECT_EQ(okno->ProgressBarKarty->value(), p.bajty);
        EXPECT_EQ(okno->cmdZablokowanie->text(), p.przycisk);
        // The flag is true only when bit 0x80 of the type is clear. For example, 0xA3 has that bit
        // set, so the flag is false and the button reads "Odblokowanie karty".
        EXPECT_EQ(okno->ZablokujKarte, !(p.typ & 0x80));
        // Names are padded to fixed widths. "KOWAL" plus 25 spaces is 30 characters, and "JAN"
        // plus 13 spaces is 16.
        EXPECT_EQ(okno->labNazwisko->text(), "KOWAL" + QString(25, ' '));
        EXPECT_EQ(okno->labImie->text(), "JAN" + QString(13, ' '));
    }
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(CzytWew, AByteCountAbove912IsADamagedCounterAndLeavesTheCardClearable)
{
    // 913 is one above the 912 maximum shown by the progress bar.
    wlozKarte(1, 1, 5, 0x01, "NOWAK", "ANNA", 913);
    // UstawOczekiwanie(true) first puts the window into its waiting state, where the loop test
    // shows the block button disabled. The enabled checks below then prove that a failed read
    // turns the buttons back on.
    okno->UstawOczekiwanie(true);
    // This queues the answer to the single box the read is expected to raise.
    seams.answer(Answer::Ok);
    EXPECT_FALSE(okno->InformacjeOKarcie());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Uszkodzony licznik danych na karcie.\rNależy wyczyścić pamięć karty.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(lastBox().title, "Administrator");
    EXPECT_TRUE(okno->cmdZablokowanie->isEnabled());
    EXPECT_TRUE(okno->cmdUsuniecieDanych->isEnabled());
    EXPECT_EQ(okno->labLiczbaBajtow->text(), "");
    EXPECT_EQ(okno->labNazwisko->text(), "");
    // The card number is still shown even though the byte count and the names stay blank.
    EXPECT_EQ(okno->labNrKarty->text(), "5");
}

TEST_F(CzytWew, NamesFromTheCardTurnIsoLettersInto1250)
{
    // Ś Ą as ISO-8859-2 (0xA6 0xA1), Ł (0xA3) the same in both, then ź ś ą Ź.
    wlozKarte(1, 1, 5, 0x01, "\xA6WI\xA1TEK\xA3", "\xBC\xB6\xB1\xAC", 0);
    ASSERT_TRUE(okno->InformacjeOKarcie());
    // Padding counts characters after conversion. The 8-letter surname gets 22 spaces to reach 30,
    // and the 4-letter first name gets 12 spaces to reach 16.
    EXPECT_EQ(okno->labNazwisko->text(), "ŚWIĄTEKŁ" + QString(22, ' '));
    EXPECT_EQ(okno->labImie->text(), "źśąŹ" + QString(12, ' '));
    // A formatted card without names holds zero bytes: nothing is shown.
    const char zera[16] = {};
    // Unlike the labels, NazwaZKarty returns no padding for an all-zero name.
    EXPECT_EQ(NazwaZKarty(zera, 16), "");
}

// Each click flips bit 0x80 of the type stored on the simulated card, from 0x81 to 0x01 and back.
// The labels and the button text follow every flip. The two counters are each hit once, one per
// direction.
TEST_F(CzytWew, BlockingTurnsOverAndTheDisplayFollows)
{
    wlozKarte(1, 1, 7, 0x81, "KOWAL", "JAN", 0);
    ASSERT_TRUE(okno->InformacjeOKarcie());
    EXPECT_EQ(okno->labTypKarty->text(), "indywidualna - karta zablokowana");
    EXPECT_EQ(okno->cmdZablokowanie->text(), "Odblokowanie karty");

    klik(okno->cmdZablokowanie);
    EXPECT_EQ(stan(255).internal.type, 0x01);
    EXPECT_EQ(okno->labTypKarty->text(), "indywidualna");
    EXPECT_EQ(okno->cmdZablokowanie->text(), "Zablokowanie karty");

    klik(okno->cmdZablokowanie);
    EXPECT_EQ(stan(255).internal.type, 0x81);
    EXPECT_EQ(okno->labTypKarty->text(), "indywidualna - karta zablokowana");
    EXPECT_EQ(okno->cmdZablokowanie->text(), "Odblokowanie karty");
    EXPECT_EQ(ile(255, 71), 1);
    EXPECT_EQ(ile(255, 72), 1);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(CzytWew, AFailedBlockShowsTheCardErrorAndKeepsTheDisplay)
{
    wlozKarte(1, 1, 7, 0x01, "KOWAL", "JAN", 0);
    ASSERT_TRUE(okno->InformacjeOKarcie());
    // The fault is armed only after the successful read, so only the block request fails.
    sim->addFault(255, readersim::Fault::deviceError(19, 71));
    seams.answer(Answer::Ok);
    klik(okno->cmdZablokowanie);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Błąd zapisu do karty.");
    EXPECT_EQ(ile(255, 65), 1);  // the card was not read again
    // The button keeps its "Zablokowanie karty" text because the type on the card never changed.
    EXPECT_EQ(okno->cmdZablokowanie->text(), "Zablokowanie karty");
}

TEST_F(CzytWew, Result125ShowsItsMessageAndThenEmptyData)
{
    wlozKarte(1, 3, 9, 0x01, "KOWAL", "JAN", 10);
    sim->addFault(255, readersim::Fault::deviceError(25, 65));
    seams.answer(Answer::Ok);
    // The read still reports success after showing the box. Every label then comes from an empty
    // record: type 0 gives "systemowa", as in the 0x00 row of the first test.
    EXPECT_TRUE(okno->InformacjeOKarcie());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Uszkodzony wskaźnik przy pobieraniu nowych zdarzeń.");
    EXPECT_EQ(okno->labNrSystemu->text(), "0");
    EXPECT_EQ(okno->labNrKarty->text(), "0");
    EXPECT_EQ(okno->labTypKarty->text(), "systemowa");
    EXPECT_EQ(okno->labAktywnosc->text(), "bez ograniczeń");
    EXPECT_EQ(okno->labLiczbaBajtow->text(), "0");
}

TEST_F(CzytWew, ClearingAsksWaitsTwoSecondsAndEmptiesTheCard)
{
    wlozKarte(1, 1, 7, 0x01, "KOWAL", "JAN", 300);
    ASSERT_TRUE(okno->InformacjeOKarcie());

    // Answering No to the question must send nothing to the card, so the counter checked below
    // stays 0.
    seams.answer(Answer::No);
    klik(okno->cmdUsuniecieDanych);
    EXPECT_EQ(lastBox().text,
              "Wszystkie zapisane na karcie zdarzenia zostaną usunięte!\n\rCzy kontynuować?");
    EXPECT_EQ(lastBox().buttons, seams::Buttons::YesNo);
    EXPECT_EQ(lastBox().icon, seams::Icon::Question);
    EXPECT_EQ(ile(255, 67), 0);

    QString statusWTrakcie;
    // The pump hook captures the status while the clearing is in progress, because by the end it
    // has already changed back.
    seams.onPump = [&](int) { statusWTrakcie = okno->lblStatus->text(); };
    seams.answer(Answer::Yes);
    // The sleep is measured as a difference, so time slept by earlier steps does not count.
    const uint64_t przed = zegar.slept;
    klik(okno->cmdUsuniecieDanych);
    EXPECT_EQ(statusWTrakcie, "Usuwanie danych z karty.");
    // Exactly 2000 ms must pass on the simulated clock between the request and the re-read.
    EXPECT_EQ(zegar.slept - przed, 2000u);
    EXPECT_EQ(ile(255, 67), 1);
    EXPECT_EQ(okno->lblStatus->text(), "Karta w czytniku.");
    EXPECT_EQ(okno->lblStatus->palette().color(QPalette::Window), kolorStatusu(0));
    EXPECT_EQ(okno->labLiczbaBajtow->text(), "0");
    EXPECT_EQ(okno->ProgressBarKarty->value(), 0);
}

TEST_F(CzytWew, EmulationSwitchesTheSettingsReaderOn)
{
    sim->addDevice(7);
    sim->addDevice(1);
    ustawTryb(2, "7");
    // Mode 2 with the text "7" switches emulation on in simulator device 7.
    EXPECT_TRUE(okno->EmulowanieWewnetrznego());
    EXPECT_TRUE(okno->EmulacjaWlaczona);
    EXPECT_TRUE(stan(7).reader.emulatesInternal);

    // 251 and above stand for reader 1.
    frmCzytWew drugie;
    ustawTryb(2, "251");
    EXPECT_TRUE(drugie.EmulowanieWewnetrznego());
    EXPECT_TRUE(stan(1).reader.emulatesInternal);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(CzytWew, AReaderThatCannotEmulateIsReportedAndRefused)
{
    ustawTryb(2, "9");  // no reader 9 on the line
    seams.answer(Answer::Ok);
    EXPECT_FALSE(okno->EmulowanieWewnetrznego());
    EXPECT_FALSE(okno->EmulacjaWlaczona);
    ASSERT_EQ(seams.boxes.size(), 1u);
    // The message joins the reader number and the no-answer text with \r\n.
    EXPECT_EQ(lastBox().text, "Czytnik 9.\r\nCzytnik nie odpowiedział.");
}

TEST_F(CzytWew, TheRealInternalReaderIsTestedOnce)
{
    // Mode 1 uses the real internal reader. Emulation stays off, and device 255 is counted once.
    ustawTryb(1);
    EXPECT_TRUE(okno->EmulowanieWewnetrznego());
    EXPECT_FALSE(okno->EmulacjaWlaczona);
    EXPECT_EQ(ile(255, 64), 1);

    sim->removeDevice(255);
    seams.answer(Answer::Ok);
    EXPECT_FALSE(okno->EmulowanieWewnetrznego());
    // With the real reader, the no-answer text carries no reader-number prefix.
    EXPECT_EQ(lastBox().text, "Czytnik nie odpowiedział.");  // no reader line
}

// The loop: a card comes, is shown, goes, the window waits again; OK ends.
TEST_F(CzytWew, TheLoopShowsEachCardAndWaitsForTheNext)
{
    ustawTryb(1);
    int polls = 0;
    QString pokazane, statusPokazanej, statusPoWyjeciu;
    bool przyciskiPodczasOczekiwania = true;
    // n counts the pumps. Pump 3 inserts the card, pump 4 sees it shown, pump 6 removes it, and
    // pump 9 checks that the status is back to waiting and then presses OK.
    seams.onPump = [&](int n) {
        ++polls;
        switch (n) {
        case 1:
            przyciskiPodczasOczekiwania = okno->cmdZablokowanie->isEnabled();
            break;
        case 3:
            wlozKarte(1, 4660, 12, 0x01, "KOWAL", "JAN", 10);
            break;
        case 4:  // the removal wait with the card shown
            pokazane = okno->labNazwisko->text();
            statusPokazanej = okno->lblStatus->text();
            break;
        case 6:
            wyjmijKarte();
            break;
        case 9:
            statusPoWyjeciu = okno->lblStatus->text();
            klik(okno->OKButton);
            break;
        default:
            break;
        }
    };
    okno->CzekajNaKarte();
    EXPECT_FALSE(przyciskiPodczasOczekiwania);
    EXPECT_EQ(pokazane, "KOWAL" + QString(25, ' '));
    EXPECT_EQ(statusPokazanej, "Karta w czytniku.");
    EXPECT_EQ(statusPoWyjeciu, kOczekiwanie);
    EXPECT_EQ(okno->labNazwisko->text(), "");
    EXPECT_TRUE(okno->zamkniete());
    EXPECT_EQ(ile(255, 65), 1);  // read once while it stayed in
    // Every poll is a 100 ms sleep on the clock, and one card test.
    EXPECT_EQ(zegar.slept, static_cast<uint64_t>(100 * ile(255, 64)));
    // The final pump, after OK, runs no card test. That is why the count is one below the number
    // of pumps.
    EXPECT_EQ(ile(255, 64), polls - 1);  // the pump after the removal polls nothing
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(CzytWew, OkWithACardInAndEmulationOnAsksForTheCardThenSwitchesOff)
{
    sim->addDevice(7);
    ustawTryb(2, "7");
    ASSERT_TRUE(okno->EmulowanieWewnetrznego());
    QString oczekiwanie, prosba;
    int pompyPoZamknieciu = 0;
    bool zamkniete = false;
    wlozKarte(1, 4660, 12, 0x01, "KOWAL", "JAN", 10);
    // The card is already in before the wait starts. Pump 2 presses OK during the removal wait,
    // and the card is taken out five pumps after the window has closed.
    seams.onPump = [&](int n) {
        if (n == 1)
            oczekiwanie = okno->lblStatus->text();
        if (n == 2)  // the removal wait: the operator closes with the card in
            klik(okno->OKButton);
        // The local flag records only the first pump after closing, so prosba holds the status
        // shown at that moment.
        if (okno->zamkniete() && !zamkniete) {
            zamkniete = true;
            prosba = okno->lblStatus->text();
        }
        if (zamkniete && ++pompyPoZamknieciu == 5)
            wyjmijKarte();
    };
    okno->CzekajNaKarte();
    EXPECT_EQ(oczekiwanie, "Oczekiwaniwanie na włożenie karty do czytnika nr. 7");
    EXPECT_EQ(prosba, "Proszę wyjąć kartę z czytnika.");
    EXPECT_EQ(pompyPoZamknieciu, 5);
    EXPECT_FALSE(okno->EmulacjaWlaczona);
    EXPECT_FALSE(stan(7).reader.emulatesInternal);
    EXPECT_EQ(ile(255, 33), 1);
    // The removal at the end polls without pauses.
    EXPECT_EQ(zegar.slept, 200u);
}

TEST_F(CzytWew, AFailedSwitchOffIsReportedAndTheEmulationStaysOn)
{
    sim->addDevice(7);
    ustawTryb(2, "7");
    ASSERT_TRUE(okno->EmulowanieWewnetrznego());
    sim->addFault(255, readersim::Fault::deviceError(0, 33));
    // Two answers are queued because two boxes are expected: the general reader error first, then
    // the exclamation box about emulation.
    seams.answer(Answer::Ok);
    seams.answer(Answer::Ok);
    okno->OffEmulowanieWewnetrznego();
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Poważny błąd czytnika.");
    EXPECT_EQ(seams.boxes[1].text, "Nie powiodło się wyłączenie emulacji czytnika wewnętrznego.");
    EXPECT_EQ(seams.boxes[1].icon, seams::Icon::Exclamation);
    // A failed switch-off leaves EmulacjaWlaczona true.
    EXPECT_TRUE(okno->EmulacjaWlaczona);
}

TEST_F(CzytWew, AFailedPollOffersRetryAndCancel)
{
    ustawTryb(1);
    sim->addFault(255, readersim::Fault::deviceError(0, 64, 2));
    // Retry leads to a second failed poll, and Cancel then closes the window. Both polls show up
    // in the counter.
    seams.answer(Answer::Retry);
    seams.answer(Answer::Cancel);
    okno->CzekajNaKarte();
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Czytnik wewnętrzny nie odpowiedział.");
    EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::RetryCancel);
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
    EXPECT_TRUE(okno->zamkniete());
    EXPECT_EQ(ile(255, 64), 2);

    // Without the real internal reader the prompt is the reader's result text.
    ustawTryb(2, "7");
    frmCzytWew drugie;
    drugie.Form_Load();
    // AdresCzytnika is set directly after Form_Load, so the wait uses reader 7 instead of the real
    // internal reader.
    globalne().AdresCzytnika = 7;
    sim->addFault(255, readersim::Fault::deviceError(21, 64));
    seams.answer(Answer::Cancel);
    drugie.CzekajNaKarte();
    // Here the box shows the reader's result text instead of the fixed internal-reader message.
    EXPECT_EQ(lastBox().text, "Brak karty w czytniku.");
}

TEST_F(CzytWew, AFailureInTheRemovalWaitRetriesWithTheDisplayKept)
{
    ustawTryb(1);
    wlozKarte(1, 4660, 12, 0x01, "KOWAL", "JAN", 10);
    QString poPonowieniu;
    seams.answer(Answer::Retry);
    seams.onPump = [&](int n) {
        if (n == 2)  // the removal wait's first poll fails
            sim->addFault(255, readersim::Fault::deviceError(0, 64, 1));
        if (n == 3)  // back to waiting for a card, the display as it was
            poPonowieniu = okno->labNazwisko->text();
        if (n == 4)
            klik(okno->OKButton);
    };
    okno->CzekajNaKarte();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Poważny błąd czytnika.");
    EXPECT_EQ(lastBox().buttons, seams::Buttons::RetryCancel);
    EXPECT_EQ(poPonowieniu, "KOWAL" + QString(25, ' '));
    // After Retry the wait starts again with the card still inside, so the card is read a second
    // time and the display stays filled.
    EXPECT_EQ(ile(255, 65), 2);  // the card still inside is read again at once
    EXPECT_TRUE(okno->zamkniete());
}

TEST_F(CzytWew, AWindowClosedDuringAPollEndsThePollAtOnce)
{
    ustawTryb(1);
    int testyPrzedZamknieciem = 0;
    seams.onPump = [&](int n) {
        if (n == 3) {
            testyPrzedZamknieciem = ile(255, 64);
            okno->close();
        }
    };
    okno->CzekajNaKarte();
    EXPECT_TRUE(okno->zamkniete());
    // Closing during pump 3 stops the polling, so no further card test is counted after that
    // point.
    EXPECT_EQ(ile(255, 64), testyPrzedZamknieciem);

    // A window deleted during a poll is not touched again.
    auto* usuwane = new frmCzytWew();
    usuwane->Form_Load();
    const int przed = ile(255, 64);
    seams.onPump = [&](int) { delete usuwane; };
    usuwane->CzekajNaKarte();
    // The hook is cleared so that a later pump cannot delete the same pointer a second time.
    seams.onPump = nullptr;
    EXPECT_EQ(ile(255, 64), przed);
}

TEST_F(CzytWew, TheReaderListOpensTheWindowOnlyWhenTheReaderIsUsable)
{
    ustawTryb(1);
    int otwarcia = 0;
    // The hook replaces the modal run. It presses OK on the second pump and returns exec's result,
    // so OtworzCzytnikWewnetrzny goes through its normal path.
    seams.onDialog("frmCzytWew", [&](QDialog& d) {
        ++otwarcia;
        seams.onPump = [&](int n) {
            if (n == 2)
                QTest::mouseClick(d.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        };
        const int wynik = d.exec();
        seams.onPump = nullptr;
        return wynik;
    });
    OtworzCzytnikWewnetrzny();
    EXPECT_EQ(otwarcia, 1);
    EXPECT_EQ(seams.dialogsOpened, QStringList{"frmCzytWew"});
    // Once the dialog ends, no frmCzytWew is left loaded among the program windows.
    EXPECT_FALSE(seams::programWindows().isLoaded<frmCzytWew>());
    EXPECT_EQ(oknoKart().windowTitle(), "Karty");

    // Without device 255 the reader check fails, its box is answered with Ok, and the window is
    // never opened, so the count stays 1.
    sim->removeDevice(255);
    seams.answer(Answer::Ok);
    OtworzCzytnikWewnetrzny();
    EXPECT_EQ(otwarcia, 1);
}

} // namespace
