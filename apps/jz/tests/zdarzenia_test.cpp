// The texts of a passage row.
#include "jz_fixture.h"
#include "listy_jz.h"
#include "zdarzenia.h"

namespace {

using namespace jz_test;

// Minute 0 is midnight of 1 January 2000, and MinutyNaCzas reads a minute of the day, so 600 is
// ten hours.
TEST(Teksty, DatesTimesAndWeekdays)
{
    EXPECT_EQ(jz::MinutyNaDate(0), "01-01-2000");
    EXPECT_EQ(jz::MinutyNaCzas(5), "00:05");
    EXPECT_EQ(jz::MinutyNaCzas(600), "10:00");
    EXPECT_EQ(jz::MinutyNaCzas(1439), "23:59");
    struct Case {
        QDate dzien;
        const char* nazwa;
    } cases[] = {{{2000, 1, 1}, "So"}, {{2004, 3, 7}, "N "}, {{2004, 3, 6}, "So"}, {{2004, 3, 3}, "Śr"},
                 {{2004, 3, 1}, "Pn"}, {{2004, 3, 2}, "Wt"}, {{2004, 3, 4}, "Cz"}, {{2004, 3, 5}, "Pt"}};
    for (const Case& c : cases) {
        // Days since 1 January 2000 times 1440, plus 754 minutes (12:34), put each stamp inside
        // its day; 3 March 2004 is 1523 days on. Sunday's name is "N " with a trailing blank.
        const auto m = static_cast<int32_t>(QDate(2000, 1, 1).daysTo(c.dzien) * 1440 + 754);
        EXPECT_EQ(jz::DzienTygodnia(m), QString::fromUtf8(c.nazwa)) << c.dzien.toString().toStdString();
        EXPECT_EQ(jz::MinutyNaDate(m), c.dzien.toString("dd-MM-yyyy"));
    }
}

// The day's first and last minutes, leap days, a year's end and the highest
// stamp the event store holds: the time column counts from the day's midnight
// and the weekday is that day's.
TEST(Wiersz, TheTimeAndWeekdayAtTheEdgesOfADay)
{
    // 59 days after 1 January 2000 is 29 February, and 366 days is 1 January 2001. 1461 days are
    // the four years to 2004, so 1461 + 59 days is 29 February 2004. Here the Sunday date ends in
    // "N" with no blank.
    const struct {
        int32_t minuta;
        const char* data;
        const char* czas;
    } cases[] = {
        {0, "01-01-2000 So", "00:00"},
        {1439, "01-01-2000 So", "23:59"},
        {1440, "02-01-2000 N", "00:00"},
        {59 * 1440, "29-02-2000 Wt", "00:00"},
        {60 * 1440 - 1, "29-02-2000 Wt", "23:59"},
        {366 * 1440 - 1, "31-12-2000 N", "23:59"},
        {366 * 1440, "01-01-2001 Pn", "00:00"},
        {(1461 + 59) * 1440 + 1439, "29-02-2004 N", "23:59"},
        {67108863, "06-08-2127 Śr", "09:03"},
    };
    for (const auto& c : cases) {
        // With empty tables, only the date and column 3, where code 0 puts its time, are checked.
        const jz::WierszRaportu w = jz::zbudujWiersz({c.minuta, 1, 0, 1}, {}, {});
        EXPECT_EQ(w.kolumny[0], QString::fromUtf8(c.data)) << c.minuta;
        EXPECT_EQ(w.kolumny[3], QString::fromLatin1(c.czas)) << c.minuta;
    }
}

TEST(Wiersz, TheColumnsAndTheDateColour)
{
    admindata::EmployeeTable p;
    p[7].present = true;
    p[7].nazwisko = "Kowalski";
    p[7].imie = "Jan";
    admindata::ReaderTable c;
    c[3].present = true;
    // The name is padded to 30 characters, and the row shows it without the padding.
    c[3].nazwa = QString("Brama").leftJustified(30);
    auto m = [](QDate d, int h, int min) {
        return static_cast<int32_t>(QDate(2000, 1, 1).daysTo(d) * 1440 + h * 60 + min);
    };
    struct Case {
        eksport_zdarzen::Zdarzenie r;
        std::array<QString, 8> kolumny;
        int kolor;
    } cases[] = {
        {{m({2004, 3, 7}, 8, 0), 7, 0, 3}, {"07-03-2004 N", "003", "Brama", "08:00", "", "007", "Kowalski", "Jan"}, 3},
        {{m({2004, 3, 6}, 16, 5), 7, 1, 3}, {"06-03-2004 So", "003", "Brama", "", "16:05", "007", "Kowalski", "Jan"}, 2},
        {{m({2004, 3, 3}, 7, 45), 9, 2, 0}, {"03-03-2004 Śr", "000", "", "", "07:45Sł.", "009", "", ""}, 0},
        {{m({2004, 3, 3}, 7, 45), 9, 5, 3}, {"03-03-2004 Śr", "003", "Brama", "", "", "009", "", ""}, 0},
    };
    for (const Case& k : cases) {
        const jz::WierszRaportu w = jz::zbudujWiersz(k.r, p, c);
        EXPECT_EQ(w.kolumny, k.kolumny);
        EXPECT_EQ(w.kolor, k.kolor);
    }
    EXPECT_EQ(jz::kolorKodu(3), QColor(170, 30, 30));
    EXPECT_EQ(jz::kolorKodu(2), QColor(30, 170, 30));
    EXPECT_EQ(jz::kolorKodu(0), QColor(0, 0, 0));
}

} // namespace
