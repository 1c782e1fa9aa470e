/*
 * Tests how PrzydzielPlan writes the chosen plan into the files of the selected employees and
 * shows it in their rows. It keeps every other byte of each file, shows a progress window, and
 * asks Yes/No when a file has gone or is busy. Each test first loads the folder and selects rows
 * through wczytaj, then checks the bytes on disk against files built by
 * admindata::zapiszPlikPracownika or by hand. The last tests show that ZapiszPlanPracownika
 * refuses damaged files and failed writes without touching the file, and check the row helpers
 * that give the file stem and the number.
 */
#include "lista_fake.h"

#include <platform/le.h>
#include <textcode/textcode.h>

#include <cerrno>

namespace grafikon_test {
namespace {

using testing_support::readFile;

class Przydzial : public PracownicyFixture {
protected:
    // Removes any failing write hook a case installed, so later tests write normally.
    void TearDown() override
    {
        platform::setWriteHook(nullptr);
        PracownicyFixture::TearDown();
    }
    // Loads the list and selects the rows.
    void wczytaj(std::set<int> wybrane)
    {
        ASSERT_TRUE(grafikon::WczytajPracownikow(pasek));
        lista.wybrane = std::move(wybrane);
        grafikon::ZaznaczonePozycje();
    }
    std::string bajty(const std::string& nazwa) const { return readFile(personel() / nazwa); }
    // Three employees, rows in name order: AAA.001, BBB.002, CCC.003.
    void trzech()
    {
        zapisz("AAA.001", pracownik("Aaa", "Adam", 1, "STARY"));
        // Bbb's plan is the no-plan mark and it has a group, so the rewrite must keep a group
        // field.
        zapisz("BBB.002", pracownik("Bbb", "Beata", 2, "****", std::string("Kadry")));
        zapisz("CCC.003", pracownik("Ccc", "Cezary", 3));
    }
};

TEST_F(Przydzial, RewritesThePlanFieldByteForByte)
{
    // No group; three history records kept in their order.
    auto a = pracownik("Aaa", "Adam", 1, "STARY");
    // Unsorted stamps, so the test shows that the records are copied as they stand and not
    // reordered.
    a.history = {{0, 9}, {4320, 1}, {1440, 4}};
    zapisz("AAA.001", a);
    zapisz("BBB.002", pracownik("Bbb", "Beata", 2, "****", std::string("Kadry")));
    wczytaj({1, 2});

    // The plan text is padded: the file gets it trimmed, while the list keeps it as given.
    grafikon::PrzydzielPlan(" NOCNA ", okno);
    EXPECT_TRUE(seams.boxes.empty());

    // Header 6, "Aaa" 4, "Adam" 5, "NOCNA" 6: the history at byte 21, position 22.
    std::string e;
    platform::putI32(e, 22);
    // The header is an int32 history position followed by a uint16.
    platform::putU16(e, 0xBEEF);
    // The plan is written as its letters and a closing zero byte, 6 bytes for NOCNA.
    e += textcode::codeField("Aaa") + textcode::codeField("Adam") + std::string("NOCNA", 6);
    for (auto [s, c] : {std::pair<int32_t, uint16_t>{0, 9}, {4320, 1}, {1440, 4}}) {
        platform::putI32(e, s);
        platform::putU16(e, c);
    }
    EXPECT_EQ(bajty("AAA.001"), e);

    // With a group: it stays, and the history position moves with the plan.
    auto b = pracownik("Bbb", "Beata", 2, "NOCNA", std::string("Kadry"));
    EXPECT_EQ(bajty("BBB.002"), admindata::zapiszPlikPracownika(b));
    // 29 is the header 6, "Bbb" 4, "Beata" 6, "NOCNA" 6 and "Kadry" 6, plus one because the
    // position counts from 1.
    EXPECT_EQ(platform::getI32(bajty("BBB.002").data()), 6 + 4 + 6 + 6 + 6 + 1);

    EXPECT_EQ(lista.wiersze[0][3], " NOCNA ");  // the combo's text, unchanged
    EXPECT_EQ(lista.wiersze[1][3], " NOCNA ");
}

TEST_F(Przydzial, BrakWritesTheNoPlanMarkAndShowsBrak)
{
    trzech();
    wczytaj({1});
    grafikon::PrzydzielPlan("<BRAK>", okno);
    // Choosing <BRAK> writes the no-plan mark **** into the file.
    EXPECT_EQ(bajty("AAA.001"), admindata::zapiszPlikPracownika(pracownik("Aaa", "Adam", 1, "****")));
    EXPECT_EQ(lista.wiersze[0][3], "<BRAK>");
}

TEST_F(Przydzial, ProgressAndEditorAroundThreeRows)
{
    trzech();
    wczytaj({1, 2, 3});
    edytor.log.clear();
    grafikon::PrzydzielPlan("RANO", okno);
    // Three rows give progress steps of 25, between showing and hiding the window; the editor is
    // disabled for the run.
    EXPECT_EQ(okno.log, (QStringList{"pokaz", "25", "50", "75", "ukryj"}));
    EXPECT_EQ(edytor.log, (QStringList{"Enabled 0", "Enabled 1"}));
    for (const auto& w : lista.wiersze)
        EXPECT_EQ(w[3], "RANO");
}

TEST_F(Przydzial, NoRowSelectedWritesNothing)
{
    trzech();
    wczytaj({});
    const std::string przed = bajty("AAA.001");
    grafikon::PrzydzielPlan("RANO", okno);
    // With nothing selected the window still shows and hides, with no steps between.
    EXPECT_EQ(okno.log, (QStringList{"pokaz", "ukryj"}));
    EXPECT_EQ(bajty("AAA.001"), przed);
}

TEST_F(Przydzial, MissingAndBusyFilesAskWhetherToGoOn)
{
    const QString dalej = "\rCzy kontynuować przydzielanie planu dla pozostałych pracowników?";
    // What became of the second employee's file after the list was loaded.
    enum class Plik { Usuniety, Katalog, Zajety };
    const struct {
        const char* opis;
        Plik plik;
        seams::Answer odpowiedz;
        QString pytanie;
        seams::Icon ikona;
    } przypadki[] = {
        {"missing, No", Plik::Usuniety, seams::Answer::No,
         "Pracownik Bbb Beata został usunięty z bazy danych." + dalej, seams::Icon::Exclamation},
        {"missing, Yes", Plik::Usuniety, seams::Answer::Yes,
         "Pracownik Bbb Beata został usunięty z bazy danych." + dalej, seams::Icon::Exclamation},
        // A folder of the file's name is no employee file.
        {"a folder in its place, Yes", Plik::Katalog, seams::Answer::Yes,
         "Pracownik Bbb Beata został usunięty z bazy danych." + dalej, seams::Icon::Exclamation},
        {"busy, No", Plik::Zajety, seams::Answer::No,
         "Nie udana próba przydzielenia planu pracy dla pracownika: Bbb Beata" + dalej, seams::Icon::Critical},
        {"busy, Yes", Plik::Zajety, seams::Answer::Yes,
         "Nie udana próba przydzielenia planu pracy dla pracownika: Bbb Beata" + dalej, seams::Icon::Critical},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        fs::remove_all(personel());
        fs::create_directories(personel());
        seams.boxes.clear();
        okno.log.clear();
        zegar.sleeps = 0;
        trzech();
        wczytaj({1, 2, 3});
        // The bytes before the run, to check later whether each file was written.
        const std::string b = bajty("BBB.002"), c = bajty("CCC.003");
        const bool zajety = p.plik == Plik::Zajety;
        std::optional<InnyProgram> inny;
        if (zajety) {
            inny.emplace(personel() / "BBB.002");
        } else {
            fs::remove(personel() / "BBB.002");
            if (p.plik == Plik::Katalog)
                fs::create_directories(personel() / "BBB.002");
        }
        // Records the box and answers it with the case's choice.
        seams.hooks().box = [&](const seams::BoxRecord& r) -> std::optional<seams::Answer> {
            seams.boxes.push_back(r);
            return p.odpowiedz;
        };

        grafikon::PrzydzielPlan("RANO", okno);
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(lastBox().text, p.pytanie);
        EXPECT_EQ(lastBox().buttons, seams::Buttons::YesNo);
        EXPECT_EQ(lastBox().icon, p.ikona);
        EXPECT_EQ(lastBox().title, "Edytor planu pracy");
        // A busy file is retried with five waits; a missing one is reported at once.
        EXPECT_EQ(zegar.sleeps, zajety ? 5u : 0u);
        inny.reset();
        if (zajety) {
            // After the failed tries, the busy file still holds its old bytes.
            EXPECT_EQ(bajty("BBB.002"), b);
        }
        EXPECT_EQ(lista.wiersze[0][3], "RANO");
        // The failed row keeps its old plan whichever answer was given.
        EXPECT_EQ(lista.wiersze[1][3], "<BRAK>");
        const bool dalejPoszlo = p.odpowiedz == seams::Answer::Yes;
        EXPECT_EQ(lista.wiersze[2][3], dalejPoszlo ? "RANO" : "<BRAK>");
        // After No the run stops, so CCC.003 stays untouched; after Yes it is rewritten.
        EXPECT_EQ(bajty("CCC.003") == c, !dalejPoszlo);
        // After No, the progress window shows only the first step before it hides.
        EXPECT_EQ(okno.log, dalejPoszlo ? (QStringList{"pokaz", "25", "50", "75", "ukryj"})
                                        : (QStringList{"pokaz", "25", "ukryj"}));
    }
}

TEST_F(Przydzial, NamesChangedInTheFileSinceLoadingAreKept)
{
    zapisz("KOWALSKI.004", pracownik("Kowalski", "Jan", 4));
    wczytaj({1});
    // Renamed in the administrator program meanwhile; the stem still fits.
    zapisz("KOWALSKI.004", pracownik("Kowalski-Nowak", "Janusz", 4));
    grafikon::PrzydzielPlan("RANO", okno);
    EXPECT_TRUE(seams.boxes.empty());
    // The surname and first name come from the file as it is now, not from the list loaded
    // earlier.
    EXPECT_EQ(bajty("KOWALSKI.004"), admindata::zapiszPlikPracownika(pracownik("Kowalski-Nowak", "Janusz", 4, "RANO")));
}

TEST_F(Przydzial, AnEmptyGroupFieldIsDropped)
{
    zapisz("AAA.001", pracownik("Aaa", "Adam", 1, "****", std::string()));
    wczytaj({1});
    grafikon::PrzydzielPlan("RANO", okno);
    // An empty group field is not written back, so the file equals one made with no group.
    EXPECT_EQ(bajty("AAA.001"), admindata::zapiszPlikPracownika(pracownik("Aaa", "Adam", 1, "RANO")));
}

// Files the rewrite refuses are left byte for byte as they were.
TEST_F(Przydzial, DamagedFilesAndAFailedCommitLeaveTheFileAsItWas)
{
    auto dwie = pracownik("Aaa", "Adam", 1);
    dwie.history = {{0, 1}, {1440, 1}};
    std::string rozdarty = admindata::zapiszPlikPracownika(dwie);
    rozdarty.resize(rozdarty.size() - 2);
    std::string bezHistorii = admindata::zapiszPlikPracownika(pracownik("Aaa", "Adam", 1));
    bezHistorii.resize(bezHistorii.size() - 6);
    // A sound file, but its surname does not match the AAA stem it is saved under.
    std::string obcy = admindata::zapiszPlikPracownika(pracownik("Zenon", "Adam", 1));
    const std::string zdrowy = admindata::zapiszPlikPracownika(pracownik("Aaa", "Adam", 1));

    const struct {
        const char* opis;
        std::string bajty;
        bool zapisZawodzi;
    } przypadki[] = {
        {"torn last record", rozdarty, false},
        {"no history record", bezHistorii, false},
        {"another employee's file", obcy, false},
        {"failed commit", zdrowy, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The list is loaded from a sound file first; the file is then replaced with the case's
        // bytes.
        zapisz("AAA.001", zdrowy);
        ASSERT_TRUE(grafikon::WczytajPracownikow(pasek));
        zapisz("AAA.001", p.bajty);
        if (p.zapisZawodzi)
            platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
                errno = ENOSPC;
                return -1;
            });
        EXPECT_FALSE(grafikon::ZapiszPlanPracownika("AAA", "001", "RANO"));
        platform::setWriteHook(nullptr);
        // Whatever the cause of failure, the file keeps the bytes it had before the call.
        EXPECT_EQ(bajty("AAA.001"), p.bajty);
    }
}

TEST_F(Przydzial, RowHelpers)
{
    zapisz("WI_NIEWS.007", pracownik("Wiśniewski", "Piotr", 7));
    wczytaj({});
    // Rewrites the surname column of row 1 after the list was loaded.
    grafikon::WpiszDoListy(2, 1, "  Wiśniewski-Kowalska ");
    EXPECT_EQ(grafikon::NazwaPlikuPracownika(1), "WI_NIEWS");
    // The number comes from the same row's first column.
    EXPECT_EQ(grafikon::DanePracownikaZListy(1), "007");
}

} // namespace
} // namespace grafikon_test
