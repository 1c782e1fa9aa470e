/*
 * Tests grafikon::SprawdzHarmonogramy, which checks the work and break hours of each schedule
 * through the editor bound in the globals, along with the save and reset code around it. A shift
 * that ends before it starts is kept in order by adding a day to its later times. Each fault shows
 * one exclamation box and moves focus to a named field. A save stops at a fault in any schedule
 * but the free one, even a schedule no day uses, and WyczyscHarmonogramy empties only the schedule
 * fields.
 */
#include "edytor_fake.h"
#include "harmonogramy.h"
#include "zapis.h"

namespace grafikon_test {
namespace {

using Harmonogramy = GrafikonFixture;

// One field entry: its kind, its schedule index and the text typed into it.
struct Wpis {
    Pole pole;
    int indeks;
    const char* tekst;
};

TEST_F(Harmonogramy, NightShiftIsOrderedAcrossMidnightAndItsBreakAccepted)
{
    // Schedule 2: work from 22:00 to 06:00 with a break from 02:00 to 02:30, each typed and then
    // left.
    for (const Wpis& w : {Wpis{Pole::Od, 2, "22:00"}, Wpis{Pole::Do, 2, "06:00"}, Wpis{Pole::PrzeOd, 2, "02:00"},
                          Wpis{Pole::PrzeDo, 2, "02:30"}})
        edytor.wpisz(w.pole, w.indeks, w.tekst);
    EXPECT_TRUE(grafikon::SprawdzHarmonogramy());
    EXPECT_TRUE(seams.boxes.empty());
    // Stored values stay ordered; the texts stay as typed.
    EXPECT_EQ(edytor.wartosc(Pole::Od, 2), "1320");
    // 06:00 is 360 minutes, earlier than the start at 1320, so it becomes 360 + 1440 = 1800; the
    // break's 120 and 150 likewise become 1560 and 1590.
    EXPECT_EQ(edytor.wartosc(Pole::Do, 2), "1800");
    EXPECT_EQ(edytor.wartosc(Pole::PrzeOd, 2), "1560");
    EXPECT_EQ(edytor.wartosc(Pole::PrzeDo, 2), "1590");
    EXPECT_EQ(edytor.tekst(Pole::Do, 2), "06:00");
    // A second check changes nothing more.
    EXPECT_TRUE(grafikon::SprawdzHarmonogramy());
    // The day is not added twice, because the stored 1590 already lies past the start.
    EXPECT_EQ(edytor.wartosc(Pole::PrzeDo, 2), "1590");
}

TEST_F(Harmonogramy, FaultsShowTheirMessageAndFocus)
{
    const QString f1 = "Sprawdź poprawność wpisu w polu.";
    const QString f2 = "Błędny wpis godzin przerw. Proszę uzupełnić wpis w polu tekstowym.";
    const QString f3 = "Błędny wpis godzin przerw. Godziny przerw nie występują w obszarze pracy.";
    struct Przypadek {
        const char* co;
        std::vector<Wpis> wpisy;
        QString tekst;
        QString fokus;
    };
    // A four-character text such as 8:00 never gets a stored value, and each such fault moves
    // focus to the Od field of the same schedule.
    const std::vector<Przypadek> przypadki = {
        {"break outside a night shift", {{Pole::Od, 0, "22:00"}, {Pole::Do, 0, "06:00"}, {Pole::PrzeOd, 0, "21:00"},
                                         {Pole::PrzeDo, 0, "21:30"}}, f3, "txtPrzeOd(0)"},
        {"empty break in a day shift", {{Pole::Od, 1, "08:00"}, {Pole::Do, 1, "16:00"}, {Pole::PrzeOd, 1, "12:00"},
                                        {Pole::PrzeDo, 1, "12:00"}}, f3, "txtPrzeOd(1)"},
        {"half a break", {{Pole::Od, 3, "08:00"}, {Pole::Do, 3, "16:00"}, {Pole::PrzeOd, 3, "12:00"}}, f2,
         "txtPrzeOd(3)"},
        {"other half of a break", {{Pole::Od, 5, "08:00"}, {Pole::Do, 5, "16:00"}, {Pole::PrzeDo, 5, "12:00"}}, f2,
         "txtPrzeOd(5)"},
        {"four characters in work to", {{Pole::Do, 6, "8:00"}}, f1, "txtOd(6)"},
        {"four characters in break to", {{Pole::PrzeDo, 1, "8:00"}}, f1, "txtOd(1)"},
        {"four characters in a window", {{Pole::Pozostale, 2, "8:00"}}, f1, "txtOd(2)"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.co);
        // A fresh editor for each case keeps the fields of earlier cases out; it is destroyed at
        // the end of each pass, which is why the fixture's editor is bound again after the loop.
        EdytorFake swiezy;
        grafikon::globalne().edytor = &swiezy;
        // A four-character text stands in the field as it is (the field's
        // own check is the editor's); the others are typed and left.
        for (const Wpis& w : p.wpisy)
            if (QString(w.tekst).size() == 4)
                swiezy.ustawTekst(w.pole, w.indeks, w.tekst);
            else
                swiezy.wpisz(w.pole, w.indeks, w.tekst);
        // Counting the boxes beforehand checks that each case shows exactly one box of its own.
        const size_t przed = seams.boxes.size();
        EXPECT_FALSE(grafikon::SprawdzHarmonogramy());
        ASSERT_EQ(seams.boxes.size(), przed + 1);
        EXPECT_EQ(lastBox().text, p.tekst);
        EXPECT_EQ(lastBox().icon, seams::Icon::Exclamation);
        EXPECT_EQ(lastBox().title, "Edytor planu pracy");
        EXPECT_EQ(swiezy.fokus, p.fokus);
    }
    grafikon::globalne().edytor = &edytor;
}

// The free schedule is never checked; every other one is, used or not.
TEST_F(Harmonogramy, UnusedFaultyScheduleBlocksTheSave)
{
    edytor.wpisz(Pole::PrzeOd, 4, "12:00");  // free schedule: ignored
    edytor.wpisz(Pole::Od, 0, "08:00");
    edytor.wpisz(Pole::Do, 0, "16:00");
    edytor.wpisz(Pole::Od, 6, "08:00");
    edytor.wpisz(Pole::Do, 6, "16:00");
    edytor.wpisz(Pole::PrzeOd, 6, "12:00");  // no day uses schedule 6
    auto& g = grafikon::globalne();
    // Two days in the table and changes marked unsaved, so the test can see that the mark survives
    // the refused save.
    g.PierwszyDzienTablicy = 0;
    g.TablicaDni = {0, 0};
    g.ZmianyNiezapisane = true;
    EXPECT_FALSE(grafikon::ZapiszPlanHarmonogramowy("BIURO", true));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(edytor.fokus, "txtPrzeOd(6)");
    // Refused at the check, the save writes neither the plan nor its copy under TEMP.
    EXPECT_FALSE(fs::exists(plan("BIURO")));
    EXPECT_FALSE(fs::exists(tree.path() / "TEMP" / "BIURO.PLN"));
    EXPECT_TRUE(g.ZmianyNiezapisane);
}

TEST_F(Harmonogramy, ScheduleFieldReset)
{
    edytor.wpisz(Pole::Od, 6, "08:00");
    edytor.wpisz(Pole::Pozostale, 3, "01:00");
    edytor.wpisz(Pole::Norma, 0, "08:00");
    grafikon::WyczyscHarmonogramy();
    for (Pole p : {Pole::Od, Pole::Do, Pole::PrzeOd, Pole::PrzeDo})
        for (int i = 0; i < 7; ++i) {
            // An empty written text, rather than (nic), shows that the reset wrote each field.
            EXPECT_EQ(edytor.wpisany(p, i), "");
            EXPECT_EQ(edytor.wartosc(p, i), "-1");
        }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(edytor.wartosc(Pole::Pozostale, i), "-1");
    EXPECT_EQ(edytor.tekst(Pole::Norma, 0), "08:00");  // not a schedule field
}

} // namespace
} // namespace grafikon_test
