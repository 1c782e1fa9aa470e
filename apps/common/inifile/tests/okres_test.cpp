/*
 * Tests the period reading. Each setting of a content is fed in turn to wczytajDateOkresu, once
 * with the value as it stands and once with white space cut, and the [OD] and [DO] dates that
 * result are compared with the expected ones. It also checks which keys the function claims, and
 * that tekstDaty and dataWartosci give back each other's input.
 */
#include "inifile/okres.h"

#include <gtest/gtest.h>

using namespace inifile;

namespace {

// The period a content gives when its lines are taken in turn, as both
// programs take them; the [OD] picker takes no day before 01-01-2000, the
// [DO] picker any day.
Okres okresZ(std::string_view content, BialeZnaki biale)
{
    const PierwszeDni pierwsze{QDate(2000, 1, 1), QDate()};
    Okres okres;
    // The return value is ignored: lines with other keys simply leave the period as it was.
    for (const Setting& s : readSettings(content))
        wczytajDateOkresu(s, biale, pierwsze, okres);
    return okres;
}

TEST(OkresUstawien, LinesAndDatesWithAndWithoutTheWhiteSpace)
{
    // Spaces around a value are already cut when the setting is parsed, as the leading-blanks case
    // shows. So the two readings differ only where a tab or a no-break space touches the date.
    struct Case {
        const char* name;
        std::string content;
        QDate od, do_;                     // as the value stands; null: no value
        QDate odBezBialych, doBezBialych;  // with white space cut off
    } cases[] = {
        {"both", "[OD]=05-03-2004\r\n[DO]=20-03-2004\r\n", QDate(2004, 3, 5), QDate(2004, 3, 20),
         QDate(2004, 3, 5), QDate(2004, 3, 20)},
        {"leading blanks", "   [OD]=05-03-2004\r\n\t\r\n  [DO]= 20-03-2004 \r\n", QDate(2004, 3, 5),
         QDate(2004, 3, 20), QDate(2004, 3, 5), QDate(2004, 3, 20)},
        {"one digit day and month", "[DO]=9-9-2005\n", QDate(), QDate(2005, 9, 9), QDate(), QDate(2005, 9, 9)},
        {"no bracket", "OD]=05-03-2004\r\n#[DO]=20-03-2004\r\n", QDate(), QDate(), QDate(), QDate()},
        {"lines that are no settings", "OD=01-01-2003\r\n#[OD]=01-01-2003\r\n[XX]=1\r\n", QDate(), QDate(),
         QDate(), QDate()},
        {"bad dates", "[OD]=31-02-2004\r\n[DO]=2004-03-20\r\n", QDate(), QDate(), QDate(), QDate()},
        {"other keys and case", "[od]=05-03-2004\r\n[ODX]=05-03-2004\r\n", QDate(), QDate(), QDate(), QDate()},
        {"later line wins", "[OD]=01-01-2003\r\n[OD]=02-01-2003\r\n", QDate(2003, 1, 2), QDate(),
         QDate(2003, 1, 2), QDate()},
        {"a bad date after a good one", "[OD]=20-03-2004\r\n[OD]=31-02-2026\r\n[DO]=21-03-2004\r\n[DO]=xx\r\n",
         QDate(2004, 3, 20), QDate(2004, 3, 21), QDate(2004, 3, 20), QDate(2004, 3, 21)},
        {"an empty value after a good one", "[OD]=20-03-2004\r\n[OD]=\r\n[DO]=21-03-2004\r\n[DO]=,\r\n",
         QDate(2004, 3, 20), QDate(2004, 3, 21), QDate(2004, 3, 20), QDate(2004, 3, 21)},
        {"letters beyond ASCII", "[OD]=20-03-2004\r\n[OD]=2\xB9-03-2004\r\n", QDate(2004, 3, 20), QDate(),
         QDate(2004, 3, 20), QDate()},
        {"a tab around the date", "[OD]=\t05-03-2004\r\n[DO]=9-9-2005\t\r\n", QDate(), QDate(),
         QDate(2004, 3, 5), QDate(2005, 9, 9)},
        {"a no-break space after the date", "[DO]=20-03-2004\xA0\r\n", QDate(), QDate(), QDate(),
         QDate(2004, 3, 20)},
        // What the picker does not take leaves the date an earlier line gave.
        {"a day before the first after a good one", "[OD]=20-03-2004\r\n[OD]=31-12-1999\r\n", QDate(2004, 3, 20),
         QDate(), QDate(2004, 3, 20), QDate()},
        {"a day before 2000 and one that does not exist", "[OD]=31-12-1999\r\n[DO]=31-02-2004\r\n", QDate(),
         QDate(), QDate(), QDate()},
        {"the first day itself", "[OD]=1-1-2000\r\n", QDate(2000, 1, 1), QDate(), QDate(2000, 1, 1), QDate()},
        {"a picker without a first day", "[DO]=20-03-2004\r\n[DO]=31-12-1999\r\n", QDate(), QDate(1999, 12, 31),
         QDate(), QDate(1999, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Okres jakStoi = okresZ(c.content, BialeZnaki::Zostaja);
        // A field left empty is compared as a null QDate, so nullopt matches an expected QDate().
        EXPECT_EQ(jakStoi.od.value_or(QDate()), c.od);
        EXPECT_EQ(jakStoi.do_.value_or(QDate()), c.do_);
        const Okres bezBialych = okresZ(c.content, BialeZnaki::Odpadaja);
        EXPECT_EQ(bezBialych.od.value_or(QDate()), c.odBezBialych);
        EXPECT_EQ(bezBialych.do_.value_or(QDate()), c.doBezBialych);
    }
}

TEST(OkresUstawien, OnlyThePeriodKeysAreTaken)
{
    Okres okres;
    // A period key is claimed even when its value is no date, and the field is left untouched. The
    // empty braces give null first days, so any date would be taken.
    EXPECT_TRUE(wczytajDateOkresu({"[OD]", "xx"}, BialeZnaki::Zostaja, {}, okres));
    EXPECT_TRUE(wczytajDateOkresu({"[DO]", "1-2-2003"}, BialeZnaki::Zostaja, {}, okres));
    // Other keys, and [od] in lower case, are not claimed.
    EXPECT_FALSE(wczytajDateOkresu({"[DRUKARKA]", "1-2-2003"}, BialeZnaki::Zostaja, {}, okres));
    EXPECT_FALSE(wczytajDateOkresu({"[od]", "1-2-2003"}, BialeZnaki::Zostaja, {}, okres));
    EXPECT_FALSE(okres.od);
    EXPECT_EQ(okres.do_, QDate(2003, 2, 1));
}

TEST(TekstDaty, DayAndMonthOfTwoDigitsTheYearAsItIs)
{
    // The day and month are zero-padded to two digits, but the year is printed as QString::number
    // gives it.
    const std::pair<QDate, QString> cases[] = {
        {QDate(2005, 9, 1), "01-09-2005"},
        {QDate(2004, 12, 31), "31-12-2004"},
    };
    for (const auto& [data, tekst] : cases) {
        EXPECT_EQ(tekstDaty(data), tekst);
        // Parsing the printed text gives back the same date.
        EXPECT_EQ(dataWartosci(tekst.toStdString(), BialeZnaki::Zostaja), data);
    }
}

} // namespace
