// The passage list's run without its window: each outcome's message and what
// becomes of the exchange file, the library stood in for.
#include "globalne.h"
#include "platform/file.h"
#include "platform/le.h"
#include "przeliczenie.h"
#include "seams/scripted.h"
#include "testing/temp_tree.h"
#include "textcode/minuty.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using eksport_zdarzen::Zdarzenie;

// One exchange-file record of 8 bytes: a 32-bit minute, a 16-bit card, then one byte each for type
// and reader.
std::string rekord(const Zdarzenie& z)
{
    std::string b;
    platform::putI32(b, z.minuta);
    platform::putU16(b, z.karta);
    platform::putU8(b, z.typ);
    platform::putU8(b, z.czytnik);
    return b;
}

// The progress window and the library as a test plays them.
class Otoczenie : public frm_eksportuj::Postep, public jz::OtoczenieRaportu {
public:
    // Texts from pokaz and ustawStatus, in the order they came.
    std::vector<std::string> statusy;
    bool pokazane = false;
    bool anuluj = false;
    // Returned by ustawKatalog; a non-zero value stands for a failure to reach the folder.
    int32_t bladKatalogu = 0;
    uint8_t wynikEksportu = 0;
    std::string zawartosc;
    // When set, the written file is reopened with no sharing and kept open until reset.
    bool trzymaj = false;  // another program holds the file once written
    std::optional<platform::File> trzymany;
    std::string katalog;
    int32_t od = 0, do_ = 0;
    // Copies of the masks the library was given, sized as the masks.
    std::array<uint8_t, 1000> karty{};
    std::array<uint8_t, 251> czytniki{};
    int eksporty = 0;

    void pokaz(const QString& status) override
    {
        pokazane = true;
        statusy.push_back(status.toStdString());
    }
    void ukryj() override {}
    void ustawStatus(const QString& tekst) override { statusy.push_back(tekst.toStdString()); }
    void ustawPasek(int) override {}
    bool przerwano() override { return anuluj; }
    void wyczyscPrzerwanie() override {}
    VelProgress* pasekBiblioteki() override { return nullptr; }
    int32_t ustawKatalog(const std::string& k) override
    {
        katalog = k;
        return bladKatalogu;
    }
    // Exactly 1000 card and 251 reader bytes are copied from the pointers, so the masks passed in
    // must be at least that long.
    uint8_t eksportuj(const std::string& plik, int32_t poczatek, int32_t koniec, const uint8_t* k, const uint8_t* c,
                      VelProgress*) override
    {
        ++eksporty;
        od = poczatek;
        do_ = koniec;
        std::copy(k, k + karty.size(), karty.begin());
        std::copy(c, c + czytniki.size(), czytniki.begin());
        testing_support::writeFile(plik, zawartosc);
        if (trzymaj)
            trzymany = platform::File::open(plik, platform::Access::ReadWrite, platform::Share::None,
                                            platform::Disposition::OpenExisting);
        return wynikEksportu;
    }
};

class Przeliczenie : public ::testing::Test {
protected:
    // Globals are reset before and after each test, and the data path is the temporary tree.
    Przeliczenie()
    {
        jz::noweWartosci();
        jz::globalne().SciezkaDanych = QString::fromStdString(drzewo.path().string());
    }
    ~Przeliczenie() override { jz::noweWartosci(); }
    // A missing TEMP folder gives an empty list instead of a throw.
    std::vector<fs::path> wTemp() const
    {
        std::vector<fs::path> out;
        if (fs::exists(drzewo.path() / "TEMP"))
            for (const auto& e : fs::directory_iterator(drzewo.path() / "TEMP"))
                out.push_back(e.path());
        return out;
    }

    testing_support::TempDataTree drzewo;
    seams::ScriptedSeams seams;
};

// The day's first minute plus whole hours, so hour 9 adds 540.
int32_t minuta(QDate dzien, int godzina = 0) { return textcode::minutyDnia(dzien) + godzina * 60; }

TEST_F(Przeliczenie, EachOutcomeItsMessageAndWhatBecomesOfTheExchangeFile)
{
    const QDate d3(2004, 3, 3), d7(2004, 3, 7);
    const std::string dwa = rekord({minuta(d3, 8), 7, 0, 3}) + rekord({minuta(d7, 9), 9, 1, 0});
    // No exchange file made, one left in TEMP, or one made and then deleted.
    enum class Plik { Brak, Zostaje, Usuniety };
    // How the outcomes map to the rows. A start past the last day, or no TEMP, stops before any
    // file exists. An unreachable folder makes the file but skips the export, then deletes it.
    // Library codes 4 and 63, a held file, or fewer than 8 bytes all keep the file. Only code 4,
    // the held file and the short file show a box; code 63 shows none.
    struct Case {
        const char* nazwa;
        QDate od;
        std::vector<int> czytniki;  // ticked readers
        bool bezTemp;
        int32_t bladKatalogu;
        uint8_t wynikEksportu;
        std::string zawartosc;
        bool trzymaj, anuluj;
        const char* komunikat;  // none: no box
        seams::Icon ikona;
        Plik plik;
        size_t rekordow;
    } cases[] = {
        {"finished", d3, {}, false, 0, 0, dwa, false, false, nullptr, {}, Plik::Usuniety, 2},
        {"first day after the last", QDate(2004, 3, 8), {}, false, 0, 0, dwa, false, false,
         "Niepoprawny zakres eksportowania.", seams::Icon::Information, Plik::Brak, 0},
        {"no TEMP folder", d3, {}, true, 0, 0, dwa, false, false, "Nie odnaleziono pliku \r",
         seams::Icon::Critical, Plik::Brak, 0},
        {"data directory unreachable", d3, {}, false, ENOENT, 0, dwa, false, false, "Plik  nieistnieje \r",
         seams::Icon::Critical, Plik::Usuniety, 0},
        {"library fault", d3, {}, false, 0, 4, dwa, false, false, "Błąd chronologi danych.", seams::Icon::Critical,
         Plik::Zostaje, 0},
        {"library stopped", d3, {}, false, 0, 63, dwa, false, false, nullptr, {}, Plik::Zostaje, 0},
        {"file held by another program", d3, {}, false, 0, 0, dwa, true, false,
         "Nieudana próba przygotowania danych do raportu.", seams::Icon::Critical, Plik::Zostaje, 0},
        {"no whole record", d3, {}, false, 0, 0, std::string(7, '\1'), false, false,
         "Brak danych dla ustawionych parametrów raportu.", seams::Icon::Information, Plik::Zostaje, 0},
        {"only hand-added events, a reader ticked", d3, {3}, false, 0, 0, rekord({minuta(d7, 9), 9, 1, 0}), false,
         false, "Brak danych dla ustawionych parametrów raportu.", seams::Icon::Information, Plik::Usuniety, 0},
        {"cancelled while reading", d3, {}, false, 0, 0, dwa, false, true, nullptr, {}, Plik::Usuniety, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        if (c.bezTemp)
            fs::remove_all(drzewo.path() / "TEMP");
        else
            fs::create_directories(drzewo.path() / "TEMP");
        // TEMP is emptied so each case sees only its own file.
        for (const fs::path& p : wTemp())
            fs::remove(p);
        seams.boxes.clear();
        Otoczenie o;
        o.bladKatalogu = c.bladKatalogu;
        o.wynikEksportu = c.wynikEksportu;
        o.zawartosc = c.zawartosc;
        o.trzymaj = c.trzymaj;
        o.anuluj = c.anuluj;
        jz::ZadanieRaportu z;
        z.od = c.od;
        z.do_ = d7;
        z.maski = jz::MaskiWyboru({}, c.czytniki);
        z.katalogTemp = (drzewo.path() / "TEMP").string();
        // Ok is queued only where a box is expected.
        if (c.komunikat)
            seams.answer(seams::Answer::Ok);

        // The run and its message are separate calls; the message is shown from the result alone.
        const jz::WynikRaportu w = jz::PrzygotujRaport(jz::globalne(), z, o, o);
        jz::PokazKomunikatRaportu(jz::globalne(), w);
        // The held handle is closed before the files are checked and removed.
        o.trzymany.reset();

        if (c.komunikat) {
            ASSERT_EQ(seams.boxes.size(), 1u);
            EXPECT_TRUE(seams.boxes[0].text.startsWith(QString::fromUtf8(c.komunikat)))
                << seams.boxes[0].text.toStdString();
            EXPECT_EQ(seams.boxes[0].icon, c.ikona);
            EXPECT_EQ(seams.boxes[0].title, "Raderuri zuzuvuz");
        } else {
            EXPECT_TRUE(seams.boxes.empty());
        }
        // The result is ready only when at least one record was read.
        EXPECT_EQ(w.gotowe(), c.rekordow > 0);
        // The period's texts are set whatever the outcome.
        EXPECT_EQ(jz::globalne().OkresOd, c.od.toString("dd-MM-yyyy"));
        EXPECT_EQ(jz::globalne().OkresDo, "07-03-2004");
        // The progress window shows once the exchange file exists.
        EXPECT_EQ(o.pokazane, c.plik != Plik::Brak);
        // The export runs only once the file exists and the folder was reached.
        EXPECT_EQ(o.eksporty, c.plik == Plik::Brak || c.bladKatalogu ? 0 : 1);
        switch (c.plik) {
        case Plik::Brak:
        case Plik::Usuniety: EXPECT_TRUE(wTemp().empty()); break;
        case Plik::Zostaje:
            ASSERT_EQ(wTemp().size(), 1u);
            // The result names the file it left.
            EXPECT_EQ(wTemp()[0], fs::path(w.etap.plikTymczasowy));
            EXPECT_EQ(testing_support::readFile(wTemp()[0]), c.zawartosc);
            break;
        }
        if (c.rekordow) {
            EXPECT_EQ(jz::globalne().TabelaZdarzen.size(), c.rekordow);
        }
    }
}

// The library gets the days from the first midnight to the one after the
// last, the masks and the data directory; the stages' texts in order.
TEST_F(Przeliczenie, WhatTheLibraryIsAskedFor)
{
    Otoczenie o;
    o.zawartosc = rekord({minuta(QDate(2004, 3, 7), 9), 7, 0, 5});
    jz::ZadanieRaportu z;
    z.od = z.do_ = QDate(2004, 3, 7);
    z.maski = jz::MaskiWyboru({7}, {5});
    z.katalogTemp = (drzewo.path() / "TEMP").string();
    ASSERT_TRUE(jz::PrzygotujRaport(jz::globalne(), z, o, o).gotowe());
    // The library gets everything from the first day's midnight up to the midnight after the last
    // day.
    EXPECT_EQ(o.od, minuta(QDate(2004, 3, 7)));
    EXPECT_EQ(o.do_, minuta(QDate(2004, 3, 8)));
    EXPECT_EQ(fs::path(o.katalog), drzewo.dane());
    EXPECT_EQ(o.karty[7], 1);
    EXPECT_EQ(o.karty[8], 0);
    EXPECT_EQ(o.czytniki[5], 1);
    // Reader 0 is always asked for, even with only reader 5 ticked.
    EXPECT_EQ(o.czytniki[0], 1);  // always asked for, for the deletions
    EXPECT_EQ(o.czytniki[3], 0);
    EXPECT_EQ(jz::globalne().MaskaKart, o.karty);
    EXPECT_EQ(jz::globalne().MaskaCzytnikow, o.czytniki);
    // The two stages' texts, one from showing the window and one set after it.
    EXPECT_EQ(o.statusy, (std::vector<std::string>{"Przygotowanie danych do raportu", "Odczyt zdarzeń"}));
    EXPECT_EQ(jz::globalne().TabelaZdarzen, (std::vector<Zdarzenie>{{minuta(QDate(2004, 3, 7), 9), 7, 0, 5}}));
}

// Empty choices select every card and reader and keep hand-added events. Numbers out of range are
// ignored, so a choice holding only such numbers acts as empty.
TEST(MaskiWyboru, NothingTickedMeansEveryoneAndTheHandAddedEvents)
{
    struct Case {
        const char* nazwa;
        std::vector<int> karty, czytniki;
        uint8_t karta500, czytnik3;
        bool zReczymi;
    } cases[] = {
        {"nothing ticked", {}, {}, 1, 1, true},
        {"some ticked", {7, 999}, {5, 250}, 0, 0, false},
        {"only numbers out of range", {1000, -1}, {251}, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        const eksport_zdarzen::Maski m = jz::MaskiWyboru(c.karty, c.czytniki);
        EXPECT_EQ(m.karty[500], c.karta500);
        EXPECT_EQ(m.czytniki[3], c.czytnik3);
        // Reader 0 is set in every case.
        EXPECT_EQ(m.czytniki[0], 1);
        EXPECT_EQ(m.zReczymi, c.zReczymi);
        for (const int k : c.karty) {
            if (k >= 0 && k < 1000) {
                EXPECT_EQ(m.karty[static_cast<size_t>(k)], 1);
            }
        }
        for (const int r : c.czytniki) {
            if (r >= 0 && r < 251) {
                EXPECT_EQ(m.czytniki[static_cast<size_t>(r)], 1);
            }
        }
    }
}

} // namespace
