// The card creation window against the simulated internal reader.
#include "frm_utworz_karty.h"
#include "karty_fixture.h"
#include "lista.h"
#include "platform/cp1250.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace admin;
using admin_test::KartyFixture;
using admin_test::kolorStatusu;
using seams::Answer;

namespace {

// The prompts are compared as whole strings. With emulation on, the prompt names the reader
// instead, as the emulation test shows.
const QString kWloz = "Włóż kartę do czytnika wewnętrznego.";
const QString kWyjmij = "Wyjmij kartę z czytnika wewnętrznego.";
const QString kKoniec = "Zakończono generowanie kart.";

// Expected payloads hold the bytes the reader receives, so UTF-8 literals with Polish letters are
// converted to 1250 before they are compared.
std::string cp1250(const char* utf8) { return platform::utf8ToCp1250(utf8); }

class UtworzKarty : public KartyFixture {
protected:
    // If the base fixture skips the test, the live settings are left alone. Otherwise the mode is
    // set to the real internal reader, so the prompts name the internal reader.
    void SetUp() override
    {
        KartyFixture::SetUp();
        if (IsSkipped())
            return;
        ustawTryb(1);
    }
    void TearDown() override
    {
        // The window goes first, while the link and the simulator it talks to still exist. The
        // base TearDown closes both.
        okno.reset();
        KartyFixture::TearDown();
    }
    void otworz(std::vector<WierszPracownika> wiersze)
    {
        wiersze_ = std::move(wiersze);
        // The window reads its rows through this provider. The rows are kept in a member so the
        // lambda never refers to the argument after otworz returns.
        okno = std::make_unique<frmUtworzKarty>([this] { return wiersze_; });
        okno->show();  // its activation
    }
    void klik(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    QString status() const { return okno->lblStatus->text(); }

    // The operator at the reader: a card goes in when asked for and comes
    // out when asked to be taken out, each a few polls later.
    void operatorPrzyCzytniku(int zwloka = 2)
    {
        // This counts the pumps since the status last changed and acts on exactly the zwloka-th
        // one. With zwloka 2, the pump that first sees "Włóż…" resets the count and raises it to
        // 1, and the next pump inserts the card. That gives two 100 ms insertion polls per card in
        // the sleep total below.
        seams.onPump = [this, zwloka](int) {
            const QString s = status();
            // Each distinct status is recorded once, in the order it appeared.
            if (s != ostatniStatus_) {
                ostatniStatus_ = s;
                pompyWStanie_ = 0;
                statusy.push_back(s);
            }
            ++pompyWStanie_;
            if (pompyWStanie_ != zwloka)
                return;
            if (s.startsWith("Włóż")) {
                pozostalo.push_back(okno->lblPozostalo->text());
                wlozKarte();
            } else if (s.startsWith("Wyjmij")) {
                // The card state is copied before the card is taken out, so karty holds what the
                // window wrote to it.
                karty.push_back(stan(255));
                wyjmijKarte();
            }
        };
    }

    std::unique_ptr<frmUtworzKarty> okno;
    std::vector<QString> statusy;
    std::vector<QString> pozostalo;
    std::vector<readersim::DeviceState> karty;  // each card as it was taken out

private:
    std::vector<WierszPracownika> wiersze_;
    QString ostatniStatus_;
    // Pumps seen since ostatniStatus_ last changed.
    int pompyWStanie_ = 0;
};

TEST_F(UtworzKarty, CardsForTheChosenEmployeesOneAfterAnother)
{
    // The second row is not chosen, so three cards are made. The third surname has outer spaces to
    // test trimming. The fourth has a 32-letter surname and a 15-letter first name, to test
    // cutting and padding.
    otworz({{true, "012", "Kowal", "Jan"},
            {false, "013", "Pominięty", "Nie"},
            {true, "014", "  Źdźbło-Łęcka ", "Józefa"},
            {true, "999", "Abcdefghijklmnopqrstuvwxyzabcdef", "Wielkomiłosława"}});
    EXPECT_EQ(okno->LiczbaWybranych, 3);
    // Ticking is allowed with more than one employee. With one it is disabled, as the type-byte
    // test shows.
    EXPECT_TRUE(okno->chkUstawienia->isEnabled());
    EXPECT_EQ(status(), "Oczekiwanie na uruchomienie.");
    EXPECT_EQ(okno->cmdUtworz->text(), "&Start");
    EXPECT_FALSE(okno->lblNumer->isEnabled());

    operatorPrzyCzytniku();
    // The whole run happens inside this click, and the window pumps events while it waits. So when
    // klik returns, the run has ended.
    klik(okno->cmdUtworz);

    EXPECT_TRUE(seams.boxes.empty());
    // Formatting: system number, card number, type (Indywidualna, no limits).
    const std::vector<std::string> formaty = ladunki(68);
    ASSERT_EQ(formaty.size(), 3u);
    // System 0x1234 goes little-endian as 34 12. Card "012" is 12, giving 0C 00. Card "999" is
    // 0x03E7, giving E7 03. Each card ends with type 01.
    EXPECT_EQ(formaty[0], std::string("\x34\x12\x0C\x00\x01", 5));
    EXPECT_EQ(formaty[1], std::string("\x34\x12\x0E\x00\x01", 5));
    EXPECT_EQ(formaty[2], std::string("\x34\x12\xE7\x03\x01", 5));
    // Names in 1250, trimmed and padded with spaces; the first name goes first.
    const std::vector<std::string> nazwiska = ladunki(69);
    const std::vector<std::string> imiona = ladunki(70);
    ASSERT_EQ(nazwiska.size(), 3u);
    ASSERT_EQ(imiona.size(), 3u);
    EXPECT_EQ(nazwiska[0], "Kowal" + std::string(25, ' '));
    EXPECT_EQ(imiona[0], "Jan" + std::string(13, ' '));
    // The trimmed surname has 12 letters, one byte each in 1250, so 18 spaces fill the 30-byte
    // field. Likewise 6 plus 10 fills the first name's 16 bytes.
    EXPECT_EQ(nazwiska[1], cp1250("Źdźbło-Łęcka") + std::string(18, ' '));
    EXPECT_EQ(imiona[1], cp1250("Józefa") + std::string(10, ' '));
    EXPECT_EQ(nazwiska[2], "Abcdefghijklmnopqrstuvwxyzabcd");  // cut to 30
    // Fifteen letters take one space of padding to reach 16.
    EXPECT_EQ(imiona[2], cp1250("Wielkomiłosława") + " ");
    std::vector<uint8_t> kolejnosc;
    for (const readersim::Frame& f : sim->frames())
        if (f.address() == 255 && f.command() >= 68 && f.command() <= 70)
            kolejnosc.push_back(f.command());
    EXPECT_EQ(kolejnosc, (std::vector<uint8_t>{68, 70, 69, 68, 70, 69, 68, 70, 69}));

    ASSERT_EQ(karty.size(), 3u);
    EXPECT_EQ(karty[1].internal.systemNumber, 0x1234);
    EXPECT_EQ(karty[1].internal.type, 0x01);
    // The remaining count, read at each insertion prompt, goes down from 3 to 1.
    EXPECT_EQ(pozostalo, (std::vector<QString>{"3", "2", "1"}));
    EXPECT_EQ(statusy[0], kWloz);
    EXPECT_EQ(statusy[1], "Formatowanie karty w czytniku wewnętrznym.");
    EXPECT_EQ(statusy[2], kWyjmij);

    EXPECT_EQ(status(), kKoniec);
    // Index 2 of the distinct colours set in the fixture, so the label's colour shows which status
    // colour was used.
    EXPECT_EQ(okno->lblStatus->palette().color(QPalette::Window), kolorStatusu(2));
    EXPECT_TRUE(okno->lblStatus->font().bold());
    EXPECT_FALSE(okno->cmdUtworz->isEnabled());
    EXPECT_TRUE(okno->cmdWyjdz->isEnabled());
    EXPECT_FALSE(okno->chkUstawienia->isEnabled());
    EXPECT_EQ(okno->lblNumer->text(), "");
    EXPECT_EQ(ile(255, 33), 0);  // no emulation in the settings: none to end
    // 500 ms between the card and the formatting, 100 ms per insertion poll.
    EXPECT_EQ(zegar.slept, 3 * 500u + 100u * static_cast<uint64_t>(3 * 2));
}

TEST_F(UtworzKarty, TheTypeByteFollowsTheOptions)
{
    struct Przypadek {
        int typ, aktywnosc;
        uint8_t bajt;
    };
    // Each case picks a card-type option, an activity option and the byte they must give. The log
    // and the statuses are cleared each time, so the counts see only this case's frames.
    for (const Przypadek& p : {Przypadek{2, 2, 0x23}, Przypadek{0, 0, 0x01}, Przypadek{1, 1, 0x42}}) {
        SCOPED_TRACE(p.bajt);
        sim->clearLog();
        statusy.clear();
        otworz({{true, "005", "Nowak", "Ewa"}});
        EXPECT_FALSE(okno->chkUstawienia->isEnabled());  // one employee
        // With one employee the box stays ticked, so the chosen options hold for the card.
        EXPECT_TRUE(okno->chkUstawienia->isChecked());
        klik(okno->optTypKarty[static_cast<size_t>(p.typ)]);
        klik(okno->optAktywnosc[static_cast<size_t>(p.aktywnosc)]);
        // The byte computed from the options before the start is the one sent in the format frame
        // and the one left on the card.
        EXPECT_EQ(okno->TypKarty(), p.bajt);
        operatorPrzyCzytniku();
        klik(okno->cmdUtworz);
        const auto formaty = ladunki(68);
        ASSERT_EQ(formaty.size(), 1u);
        EXPECT_EQ(static_cast<uint8_t>(formaty[0][4]), p.bajt);
        EXPECT_EQ(stan(255).internal.type, p.bajt);
    }
}

TEST_F(UtworzKarty, StateThreeIsNoCardWhenInsertingAndACardWhenTakingOut)
{
    otworz({{true, "007", "Nowak", "Ewa"}});
    int pompyZTrojka = 0;
    // At pump 1 the card's state becomes 3. By pump 4 the prompt is unchanged and nothing has been
    // formatted, then a usable card goes in. At the removal prompt, state 3 is set again on the
    // first pump, and the card comes out on the fourth. The count of 4 proves the window kept
    // waiting meanwhile.
    seams.onPump = [&](int n) {
        if (n == 1)
            ustawStanKarty(3);  // a card the reader cannot use yet
        if (n == 4) {
            EXPECT_EQ(status(), kWloz);
            EXPECT_EQ(ile(255, 68), 0);
            ustawStanKarty(1);
        }
        if (status() == kWyjmij) {
            if (++pompyZTrojka == 1)
                ustawStanKarty(3);
            if (pompyZTrojka == 4)
                wyjmijKarte();
        }
    };
    klik(okno->cmdUtworz);
    EXPECT_EQ(ile(255, 68), 1);
    EXPECT_EQ(pompyZTrojka, 4);  // still waiting while the state was 3
    EXPECT_EQ(status(), kKoniec);
}

TEST_F(UtworzKarty, PrzerwijDuringTheInsertionWaitEndsTheRun)
{
    otworz({{true, "001", "Adamska", "Ola"}, {true, "002", "Bielski", "Jan"}});
    // The third pump falls inside the insertion wait. The button reads "&Przerwij", exit and the
    // options are locked, and a second click on the same button aborts.
    seams.onPump = [&](int n) {
        if (n == 3) {
            EXPECT_EQ(okno->cmdUtworz->text(), "&Przerwij");
            EXPECT_FALSE(okno->cmdWyjdz->isEnabled());
            EXPECT_FALSE(okno->optTypKarty[0]->isEnabled());
            klik(okno->cmdUtworz);
        }
    };
    klik(okno->cmdUtworz);
    // No card was formatted, yet the run ends like a finished one: start disabled, exit enabled.
    EXPECT_EQ(ile(255, 68), 0);
    EXPECT_EQ(status(), kKoniec);
    EXPECT_FALSE(okno->cmdUtworz->isEnabled());
    EXPECT_TRUE(okno->cmdWyjdz->isEnabled());
}

TEST_F(UtworzKarty, IgnoreAfterAFailedFormatStillWaitsForTheCardAndDoesNotCountIt)
{
    otworz({{true, "021", "Adamska", "Ola"}, {true, "022", "Bielski", "Jan"}});
    // The first format frame meets device error 19. The box that follows is answered Ignore.
    sim->addFault(255, readersim::Fault::deviceError(19, 68));
    seams.answer(Answer::Ignore);
    int sondyPoIgnoruj = 0;
    bool dwieSondy = false;
    // The first card goes in only while the reader is empty. After Ignore, the removal prompt
    // still shows card 021, and the card stays in for three pumps while the format count is
    // checked. Then it is taken out. For card 022 the remaining count is recorded at each
    // insertion prompt.
    seams.onPump = [&](int) {
        const QString s = status();
        if (s == kWloz && okno->lblNumer->text() == "021" && stan(255).internal.cardState == 0)
            wlozKarte();
        if (s == kWyjmij && okno->lblNumer->text() == "021") {
            // The card stays in: the next employee must not get it yet.
            if (++sondyPoIgnoruj == 3) {
                dwieSondy = ile(255, 68) == 1;
                wyjmijKarte();
            }
        }
        if (s == kWloz && okno->lblNumer->text() == "022") {
            pozostalo.push_back(okno->lblPozostalo->text());
            if (stan(255).internal.cardState == 0)
                wlozKarte();
        }
        if (s == kWyjmij && okno->lblNumer->text() == "022")
            wyjmijKarte();
    };
    klik(okno->cmdUtworz);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Błąd zapisu do karty.");
    EXPECT_EQ(lastBox().buttons, seams::Buttons::AbortRetryIgnore);
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_TRUE(dwieSondy);
    EXPECT_EQ(sondyPoIgnoruj, 3);
    EXPECT_EQ(ladunki(69).size(), 1u);  // the ignored card got no names
    const auto formaty = ladunki(68);
    ASSERT_EQ(formaty.size(), 2u);
    // The second format carries card 022, which is 0x16 0x00.
    EXPECT_EQ(formaty[1], std::string("\x34\x12\x16\x00\x01", 5));
    ASSERT_FALSE(pozostalo.empty());
    EXPECT_EQ(pozostalo.front(), "2");  // the ignored card was not counted
    EXPECT_EQ(status(), kKoniec);
}

TEST_F(UtworzKarty, RetryFormatsAgainAndAbortEndsTheRun)
{
    otworz({{true, "031", "Adamska", "Ola"}, {true, "032", "Bielski", "Jan"}});
    // The first-name frame fails with error 19. Retry redoes the format, so two employees give
    // three format frames. Only the two cards that succeeded got their surnames.
    sim->addFault(255, readersim::Fault::deviceError(19, 70));
    seams.answer(Answer::Retry);
    operatorPrzyCzytniku();
    klik(okno->cmdUtworz);
    EXPECT_EQ(ile(255, 68), 3);  // the card formatted anew after Retry
    EXPECT_EQ(ladunki(69).size(), 2u);

    sim->clearLog();
    statusy.clear();
    otworz({{true, "041", "Adamska", "Ola"}, {true, "042", "Bielski", "Jan"}});
    // In the second run the fault is on command 64. Abort ends the run before any card is
    // formatted.
    sim->addFault(255, readersim::Fault::deviceError(0, 64, 1));
    globalne().AdresCzytnika = 7;
    seams.answer(Answer::Abort);
    operatorPrzyCzytniku();
    klik(okno->cmdUtworz);
    EXPECT_EQ(lastBox().text, "Poważny błąd czytnika.");
    EXPECT_EQ(ile(255, 68), 0);
    EXPECT_EQ(status(), kKoniec);
}

TEST_F(UtworzKarty, AFailureWhileTakingOutIsShownAndEndsTheRun)
{
    otworz({{true, "051", "Adamska", "Ola"}, {true, "052", "Bielski", "Jan"}});
    globalne().AdresCzytnika = 7;
    seams.answer(Answer::Ok);
    // The card goes in when asked. Once the removal prompt shows and the last frame to 255 was the
    // surname, a fault with error 21 on command 64 is added. The box text then carries reader 7
    // from AdresCzytnika, and the run ends after one card.
    seams.onPump = [&](int) {
        if (status() == kWloz && stan(255).internal.cardState == 0)
            wlozKarte();
        if (status() == kWyjmij && sim->commands(255).back() == 69)
            sim->addFault(255, readersim::Fault::deviceError(21, 64));
    };
    klik(okno->cmdUtworz);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Czytnik 7.\r\nBrak karty w czytniku.");
    EXPECT_EQ(ile(255, 68), 1);
    EXPECT_EQ(status(), kKoniec);
}

TEST_F(UtworzKarty, WithEmulationThePromptNamesTheReaderAndTheEndSwitchesItOff)
{
    // The emulated reader must exist as device 7. Its number is given with a leading space, yet
    // the prompt shows a bare 7.
    sim->addDevice(7);
    ustawTryb(2, " 7");
    otworz({{true, "061", "Adamska", "Ola"}});
    operatorPrzyCzytniku();
    klik(okno->cmdUtworz);
    EXPECT_EQ(statusy[0], "Włóż kartę do czytnika nr.: 7");
    EXPECT_EQ(statusy[1], "Formatowanie karty w czytniku.");
    EXPECT_EQ(statusy[2], "Wyjmij kartę z czytnika.");
    // One frame of command 33 ends the emulation once the run is over.
    EXPECT_EQ(ile(255, 33), 1);
    EXPECT_TRUE(seams.boxes.empty());

    // The real internal reader: no switch-off whatever reader was clicked last.
    ustawTryb(1);
    sim->clearLog();
    // A last-clicked reader address is set, to show it does not bring in the switch-off.
    globalne().AdresCzytnika = 5;
    otworz({{true, "062", "Bielski", "Jan"}});
    operatorPrzyCzytniku();
    klik(okno->cmdUtworz);
    EXPECT_EQ(ile(255, 68), 1);
    EXPECT_EQ(ile(255, 33), 0);
}

TEST_F(UtworzKarty, SettingsPerEmployeeStopBeforeEachEmployee)
{
    otworz({{true, "071", "Adamska", "Ola"}, {true, "072", "Bielski", "Jan"}, {true, "073", "Celiński", "Piotr"}});
    klik(okno->chkUstawienia);  // not ticked: chosen per employee
    EXPECT_FALSE(okno->optTypKarty[0]->isEnabled());
    int pauzy = 0;
    bool wPauzie = false;
    QString poprzedni;
    // A pause is the waiting status with the button reading "&Utwórz", unlike "&Start" before the
    // run. wPauzie counts each pause once over its many pumps and is cleared on any other status.
    // The click inside the pause carries the run on.
    seams.onPump = [&](int) {
        const QString s = status();
        if (s == "Oczekiwanie na uruchomienie." && okno->cmdUtworz->text() == "&Utwórz") {
            if (!wPauzie) {
                wPauzie = true;
                ++pauzy;
                EXPECT_TRUE(okno->optTypKarty[0]->isEnabled());
                EXPECT_TRUE(okno->cmdWyjdz->isEnabled());
                // The third employee gets a business-exit card.
                if (okno->lblNumer->text() == "073")
                    klik(okno->optTypKarty[1]);
                klik(okno->cmdUtworz);
            }
            return;
        }
        wPauzie = false;
        if (s == kWloz && stan(255).internal.cardState == 0)
            wlozKarte();
        if (s == kWyjmij)
            wyjmijKarte();
    };
    klik(okno->cmdUtworz);
    // One pause comes before each of the three employees, the first included.
    EXPECT_EQ(pauzy, 3);
    const auto formaty = ladunki(68);
    ASSERT_EQ(formaty.size(), 3u);
    EXPECT_EQ(static_cast<uint8_t>(formaty[0][4]), 0x01);
    EXPECT_EQ(static_cast<uint8_t>(formaty[2][4]), 0x02);
    EXPECT_EQ(status(), kKoniec);
}

TEST_F(UtworzKarty, ClosingDuringAWaitEndsTheRunWithoutItsEnd)
{
    sim->addDevice(7);
    ustawTryb(2, "7");
    otworz({{true, "081", "Adamska", "Ola"}, {true, "082", "Bielski", "Jan"}});
    int testyPrzed = 0;
    // On the third pump the window is closed through its close box. The run stops without sending
    // more command 64 frames, and it never reaches the end status.
    seams.onPump = [&](int n) {
        if (n == 3) {
            testyPrzed = ile(255, 64);
            okno->close();  // the close box
        }
    };
    klik(okno->cmdUtworz);
    EXPECT_TRUE(okno->ZamknijOkno);
    EXPECT_FALSE(okno->isVisible());
    EXPECT_EQ(ile(255, 64), testyPrzed);
    EXPECT_EQ(ile(255, 33), 0);  // the employee window ends the emulation itself
    EXPECT_NE(status(), kKoniec);
}

TEST_F(UtworzKarty, TheEmployeeWindowsListAndSelectionAreTheDefaultSource)
{
    // The list has three columns: card, surname and first name, with items 0 and 2 selected.
    // WierszeOknaPracownikow returns every item and marks which were selected.
    QTreeWidget lista;
    lista.setColumnCount(3);
    lista.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const auto& [karta, nazwisko, imie] :
         {std::tuple{"010", "Adamska", "Ola"}, {"011", "Bielski", "Jan"}, {"012", "Celiński", "Piotr"}}) {
        auto* w = new QTreeWidgetItem(&lista);
        w->setText(0, karta);
        w->setText(1, nazwisko);
        w->setText(2, imie);
    }
    ZarejestrujListe(1, [&] { return &lista; });
    lista.topLevelItem(0)->setSelected(true);
    lista.topLevelItem(2)->setSelected(true);
    ZaznaczonePozycje(&lista);
    const std::vector<WierszPracownika> wiersze = WierszeOknaPracownikow();
    // The registration is dropped before the ASSERT, which may return early. That way the stored
    // lambda never outlives the local list.
    ZarejestrujListe(1, nullptr);
    ASSERT_EQ(wiersze.size(), 3u);
    EXPECT_TRUE(wiersze[0].wybrany);
    EXPECT_FALSE(wiersze[1].wybrany);
    EXPECT_TRUE(wiersze[2].wybrany);
    EXPECT_EQ(wiersze[2].karta, "012");
    EXPECT_EQ(wiersze[2].nazwisko, "Celiński");
    EXPECT_EQ(wiersze[2].imie, "Piotr");
}

} // namespace
