// The reader options window against the simulated reader on a
// pseudo-terminal: the status, the configuration byte, the OK sequence as
// the reader receives it, the clock, and the access rights.
#include "lacze_fixture.h"
#include "kolumny.h"
#include "admindata/plik_pracownika.h"
#include "dia_options.h"
#include "dia_system.h"
#include "platform/clock.h"
#include "reader_sim/devices.h"
#include "reader_sim/simulator.h"
#include "testing/biblioteki.h"
#include "testing/pty.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

using namespace admin;
using admin_test::LaczeFixture;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// kPort is used three times: it starts the simulator, it is written as text into the port setting,
// and it opens the link. kCzytnik is the reader address that the window and the simulator share.
constexpr int kPort = 7;
constexpr uint8_t kCzytnik = 7;
// Command code of the frame that otworz waits for after Form_Load. The reader never replies to it,
// so only the simulator's log shows that it arrived.
constexpr uint8_t kKoniecStrumienia = 50;

// The reader list as the options window sees it.
class ListaTestowa : public ListaCzytnikowOpcji {
public:
    // The fields are public so that each test can set the selected key and name and the numbers
    // other readers already hold. zmiany records each Zmien call in order, so a test can check
    // that the list was told about a renumbering exactly once.
    QString klucz = "C7";
    QString nazwa = "Brama";
    std::set<int> numery{7};
    std::vector<std::pair<QString, QString>> zmiany;

    QString kluczWybranego() const override { return klucz; }
    QString nazwaWybranego() const override { return nazwa; }
    // Answers from numery alone. The default set holds only 7, the reader being edited, and tests
    // add numbers such as 12 to make them count as taken.
    bool JestTakiCzytnik(uint8_t n) override { return numery.count(n) != 0; }
    void Zmien(const QString& n, const QString& t) override { zmiany.push_back({n, t}); }
};

// Each test starts the simulator on kPort and points the globals at the temporary DANE folder. It
// then opens the link and seeds reader 7 with system number 1, door time 5 and configuration byte
// 0x81, plus a name file.
class Opcje : public LaczeFixture {
protected:
    void SetUp() override
    {
        LaczeFixture::SetUp();
        // A fatal assertion here ends SetUp, so no test body runs without the two libraries
        // loaded.
        ASSERT_TRUE(testing_support::zaladowane(admin_test::binDir(), {libbind::Lib::Velbase, libbind::Lib::Velcomm}));
        uruchomSymulator(kPort);
        // SetUp stops early here, and again after the link is opened, so that nothing is sent to a
        // simulator or link that did not come up.
        if (!sim)
            return;
        AdminGlobals& g = globalne();
        g.SciezkaDanych = QString::fromStdString(prog.path().string());
        g.ustawienia.port = QString::number(kPort);
        g.ustawienia.nrSystemu = "1";
        g.AdresCzytnika = kCzytnik;
        admin_test::otworzLacze(kPort);
        if (!g.LinkHandle)
            return;
        czytnik([](readersim::ReaderSettings& r) {
            r.systemNumber = 1;
            r.doorTime = 5;
            r.config = 0x81;
        });
        // The window reads this file into txtNazwa. The renumbering tests expect the Czytnik.007
        // folder to be renamed or kept.
        writeFile(dane() / "CZYTNIKI" / "Czytnik.007" / "NAZWA.DAT", "Brama\r\n");
        // An empty PERSONEL folder, so the card table has no employees unless a test writes some
        // with pracownik.
        fs::create_directories(dane() / "PERSONEL");
    }
    void TearDown() override
    {
        // The window is destroyed first, while the link and simulator still exist. The link then
        // closes before the simulator it talks to stops.
        okno.reset();
        admin_test::zamknijLacze();
        zatrzymajSymulator();
        LaczeFixture::TearDown();
    }

    fs::path dane() const { return prog / "DANE"; }
    // Runs f on the simulated reader's settings at address adres, which defaults to 7. Tests call
    // it before otworz to seed what the window will read, and through stan afterwards to see what
    // the window wrote.
    void czytnik(const std::function<void(readersim::ReaderSettings&)>& f, uint8_t adres = kCzytnik)
    {
        readersim::withDeviceState(*sim, adres, [&](readersim::Device&, readersim::DeviceState& s) {
            f(s.reader);
        });
    }
    // Copies the settings out, so later checks read a snapshot rather than the live device state.
    readersim::ReaderSettings stan(uint8_t adres = kCzytnik)
    {
        readersim::ReaderSettings r;
        czytnik([&](readersim::ReaderSettings& s) { r = s; }, adres);
        return r;
    }
    // Writes one employee file with plan "****" and a single history entry pairing 0 with the card
    // number. The card number is narrowed to 16 bits.
    void pracownik(const std::string& plik, const std::string& nazwisko, const std::string& imie, int karta)
    {
        admindata::EmployeeFile f;
        f.surname = nazwisko;
        f.firstName = imie;
        f.plan = "****";
        f.history.push_back({0, static_cast<uint16_t>(karta)});
        writeFile(dane() / "PERSONEL" / plik, admindata::zapiszPlikPracownika(f));
    }
    // Loads the window; the frame log then starts empty.
    diaOptions& otworz()
    {
        // Replacing okno destroys any window from an earlier otworz in the same test, so each loop
        // case in a test gets a fresh Form_Load.
        okno = std::make_unique<diaOptions>(lista);
        EXPECT_TRUE(okno->Form_Load());
        // The rights read ends with a stream-end frame that has no reply:
        // it may still be on its way.
        EXPECT_TRUE(sim->waitForCommand(kCzytnik, kKoniecStrumienia, 1, 5000));
        // Clearing the log only after the stream-end frame has arrived means that polecenia and
        // frames hold only what the test's own actions sent.
        sim->clearLog();
        return *okno;
    }
    // Command codes the simulator logged for one reader address, in the order they were sent.
    std::vector<uint8_t> polecenia(uint8_t adres = kCzytnik) const { return sim->commands(adres); }
    template <class W>
    W* znajdz(const QString& nazwa)
    {
        // A missing child fails the test without aborting it and returns null, so the caller then
        // dereferences null.
        W* w = okno->findChild<W*>(nazwa);
        EXPECT_NE(w, nullptr) << nazwa.toStdString();
        return w;
    }
    // The simulated reader takes its new address at once.
    void przeniesCzytnik(uint8_t z, uint8_t na)
    {
        readersim::DeviceState kopia;
        readersim::withDeviceState(*sim, z, [&](readersim::Device&, readersim::DeviceState& s) { kopia = s; });
        // The copy must not carry a pending renumbering into its new address.
        kopia.reader.newAddress = 0;
        sim->removeDevice(z);
        readersim::withDeviceState(*sim, na, [&](readersim::Device&, readersim::DeviceState& s) { s = kopia; });
    }
    // Finds the grid row of a card, -1 when not listed.
    int wiersz(int karta)
    {
        // Matches column 0 text against the card number and returns the first matching row.
        for (int r = 0; r < okno->flxUprawnienia->rowCount(); ++r)
            if (okno->flxUprawnienia->item(r, 0)->text() == QString::number(karta))
                return r;
        return -1;
    }

    ListaTestowa lista;
    std::unique_ptr<diaOptions> okno;
};

// One case of ShowsTheConfigurationByte: the byte, the object names of the radio buttons that must
// be checked, and whether the second head's option frame is enabled.
struct Wyswietlanie {
    uint8_t bajt;
    std::vector<const char*> zaznaczone;
    bool dodatkowyWlaczony;
};

} // namespace

TEST_F(Opcje, ShowsTheConfigurationByte)
{
    // These are the two extremes. With 0x00 the buttons at index 1 are checked (index 2 for
    // optGłównego) and the second head's frame is disabled. With 0xFF every group shows index 0
    // and the frame is enabled.
    const Wyswietlanie przypadki[] = {
        {0x00,
         {"optPodwójny(1)", "optRCP(1)", "optSłużbowe(1)", "optTrybPracy(1)", "optGłównego(2)",
          "optFunkcjaDodatkowego(1)", "optAktywny(1)"},
         false},
        {0xFF,
         {"optPodwójny(0)", "optRCP(0)", "optSłużbowe(0)", "optTrybPracy(0)", "optGłównego(0)",
          "optFunkcjaDodatkowego(0)", "optAktywny(0)"},
         true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.bajt);
        // The byte is set before otworz, so Form_Load reads each case's value from the reader.
        czytnik([&](readersim::ReaderSettings& r) { r.config = p.bajt; });
        diaOptions& o = otworz();
        for (const char* nazwa : p.zaznaczone)
            EXPECT_TRUE(znajdz<QRadioButton>(QString::fromUtf8(nazwa))->isChecked()) << nazwa;
        EXPECT_EQ(o.FrameFunkcjaDodatkowego->isEnabled(), p.dodatkowyWlaczony);
        EXPECT_EQ(o.optFunkcjaDodatkowego[0]->isEnabled(), p.dodatkowyWlaczony);
        EXPECT_EQ(o.KonfiguracjaCzytnika, p.bajt);
    }
    // These run after the loop, so they check the window loaded with 0xFF. Title, number, name and
    // system number do not depend on the byte.
    EXPECT_EQ(okno->windowTitle(), "Ustawienia Czytnika numer 7");
    EXPECT_EQ(okno->txtNumer->text(), "7");
    EXPECT_EQ(okno->txtNazwa->text(), "Brama");
    EXPECT_EQ(okno->labWersja->text(), "2.10");
    EXPECT_EQ(okno->labNrSystemu->text(), "1");
    // No message box appeared during either load.
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Opcje, MainHeadOptionsSetBitsFourAndFive)
{
    // The test starts with bit 4 set. Button 1 moves it to bit 5 (0x20) and button 2 clears both
    // (0x00). Podwójny at index 0 then sets bit 0, which gives 0x01.
    czytnik([](readersim::ReaderSettings& r) { r.config = 0x10; });
    diaOptions& o = otworz();
    o.optGlownego[1]->click();
    EXPECT_EQ(o.KonfiguracjaCzytnika, 0x20);
    o.optGlownego[2]->click();
    EXPECT_EQ(o.KonfiguracjaCzytnika, 0x00);
    // "Podwójny" switches the second head's frame.
    o.optPodwojny[0]->click();
    EXPECT_EQ(o.KonfiguracjaCzytnika, 0x01);
    EXPECT_TRUE(o.FrameFunkcjaDodatkowego->isEnabled());
}

TEST_F(Opcje, DoorTimeFieldAndScrollBar)
{
    diaOptions& o = otworz();
    // The bar runs opposite to the seconds: value = 30 − time. So 5 gives 25, and 7 gives 23
    // below.
    EXPECT_EQ(o.txtDoorTime->text(), "5");
    EXPECT_EQ(o.vscDoorTime->value(), 25);
    // Loading the reader's door time does not count as a change. By the end of the test the flag
    // is set.
    EXPECT_FALSE(o.ZmianaCzasuDrzwi);
    o.txtDoorTime->clear();
    QTest::keyClicks(o.txtDoorTime, "45");
    // Typing 45 is clamped to 30, which puts the bar at 0.
    EXPECT_EQ(o.txtDoorTime->text(), "30");
    EXPECT_EQ(o.vscDoorTime->value(), 0);
    o.txtDoorTime->clear();
    QTest::keyClicks(o.txtDoorTime, "7");
    EXPECT_EQ(o.vscDoorTime->value(), 23);
    // Moving the bar to 10 writes 30 − 10 = 20 into the field.
    o.vscDoorTime->setValue(10);
    EXPECT_EQ(o.txtDoorTime->text(), "20");
    EXPECT_TRUE(o.ZmianaCzasuDrzwi);
}

TEST_F(Opcje, OkWithNothingChangedSendsNothing)
{
    diaOptions& o = otworz();
    // With no edits OK still accepts, but it sends no frame, makes no Zmien call and shows no box.
    o.cmdOk->click();
    EXPECT_EQ(o.result(), QDialog::Accepted);
    EXPECT_TRUE(polecenia().empty());
    EXPECT_TRUE(lista.zmiany.empty());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Opcje, OkSendsTheChangesAndRenumbersLast)
{
    // Card 5 is owned by NOWAK and holds right 1 ("karta" in the grid), so its row exists to be
    // cycled below.
    pracownik("NOWAK.005", "NOWAK", "JAN", 5);
    czytnik([](readersim::ReaderSettings& r) { r.rights[5] = 1; });
    diaOptions& o = otworz();
    o.optAktywny[1]->click();
    o.txtDoorTime->setText("12");
    o.txtNumer->setText("9");
    o.txtNazwa->setText("Wejście");
    // setChecked rather than click. The RCP choice shows up later as RCP.FLG in the renamed
    // folder.
    o.optRCP_[0]->setChecked(true);
    // Tab 2 holds the rights grid. Double-clicking column 1 of card 5's row moves its right from
    // karta to brak, so rights[5] ends at 0.
    o.sstCzytnik->setCurrentIndex(2);
    o.flxUprawnienia_DblClick(wiersz(5), 1);  // karta -> brak
    // The configured system number changes to 3 while the reader still reports 1. That makes OK
    // ask once, and the queued Yes lets it write 3 to the reader.
    globalne().ustawienia.nrSystemu = "3";
    ustawieniaSystemu().Form_Load();
    seams.answer(seams::Answer::Yes);

    o.cmdOk->click();
    EXPECT_EQ(o.result(), QDialog::Accepted);
    // Exactly five commands in this order. The reader's newAddress of 9 is checked below, and the
    // test name puts the renumbering at the end.
    EXPECT_EQ(polecenia(), (std::vector<uint8_t>{22, 26, 29, 20, 19}));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text,
              "Numer systemu w czytniku (1) jest inny od ustawionego w konfiguracji (3) .\r"
              "Czy zaktualizować w czytniku?");
    const auto r = stan();
    EXPECT_EQ(r.config, 0x01);
    EXPECT_EQ(r.doorTime, 12);
    EXPECT_EQ(r.rights[5], 0);
    EXPECT_EQ(r.systemNumber, 3);
    EXPECT_EQ(r.newAddress, 9);
    // NrCzytnika follows the new number. The list gets a single Zmien("9", "Wejście"), and the
    // data folder moves from Czytnik.007 to Czytnik.009 with the name and RCP flag inside.
    EXPECT_EQ(globalne().NrCzytnika, 9);
    EXPECT_EQ(lista.zmiany, (std::vector<std::pair<QString, QString>>{{"9", "Wejście"}}));
    EXPECT_FALSE(fs::exists(dane() / "CZYTNIKI" / "Czytnik.007"));
    EXPECT_EQ(readFile(dane() / "CZYTNIKI" / "Czytnik.009" / "NAZWA.DAT"), "Wej\x9c"
                                                                           "cie\r\n");
    EXPECT_TRUE(fs::exists(dane() / "CZYTNIKI" / "Czytnik.009" / "RCP.FLG"));
}

TEST_F(Opcje, OkRefusesANumberInUseBeforeSendingAnything)
{
    // Number 11 is taken through its data folder and 12 through the list's numbers, so both kinds
    // of check are exercised.
    fs::create_directories(dane() / "CZYTNIKI" / "Czytnik.011");
    lista.numery.insert(12);
    diaOptions& o = otworz();
    o.optAktywny[1]->click();
    // 0 and 251 fall outside 1–250. 12 and 11 are in range but taken.
    for (const char* numer : {"0", "251", "12", "11"}) {
        SCOPED_TRACE(numer);
        o.sstCzytnik->setCurrentIndex(1);
        o.txtNumer->setText(numer);
        seams.answer(seams::Answer::Ok);
        o.cmdOk->click();
        // Picks the in-use message for the two-character numbers starting with 1 ("12", "11"), and
        // the range message for "0" and "251".
        EXPECT_EQ(lastBox().text, std::string_view(numer).size() == 2 && numer[0] == '1'
                                      ? "Numer jest już używany przez inny czytnik."
                                      : "Czytnik może mieć numer z przedziału od 1 do 250.");
        EXPECT_EQ(lastBox().icon, seams::Icon::Information);
        // After a refusal the window returns to tab 0, selects the whole number field and stays
        // open. Tab 1 is chosen first in each round so that the jump back can be seen.
        EXPECT_EQ(o.sstCzytnik->currentIndex(), 0);
        EXPECT_EQ(o.txtNumer->selectedText(), o.txtNumer->text());
        EXPECT_NE(o.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(polecenia().empty());
}

TEST_F(Opcje, RefusedStoreRenameAndTheRepeatedOk)
{
    diaOptions& o = otworz();
    o.optAktywny[1]->click();
    o.txtNumer->setText("9");
    // The store cannot rename a folder that is gone.
    fs::remove_all(dane() / "CZYTNIKI" / "Czytnik.007");
    // The first Ok answers the file error. The second answers the final message, which is the one
    // lastBox returns.
    seams.answer(seams::Answer::Ok);  // the file error
    seams.answer(seams::Answer::Ok);
    o.cmdOk->click();
    EXPECT_EQ(lastBox().text, "Nie udało się zmienić numeru czytnika w bazie danych.");
    EXPECT_NE(o.result(), QDialog::Accepted);
    // By the time the store failed, the reader had already been sent both frames, NrCzytnika was 9
    // and the list had been told. Only the folder is left behind.
    EXPECT_EQ(polecenia(), (std::vector<uint8_t>{22, 19}));
    EXPECT_EQ(globalne().NrCzytnika, 9);
    EXPECT_EQ(lista.zmiany.size(), 1u);

    // Puts the simulated reader at address 9, as the first OK already renumbered it. Recreating
    // NAZWA.DAT restores the folder the store must rename.
    przeniesCzytnik(7, 9);
    sim->clearLog();
    writeFile(dane() / "CZYTNIKI" / "Czytnik.007" / "NAZWA.DAT", "Brama\r\n");
    o.cmdOk->click();
    EXPECT_EQ(o.result(), QDialog::Accepted);
    // The second OK only finishes the store rename: no frame reaches the simulator and the folder
    // now has the new number.
    EXPECT_TRUE(sim->frames().empty());  // nothing more for the reader
    EXPECT_TRUE(fs::exists(dane() / "CZYTNIKI" / "Czytnik.009" / "NAZWA.DAT"));
    EXPECT_FALSE(fs::exists(dane() / "CZYTNIKI" / "Czytnik.007"));
}

TEST_F(Opcje, OccupancyWarningAboveNinetyPercent)
{
    // kb is the reader's memory size, and zajete is how many bytes of device memory are in use.
    // maksimum and wartosc are the expected bar limits.
    struct Przypadek {
        uint8_t kb;
        size_t zajete;
        bool ostrzezenie;
        int maksimum, wartosc;
    };
    // The bar's maximum is kb × 1024 and its value is the bytes used, capped at the maximum.
    // 184320 of 204800 is exactly 90% and gives no warning, while 188416 (92%) does. A size of 0
    // gives maximum 1 with value 0. With 1 kB and 2048 bytes used the bar is full at 1024 and
    // warns.
    const Przypadek przypadki[] = {
        {200, 184320, false, 204800, 184320},
        {200, 188416, true, 204800, 188416},
        {0, 4096, false, 1, 0},       // no memory size: empty bar
        {1, 2048, true, 1024, 1024},  // more than the size: full bar
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zajete);
        czytnik([&](readersim::ReaderSettings& r) { r.memoryKb = p.kb; });
        readersim::withDeviceState(*sim, kCzytnik, [&](readersim::Device& d, readersim::DeviceState&) {
            // The window reports the length of this buffer as the bytes in use.
            d.memory.assign(p.zajete, 0);
        });
        diaOptions& o = otworz();
        // isVisibleTo(&o) checks visibility relative to the window, so it works while the window
        // itself is never shown.
        EXPECT_EQ(o.labBrakPamieci->isVisibleTo(&o), p.ostrzezenie);
        EXPECT_EQ(o.sstCzytnik->currentIndex(), p.ostrzezenie ? 1 : 0);
        EXPECT_EQ(o.BarZajetosc->maximum(), p.maksimum);
        EXPECT_EQ(o.BarZajetosc->value(), p.wartosc);
        // The labels show the raw byte count and kB size even when the bar is capped.
        EXPECT_EQ(o.labZajetosc->text(), QString::number(p.zajete) + " bajtów");
        EXPECT_EQ(o.labPamiec->text(), QString::number(p.kb) + " kB");
    }
}

TEST_F(Opcje, ErrorFlagsAreTickedAndHighlighted)
{
    // 0x09 has bits 0 and 3 set, so only flags 0 and 3 must be ticked and shown in yellow on red.
    czytnik([](readersim::ReaderSettings& r) { r.errorFlags = 0x09; });
    diaOptions& o = otworz();
    for (int i = 0; i < 8; ++i) {
        const bool blad = i == 0 || i == 3;
        EXPECT_EQ(o.chkBledy[i]->isChecked(), blad) << i;
        EXPECT_EQ(o.lblBledy[i]->palette().color(QPalette::Window) == QColor(Qt::red), blad) << i;
        EXPECT_EQ(o.lblBledy[i]->palette().color(QPalette::WindowText) == QColor(Qt::yellow), blad) << i;
    }
    EXPECT_EQ(o.lblBledy[0]->text(), "Błędny czas");
    EXPECT_EQ(o.lblBledy[3]->text(), "Otwarta obudowa czytnika");
    EXPECT_EQ(o.sstCzytnik->currentIndex(), 1);
}

TEST_F(Opcje, AFailedStatusReadShowsNoWindow)
{
    // A device error tied to code 16 during Form_Load. The queued Ok answers the single box it
    // causes.
    sim->addFault(kCzytnik, readersim::Fault::deviceError(0, 16));
    globalne().OpcjeZOknaPracownikow = true;
    seams.answer(seams::Answer::Ok);
    okno = std::make_unique<diaOptions>(lista);
    // A failed load returns false and marks the options as cancelled.
    EXPECT_FALSE(okno->Form_Load());
    EXPECT_TRUE(globalne().OpcjeAnulowane);
    EXPECT_EQ(seams.boxes.size(), 1u);
}

TEST_F(Opcje, ReaderClockRunsAlongsideThePcAndIsSet)
{
    platform::FakeClock zegar;
    // The PC clock is 10:00:00 on 14 March 2024. The reader is seeded below at 09:59:50 on 13-03
    // with two-digit year 24, which the window shows as 2024.
    zegar.wall = {2024, 3, 14, 10, 0, 0, 0, 4};
    platform::ScopedClock zakres(zegar);
    czytnik([](readersim::ReaderSettings& r) {
        r.hour = 9;
        r.minute = 59;
        r.second = 50;
        r.day = 13;
        r.month = 3;
        r.year = 24;
    });
    diaOptions& o = otworz();
    EXPECT_TRUE(o.Timer1->isActive());
    EXPECT_FALSE(o.frmUwaga->isVisibleTo(&o));
    o.sstCzytnik->setCurrentIndex(3);
    EXPECT_EQ(o.fCzas->text(), "09:59:50");
    EXPECT_EQ(o.fData->text(), "13-03-2024");
    EXPECT_EQ(o.fNewCzas->text(), "10:00:00");
    EXPECT_EQ(o.fNewData->text(), "14-03-2024");
    zegar.wall.second = 5;
    // One tick after the PC clock moves 5 seconds moves both displays by 5 seconds.
    o.Timer1_Timer();
    EXPECT_EQ(o.fCzas->text(), "09:59:55");
    EXPECT_EQ(o.fNewCzas->text(), "10:00:05");

    // Writes the PC's current time and date to the reader: 10:00:05 on 14-03-24. The reader's
    // display then matches the PC and RoznicaCzasu drops to 0.
    o.cmdUstawTime->click();
    const auto r = stan();
    EXPECT_EQ((std::vector<int>{r.hour, r.minute, r.second, r.day, r.month, r.year}),
              (std::vector<int>{10, 0, 5, 14, 3, 24}));
    EXPECT_EQ(o.fCzas->text(), "10:00:05");
    EXPECT_EQ(o.fData->text(), "14-03-2024");
    EXPECT_EQ(o.RoznicaCzasu, 0);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Opcje, RightsGridShowsEveryColumnWithItsHeader)
{
    pracownik("WIERZBICKOWSKIEWICZ.005", "WIERZBICKOWSKIEWICZ", "MAKSYMILIANNA", 5);
    // A long surname and first name with right 3, so expectKolumnyWidoczne can check that no
    // column is hidden by the width of the text.
    czytnik([](readersim::ReaderSettings& r) { r.rights[5] = 3; });
    diaOptions& o = otworz();
    o.show();
    o.sstCzytnik->setCurrentIndex(2);
    ASSERT_EQ(o.flxUprawnienia->rowCount(), 1);
    EXPECT_EQ(o.flxUprawnienia->item(0, 3)->text(), "WIERZBICKOWSKIEWICZ");
    admin_test::expectKolumnyWidoczne(o.flxUprawnienia);

    // A list with no rows keeps its headers: the only employee has rights.
    o.optJakaLista[2]->click();
    // optJakaLista[2] lists employees without a right. The only employee has one, so the grid is
    // empty but must keep its headers.
    ASSERT_EQ(o.flxUprawnienia->rowCount(), 0);
    admin_test::expectKolumnyWidoczne(o.flxUprawnienia);
    o.hide();
}

TEST_F(Opcje, GridListsCyclesAndGreysRows)
{
    pracownik("NOWAK.005", "NOWAK", "JAN", 5);
    pracownik("LIS.008", "LIS", "EWA", 8);
    czytnik([](readersim::ReaderSettings& r) {
        r.rights[5] = 1;
        r.rights[40] = 3;  // no employee holds card 40
    });
    diaOptions& o = otworz();
    o.sstCzytnik->setCurrentIndex(2);
    // Reads columns 0–3 of a row: card, right, first name, surname.
    auto teksty = [&](int r) {
        QStringList t;
        for (int c = 0; c < 4; ++c)
            t << o.flxUprawnienia->item(r, c)->text();
        return t;
    };
    ASSERT_EQ(o.flxUprawnienia->rowCount(), 2);
    // Card 5 with right 1 shows as karta. Card 40 has right 3 (klawiatura) but no owner, so its
    // names are question marks.
    EXPECT_EQ(teksty(0), (QStringList{"5", "karta", "JAN", "NOWAK"}));
    EXPECT_EQ(teksty(1), (QStringList{"40", "klawiatura", "????????", "????????"}));
    // List 2 holds the employees without a right, here only LIS with card 8. List 3 shows all
    // three cards, and list 1 returns to cards with rights.
    o.optJakaLista[2]->click();
    ASSERT_EQ(o.flxUprawnienia->rowCount(), 1);
    EXPECT_EQ(teksty(0), (QStringList{"8", "brak", "EWA", "LIS"}));
    o.optJakaLista[3]->click();
    EXPECT_EQ(o.flxUprawnienia->rowCount(), 3);
    o.optJakaLista[1]->click();

    // Cycling card 5 ("karta"): brak, klawiatura, karta.
    const int r5 = wiersz(5);
    // Focus and a current cell in column 1 are needed for Space and Return to act on this row's
    // right.
    o.flxUprawnienia->setFocus();
    o.flxUprawnienia->setCurrentCell(r5, 1);
    QTest::keyClick(o.flxUprawnienia, Qt::Key_Space);
    EXPECT_EQ(o.flxUprawnienia->item(r5, 1)->text(), "brak");
    EXPECT_EQ(globalne().ZmianyUprawnien[4], 0);
    // A row whose right is brak is drawn in the window palette's disabled text colour. Its pending
    // entry at index card − 1 (4 for card 5) becomes 0.
    const QColor szary = o.palette().color(QPalette::Disabled, QPalette::WindowText);
    EXPECT_EQ(o.flxUprawnienia->item(r5, 3)->foreground().color(), szary);
    // Return moves brak to klawiatura, which sets the pending value to 3 and restores the normal
    // colour.
    QTest::keyClick(o.flxUprawnienia, Qt::Key_Return);
    EXPECT_EQ(globalne().ZmianyUprawnien[4], 3);
    EXPECT_NE(o.flxUprawnienia->item(r5, 3)->foreground().color(), szary);
    // A double-click moves klawiatura back to karta. The pending value then reads 10, the same
    // value later tests show for cards whose right matches the reader.
    o.flxUprawnienia_DblClick(r5, 1);
    EXPECT_EQ(o.flxUprawnienia->item(r5, 1)->text(), "karta");
    EXPECT_EQ(globalne().ZmianyUprawnien[4], 10);
    EXPECT_TRUE(o.UprawnieniaZmienione);

    // The drop-down choice.
    EXPECT_TRUE(o.cmdUpraw->isVisibleTo(&o));
    // The button is shown while the current cell is in column 1. The list opens at row 1, which
    // matches the current karta.
    o.cmdUpraw_Click();
    ASSERT_TRUE(o.List1->isVisibleTo(&o));
    EXPECT_EQ(o.List1->currentRow(), 1);
    // Choosing row 0 sets klawiatura (pending 3) and hides both the list and the button.
    o.List1->setCurrentRow(0);
    o.List1_Click();
    EXPECT_EQ(o.flxUprawnienia->item(r5, 1)->text(), "klawiatura");
    EXPECT_EQ(globalne().ZmianyUprawnien[4], 3);
    EXPECT_FALSE(o.List1->isVisibleTo(&o));
    EXPECT_FALSE(o.cmdUpraw->isVisibleTo(&o));
    // Moving the current cell to column 0 does not bring the button back.
    o.flxUprawnienia->setCurrentCell(r5, 0);
    EXPECT_FALSE(o.cmdUpraw->isVisibleTo(&o));
}

TEST_F(Opcje, FocusOnlyOnTheShownTab)
{
    // Only the controls of the visible tab take focus. On tab 0 the number field does and the grid
    // does not.
    diaOptions& o = otworz();
    EXPECT_NE(o.txtNumer->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(o.flxUprawnienia->focusPolicy(), Qt::NoFocus);
    // On tab 2 the grid and the import button take focus, while tab 0's controls and the clock's
    // set button do not.
    o.sstCzytnik->setCurrentIndex(2);
    EXPECT_EQ(o.txtNumer->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(o.optAktywny[0]->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(o.flxUprawnienia->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(o.cmdImportuj->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(o.cmdUstawTime->focusPolicy(), Qt::NoFocus);
}

TEST_F(Opcje, WritesPendingRightsInGroupsAndSelects)
{
    diaOptions& o = otworz();
    // Queues right 3 for cards 1–20. The flag is then set by hand so that OK treats the rights as
    // changed.
    for (int c = 1; c <= 20; ++c)
        o.UstawUprawnienieKarty(c, 3);
    o.UprawnieniaZmienione = true;
    o.cmdOk->click();
    EXPECT_EQ(o.result(), QDialog::Accepted);
    const auto ramki = sim->frames();
    ASSERT_EQ(ramki.size(), 2u);
    // Cards 1–16 go in one frame: 1, 0, the count 16, then sixteen rights. Cards 17–20 follow in a
    // second frame as card, 0, right triples.
    EXPECT_EQ(ramki[0].command(), 9);
    EXPECT_EQ(ramki[0].payload(), (readersim::Bytes{1, 0, 16, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(ramki[1].command(), 29);
    EXPECT_EQ(ramki[1].payload(), (readersim::Bytes{17, 0, 3, 18, 0, 3, 19, 0, 3, 20, 0, 3}));
    const auto r = stan();
    // Card 21 was never queued and stays 0.
    for (int c = 1; c <= 21; ++c)
        EXPECT_EQ(r.rights[c], c <= 20 ? 3 : 0) << c;
}

TEST_F(Opcje, ImportFromAnotherReaderAsksOnlyOverARight)
{
    // Reader 7 has card 4 as karta. Reader 8, the import source, has cards 3 and 4 as klawiatura
    // and card 6 as karta.
    czytnik([](readersim::ReaderSettings& r) { r.rights[4] = 1; });
    czytnik([](readersim::ReaderSettings& r) {
        r.rights[3] = 3;  // over no right: set without a question
        r.rights[4] = 3;  // over "karta": asked
        r.rights[6] = 1;
    }, 8);
    diaOptions& o = otworz();
    std::vector<QString> pytania;
    // The stub chooses reader 8 in the source dialog. The second stub records each question and
    // answers Tak.
    seams.onDialog("diaWybórCzytnika", [&](QDialog& d) {
        auto& w = static_cast<diaWyborCzytnika&>(d);
        w.Text1->setText("8");
        w.OKButton_Click();
        return d.result();
    });
    seams.onDialog("diaPotwierdzImport", [&](QDialog& d) {
        auto& p = static_cast<diaPotwierdzImport&>(d);
        pytania.push_back(p.Label1->text());
        p.cmdTak->click();
        return d.result();
    });
    o.cmdImportuj->click();
    // Only card 4 had a right to overwrite, so only one question is asked.
    ASSERT_EQ(pytania.size(), 1u);
    EXPECT_EQ(pytania[0], "Czy chcesz zmienić aktualne uprawnienie karty o numerze 4\n\n    karta\n\n"
                          "na następujące?\n\n    klawiatura");
    const AdminGlobals& g = globalne();
    // Pending values are indexed by card − 1: cards 3 and 4 become 3 and card 6 becomes 1. The
    // grid returns to list 1 with three rows.
    EXPECT_EQ(g.ZmianyUprawnien[2], 3);
    EXPECT_EQ(g.ZmianyUprawnien[3], 3);
    EXPECT_EQ(g.ZmianyUprawnien[5], 1);
    EXPECT_TRUE(o.UprawnieniaZmienione);
    EXPECT_TRUE(o.optJakaLista[1]->isChecked());
    EXPECT_EQ(o.flxUprawnienia->rowCount(), 3);
}

TEST_F(Opcje, ImportQuestionAnswers)
{
    // Every card 1–4 already holds karta on reader 7, so each import from reader 8 overwrites a
    // right and asks.
    czytnik([](readersim::ReaderSettings& r) {
        for (int c = 1; c <= 4; ++c)
            r.rights[c] = 1;
    });
    czytnik([](readersim::ReaderSettings& r) {
        for (int c = 1; c <= 4; ++c)
            r.rights[c] = 3;
    }, 8);
    struct Przypadek {
        const char* przycisk;
        int pytan;
        std::vector<int> zmienione;  // cards that take the source's right
    };
    // TakWszystkie answers once for all four cards. Nie is asked four times and changes nothing.
    // Przerwij stops after the first question, and cards left untouched keep the pending value 10.
    const Przypadek przypadki[] = {
        {"cmdTakWszystkie", 1, {1, 2, 3, 4}},
        {"cmdNie", 4, {}},
        {"cmdPrzerwij", 1, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przycisk);
        diaOptions& o = otworz();
        int pytan = 0;
        seams.onDialog("diaPotwierdzImport", [&](QDialog& d) {
            ++pytan;
            d.findChild<QPushButton*>(p.przycisk)->click();
            return d.result();
        });
        // The source dialog is built over the window and driven by OKButton_Click without being
        // shown. The import runs inside that call.
        diaWyborCzytnika w(o);
        w.Text1->setText("8");
        w.OKButton_Click();
        EXPECT_EQ(pytan, p.pytan);
        for (int c = 1; c <= 4; ++c) {
            const bool zmieniona = std::count(p.zmienione.begin(), p.zmienione.end(), c) > 0;
            EXPECT_EQ(globalne().ZmianyUprawnien[static_cast<size_t>(c - 1)], zmieniona ? 3 : 10) << c;
        }
    }
}

TEST_F(Opcje, ImportChecksTheSourceNumber)
{
    diaOptions& o = otworz();
    diaWyborCzytnika w(o);
    // The disk import button is enabled only when the edited reader's folder holds UPRAW.DAT, and
    // this test writes none.
    EXPECT_FALSE(w.cmdImportuj->isEnabled());  // no UPRAW.DAT
    for (const char* numer : {"0", "251", "7"}) {
        w.Text1->setText(numer);
        seams.answer(seams::Answer::Ok);
        w.OKButton_Click();
        // "7" is the edited reader itself. "0" and "251" fail the 1–250 range. No case reaches the
        // reader.
        EXPECT_EQ(lastBox().text, QString(numer) == "7"
                                      ? "Numer jest identyczny z edytowanym aktualnie czytnikiem."
                                      : "Czytnik może mieć numer z przedziału od 1 do 250.");
    }
    EXPECT_TRUE(polecenia().empty());
    EXPECT_NE(w.result(), QDialog::Accepted);
}

TEST_F(Opcje, ImportFromDiskTakesAValidFileOnly)
{
    const fs::path plik = dane() / "CZYTNIKI" / "Czytnik.007" / "UPRAW.DAT";
    czytnik([](readersim::ReaderSettings& r) { r.rights[9] = 1; });
    diaOptions& o = otworz();
    // Each rejected file must leave everything as it was: card 9 still held (index 8 = 1), card 5
    // still at 10 and no replacement pending.
    for (const char* zly : {"000#001\r\n", "007#004\r\n", "005#001\r\n007#002\r\n"}) {
        SCOPED_TRACE(zly);
        writeFile(plik, zly);
        seams.answer(seams::Answer::Ok);
        EXPECT_FALSE(o.ImportZDysku());
        EXPECT_EQ(lastBox().text, "Błądny plik uprawnień.");
        EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
        EXPECT_EQ(globalne().UprawnieniaCzytnika[8], 1);
        EXPECT_EQ(globalne().ZmianyUprawnien[4], 10);
        EXPECT_FALSE(globalne().ZastapUprawnienia);
    }

    // A valid file whose lines are not in card order. It enables the import button in the source
    // dialog.
    writeFile(plik, "007#003\r\n005#001\r\n");
    diaWyborCzytnika w(o);
    EXPECT_TRUE(w.cmdImportuj->isEnabled());
    seams.answer(seams::Answer::Ok);
    w.cmdImportuj->click();
    EXPECT_EQ(lastBox().text, "Uprawnienia zostały poprawnie odczytane z dysku.");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const AdminGlobals& g = globalne();
    EXPECT_TRUE(g.ZastapUprawnienia);
    // The import queues card 7 as 3 and card 5 as 1, drops card 9 from the window's copy of the
    // reader's rights, and marks a full replacement.
    EXPECT_EQ(g.ZmianyUprawnien[6], 3);
    EXPECT_EQ(g.ZmianyUprawnien[4], 1);
    EXPECT_EQ(g.UprawnieniaCzytnika[8], 0);
    EXPECT_EQ(o.flxUprawnienia->rowCount(), 2);

    // OK clears the reader and writes the file's rights.
    o.cmdOk->click();
    EXPECT_EQ(o.result(), QDialog::Accepted);
    // Replacement sends one clearing frame and then the rights. Card 9 is gone from the reader and
    // cards 7 and 5 hold the file's values.
    EXPECT_EQ(polecenia(), (std::vector<uint8_t>{28, 29}));
    const auto r = stan();
    EXPECT_EQ(r.rights[9], 0);
    EXPECT_EQ(r.rights[7], 3);
    EXPECT_EQ(r.rights[5], 1);
    EXPECT_FALSE(globalne().ZastapUprawnienia);

    // With the file removed, a fresh window's disk import fails with an exclamation box and no
    // change.
    fs::remove(plik);
    diaOptions& o2 = otworz();
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(o2.ImportZDysku());
    EXPECT_EQ(lastBox().text, "Brak pliku uprawnień.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Exclamation);
}

TEST_F(Opcje, RepeatedOkAfterAFailedReplacementSendsOnlyWhatIsPending)
{
    std::string tresc;
    for (int c = 1; c <= 20; ++c)
        tresc += (c < 10 ? "00" : "0") + std::to_string(c) + "#001\r\n";
    writeFile(dane() / "CZYTNIKI" / "Czytnik.007" / "UPRAW.DAT", tresc);
    czytnik([](readersim::ReaderSettings& r) { r.rights[500] = 3; });
    diaOptions& o = otworz();
    seams.answer(seams::Answer::Ok);
    ASSERT_TRUE(o.ImportZDysku());

    // A device error tied to code 29, the last frame of this OK, so clearing and the first group
    // of 16 succeed.
    sim->addFault(kCzytnik, readersim::Fault::deviceError(0, 29));
    seams.answer(seams::Answer::Ok);
    o.cmdOk->click();
    EXPECT_NE(o.result(), QDialog::Accepted);
    EXPECT_EQ(polecenia(), (std::vector<uint8_t>{28, 9, 29}));
    const AdminGlobals& g = globalne();
    // The clear and cards 1–16 count as done: card 1 is recorded as held and its pending value
    // returns to 10. Card 17 still waits with 1 pending.
    EXPECT_FALSE(g.ZastapUprawnienia);
    EXPECT_EQ(g.UprawnieniaCzytnika[0], 1);
    EXPECT_EQ(g.ZmianyUprawnien[0], 10);
    EXPECT_EQ(g.ZmianyUprawnien[16], 1);
    EXPECT_EQ(g.UprawnieniaCzytnika[16], 0);

    sim->clearLog();
    // The second OK does not clear again and sends only the frame for cards 17–20. Card 500 stays
    // cleared from the first attempt.
    o.cmdOk->click();
    EXPECT_EQ(o.result(), QDialog::Accepted);
    EXPECT_EQ(polecenia(), (std::vector<uint8_t>{29}));
    const auto r = stan();
    for (int c = 1; c <= 20; ++c)
        EXPECT_EQ(r.rights[c], 1) << c;
    EXPECT_EQ(r.rights[500], 0);
}

TEST_F(Opcje, ClearingIsOfferedAgainAndDecliningWritesNothing)
{
    writeFile(dane() / "CZYTNIKI" / "Czytnik.007" / "UPRAW.DAT", "003#001\r\n");
    diaOptions& o = otworz();
    seams.answer(seams::Answer::Ok);
    ASSERT_TRUE(o.ImportZDysku());
    // Fault tied to the clearing frame's code with an extra argument 2. The queued Yes retries and
    // the No then declines, so 28 is sent twice and nothing follows.
    sim->addFault(kCzytnik, readersim::Fault::deviceError(0, 28, 2));
    seams.answer(seams::Answer::Yes);
    seams.answer(seams::Answer::No);
    o.cmdOk->click();
    EXPECT_EQ(polecenia(), (std::vector<uint8_t>{28, 28}));
    EXPECT_TRUE(lastBox().text.endsWith("\rPowtórzyć próbę komunikacji z czytnikiem?"));
    EXPECT_EQ(lastBox().buttons, seams::Buttons::YesNo);
    // The replacement is still pending after the decline, so the next OK would try clearing again.
    // The dialog stays open.
    EXPECT_TRUE(globalne().ZastapUprawnienia);
    EXPECT_NE(o.result(), QDialog::Accepted);
}

TEST_F(Opcje, SaveWritesTheGridsRightsOfTheCardTable)
{
    // Card 5 has an owner and right 1. Card 40 has a right but no owner, and card 8 (LIS) has an
    // owner but no right.
    pracownik("NOWAK.005", "NOWAK", "JAN", 5);
    pracownik("LIS.008", "LIS", "EWA", 8);
    czytnik([](readersim::ReaderSettings& r) {
        r.rights[5] = 1;
        r.rights[40] = 3;
    });
    diaOptions& o = otworz();
    seams.answer(seams::Answer::Ok);
    o.cmdZapiszUpr->click();
    EXPECT_EQ(lastBox().text, "Uprawnienia zostały poprawnie zapisane na dysku.");
    // Only card 5 is written, as three-digit card, #, three-digit right and CRLF. The owner-less
    // card 40 and the right-less card 8 are left out.
    EXPECT_EQ(readFile(dane() / "CZYTNIKI" / "Czytnik.007" / "UPRAW.DAT"), "005#001\r\n");
    EXPECT_TRUE(polecenia().empty());
}

TEST_F(Opcje, SaveIsRefusedFromAnIncompleteCardTable)
{
    pracownik("NOWAK.005", "NOWAK", "JAN", 5);
    // An unreadable employee file makes the card table incomplete.
    writeFile(dane() / "PERSONEL" / "ZEPSUTY.007", "xx");
    writeFile(dane() / "CZYTNIKI" / "Czytnik.007" / "UPRAW.DAT", "007#001\r\n");
    czytnik([](readersim::ReaderSettings& r) { r.rights[5] = 1; });
    // Queued before otworz because the warning appears during Form_Load. The grid still lists
    // NOWAK's card.
    seams.answer(seams::Answer::Ok);  // the damaged-file warning
    diaOptions& o = otworz();
    EXPECT_TRUE(lastBox().text.startsWith("Wykryto błędne pliki pracowników."));
    EXPECT_TRUE(o.TabelaKartNiepelna);
    ASSERT_GE(wiersz(5), 0);
    EXPECT_EQ(o.flxUprawnienia->item(wiersz(5), 2)->text(), "JAN");

    seams.answer(seams::Answer::Ok);
    o.cmdZapiszUpr->click();
    EXPECT_EQ(lastBox().text, "Lista pracowników jest niepełna. Zapis uprawnień do pliku niemożliwy.");
    // The refusal leaves the earlier UPRAW.DAT untouched.
    EXPECT_EQ(readFile(dane() / "CZYTNIKI" / "Czytnik.007" / "UPRAW.DAT"), "007#001\r\n");
}

TEST_F(Opcje, CancelWritesNothing)
{
    diaOptions& o = otworz();
    // A pending replacement plus edits to the number and the configuration. Cancel must drop all
    // of them and reset the replacement flag.
    globalne().ZastapUprawnienia = true;
    o.optAktywny[1]->click();
    o.txtNumer->setText("9");
    o.CancelButton->click();
    EXPECT_EQ(o.result(), QDialog::Rejected);
    EXPECT_TRUE(globalne().OpcjeAnulowane);
    EXPECT_FALSE(globalne().ZastapUprawnienia);
    // Cancel sends no frame and leaves the Czytnik.007 folder in place, not renamed.
    EXPECT_TRUE(polecenia().empty());
    EXPECT_TRUE(fs::exists(dane() / "CZYTNIKI" / "Czytnik.007"));
}
