// The loaders name every file by its full path, so they leave the current
// folder where it was, and a folder they cannot enter answers as before.
#include "admindata/czytniki.h"
#include "admindata/pracownicy.h"
#include "admindata/tabele.h"
#include "listy.h"
#include "pomoc.h"
#include "testing/bez_praw_administratora.h"

#include <functional>
#include <string_view>

using namespace admindata;
using namespace admindata_test;

namespace {

const QString kBrakKatalogu = QStringLiteral("Nie odnazliono katalogu z danymi pracowników");

class BiezacyKatalog : public DaneTest, protected Wczytanie {
protected:
    BiezacyKatalog()
    {
        zbuduj();
        fs::create_directories(gdzieIndziej);
        fs::current_path(gdzieIndziej);
        przed = fs::current_path();
    }

    // Two files of card 7 (the first by name is Kowal's) and reader 1.
    void zbuduj()
    {
        fs::create_directories(dane("PERSONEL"));
        zapiszPracownika("NOWAK.007", pracownik("Nowak", "Jan", {{1, 7}}));
        zapiszPracownika("KOWAL.007", pracownik("Kowal", "Ola", {{1, 7}}));
        fs::create_directories(dane("CZYTNIKI/Czytnik.001"));
        writeFile(dane("CZYTNIKI/Czytnik.001/NAZWA.DAT"), "Brama\r\n");
    }

    // A loader, what it answers on the tree above (and how many boxes it
    // shows there), and what it answers, with or without the box of a
    // missing folder, when its folder cannot be entered.
    struct Loader {
        const char* nazwa;
        std::function<std::string()> wywolaj;
        std::string zdrowy;
        size_t pudelkaZdrowe;
        std::string bezKatalogu;
        bool komunikat;
    };
    std::vector<Loader> loadery()
    {
        return {
            {"WczytajPracownikow(lista)",
             [this] {
                 const bool ok =
                     WczytajPracownikow(k, kListaPracownikow, listy, postep, tabele, [this] { ++zwolnienia; });
                 return std::to_string(ok) + " " + std::to_string(listy.listy[kListaUszkodzonych].size()) + " " +
                        std::to_string(zwolnienia) + " " + std::to_string(seams.ends.size());
             },
             "1 2 0 0", 0, "0 0 1 1", true},
            // The second file of card 7 draws the warning of repeated cards.
            {"ZbudujListeKart",
             [this] { return std::to_string(ZbudujListeKart(k, karty, powtorzone, UszkodzonePliki::Pomin)); }, "2", 1,
             "0", true},
            {"CzytajNazwiskoKarty",
             [this] {
                 QString imie, nazwisko;
                 const bool ok = CzytajNazwiskoKarty(k, 7, imie, nazwisko);
                 return std::to_string(ok) + " " + nazwisko.toStdString();
             },
             "1 Kowal", 0, "0 ", true},
            {"ZnajdzPowtorzoneNumery",
             [this] {
                 powtorzone.fill(true);
                 ZnajdzPowtorzoneNumery(k, powtorzone);
                 return std::to_string(std::count(powtorzone.begin(), powtorzone.end(), true)) + " " +
                        std::to_string(powtorzone[6]);
             },
             "1 1", 0, "0 0", false},
            {"WczytajPracownikow(tabela)",
             [this] {
                 const int16_t w = WczytajPracownikow(k, pracownicy, nullptr);
                 return std::to_string(w) + " " + std::to_string(pracownicy[7].present);
             },
             "-1 1", 0, "0 0", false},
            {"CzytajPlikPracownika",
             [this] {
                 QString imie, nazwisko, plan, grupa;
                 const int16_t w = CzytajPlikPracownika(k, 7, imie, nazwisko, plan, grupa);
                 return std::to_string(w) + " " + nazwisko.toStdString();
             },
             "-1 Kowal", 0, "0 ", false},
            {"WczytajListeCzytnikow",
             [this] {
                 std::vector<ReaderEntry> lista;
                 return std::to_string(WczytajListeCzytnikow(k, lista));
             },
             "1", 0, "0", false},
            {"WczytajCzytniki",
             [this] {
                 WczytajCzytniki(k, czytniki, nullptr);
                 return std::to_string(czytniki[1].present);
             },
             "1", 0, "0", false},
        };
    }

    const fs::path gdzieIndziej = tree.path() / "gdzie indziej";
    fs::path przed;  // the current folder before each call, as the system spells it
    std::vector<PozycjaTabeliKart> karty;
    EmployeeTable pracownicy;
    ReaderTable czytniki;
    int zwolnienia = 0;
};

TEST_F(BiezacyKatalog, LoadersLeaveTheCurrentFolderWhereItWas)
{
    for (const Loader& l : loadery()) {
        seams.boxes.clear();
        for (size_t i = 0; i < l.pudelkaZdrowe; ++i)
            seams.answer(seams::Answer::Ok);
        EXPECT_EQ(l.wywolaj(), l.zdrowy) << l.nazwa;
        EXPECT_EQ(seams.boxes.size(), l.pudelkaZdrowe) << l.nazwa;
        EXPECT_EQ(fs::current_path(), przed) << l.nazwa;
    }
    EXPECT_TRUE(bledy.empty());
}

// Missing, a file in the folder's place, and a folder without the right to
// search it: every loader answers as it does for a missing folder, and the
// employee loaders show their box.
TEST_F(BiezacyKatalog, AFolderThatCannotBeEnteredAnswersAsAMissingOne)
{
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> zepsucia = {
        {"brak", [](const fs::path& p) { fs::remove_all(p); }},
        {"plik", [](const fs::path& p) {
             fs::remove_all(p);
             writeFile(p, "x");
         }},
        {"zamkniety", [](const fs::path& p) { fs::permissions(p, fs::perms::none); }},
    };
    // Root searches any folder: the test gives that right up, so that the
    // closed folder is closed to it as well.
    const testing_support::BezPrawAdministratora bezPraw;
    const fs::path personel = dane("PERSONEL");
    const fs::path czytnikow = dane("CZYTNIKI");
    for (const auto& [jak, zepsuj] : zepsucia) {
        zepsuj(personel);
        zepsuj(czytnikow);
        if (std::string_view(jak) == "zamkniety") {
            // A closed folder that still lets the test in shows nothing.
            std::error_code wejscie;
            fs::current_path(personel, wejscie);
            fs::current_path(gdzieIndziej);
            if (!wejscie)
                GTEST_SKIP() << "root passes any folder's search right, and the system would not take it away";
        }
        for (const Loader& l : loadery()) {
            seams.boxes.clear();
            seams.ends.clear();
            zwolnienia = 0;
            if (l.komunikat)
                seams.answer(seams::Answer::Ok);
            EXPECT_EQ(l.wywolaj(), l.bezKatalogu) << jak << ": " << l.nazwa;
            EXPECT_EQ(fs::current_path(), przed) << jak << ": " << l.nazwa;
            if (l.komunikat) {
                ASSERT_EQ(seams.boxes.size(), 1u) << jak << ": " << l.nazwa;
                EXPECT_EQ(seams.boxes[0].text, kBrakKatalogu) << jak << ": " << l.nazwa;
                EXPECT_EQ(seams.boxes[0].icon, seams::Icon::None) << jak << ": " << l.nazwa;
            } else {
                EXPECT_TRUE(seams.boxes.empty()) << jak << ": " << l.nazwa;
            }
        }
        EXPECT_TRUE(bledy.empty()) << jak;
        // The tree as it was, for the next way of breaking it.
        for (const fs::path& p : {personel, czytnikow}) {
            if (fs::is_directory(p))
                fs::permissions(p, fs::perms::owner_all);
            fs::remove_all(p);
        }
        zbuduj();
    }
}

// Clearing a reader's flag names the file bare, so that one routine leaves
// the reader's folder current.
TEST_F(BiezacyKatalog, TheRcpFlagLeavesTheReadersFolderCurrent)
{
    UstawFlageRCP(k, 1, true);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dane("CZYTNIKI/Czytnik.001")));
    fs::current_path(gdzieIndziej);
    UstawFlageRCP(k, 1, false);
    EXPECT_FALSE(fs::exists(dane("CZYTNIKI/Czytnik.001/RCP.FLG")));
    EXPECT_FALSE(fs::exists(gdzieIndziej / "RCP.FLG"));
    EXPECT_TRUE(bledy.empty());
}

} // namespace
