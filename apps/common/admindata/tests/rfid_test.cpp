/*
 * Checks how the RFID list is converted, saved and read back. KonwertujRFID turns dotted text into
 * five bytes. A record is 42 bytes: a two-byte card followed by five eight-byte values. ZapiszRFID
 * writes the list rows last row first. WczytajRFID refills the list in file order and adds holder
 * names. FakeListaRFID stands in for the on-screen list and keeps every call it gets. rekord
 * builds raw records that a valid save would not produce. The DaneTest fixture supplies `k`, the
 * scripted `seams`, the `clock` that counts sleeps and the recorded `bledy`.
 */
#include "admindata/rfid.h"
#include "pomoc.h"
#include "testing/zapis_w_toku.h"

#include <bit>
#include <cmath>
#include <limits>

using namespace admindata;
using namespace admindata_test;

namespace {

// Holds rows in a plain vector and records each ustawSortowanie argument. This lets a case check
// that sorting is turned off while rows are added and turned back on afterwards.
class FakeListaRFID : public ListaRFID {
public:
    void ustawSortowanie(bool w) override { sortowanie.push_back(w); }
    void wyczysc() override { wiersze.clear(); }
    void dodaj(const WierszRFID& w) override { wiersze.push_back(w); }
    int32_t liczbaWierszy() override { return static_cast<int32_t>(wiersze.size()); }
    // Rows are numbered from 1, so row 1 is wiersze[0]. at() throws on any row outside the list
    // instead of reading past it.
    WierszRFID wiersz(int32_t row) override { return wiersze.at(static_cast<size_t>(row - 1)); }

    // One "karta|rfid|imie|nazwisko" string per row, so a whole list compares in a single
    // expectation. The fifth field is left out.
    QStringList teksty() const
    {
        QStringList out;
        for (const auto& w : wiersze)
            out << QStringList({w.karta, w.rfid, w.imie, w.nazwisko}).join('|');
        return out;
    }

    std::vector<WierszRFID> wiersze;
    std::vector<bool> sortowanie;
};

WierszRFID wiersz(const QString& karta, const QString& rfid)
{
    // Holder names stay empty and the last member is value-initialised, so only the card and RFID
    // text matter.
    return WierszRFID{karta, rfid, "", "", {}};
}

// Writes the card with platform::putI16, then each value's eight bytes lowest first, 2 + 5 × 8 =
// 42 bytes in all. Any card or double can be stored this way, including 1000, 2.5 or NaN.
std::string rekord(int16_t card, std::array<double, 5> values)
{
    std::string out;
    platform::putI16(out, card);
    for (double v : values) {
        // bit_cast keeps the exact bits, so a NaN or a fraction reaches the file unchanged.
        const auto bits = std::bit_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    return out;
}

class Rfid : public DaneTest {
protected:
    // The default name is in upper case. Cases that create the file read it back under its
    // lower-case name.
    fs::path plik(const std::string& name = "RFID.DAT") const { return dane("GRP") / name; }
    FakeListaRFID lista;
};

TEST(KonwertujRFID, Groups)
{
    struct Case {
        const char* text;
        bool ok;
        std::array<uint8_t, 5> bytes;
    };
    // Bytes still 9 after a call show which groups the converter did not write.
    const std::array<uint8_t, 5> keep{9, 9, 9, 9, 9};
    // The cases trace these rules. Spaces around groups, any separator and trailing text are
    // accepted. A bad group leaves its byte at 9, but later groups are still written: "0x2" keeps
    // byte two and "-01.+02" keeps bytes one and two. With 256 or only four groups the call fails
    // with the first four bytes written.
    for (const Case& c : {Case{"001.002.003.004.255", true, {1, 2, 3, 4, 255}},
                          Case{"  001.002.003.004.255  ", true, {1, 2, 3, 4, 255}},
                          Case{"001-002-003-004-005", true, {1, 2, 3, 4, 5}},
                          Case{"1  . 22. 3 .004.005xyz", true, {1, 22, 3, 4, 5}},
                          Case{"001.002.003.004.256", false, {1, 2, 3, 4, 9}},
                          Case{"001.002.003.004", false, {1, 2, 3, 4, 9}},
                          Case{"001.0x2.003.004.005", false, {1, 9, 3, 4, 5}},
                          Case{"-01.+02.003.004.005", false, {9, 9, 3, 4, 5}},
                          Case{"", false, keep}}) {
        std::array<uint8_t, 5> bytes = keep;
        // The streamed text names the failing case in the test output.
        EXPECT_EQ(KonwertujRFID(QString::fromUtf8(c.text), bytes), c.ok) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
}

TEST(RekordRFID, ByteExample)
{
    // The length is given as 42 because the literal holds zero bytes, which would otherwise end
    // the string early.
    const std::string expected("\x07\x00"
                               "\x00\x00\x00\x00\x00\x00\xF0\x3F"
                               "\x00\x00\x00\x00\x00\x00\x00\x40"
                               "\x00\x00\x00\x00\x00\x00\x08\x40"
                               "\x00\x00\x00\x00\x00\x00\x10\x40"
                               "\x00\x00\x00\x00\x00\xE0\x6F\x40",
                               42);
    EXPECT_EQ(rekordRFID(7, {1, 2, 3, 4, 255}), expected);
}

TEST_F(Rfid, SavedLastRowFirstAndReadBackInFileOrderWithHolders)
{
    // This employee file has a history entry for card 9, so card 9's row gets that holder's names
    // when read.
    zapiszPracownika("NOWAK.009", pracownik("Nowak", "Jan", {{1, 9}}));
    // Saved last row first, so the file order becomes 009, 003, 005.
    lista.wiersze = {wiersz("005", "001.002.003.004.005"), wiersz("003", "000.000.000.000.000"),
                     wiersz("009", "255.254.253.252.251")};
    // BrakPliku says the earlier load found no file, which lets this save create one.
    ASSERT_TRUE(ZapiszRFID(k, lista, WynikRFID::BrakPliku));
    EXPECT_EQ(readFile(plik("rfid.dat")), rekordRFID(9, {255, 254, 253, 252, 251}) + rekordRFID(3, {0, 0, 0, 0, 0}) +
                                              rekordRFID(5, {1, 2, 3, 4, 5}));

    FakeListaRFID read;
    // This stale row must vanish, showing the list is cleared before it is filled.
    read.wiersze = {wiersz("x", "y")};
    ASSERT_EQ(WczytajRFID(k, read), WynikRFID::Wczytano);
    // Cards with no employee file show fourteen question marks in both name columns.
    EXPECT_EQ(read.teksty(), QStringList({"009|255.254.253.252.251|Jan|Nowak",
                                          "003|000.000.000.000.000|??????????????|??????????????",
                                          "005|001.002.003.004.005|??????????????|??????????????"}));
    // Sorting is turned off once before filling and turned back on once after.
    EXPECT_EQ(read.sortowanie, std::vector<bool>({false, true}));
}

TEST_F(Rfid, ASaveBegunWithNoFileIsNotUndoneByALaterOne)
{
    // Another program began while there was no file and stopped with its
    // temporary written; this one saves twice, the second time holding the
    // file its first save made.
    FakeListaRFID jego;
    jego.wiersze = {wiersz("007", "007.007.007.007.007")};
    // Runs another save up to the point where its temporary file is written; dokoncz later
    // finishes it.
    testing_support::ZapisWToku inny([&] { return ZapiszRFID(k, jego, WynikRFID::BrakPliku); });
    ASSERT_FALSE(inny.tymczasowy().empty());
    lista.wiersze = {wiersz("001", "001.001.001.001.001")};
    ASSERT_TRUE(ZapiszRFID(k, lista, WynikRFID::BrakPliku));
    lista.wiersze = {wiersz("002", "002.002.002.002.002")};
    ASSERT_TRUE(ZapiszRFID(k, lista, WynikRFID::Wczytano));
    EXPECT_EQ(readFile(plik("rfid.dat")), rekordRFID(2, {2, 2, 2, 2, 2}));
    EXPECT_TRUE(inny.dokoncz());
    // The finished save by the other program wins over both later saves.
    EXPECT_EQ(readFile(plik("rfid.dat")), rekordRFID(7, {7, 7, 7, 7, 7}));
    // Only the RFID file remains in the folder, so no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dane("GRP")), fs::directory_iterator{}), 1);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Rfid, FileUnderAnotherLetterCaseIsReadAndReplacedInPlace)
{
    // 42 + 3 bytes: the three extra bytes are too few for a second record and are skipped.
    writeFile(plik("Rfid.Dat"), rekordRFID(1, {1, 1, 1, 1, 1}) + "abc");  // 45 bytes: one record
    ASSERT_EQ(WczytajRFID(k, lista), WynikRFID::Wczytano);
    ASSERT_EQ(lista.wiersze.size(), 1u);
    lista.wiersze.push_back(wiersz("002", "002.002.002.002.002"));
    ASSERT_TRUE(ZapiszRFID(k, lista, WynikRFID::Wczytano));
    // The appended row is last in the list, so it is written first. The file keeps its mixed-case
    // name.
    EXPECT_EQ(readFile(plik("Rfid.Dat")), rekordRFID(2, {2, 2, 2, 2, 2}) + rekordRFID(1, {1, 1, 1, 1, 1}));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dane("GRP")))
        names.push_back(e.path().filename().string());
    // No lower-case copy or temporary file appears next to the replaced file.
    EXPECT_EQ(names, std::vector<std::string>({"Rfid.Dat"}));
}

TEST_F(Rfid, EightyFiveBytesGiveTwoRows)
{
    // 2 × 42 + 1 = 85 bytes: the single trailing byte is ignored.
    writeFile(plik(), rekordRFID(1, {1, 2, 3, 4, 5}) + rekordRFID(2, {1, 2, 3, 4, 5}) + "z");
    ASSERT_EQ(WczytajRFID(k, lista), WynikRFID::Wczytano);
    EXPECT_EQ(lista.wiersze.size(), 2u);
}

TEST_F(Rfid, InvalidRecordsShowQuestionMarksAndAreKeptByteForByte)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string badCard = rekord(1000, {1, 2, 3, 4, 5});
    const std::string fraction = rekord(4, {1, 2.5, 3, 4, 5});
    const std::string outside = rekord(6, {1, 2, 256, 4, -1});
    const std::string notNumber = rekord(7, {nan, 2, 3, 4, 5});
    const std::string good = rekordRFID(8, {8, 8, 8, 8, 8});
    writeFile(plik(), badCard + fraction + outside + notNumber + good);

    ASSERT_EQ(WczytajRFID(k, lista), WynikRFID::Wczytano);
    EXPECT_EQ(lista.teksty(), QStringList({"???|001.002.003.004.005|??????????????|??????????????",
                                           "004|???|??????????????|??????????????",
                                           "006|???|??????????????|??????????????",
                                           "007|???|??????????????|??????????????",
                                           "008|008.008.008.008.008|??????????????|??????????????"}));
    std::array<uint8_t, 5> bytes{};
    EXPECT_FALSE(KonwertujRFID(lista.wiersze[1].rfid, bytes));  // such a row cannot be edited

    // Saved back as they were (the list order reversed); a deleted row goes.
    lista.wiersze.erase(lista.wiersze.begin() + 2);
    ASSERT_TRUE(ZapiszRFID(k, lista, WynikRFID::Wczytano));
    // The original bytes come back unchanged, card 1000 and NaN included, in reversed list order.
    EXPECT_EQ(readFile(plik()), good + notNumber + fraction + badCard);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Rfid, RowThatDoesNotConvertIsAskedAboutUntilNo)
{
    // "001.002" never converts. The queued Yes retries it and brings a second box; No then drops
    // it from the file only.
    lista.wiersze = {wiersz("003", "001.002"), wiersz("004", "004.004.004.004.004")};
    seams.answer(seams::Answer::Yes);
    seams.answer(seams::Answer::No);
    ASSERT_TRUE(ZapiszRFID(k, lista, WynikRFID::BrakPliku));
    ASSERT_EQ(seams.boxes.size(), 2u);
    // The card is shown as a plain number, 3, without its leading zeros.
    EXPECT_EQ(seams.boxes[0].text, "Nieudana konwersja numeru RFID dla karty: 3\rCzy powtórzyć próbę konwersji?");
    EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::YesNo);
    EXPECT_EQ(readFile(plik("rfid.dat")), rekordRFID(4, {4, 4, 4, 4, 4}));
    EXPECT_EQ(lista.wiersze.size(), 2u);  // the row stays in the list
}

TEST_F(Rfid, EmptyListDeletesTheFileAndALaterReadingFindsNone)
{
    // The name is in mixed case, yet the empty-list save still removes it.
    writeFile(plik("rfid.DAT"), rekordRFID(1, {1, 1, 1, 1, 1}));
    ASSERT_TRUE(ZapiszRFID(k, lista, WynikRFID::Wczytano));
    EXPECT_FALSE(fs::exists(plik("rfid.DAT")));
    lista.wiersze = {wiersz("x", "y")};
    // Finding no file leaves the list as it was.
    EXPECT_EQ(WczytajRFID(k, lista), WynikRFID::BrakPliku);
    EXPECT_EQ(lista.wiersze.size(), 1u);
}

TEST_F(Rfid, LockedFileIsNeitherReadNorReplaced)
{
    const std::string old = rekordRFID(1, {1, 1, 1, 1, 1});
    writeFile(plik(), old);
    // Holds the file open as another program would. The read retries five times, then shows one
    // critical box.
    InnyProgram inny(plik());
    lista.wiersze = {wiersz("stary", "wiersz")};
    seams.answer(seams::Answer::Ok);
    EXPECT_EQ(WczytajRFID(k, lista), WynikRFID::Blad);
    EXPECT_EQ(lista.teksty(), QStringList({"stary|wiersz||"}));
    EXPECT_EQ(clock.sleeps, 5u);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Dane RFID są zablokowane przez inny program.\rPoczekaj chwilę i powtórz operację.");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);

    // A list whose loading failed is never written.
    lista.wiersze = {wiersz("002", "002.002.002.002.002")};
    // A list whose load ended in Blad is refused at once: no sleeps, no box and no change to the
    // file.
    EXPECT_FALSE(ZapiszRFID(k, lista, WynikRFID::Blad));
    lista.wiersze.clear();
    EXPECT_FALSE(ZapiszRFID(k, lista, WynikRFID::Blad));
    EXPECT_EQ(readFile(plik()), old);

    // A loaded list meeting a file held by another program: retried, then refused.
    lista.wiersze = {wiersz("002", "002.002.002.002.002")};
    seams.answer(seams::Answer::Ok);
    // A loaded list meets the held file: five more sleeps and a second box before the refusal.
    EXPECT_FALSE(ZapiszRFID(k, lista, WynikRFID::Wczytano));
    EXPECT_EQ(clock.sleeps, 10u);
    EXPECT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(readFile(plik()), old);

    // Nor is it deleted while held.
    lista.wiersze.clear();
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(ZapiszRFID(k, lista, WynikRFID::Wczytano));
    EXPECT_EQ(readFile(plik()), old);
}

TEST_F(Rfid, FailedWriteKeepsTheOldFile)
{
    const std::string old = rekordRFID(1, {1, 1, 1, 1, 1});
    writeFile(plik(), old);
    lista.wiersze = {wiersz("002", "002.002.002.002.002")};
    // Every write fails with ENOSPC. The hook is cleared before the checks so the fixture's own
    // file reads work normally.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    const bool ok = ZapiszRFID(k, lista, WynikRFID::Wczytano);
    platform::setWriteHook(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(plik()), old);
    ASSERT_EQ(bledy.size(), 1u);
    // Exactly one file error is recorded, with number 61.
    EXPECT_EQ(bledy[0].number, 61);
}

TEST_F(Rfid, MissingGroupFolderIsAFailedLoad)
{
    // Without the GRP folder, reading fails, and saving neither writes nor recreates the folder,
    // even with BrakPliku.
    fs::remove_all(dane("GRP"));
    EXPECT_EQ(WczytajRFID(k, lista), WynikRFID::Blad);
    lista.wiersze = {wiersz("002", "002.002.002.002.002")};
    EXPECT_FALSE(ZapiszRFID(k, lista, WynikRFID::BrakPliku));
    EXPECT_FALSE(fs::exists(dane("GRP")));
}

} // namespace
