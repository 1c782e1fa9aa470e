/*
 * Tests the byte layout of employee files and the helpers around it. zapiszPlikPracownika is
 * checked byte for byte, with and without the group field, and czytajPlikPracownika reads the
 * result back. Other tests cover the rounding of the history record count, the choice of the
 * current card among history records, the printable-byte check and the file-name stem built from a
 * text. ocenPlikPracownika is driven through a table of names and byte strings and checked for its
 * rule number and card. A final test checks that reading bytes that are too short never runs past
 * their end.
 */
#include "admindata/plik_pracownika.h"
#include "pomoc.h"

using namespace admindata;
using namespace admindata_test;

namespace {

// static_cast<char> keeps the low eight bits, so values such as 0xD6 become single bytes.
std::string bajty(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

class PlikPracownika : public DaneTest {};

TEST_F(PlikPracownika, WrittenByteForByteWithoutAndWithGroupField)
{
    EmployeeFile f = pracownik("Nowak", "Jan", {{100, 7}});
    // Layout: a 32-bit little-endian position, 2 reserved bytes, then zero-terminated surname,
    // first name and plan, then 6-byte records (32-bit stamp, 16-bit card). The bytes before the
    // history are 6+6+4+5 = 21, so the position is 22: the first record's offset plus one.
    const std::string bez = bajty({0x16, 0, 0, 0, 0, 0,                   // position 22, reserved
                                   0xD6, 0xF7, 0xEF, 0xF9, 0xF3, 0,       // Nowak
                                   0xD2, 0xF9, 0xF6, 0,                   // Jan
                                   '*', '*', '*', '*', 0,                 // no plan
                                   0x64, 0, 0, 0, 7, 0});                 // (100, card 7)
    EXPECT_EQ(zapiszPlikPracownika(f), bez);

    f.plan = "NOCNA";
    f.group = "A B";
    f.reserved = 0x1234;
    f.history.push_back({-2, 999});
    // The group field sits after the plan: 6+6+4+6+4 = 26 bytes before the history, so the
    // position is 27 (0x1B). The stamp -2 is written as FE FF FF FF and card 999 as E7 03.
    const std::string z = bajty({0x1B, 0, 0, 0, 0x34, 0x12,
                                 0xD6, 0xF7, 0xEF, 0xF9, 0xF3, 0,
                                 0xD2, 0xF9, 0xF6, 0,
                                 'N', 'O', 'C', 'N', 'A', 0,
                                 0xD9, 0xB8, 0xDA, 0,                     // "A B", the space coded too
                                 0x64, 0, 0, 0, 7, 0,
                                 0xFE, 0xFF, 0xFF, 0xFF, 0xE7, 0x03});
    EXPECT_EQ(zapiszPlikPracownika(f), z);

    const OdczytPliku o = czytajPlikPracownika(z);
    EXPECT_FALSE(o.obciety);
    EXPECT_TRUE(o.historiaPrzeczytana);
    EXPECT_EQ(o.plik.historyPosition, 27);
    EXPECT_EQ(o.plik.reserved, 0x1234);
    EXPECT_EQ(o.plik.surname, "Nowak");
    EXPECT_EQ(o.plik.firstName, "Jan");
    EXPECT_EQ(o.plik.plan, "NOCNA");
    EXPECT_EQ(o.plik.group, std::optional<std::string>("A B"));
    ASSERT_EQ(o.plik.history.size(), 2u);
    EXPECT_EQ(o.plik.history[1].stamp, -2);
    EXPECT_EQ(o.plik.history[1].card, 999);
    // The position in bez points right after the plan, so no group is read.
    EXPECT_FALSE(czytajPlikPracownika(bez).plik.group.has_value());
}

TEST(LiczbaRekordow, RoundsToNearestHalvesToEven)
{
    // (length - position) / 6 with the history at offset position - 1.
    struct Case { int64_t bytesOfRecords; int32_t expected; };
    // The tested count is (bytes - 1) / 6, rounded to nearest with ties to even. Traces: 10 bytes
    // gives 9/6 = 1.5, rounded to 2. 16 gives 2.5, rounded to 2. 0 gives -1/6, rounded to 0. -5
    // gives -6/6 = -1.
    for (Case c : {Case{0, 0}, Case{6, 1}, Case{9, 1}, Case{10, 2} /* 1.5 -> 2 */, Case{11, 2},
                   Case{12, 2}, Case{16, 2} /* 2.5 -> 2 */, Case{17, 3}, Case{-5, -1}}) {
        const int64_t position = 30;
        EXPECT_EQ(liczbaRekordowHistorii(position - 1 + c.bytesOfRecords, position), c.expected)
            << c.bytesOfRecords;
    }
}

TEST(BiezacaKarta, LatestStampWinsAndTheLastOfEqualStamps)
{
    // Ties on the latest stamp go to the last record by default, and an empty history gives card
    // 0.
    EXPECT_EQ(BiezacaKarta({{100, 3}, {200, 4}}), 4);
    EXPECT_EQ(BiezacaKarta({{200, 4}, {100, 9}, {200, 3}}), 3);
    EXPECT_EQ(BiezacaKarta({{5, 8}}), 8);
    EXPECT_EQ(BiezacaKarta({}), 0);
}

TEST(BiezacaKarta, OfEqualLatestStampsTheFirstOnRequest)
{
    using admindata::RownyStempel;
    // With Pierwszy, of the two records stamped 200 the earlier one (card 4) wins. Order among
    // different stamps is unchanged.
    EXPECT_EQ(BiezacaKarta({{200, 4}, {100, 9}, {200, 3}}, RownyStempel::Pierwszy), 4);
    EXPECT_EQ(BiezacaKarta({{100, 12}, {900, 15}}, RownyStempel::Pierwszy), 15);
    EXPECT_EQ(BiezacaKarta({{5, 8}}, RownyStempel::Pierwszy), 8);
}

TEST(PoprawneZnaki, AcceptsPrintableBytesOnly)
{
    EXPECT_TRUE(PoprawneZnaki(""));
    EXPECT_TRUE(PoprawneZnaki(platform::utf8ToCp1250("Żółć ~ 9")));
    // Byte 254 passes, while 31, 127, 128, 255 and 0 after an "a" fail. The string with Polish
    // letters is converted to code page 1250 first.
    EXPECT_TRUE(PoprawneZnaki(std::string(1, static_cast<char>(254))));
    for (int bad : {31, 127, 128, 255, 0})
        EXPECT_FALSE(PoprawneZnaki(std::string("a") + static_cast<char>(bad))) << bad;
}

TEST_F(PlikPracownika, StemComesFromTheBaseLibrary)
{
    // Letters are uppercased, and "ó" and the hyphen each become "_". A space becomes "_" too, as
    // "ab 9" gives "AB_9".
    EXPECT_EQ(NazwaPlikuZTekstu(cp("Bórzak-Lem")), "B_RZAK_LEM");
    EXPECT_EQ(NazwaPlikuZTekstu("ab 9"), "AB_9");
    EXPECT_EQ(NazwaPlikuZTekstu(""), "");
}

TEST_F(PlikPracownika, EveryDamageRule)
{
    const auto plik = [&](const std::string& surname, std::vector<CardHistoryRecord> h) {
        return zapiszPlikPracownika(pracownik(surname, "Anna", std::move(h)));
    };
    const std::string sound5 = plik("Abc", {{10, 5}});
    // 6 header bytes plus 2 surname bytes, so the file ends inside the surname with no terminator.
    std::string cutInSurname = sound5.substr(0, 8);
    // Group field expected (position past the plan) but the file ends inside it.
    EmployeeFile g = pracownik("Abc", "Anna", {{10, 5}}, "****", "Grupa");
    std::string cutInGroup = zapiszPlikPracownika(g);
    // Dropping the 6-byte record and 3 more bytes leaves "Gru" of the group field. The position is
    // then set 50 past the end, so a group is expected but cut off.
    cutInGroup.resize(cutInGroup.size() - 6 - 3);
    platform::setI32(cutInGroup.data(), static_cast<int32_t>(cutInGroup.size() + 50));
    std::string noRecord = sound5.substr(0, sound5.size() - 6);  // position = length + 1
    std::string positionZero = sound5;
    platform::setI32(positionZero.data(), 0);
    // 4 extra bytes make 10 record bytes, which rounds to 2 records when only 1 is present. 3
    // extra bytes make 9, which rounds to 1.
    std::string roundedPastEnd = sound5 + std::string(4, '\x01');  // 10 bytes: 1.5 -> 2 records
    std::string roundedDown = sound5 + std::string(3, '\x01');     // 9 bytes: 1 record

    std::array<bool, 999> repeated{};
    // Index 4 stands for card 5 (index = card - 1), the card in sound5.
    repeated[4] = true;
    const std::array<bool, 999> none{};

    struct Case {
        const char* name;
        std::string bytes;
        const std::array<bool, 999>* table;
        int rule;
        std::optional<int> card;
    };
    // Each case names a file and gives its bytes and repeated-card table, with the rule and card
    // expected. A name's stem passes when it is a prefix of the surname's stem (MIRAK of MIRAKOWA,
    // B_RZAK_L of B_RZAK_LEM) and fails when it is longer (MIRAKX, ABCD). A name with no extension
    // gives no card.
    const std::vector<Case> cases = {
        {"ABC.005", sound5, &none, 0, 5},
        {"abc.005", sound5, &none, 0, 5},
        {"ABC.XYZ", sound5, &none, 1, 5},
        {"ABC", sound5, &none, 1, std::nullopt},
        {"ABC.005", sound5, &repeated, 2, 5},
        {"ABC.005", cutInSurname, &none, 3, std::nullopt},
        {"ABC.005", cutInGroup, &none, 3, std::nullopt},
        {"ABC.005", noRecord, &none, 4, std::nullopt},
        {"ABC.005", positionZero, &none, 4, std::nullopt},
        {"ABC.005", roundedPastEnd, &none, 4, std::nullopt},
        {"ABC.005", roundedDown, &none, 0, 5},
        {"A.5", sound5, &none, 4, std::nullopt},  // name under 5 characters
        {"ABD.005", sound5, &none, 5, 5},
        {"ABCD.005", sound5, &none, 5, 5},  // the surname's stem is shorter than the name's
        {"MIRAK.012", plik("Mirakowa", {{1, 12}}), &none, 0, 12},
        {"MIRAKX.012", plik("Mirak", {{1, 12}}), &none, 5, 12},
        {"B_RZAK_L.001", plik("Bórzak-Lem", {{1, 1}}), &none, 0, 1},
        {"ABC.006", plik("Abc", {{1, 1000}}), &none, 6, 1000},
        {"ABC.1000", plik("Abc", {{1, 1000}}), &none, 5, 1000},  // the stem check assumes three digits
        {"ABC.000", plik("Abc", {{1, 0}}), &none, 6, 0},
        {"ABC.006", sound5, &none, 7, 5},
        {"ABC.004", plik("Abc", {{100, 3}, {200, 4}}), &none, 0, 4},
        {"ABC.003", plik("Abc", {{100, 3}, {200, 4}}), &none, 7, 4},
    };
    for (const Case& c : cases) {
        const OcenaPliku o = ocenPlikPracownika(cp(c.name), c.bytes, *c.table);
        EXPECT_EQ(o.regula, c.rule) << c.name;
        EXPECT_EQ(o.karta, c.card) << c.name;
    }
}

TEST_F(PlikPracownika, ReadingNeverPassesTheEnd)
{
    // Bytes of 0x01 hold no terminator, so each length from 0 to 8 ends inside a field before any
    // history.
    for (size_t n = 0; n <= 8; ++n) {
        const OdczytPliku o = czytajPlikPracownika(std::string(n, '\x01'));
        EXPECT_TRUE(o.obciety) << n;
        EXPECT_FALSE(o.historiaPrzeczytana) << n;
    }
}

} // namespace
