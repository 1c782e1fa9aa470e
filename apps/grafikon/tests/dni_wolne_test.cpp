/*
 * Checks how grafikon::WczytajDniWolne loads the free-day file WOLNE.DAT from the plan folder into
 * grafikon::globalne(). Each record is built with dniwolne::Zbuduj and encoded with
 * dniwolne::Koduj. After loading, each date's day is moved into the year 2000 with its year kept
 * apart, its description is trimmed and the read flag is set. A bad record stops the read with one
 * critical box, keeping the records before it, and a file held under another user's lock ends the
 * program. The presence plan save then marks the loaded days in the words it writes.
 */
#include "czas.h"
#include "dni_wolne.h"
#include "edytor_fake.h"
#include "zapis.h"

#include <dniwolne/dniwolne.h>
#include <planfile/plan_build.h>
#include <platform/le.h>

#include <QProcess>

namespace grafikon_test {
namespace {

using testing_support::readFile;
using testing_support::writeFile;

// Minute number of midnight on the given date: the day number from grafikon::dzienDaty times 1440
// minutes per day, so day d starts at minute d*1440.
int32_t minuta(int rok, int miesiac, int dzien) { return grafikon::dzienDaty(QDate(rok, miesiac, dzien)) * 1440; }

std::string rekord(int32_t data, const QString& opis, uint8_t cykl)
{
    // Zbuduj is told only whether cykl is non-zero; setting the field afterwards lets values above
    // 1, such as the 2 in the first test, reach the encoded bytes.
    dniwolne::DzienWolny d = dniwolne::Zbuduj(data, opis, cykl != 0);
    d.cykl = cykl;
    return dniwolne::Koduj(d);
}

class DniWolne : public GrafikonFixture {
protected:
    fs::path wolne() const { return plany() / "WOLNE.DAT"; }
};

TEST_F(DniWolne, EachDayIsSplitIntoItsDayInTheYear2000AndItsYear)
{
    writeFile(wolne(), rekord(minuta(2004, 5, 3), "  Święto  ", 0) + rekord(minuta(2004, 11, 11), "Niepodległość", 1) +
                           rekord(minuta(2004, 2, 29), "Przestępny", 2));
    grafikon::WczytajDniWolne();
    ASSERT_TRUE(seams.ends.empty());
    const auto& g = grafikon::globalne();
    ASSERT_TRUE(g.DniWolneWczytane);
    ASSERT_EQ(g.DniWolne.size(), 3u);
    // A 2004 date comes back as the same day in 2000 with rok 4, even 29 February, which 2000 also
    // has.
    EXPECT_EQ(g.DniWolne[0].data, minuta(2000, 5, 3));
    EXPECT_EQ(g.DniWolne[0].rok, 4);
    EXPECT_EQ(g.DniWolne[0].opis, "Święto");
    EXPECT_EQ(g.DniWolne[1].data, minuta(2000, 11, 11));
    EXPECT_EQ(g.DniWolne[1].opis, "Niepodległość");
    EXPECT_EQ(g.DniWolne[2].data, minuta(2000, 2, 29));
    EXPECT_EQ(g.DniWolne[2].cykl, 2);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(DniWolne, ABadThirdRecordKeepsTheTwoBeforeItWithOneMessage)
{
    // -1440 is the minute count of the day before day 0, which the reader rejects; the fourth
    // record, after it, is never loaded.
    writeFile(wolne(), rekord(minuta(2004, 5, 3), "a", 0) + rekord(minuta(2004, 5, 4), "b", 0) +
                           rekord(-1440, "c", 0) + rekord(minuta(2004, 5, 6), "d", 0));
    grafikon::WczytajDniWolne();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Błędny plik. Odczyt danych dni wolnych anulowany.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(lastBox().title, "Edytor planu pracy");
    EXPECT_TRUE(grafikon::globalne().DniWolneWczytane);
    ASSERT_EQ(grafikon::globalne().DniWolne.size(), 2u);
    EXPECT_EQ(grafikon::globalne().DniWolne[1].data, minuta(2000, 5, 4));
    EXPECT_TRUE(seams.ends.empty());
}

TEST_F(DniWolne, AnEmptyFileIsLoadedWithNoDays)
{
    writeFile(wolne(), "");
    grafikon::WczytajDniWolne();
    EXPECT_TRUE(grafikon::globalne().DniWolneWczytane);
    EXPECT_TRUE(grafikon::globalne().DniWolne.empty());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(DniWolne, PresencePlanTakesTheDaysOnlyWhenTheFileWasRead)
{
    // 1..3 January 2000, every weekday a working day, the option ticked.
    auto zapisz = [this](const char* nazwa) {
        // Three days, 1 to 3 January 2000, with the day starting at 00:00 and a norm of 8 hours.
        edytor.ustawZakres(Zakres::Edytor, QDate(2000, 1, 1), QDate(2000, 1, 3));
        edytor.wpisz(Pole::StartDnia, 0, "00:00");
        edytor.wpisz(Pole::Norma, 0, "08:00");
        for (int k = 0; k < 42; ++k)
            edytor.ustawDzien(k, "2", 0);
        edytor.chkDniWolne = true;
        EXPECT_TRUE(grafikon::ZapiszPlanBezPlanuPracy(nazwa, false, false));
        const auto r = planfile::readPlanFile(plan(nazwa));
        EXPECT_TRUE(r.ok()) << r.message;
        std::vector<uint32_t> obszary;
        const std::string b = readFile(plan(nazwa));
        // The file's first 32-bit value gives the offset where the day words begin; from each
        // 4-byte word after it, the three bits from bit 26 up are kept, one word per day of the
        // range.
        for (size_t i = static_cast<size_t>(platform::getI32(b.data())); i + 4 <= b.size(); i += 4)
            obszary.push_back(platform::getU32(b.data() + i) >> 26 & 7u);
        return obszary;
    };

    grafikon::WczytajDniWolne();  // no WOLNE.DAT
    EXPECT_FALSE(grafikon::globalne().DniWolneWczytane);
    // Without the file the read flag stays false, and the save marks no day even with the option
    // ticked.
    EXPECT_EQ(zapisz("BEZ"), (std::vector<uint32_t>{2, 2, 2}));

    // The record for 2 January 2004 with cykl 1 marks 2 January 2000, the second day of the range,
    // which then carries 4 instead of 2.
    writeFile(wolne(), rekord(minuta(2004, 1, 2), "Drugi stycznia", 1));
    grafikon::WczytajDniWolne();
    EXPECT_EQ(zapisz("Z"), (std::vector<uint32_t>{2, 4, 2}));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(DniWolne, ALockHeldElsewhereEndsTheProgram)
{
    writeFile(wolne(), rekord(minuta(2004, 5, 3), "a", 0));
    QProcess holder;
    // The helper gets the program folder, the data folder, the holder name the lock shows and two
    // further names; it prints zajeta once it holds the lock.
    holder.start(LOCK_HOLDER, {QString::fromStdString(binDir().string()), QString::fromStdString(tree.dane().string()),
                               "kadry z PC02", "EditFree", "FreeDays"});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "zajeta");

    // Finding the lock taken, the read shows one box naming its holder, reports end code 1 through
    // seams.ends and leaves the read flag false.
    grafikon::WczytajDniWolne();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Zapis danych niemożliwy.Dostęp do danych zablokowany przez: kadry z PC02."
                              "\rPoczekaj aż zostanie zwolniony i spróbuj ponownie.");
    EXPECT_EQ(lastBox().title, "Edytor planu pracy");
    EXPECT_EQ(seams.ends, std::vector<int>{1});
    EXPECT_FALSE(grafikon::globalne().DniWolneWczytane);

    // The test then waits up to 30 seconds for the helper to exit after its input is closed.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
}

} // namespace
} // namespace grafikon_test
