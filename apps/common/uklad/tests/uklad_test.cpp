// The layout file byte for byte, the editor's validity rule, and the element
// table the editor and the reporting program share.
#include <uklad/uklad.h>

#include <testing/temp_tree.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace uklad {
namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Turns the record into a 27-character string so it compares byte for byte against expected file
// contents.
std::string bajty(const UkladRaportu& u)
{
    return std::string(reinterpret_cast<const char*>(u.data()), u.size());
}

std::string zZerami(std::string poczatek)
{
    // Pads with zero bytes to the record size, so each case spells out only its leading bytes.
    poczatek.resize(kRozmiarUkladu, '\0');
    return poczatek;
}

TEST(ZbudujUklad, BuildsTheRecordFromTheDisplayedColumns)
{
    struct Przypadek {
        const char* nazwa;
        TypListy typ;
        std::vector<std::string> kolumny;
        std::string oczekiwane;
    };
    // Expected codes follow the element table: "Przep." 3, "Zalicz." 4, "Grupa" 22, "Spz." 9,
    // "We." 1, "Edt" 25. An unknown or wrongly cased text stores 0 in its own column instead of
    // closing the gap.
    const std::vector<Przypadek> przypadki = {
        {"pracownicy", TypListy::Pracownikow,
         {"Numer", "Nazwisko", "Imię", "Przep.", "Zalicz.", "Grupa"},
         zZerami(std::string("\x00\x03\x04\x16", 4))},
        {"obecnosc bez kolumn", TypListy::Obecnosci, {"Data"}, zZerami("\x01")},
        {"spacje wokol tekstu", TypListy::Obecnosci, {"Data", "  Spz. ", " We."},
         zZerami("\x01\x09\x01")},
        {"tekst spoza tablicy daje 0, wielkosc liter sie liczy", TypListy::Obecnosci,
         {"Data", "spz.", "Edt", "Nic"}, zZerami(std::string("\x01\x00\x19\x00", 4))},
        {"kolumny stale nie sa zapisywane", TypListy::Pracownikow, {"Nr.Krt.", "Nazwisko", "Imię"},
         zZerami(std::string("\x00", 1))},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(bajty(ZbudujUklad(p.typ, p.kolumny)), p.oczekiwane);
    }
}

TEST(ZbudujUklad, StoresAtMostTwentySixColumns)
{
    // "Data" is the single fixed column, so 30 texts follow it; only 26 of them fit, and each
    // stores the code 5 of "Rz.zal.".
    std::vector<std::string> kolumny = {"Data"};
    for (int i = 0; i < 30; ++i)
        kolumny.push_back("Rz.zal.");
    const UkladRaportu u = ZbudujUklad(TypListy::Obecnosci, kolumny);
    EXPECT_EQ(u[0], 1);
    for (int i = 1; i < kRozmiarUkladu; ++i)
        EXPECT_EQ(u[static_cast<size_t>(i)], 5) << i;
}

TEST(CzytajUklad, ReadsTheFirstTwentySevenBytesAndAppliesTheEditorsRule)
{
    struct Przypadek {
        const char* nazwa;
        std::string plik;
        int przeczytane;
        bool poprawny;
        TypListy typ;
        std::vector<uint8_t> kody;
    };
    // These are 27 valid bytes followed by three bytes above 26. Since only the first 27 bytes are
    // read, the file still counts as valid.
    std::string trzydziesci = zZerami("\x01\x02\x03");
    trzydziesci += "\x63\x63\x63";
    std::string zKodem26 = zZerami(std::string("\x00\x1a", 2));
    std::string kod27wTypie = zZerami("\x1b\x01");
    std::string kod27naKoncu = zZerami("\x01");
    // The last byte becomes 27, one past the table. UkladPoprawny rejects it, yet KodyKolumn still
    // lists it, because it filters only zeros.
    kod27naKoncu[26] = 27;
    // An empty file and a 26-byte file both open and read with ok true but fail the 27-byte rule.
    // In the 26-byte case the missing last byte reads as 0, leaving type byte 1 and 25 codes of 1.
    const std::vector<Przypadek> przypadki = {
        {"typ 7 to lista obecnosci", zZerami("\x07\x05"), 27, true, TypListy::Obecnosci, {5}},
        {"zera pomijane gdziekolwiek stoja", zZerami(std::string("\x00\x05\x00\x09\x00", 5)), 27,
         true, TypListy::Pracownikow, {5, 9}},
        {"30 bajtow: liczy sie pierwsze 27", trzydziesci, 27, true, TypListy::Obecnosci, {2, 3}},
        {"kod 26 jest dobry", zKodem26, 27, true, TypListy::Pracownikow, {26}},
        {"27 w bajcie typu", kod27wTypie, 27, false, TypListy::Obecnosci, {1}},
        {"27 w ostatnim bajcie", kod27naKoncu, 27, false, TypListy::Obecnosci, {27}},
        {"plik pusty", "", 0, false, TypListy::Pracownikow, {}},
        {"26 bajtow", std::string(26, '\x01'), 26, false, TypListy::Obecnosci,
         std::vector<uint8_t>(25, 1)},
    };
    TempDir dir;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        writeFile(dir / "u.lo", p.plik);
        const OdczytUkladu o = CzytajUklad((dir / "u.lo").string());
        // ASSERT is used because even the empty file must open; otherwise the byte checks below
        // would compare a zeroed record.
        ASSERT_TRUE(o.ok);
        EXPECT_EQ(o.przeczytane, p.przeczytane);
        EXPECT_EQ(UkladPoprawny(o), p.poprawny);
        EXPECT_EQ(TypUkladu(o.bajty), p.typ);
        EXPECT_EQ(KodyKolumn(o.bajty), p.kody);
        // What the file lacks reads as 0.
        for (size_t i = p.plik.size(); i < o.bajty.size(); ++i)
            EXPECT_EQ(o.bajty[i], 0) << i;
    }
}

TEST(CzytajUklad, AMissingFileIsNotRead)
{
    TempDir dir;
    // A missing file leaves ok false, and the error is kept in blad for the caller.
    const OdczytUkladu o = CzytajUklad((dir / "brak.lp").string());
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.blad, platform::FileError::NotFound);
    EXPECT_FALSE(UkladPoprawny(o));
}

TEST(ZapiszUklad, WritesTheStartOfALongerFileAndKeepsItsTail)
{
    TempDir dir;
    std::string stary(40, '\x55');
    // Every old byte differs from any layout byte, so a tail that was truncated or overwritten
    // would show in the comparison below.
    for (size_t i = 0; i < stary.size(); ++i)
        stary[i] = static_cast<char>(0x80 + i);
    writeFile(dir / "u.lp", stary);
    const UkladRaportu u = ZbudujUklad(TypListy::Pracownikow, {"Numer", "Nazwisko", "Imię", "Spz."});
    ASSERT_TRUE(ZapiszUklad((dir / "u.lp").string(), u));
    const std::string nowy = readFile(dir / "u.lp");
    EXPECT_EQ(nowy.substr(0, 27), bajty(u));
    // The bytes after the 27th survive because the file is opened without truncation and written
    // from offset 0.
    EXPECT_EQ(nowy.substr(27), stary.substr(27));
}

TEST(ZapiszUklad, CreatesAMissingFileOfExactlyTwentySevenBytes)
{
    TempDir dir;
    const UkladRaportu u = ZbudujUklad(TypListy::Obecnosci, {"Data", "We.", "Wy."});
    ASSERT_TRUE(ZapiszUklad((dir / "nowy").string(), u));
    // The type byte 1 is followed by codes 1 and 2 for "We." and "Wy.", and zeros fill the record
    // to exactly 27 bytes.
    EXPECT_EQ(readFile(dir / "nowy"), zZerami("\x01\x01\x02"));
}

TEST(ZapiszUklad, ReportsAFolderThatDoesNotExistAndAFailedWrite)
{
    TempDir dir;
    platform::FileError blad = platform::FileError::None;
    // The folder is missing, so the open fails, and blad holds some error other than None.
    EXPECT_FALSE(ZapiszUklad((dir / "brak/u.lp").string(), UkladRaportu{}, &blad));
    EXPECT_NE(blad, platform::FileError::None);

    // The hook makes every write fail with ENOSPC, which ZapiszUklad must report as
    // FileError::DiskFull.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    const bool zapisany = ZapiszUklad((dir / "u.lp").string(), UkladRaportu{}, &blad);
    // The hook is removed before the checks, so a failing expectation cannot leave it in place for
    // later tests.
    platform::setWriteHook(nullptr);
    EXPECT_FALSE(zapisany);
    EXPECT_EQ(blad, platform::FileError::DiskFull);
}

TEST(UkladDomyslny, AreTheReportingProgramsDefaults)
{
    // Employee defaults are 19, 3, 4, 5, 8, 9, 10, 16, 22; attendance defaults are 1, 2, 3, 5, 8,
    // 9, 10, 12, 16.
    EXPECT_EQ(bajty(UkladDomyslny(TypListy::Pracownikow)),
              zZerami(std::string("\x00\x13\x03\x04\x05\x08\x09\x0A\x10\x16", 10)));
    EXPECT_EQ(bajty(UkladDomyslny(TypListy::Obecnosci)),
              zZerami("\x01\x01\x02\x03\x05\x08\x09\x0A\x0C\x10"));
    // Each uses only elements its list allows.
    for (TypListy typ : {TypListy::Pracownikow, TypListy::Obecnosci})
        for (uint8_t k : KodyKolumn(UkladDomyslny(typ)))
            EXPECT_TRUE(ElementDozwolony(k, typ)) << int(k);
    EXPECT_EQ(kPlikDomyslnyPracownikow, "LISTA_PR.LP");
    EXPECT_EQ(kPlikDomyslnyObecnosci, "LISTA_OB.LO");
}

TEST(Elementy, ShortNamesAreUniqueAndLookedUpExactly)
{
    // Round-tripping each code through its short name proves the short names are unique and that
    // row k−1 holds code k.
    for (int k = 1; k <= kLiczbaElementow; ++k) {
        EXPECT_EQ(KodElementu(SkrotElementu(k)), k);
        EXPECT_EQ(TablicaElementow()[static_cast<size_t>(k - 1)].kod, k);
    }
    EXPECT_EQ(KodElementu("Spz."), 9);
    EXPECT_EQ(KodElementu("spz."), 0);
    EXPECT_EQ(KodElementu("Spz"), 0);
    EXPECT_EQ(KodElementu(""), 0);
    // Codes 0 and 27 lie outside the table, so both give an empty short name.
    EXPECT_EQ(SkrotElementu(0), "");
    EXPECT_EQ(SkrotElementu(27), "");
    EXPECT_EQ(OpisElementu(9), "Czas spóźnienia.");
    EXPECT_EQ(OpisElementu(1), "Godzina pierwszego wejťcia w dniu.");
    EXPECT_EQ(OpisElementu(20),
              "Rzeczywisty czas zaliczony wyrównany do normy (dla planu pracy \"bez planu pracy\").");
    EXPECT_EQ(OpisElementu(22), "Grupa, która została przydzielona pracownikowi");
}

TEST(Elementy, AvailabilityPerListType)
{
    const std::vector<uint8_t> pracownicy = DostepneElementy(TypListy::Pracownikow);
    // The employee list excludes 1, 2, 23 and 24, which leaves 22 codes starting at 3 and ending
    // with "Edt" and "PP.wy.".
    ASSERT_EQ(pracownicy.size(), 22u);
    EXPECT_EQ(pracownicy.front(), 3);
    EXPECT_EQ(SkrotElementu(pracownicy[20]), "Edt");
    EXPECT_EQ(SkrotElementu(pracownicy[21]), "PP.wy.");
    for (int k : {1, 2, 23, 24})
        EXPECT_FALSE(ElementDozwolony(k, TypListy::Pracownikow)) << k;

    const std::vector<uint8_t> obecnosc = DostepneElementy(TypListy::Obecnosci);
    // Only code 22 is barred from the attendance list, which leaves 25 codes running from 1 to 26.
    ASSERT_EQ(obecnosc.size(), 25u);
    EXPECT_EQ(obecnosc.front(), 1);
    EXPECT_EQ(obecnosc.back(), 26);
    EXPECT_FALSE(ElementDozwolony(22, TypListy::Obecnosci));

    // The duplicate 5 counts once, so three used codes leave 25 − 3 = 22.
    EXPECT_EQ(DostepneElementy(TypListy::Obecnosci, {5, 5, 1, 26}).size(), 22u);
    EXPECT_FALSE(ElementDozwolony(0, TypListy::Obecnosci));
    EXPECT_FALSE(ElementDozwolony(27, TypListy::Obecnosci));
}

TEST(Elementy, FixedLeadingColumns)
{
    EXPECT_EQ(KolumnyStale(TypListy::Pracownikow, false),
              (std::vector<std::string>{"Numer", "Nazwisko", "Imię"}));
    EXPECT_EQ(KolumnyStale(TypListy::Pracownikow, true),
              (std::vector<std::string>{"Nr.Krt.", "Nazwisko", "Imię"}));
    EXPECT_EQ(KolumnyStale(TypListy::Obecnosci, true), (std::vector<std::string>{"Data"}));
    EXPECT_EQ(LiczbaKolumnStalych(TypListy::Pracownikow), 3);
    EXPECT_EQ(LiczbaKolumnStalych(TypListy::Obecnosci), 1);
}

} // namespace
} // namespace uklad
