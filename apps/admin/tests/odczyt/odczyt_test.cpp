// The readout run end to end: the real libraries over a pseudo-terminal to
// the simulated readers, checking the archive files, the event store (read
// back through the event store library), the readers' memories and states,
// the commands each reader received, the boxes and the statuses.
#include "bledy.h"
#include "odczyt_fixture.h"

#include <QFile>
#include <algorithm>
#include <tuple>

using namespace odczyt_test;
using admin::globalne;
using readersim::Fault;

namespace {

// Command codes as the simulated readers record them. polecenia drops kBlock and kEnd, so the
// expected lists show only the control steps: off, read, clear and on.
constexpr uint8_t kOff = 17, kOn = 18, kRead = 12, kBlock = 48, kEnd = 50, kClear = 11;

// One event in the form the export file stores it and the form zdarzenia builds. The defaulted <=>
// compares minuta, karta, typ and czytnik in that order, so std::sort puts both the store side and
// the expected side in the same order before they are compared.
struct Zdarzenie {
    // The value ZGRB_DateToLong gives for the event's date, hour and minute; the export file holds
    // it as the first 4 bytes of a record.
    int32_t minuta;
    uint16_t karta;
    uint8_t typ;
    uint8_t czytnik;
    auto operator<=>(const Zdarzenie&) const = default;
};

struct Wpis {  // one event put into a simulated reader
    int hour, minute, card, type;
};

// Each test starts with the link open. The helpers register readers in both the store and the
// simulator, and they build the expected archive text and store contents from the same Wpis lists
// that were loaded into the readers.
class Odczyt : public OdczytFixture {
protected:
    // polacz runs only after the base set-up and only when the test is not skipped, so a skipped
    // test never opens the link.
    void SetUp() override
    {
        OdczytFixture::SetUp();
        if (IsSkipped())
            return;
        polacz();
    }

    // A reader in the store and on the line, with events of 5 March 2026.
    void czytnikZeZdarzeniami(int16_t nr, const std::vector<Wpis>& wpisy, bool rcp = true)
    {
        // The reader goes into the store as "Czytnik N" and onto the line under the same number.
        // The date marker is added only when there are events, so a reader given an empty list has
        // an empty memory. Going by the expectations below, the marker and each event take three
        // memory units each: one marker and three events give 12.
        czytnik(nr, "Czytnik " + QString::number(nr), rcp);
        readersim::Device& d = sim->addDevice(static_cast<uint8_t>(nr));
        if (!wpisy.empty())
            d.addDate(5, 3, 2026);
        for (const Wpis& w : wpisy)
            d.addEvent(w.hour, w.minute, w.card, w.type);
    }
    // The expected archive text is one linia per event, in the order the events were loaded rather
    // than sorted. The archive file must therefore keep the reader's own order.
    std::string plikOczekiwany(int nr, const std::vector<Wpis>& wpisy)
    {
        std::string s;
        for (const Wpis& w : wpisy)
            s += linia(nr, 5, 3, 2026, w.hour, w.minute, w.card, w.type);
        return s;
    }
    // Builds the store form of the events with the library's own ZGRB_DateToLong, using the same
    // fixed date of 5 March 2026 as czytnikZeZdarzeniami. The result is in input order, so callers
    // sort it before comparing it with magazyn.
    std::vector<Zdarzenie> zdarzenia(int nr, const std::vector<Wpis>& wpisy)
    {
        std::vector<Zdarzenie> v;
        for (const Wpis& w : wpisy)
            v.push_back({libbind::velbase().ZGRB_DateToLong(2026, 3, 5, static_cast<uint8_t>(w.hour),
                                                            static_cast<uint8_t>(w.minute)),
                         static_cast<uint16_t>(w.card), static_cast<uint8_t>(w.type),
                         static_cast<uint8_t>(nr)});
        return v;
    }
    // Every live event of the store, through the event store library.
    std::vector<Zdarzenie> magazyn()
    {
        // The event store library works on the folder set here, so the export reads this test's
        // DANE tree. EXPECT rather than ASSERT keeps the helper usable as a return value.
        const std::string dane = (prog / "DANE").string();
        EXPECT_EQ(libbind::SetDir(dane), 0);
        // Filter arrays: every card index below 1000 is selected, which covers card 999 used by
        // pierwsze. Every reader index from 1 to 250 is selected, and reader index 0 is not.
        std::vector<uint8_t> karty(1000, 1), czytniki(251, 1);
        czytniki[0] = 0;
        const std::string plik = (prog / "eksport.bin").string();
        // The store is exported to eksport.bin and then parsed back, so the test sees exactly what
        // the library would hand out.
        EXPECT_EQ(libbind::ExportEvents(plik, 0, 0x3FFFFFF, karty.data(), czytniki.data(), nullptr), 0);
        const std::string b = testing_support::readFile(plik);
        std::vector<Zdarzenie> v;
        // Records are 8 bytes each: 4 bytes minuta, 2 bytes card, then one type byte and one
        // reader byte, copied in host byte order. The i + 8 <= size check ignores a trailing
        // partial record; a 24-byte file gives three events.
        for (size_t i = 0; i + 8 <= b.size(); i += 8) {
            Zdarzenie z{};
            std::memcpy(&z.minuta, b.data() + i, 4);
            std::memcpy(&z.karta, b.data() + i + 4, 2);
            z.typ = static_cast<uint8_t>(b[i + 6]);
            z.czytnik = static_cast<uint8_t>(b[i + 7]);
            v.push_back(z);
        }
        // Sorted so the comparison does not depend on the order in which the store returns events.
        std::sort(v.begin(), v.end());
        return v;
    }
    // The reader's memory size and whether it records.
    std::pair<size_t, bool> stan(uint8_t nr)
    {
        std::pair<size_t, bool> s;
        // Reads the device's memory size and its recording flag together under the simulator's
        // state access, rather than from two separate calls.
        readersim::withDeviceState(*sim, nr, [&](readersim::Device& d, readersim::DeviceState& st) {
            s = {d.memory.size(), st.reader.on};
        });
        return s;
    }
    // The commands a reader received, without the block transfers.
    std::vector<uint8_t> polecenia(uint8_t nr)
    {
        std::vector<uint8_t> v;
        for (uint8_t c : sim->commands(nr))
            if (c != kBlock && c != kEnd)
                v.push_back(c);
        return v;
    }
    // Lists the archive files of the day, sorted by name. An empty list is returned when the day
    // folder was never made, instead of letting directory_iterator throw.
    std::vector<std::string> pliki()
    {
        std::vector<std::string> v;
        if (fs::exists(dzien()))
            for (const auto& e : fs::directory_iterator(dzien()))
                v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }
    // The full path as the final message box quotes it after "plik".
    QString sciezka(const std::string& name) const
    {
        return QString::fromStdString((dzien() / name).string());
    }
    void oczekujSukcesu()
    {
        // These match what Status(3) shows in StatusStagesTakeTheirCaptionsAndColours: the success
        // caption, colour BBFFBB, bold text and a full progress bar.
        EXPECT_EQ(statusKoncowy, "Zakończono pomyślnie");
        EXPECT_EQ(kolorKoncowy, QColor(0xBB, 0xFF, 0xBB));
        EXPECT_TRUE(pogrubionyKoncowy);
        EXPECT_EQ(paskKoncowy, 100);
    }
    void oczekujNiepowodzenia()
    {
        // The same empty caption and black colour that Status(4) shows.
        EXPECT_EQ(statusKoncowy, "");
        EXPECT_EQ(kolorKoncowy, QColor(0, 0, 0));
    }
    // The run is over: its window gone, the chooser back and usable.
    void oczekujKonca()
    {
        EXPECT_EQ(okno(), nullptr);
        // ASSERT stops the test here, so wybor() is only used once the chooser is known to be
        // loaded.
        ASSERT_TRUE(wyborZaladowany());
        EXPECT_TRUE(wybor().isVisible());
        EXPECT_TRUE(wybor().isEnabled());
    }

    // The pierwsze events are deliberately not in time order (8:01 comes after 15:30), so the
    // archive and the store are checked against reader order and sorted order respectively. The
    // drugie events both use card 1.
    const std::vector<Wpis> pierwsze{{7, 55, 12, 0}, {15, 30, 12, 1}, {8, 1, 999, 2}};
    const std::vector<Wpis> drugie{{6, 0, 1, 0}, {14, 0, 1, 1}};
};

} // namespace

TEST_F(Odczyt, TwoReadersGoIntoTheArchiveAndTheStoreAndAreClearedOneByOne)
{
    czytnikZeZdarzeniami(1, pierwsze);
    czytnikZeZdarzeniami(2, drugie);
    czytnikZeZdarzeniami(3, drugie);  // not marked
    zaznacz(1);
    zaznacz(2);
    uruchom();

    EXPECT_TRUE(seams.boxes.size() == 1) << seams.boxes.size();  // the question only
    // Both read at 10:15:07: the second waited a second for a name of its own.
    EXPECT_EQ(pliki(), (std::vector<std::string>{"101507.DAT", "101508.DAT"}));
    // Each archive file holds exactly its own reader's events, in that reader's memory order.
    EXPECT_EQ(testing_support::readFile(dzien() / "101507.DAT"), plikOczekiwany(1, pierwsze));
    EXPECT_EQ(testing_support::readFile(dzien() / "101508.DAT"), plikOczekiwany(2, drugie));
    // The store gets both readers' events merged; the expectation is sorted because magazyn sorts.
    std::vector<Zdarzenie> oczekiwane = zdarzenia(1, pierwsze);
    for (const Zdarzenie& z : zdarzenia(2, drugie))
        oczekiwane.push_back(z);
    std::sort(oczekiwane.begin(), oczekiwane.end());
    EXPECT_EQ(magazyn(), oczekiwane);
    // Off, read, clear, on: each reader in its own turn.
    EXPECT_EQ(polecenia(1), (std::vector<uint8_t>{kOff, kRead, kClear, kOn}));
    EXPECT_EQ(polecenia(2), (std::vector<uint8_t>{kOff, kRead, kClear, kOn}));
    // The unmarked reader 3 gets no command at all, not even the switch-off.
    EXPECT_TRUE(sim->commands(3).empty());
    // After the clear and the switch-on, the memory is empty and the reader records again.
    EXPECT_EQ(stan(1), std::make_pair(size_t{0}, true));
    EXPECT_EQ(stan(2), std::make_pair(size_t{0}, true));
    EXPECT_EQ(stan(3).first, 9u);  // its date marker and two events
    oczekujSukcesu();
    oczekujKonca();
}

TEST_F(Odczyt, AnEmptyReaderIsNoErrorAndLeavesNoFile)
{
    czytnikZeZdarzeniami(1, {});
    czytnikZeZdarzeniami(2, drugie);
    zaznacz(1);
    zaznacz(2);
    uruchom();

    EXPECT_EQ(seams.boxes.size(), 1u);
    // The empty reader takes no file name, so reader 2 gets 101507.DAT rather than 101508.DAT.
    EXPECT_EQ(pliki(), (std::vector<std::string>{"101507.DAT"}));
    EXPECT_EQ(testing_support::readFile(dzien() / "101507.DAT"), plikOczekiwany(2, drugie));
    // An empty read is followed directly by the switch-on; there is nothing to clear.
    EXPECT_EQ(polecenia(1), (std::vector<uint8_t>{kOff, kRead, kOn}));
    EXPECT_EQ(polecenia(2), (std::vector<uint8_t>{kOff, kRead, kClear, kOn}));
    EXPECT_EQ(magazyn(), zdarzenia(2, drugie));
    oczekujSukcesu();
    oczekujKonca();
}

TEST_F(Odczyt, NoclearConvertsButNeverClears)
{
    // The flag is set before wybor() first builds the chooser, so its caption is made with the
    // flag already on.
    globalne().noclear = true;
    czytnikZeZdarzeniami(1, pierwsze);
    EXPECT_EQ(wybor().windowTitle(), "Administrator - odczyt zdarzeń NOKILL!");
    zaznacz(1);
    uruchom();

    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(polecenia(1), (std::vector<uint8_t>{kOff, kRead, kOn}));
    // With the flag set the memory is untouched: 12 units, that is the date marker plus three
    // events, and the reader records again.
    EXPECT_EQ(stan(1), std::make_pair(size_t{12}, true));
    std::vector<Zdarzenie> oczekiwane = zdarzenia(1, pierwsze);
    std::sort(oczekiwane.begin(), oczekiwane.end());
    // The events still reach the store even though the reader is never cleared.
    EXPECT_EQ(magazyn(), oczekiwane);
    oczekujSukcesu();
}

TEST_F(Odczyt, ARunPastMidnightStaysInItsFirstDay)
{
    // The clock starts one second before midnight, so reader 1's file is named 235959.
    zegar.ustaw(QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)));
    czytnikZeZdarzeniami(1, pierwsze);
    czytnikZeZdarzeniami(2, drugie);
    zaznacz(1);
    zaznacz(2);
    // onPump runs while the program waits on the line. The clock jumps to 00:00:05 on the next day
    // once reader 1 has received all four commands. The day check makes this happen only once.
    seams.onPump = [this](int) {
        // Midnight passes once the first reader is on again.
        if (polecenia(1).size() == 4 && zegar.chwila.date().day() == 5)
            zegar.ustaw(QDateTime(QDate(2026, 3, 6), QTime(0, 0, 5)));
    };
    uruchom();

    // Reader 2's file is named 000005 by the new time but still goes into the run's first day
    // folder. Sorting puts its name first.
    EXPECT_EQ(pliki(), (std::vector<std::string>{"000005.DAT", "235959.DAT"}));
    EXPECT_FALSE(fs::exists(prog / "DANE" / "ARCHIWUM" / "260306"));
    oczekujSukcesu();
}

TEST_F(Odczyt, PrzerwijDuringAReadLetsItFinishThenSwitchesTheReaderOnAndStops)
{
    std::vector<Wpis> wiele;
    // 3000 events spread the read over many blocks. Minutes run from 0 to 59, cards from 1 to 999,
    // and the type alternates between 0 and 1.
    for (int i = 0; i < 3000; ++i)
        wiele.push_back({10, i % 60, 1 + i % 999, i % 2});
    czytnikZeZdarzeniami(1, drugie);
    czytnikZeZdarzeniami(2, wiele);
    czytnikZeZdarzeniami(3, drugie);
    for (int r = 1; r <= 3; ++r)
        zaznacz(r);
    // Slow blocks, so the library pumps while the file is being written.
    sim->addFault(2, Fault::delay(150, kBlock, 3));
    bool klikniete = false;
    // The click comes once reader 2's file exists, that is while reader 2 is being read. Reader 1
    // already took 101507.DAT.
    seams.onPump = [&](int) {
        if (!klikniete && fs::exists(dzien() / "101508.DAT")) {
            klikniete = true;
            QTest::mouseClick(okno()->cmdPrzerwij, Qt::LeftButton);
        }
    };
    // dalej holds the answers for the boxes that come after the opening question. Here there is a
    // single Ok for the closing list of readers left uncleared.
    dalej.push_back(seams::Answer::Ok);
    uruchom();

    ASSERT_TRUE(klikniete);
    // The reader done before stays read, converted and cleared.
    EXPECT_EQ(polecenia(1), (std::vector<uint8_t>{kOff, kRead, kClear, kOn}));
    // Only reader 1 reached the store. The interrupted reader's file is written in full but never
    // converted.
    EXPECT_EQ(magazyn(), zdarzenia(1, drugie));
    // The read in hand ran to its end; it was neither converted nor cleared.
    EXPECT_EQ(testing_support::readFile(dzien() / "101508.DAT"), plikOczekiwany(2, wiele));
    EXPECT_EQ(polecenia(2), (std::vector<uint8_t>{kOff, kRead, kOn}));
    // Reader 2's memory is intact at 3000 × 3 + 3 = 9003 units, and the reader records again.
    EXPECT_EQ(stan(2), std::make_pair(wiele.size() * 3 + 3, true));
    // The stop takes effect before reader 3, which therefore receives nothing.
    EXPECT_TRUE(sim->commands(3).empty());
    // Two boxes: the opening question and the list of readers left uncleared.
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(lastBox().text, "Pamięć następujących czytników nie została wyczyszczona:\r\n"
                              "Czytnik 002 - plik " + sciezka("101508.DAT"));
    EXPECT_EQ(lastBox().title, "Administrator");
    oczekujNiepowodzenia();
    oczekujKonca();
}

TEST_F(Odczyt, StatusStagesTakeTheirCaptionsAndColours)
{
    // The window is built on its own, with no run behind it, so Status can be driven stage by
    // stage.
    admin::frmOdczyt w(nullptr);
    const std::vector<std::pair<QString, QColor>> etapy = {
        {"Odczyt danych z czytnika do archiwum", QColor(0xBB, 0xBB, 0xFF)},
        {"Trwa procedura konwersji danych", QColor(0xFF, 0xBB, 0xBB)},
        {"Usuwanie danych z czytnika", QColor(0xFF, 0xBB, 0xFF)},
        {"Zakończono pomyślnie", QColor(0xBB, 0xFF, 0xBB)},
        {"", QColor(0, 0, 0)},
    };
    // Stages 0 to 4 each set their own caption and background colour. The caption is bold in every
    // stage, including the empty final one.
    for (int i = 0; i < 5; ++i) {
        w.Status(static_cast<uint8_t>(i));
        EXPECT_EQ(w.lblStatus->text(), etapy[i].first) << i;
        EXPECT_EQ(w.lblStatus->palette().color(QPalette::Window), etapy[i].second) << i;
        EXPECT_TRUE(w.lblStatus->font().bold()) << i;
    }
    EXPECT_EQ(w.objectName(), "frmOdczyt");
    EXPECT_EQ(w.windowTitle(), "Administrator - odczyt danych");
    EXPECT_EQ(w.cmdPrzerwij->text(), "&Przerwij");
}

TEST_F(Odczyt, ClosingTheWindowAbortsTheReadButSwitchesTheReaderOnFirst)
{
    std::vector<Wpis> wiele;
    for (int i = 0; i < 3000; ++i)
        wiele.push_back({11, i % 60, 1 + i % 999, 0});
    czytnikZeZdarzeniami(1, wiele);
    zaznacz(1);
    // Slow blocks keep the read going long enough for the close to arrive in the middle of it.
    sim->addFault(1, Fault::delay(150, kBlock, 3));
    bool zamkniete = false;
    bool zywe = false;
    // The window is closed once the archive file has appeared. zywe records that, straight after
    // close(), the window still exists and is visible, so the close did not end the run at once.
    seams.onPump = [&](int) {
        if (!zamkniete && fs::exists(dzien() / "101507.DAT")) {
            zamkniete = true;
            okno()->close();
            zywe = okno() != nullptr && okno()->isVisible();
        }
    };
    dalej.push_back(seams::Answer::Ok);
    uruchom();

    ASSERT_TRUE(zamkniete);
    EXPECT_TRUE(zywe);
    const std::string czesc = testing_support::readFile(dzien() / "101507.DAT");
    // The file is shorter than the full read but holds a whole number of 23-byte lines. The read
    // stopped between lines and before the last event.
    EXPECT_LT(czesc.size(), wiele.size() * 23);
    EXPECT_EQ(czesc.size() % 23, 0u);
    // Nothing from the aborted read reached the store.
    EXPECT_TRUE(magazyn().empty());
    // The clear is skipped, but the switch-on is still sent, and the next check shows the reader
    // records again.
    EXPECT_EQ(polecenia(1), (std::vector<uint8_t>{kOff, kRead, kOn}));
    EXPECT_TRUE(stan(1).second);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(lastBox().text, "Pamięć następujących czytników nie została wyczyszczona:\r\n"
                              "Czytnik 001 - plik " + sciezka("101507.DAT"));
    oczekujNiepowodzenia();
    oczekujKonca();
}

TEST_F(Odczyt, AFailedConversionLeavesThatReaderUnclearedAndTheOthersGoOn)
{
    czytnikZeZdarzeniami(1, pierwsze);
    czytnikZeZdarzeniami(2, drugie);
    zaznacz(1);
    zaznacz(2);
    // A damaged event file of reader 1 (not a whole number of records).
    testing_support::writeFile(prog / "DANE" / "ODCZYTY" / "3FFFFFF0.011", "abc");
    // Two Ok answers: one for the import error box and one for the closing list.
    dalej.push_back(seams::Answer::Ok);
    dalej.push_back(seams::Answer::Ok);
    uruchom();

    // Three boxes in order: the question, the critical import error, and the list naming reader 1
    // with its file.
    ASSERT_EQ(seams.boxes.size(), 3u);
    EXPECT_EQ(seams.boxes[1].text, "Błędne dane importu. Import do bazy danych wstrzymany.");
    EXPECT_EQ(seams.boxes[1].icon, seams::Icon::Critical);
    EXPECT_EQ(seams.boxes[2].text, "Pamięć następujących czytników nie została wyczyszczona:\r\n"
                                   "Czytnik 001 - plik " + sciezka("101507.DAT"));
    EXPECT_EQ(polecenia(1), (std::vector<uint8_t>{kOff, kRead, kOn}));
    EXPECT_EQ(polecenia(2), (std::vector<uint8_t>{kOff, kRead, kClear, kOn}));
    // Reader 1 keeps all 12 units of memory. Reader 2 is cleared, because the failed conversion
    // stops only the reader it belongs to.
    EXPECT_EQ(stan(1), std::make_pair(size_t{12}, true));
    EXPECT_EQ(stan(2), std::make_pair(size_t{0}, true));
    // The damaged file is removed before the export, so the store can be read back. The read-back
    // then shows only reader 2's events.
    fs::remove(prog / "DANE" / "ODCZYTY" / "3FFFFFF0.011");
    EXPECT_EQ(magazyn(), zdarzenia(2, drugie));
    oczekujNiepowodzenia();
    oczekujKonca();
}

TEST_F(Odczyt, AReadRetriedAfterAFailedTransferTakesANewName)
{
    czytnikZeZdarzeniami(1, pierwsze);
    zaznacz(1);
    // One block transfer of reader 1 arrives with a bad CRC, and the error box that follows is
    // answered with Retry.
    sim->addFault(1, Fault::corruptCrc(kBlock, 1));
    dalej.push_back(seams::Answer::Retry);
    uruchom();

    ASSERT_EQ(seams.boxes.size(), 2u);
    // A transfer error offers Abort, Retry and Ignore, with a critical icon.
    EXPECT_EQ(seams.boxes[1].buttons, seams::Buttons::AbortRetryIgnore);
    EXPECT_EQ(seams.boxes[1].icon, seams::Icon::Critical);
    EXPECT_FALSE(seams.boxes[1].text.isEmpty());
    // The first try's file stays; the second try writes a file of its own.
    EXPECT_EQ(pliki(), (std::vector<std::string>{"101507.DAT", "101508.DAT"}));
    EXPECT_EQ(testing_support::readFile(dzien() / "101508.DAT"), plikOczekiwany(1, pierwsze));
    // The retry sends the read command again but not the switch-off. The clear and the switch-on
    // follow only once the second read succeeds.
    EXPECT_EQ(polecenia(1), (std::vector<uint8_t>{kOff, kRead, kRead, kClear, kOn}));
    oczekujSukcesu();
}

// One reader-error case. command is the step at which reader 1 reports the device error, and
// answer is the reply to the error box. named means reader 1 ends up in the closing list box,
// which needs one more Ok answer. The name becomes the suffix of the test's name.
struct BladCzytnika {
    const char* name;
    uint8_t command;
    seams::Answer answer;
    std::vector<uint8_t> commands;  // what reader 1 received
    bool inStore;                    // its events reached the store
    bool named;
};

class BledyCzytnika : public Odczyt, public ::testing::WithParamInterface<BladCzytnika> {};

TEST_P(BledyCzytnika, LeaveTheReaderUnclearedAndNamedUnlessRetried)
{
    const BladCzytnika& c = GetParam();
    czytnikZeZdarzeniami(1, pierwsze);
    czytnikZeZdarzeniami(2, drugie);
    zaznacz(1);
    zaznacz(2);
    // Reader 1 fails once, on the chosen command.
    sim->addFault(1, Fault::deviceError(5, c.command, 1));
    dalej.push_back(c.answer);
    if (c.named)
        dalej.push_back(seams::Answer::Ok);
    uruchom();

    // The boxes are the question and the error box, plus the closing list when the reader is
    // named.
    ASSERT_EQ(seams.boxes.size(), c.named ? 3u : 2u);
    // An error on the clear offers only Retry and Cancel; errors on the other steps offer Abort,
    // Retry and Ignore.
    EXPECT_EQ(seams.boxes[1].buttons, c.command == kClear ? seams::Buttons::RetryCancel
                                                          : seams::Buttons::AbortRetryIgnore);
    // The text is compared with the program's own helper for reader 1, so the wording is checked
    // in one place.
    EXPECT_EQ(seams.boxes[1].text, admin::PokazBladKomunikacjiCzytnika(105, 1));
    EXPECT_EQ(polecenia(1), c.commands);
    // Whatever happens on reader 1, reader 2 goes through the full sequence.
    EXPECT_EQ(polecenia(2), (std::vector<uint8_t>{kOff, kRead, kClear, kOn}));
    // On again, unless the reader refused that too.
    EXPECT_EQ(stan(1).second, c.command != kOn || c.answer == seams::Answer::Retry);
    std::vector<Zdarzenie> oczekiwane = zdarzenia(2, drugie);
    // Reader 1's events are expected in the store only in cases where its read was converted.
    if (c.inStore)
        for (const Zdarzenie& z : zdarzenia(1, pierwsze))
            oczekiwane.push_back(z);
    std::sort(oczekiwane.begin(), oczekiwane.end());
    EXPECT_EQ(magazyn(), oczekiwane);
    if (c.named) {
        EXPECT_TRUE(lastBox().text.startsWith(
            "Pamięć następujących czytników nie została wyczyszczona:\r\nCzytnik 001"));
    }
    if (c.answer == seams::Answer::Retry)
        oczekujSukcesu();
    else
        oczekujNiepowodzenia();
    oczekujKonca();
}

INSTANTIATE_TEST_SUITE_P(
    Odczyt, BledyCzytnika,
    ::testing::Values(
        // A reader that may not have been switched off is not cleared.
        BladCzytnika{"WylaczenieZignorowane", kOff, seams::Answer::Ignore, {kOff, kRead, kOn}, true, true},
        BladCzytnika{"OdczytZignorowany", kRead, seams::Answer::Ignore, {kOff, kRead, kOn}, false, true},
        BladCzytnika{"CzyszczenieAnulowane", kClear, seams::Answer::Cancel,
                     {kOff, kRead, kClear, kOn}, true, true},
        BladCzytnika{"WlaczenieZignorowane", kOn, seams::Answer::Ignore, {kOff, kRead, kClear, kOn}, true, false},
        BladCzytnika{"WlaczeniePonowione", kOn, seams::Answer::Retry,
                     {kOff, kRead, kClear, kOn, kOn}, true, false}),
    [](const ::testing::TestParamInfo<BladCzytnika>& info) { return std::string(info.param.name); });

TEST_F(Odczyt, AbortOnTheSwitchOffStillSwitchesTheReaderOnAndEndsTheRun)
{
    czytnikZeZdarzeniami(1, pierwsze);
    czytnikZeZdarzeniami(2, drugie);
    zaznacz(1);
    zaznacz(2);
    // The switch-off of reader 1 fails and is answered with Abort, then Ok for the closing list.
    sim->addFault(1, Fault::deviceError(5, kOff, 1));
    dalej.push_back(seams::Answer::Abort);
    dalej.push_back(seams::Answer::Ok);
    uruchom();

    ASSERT_EQ(seams.boxes.size(), 3u);
    // The reader is named without a file, because nothing was read.
    EXPECT_EQ(lastBox().text,
              "Pamięć następujących czytników nie została wyczyszczona:\r\nCzytnik 001");
    // After the abort, reader 1 is only switched on again. Reader 2 is never contacted and no
    // archive file is made.
    EXPECT_EQ(polecenia(1), (std::vector<uint8_t>{kOff, kOn}));
    EXPECT_TRUE(sim->commands(2).empty());
    EXPECT_TRUE(pliki().empty());
    oczekujNiepowodzenia();
    oczekujKonca();
}

TEST_F(Odczyt, AMissingArchiveFolderIsMadeAgain)
{
    // fs::remove deletes the archive folder, which must be empty here.
    fs::remove(prog / "DANE" / "ARCHIWUM");
    czytnikZeZdarzeniami(1, pierwsze);
    zaznacz(1);
    uruchom();

    EXPECT_EQ(seams.boxes.size(), 1u);
    // The folder is made again under the lowercase name archiwum, with the day folder 260305 below
    // it.
    EXPECT_EQ(testing_support::readFile(prog / "DANE" / "archiwum" / "260305" / "101507.DAT"),
              plikOczekiwany(1, pierwsze));
    oczekujSukcesu();
}

// One folder-error case. przygotuj damages the archive tree before the run, and komunikat is the
// exact text of the expected critical box.
struct BladKatalogu {
    const char* name;
    std::function<void(const fs::path& archiwum)> przygotuj;
    QString komunikat;
};

class BledyKatalogow : public Odczyt, public ::testing::WithParamInterface<BladKatalogu> {};

TEST_P(BledyKatalogow, EndTheRunWithItsMessageBeforeAnyReaderIsTouched)
{
    czytnikZeZdarzeniami(1, pierwsze);
    zaznacz(1);
    const fs::path archiwum = prog / "DANE" / "ARCHIWUM";
    GetParam().przygotuj(archiwum);
    bool przeniesione = false;
    // Only the case that expects the data-folder message needs the folder to vanish during the
    // run. The folder checks that come before would fail if it were gone from the start.
    if (GetParam().komunikat == "Brak dostępu do katalogu dane.") {
        // The data folder goes away once the archive folders are in place.
        seams.onPump = [&](int) {
            // Once the status shows the read-to-archive stage, the archive folders have passed
            // their checks, so DANE is renamed away at that moment, and only once.
            if (!przeniesione && okno() &&
                okno()->lblStatus->text() == "Odczyt danych z czytnika do archiwum") {
                fs::rename(prog / "DANE", prog / "DANE.stare");
                przeniesione = true;
            }
        };
    }
    dalej.push_back(seams::Answer::Ok);
    uruchom();

    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(lastBox().text, GetParam().komunikat);
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(lastBox().title, "Administrator");
    // No frame reached the simulator, so no reader was contacted at all.
    EXPECT_TRUE(sim->frames().empty());
    // The run window stays until it is closed; the chooser is usable again.
    ASSERT_NE(okno(), nullptr);
    EXPECT_TRUE(okno()->isVisible());
    EXPECT_TRUE(okno()->cmdPrzerwij->isEnabled());
    EXPECT_TRUE(wybor().isEnabled());
    // The chooser stays hidden but enabled while the run window is still open.
    EXPECT_FALSE(wybor().isVisible());
    okno()->close();
    // Processes the deferred deletion caused by the close, so okno() reads as gone in
    // oczekujKonca.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    oczekujKonca();
}

INSTANTIATE_TEST_SUITE_P(
    Odczyt, BledyKatalogow,
    ::testing::Values(
        BladKatalogu{"ArchiwumNieJestKatalogiem",
                     [](const fs::path& a) {
                         // A plain file stands in the archive folder's place.
                         fs::remove(a);
                         testing_support::writeFile(a, "x");
                     },
                     "Brak dostępu do katalogu archiwum."},
        BladKatalogu{"ArchiwumNieDajeSieUtworzyc",
                     [](const fs::path& a) {
                         fs::remove(a);
                         // A symlink to the nonexistent nigdzie makes the folder impossible to
                         // create. This case's message has no final period, and the texts are
                         // compared exactly.
                         fs::create_symlink(a.parent_path() / "nigdzie", a);
                     },
                     "Brak dostępu do katalogu archiwum"},
        BladKatalogu{"DzienNieJestKatalogiem",
                     [](const fs::path& a) { testing_support::writeFile(a / "260305", "x"); },
                     "Brak dostępu do katalogu\\DANE\\ARCHIWUM\\260305"},
        BladKatalogu{"DzienNieDajeSieUtworzyc",
                     [](const fs::path& a) { fs::create_symlink(a / "nigdzie", a / "260305"); },
                     "Brak dostępu do katalogu archiwum"},
        BladKatalogu{"DaneZniknely", [](const fs::path&) {}, "Brak dostępu do katalogu dane."}),
    [](const ::testing::TestParamInfo<BladKatalogu>& info) { return std::string(info.param.name); });
