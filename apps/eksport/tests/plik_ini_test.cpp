#include "eksport_fixture.h"
#include "frm_root.h"
#include "platform/file.h"
#include "plik_ini.h"

#include <QDateEdit>
#include <cerrno>

using namespace eksport;
using namespace eksport_test;

namespace {

TEST(CzytajOkres, SettingsLinesAndDates)
{
    struct Case {
        const char* name;
        std::string content;
        QDate od, do_;  // null: no value
    } cases[] = {
        {"both", "[OD]=05-03-2004\r\n[DO]=20-03-2004\r\n", QDate(2004, 3, 5), QDate(2004, 3, 20)},
        {"leading blanks", "   [OD]=05-03-2004\r\n\t\r\n  [DO]= 20-03-2004 \r\n", QDate(2004, 3, 5),
         QDate(2004, 3, 20)},
        {"one digit day and month", "[DO]=9-9-2005\n", QDate(), QDate(2005, 9, 9)},
        {"no bracket", "OD]=05-03-2004\r\n#[DO]=20-03-2004\r\n", QDate(), QDate()},
        {"bad dates", "[OD]=31-02-2004\r\n[DO]=2004-03-20\r\n", QDate(), QDate()},
        {"other keys and case", "[od]=05-03-2004\r\n[ODX]=05-03-2004\r\n", QDate(), QDate()},
        {"later line wins", "[OD]=01-01-2003\r\n[OD]=02-01-2003\r\n", QDate(2003, 1, 2), QDate()},
        {"a bad date after a good one", "[OD]=20-03-2004\r\n[OD]=31-02-2026\r\n[DO]=21-03-2004\r\n[DO]=xx\r\n",
         QDate(2004, 3, 20), QDate(2004, 3, 21)},
        {"an empty value after a good one", "[OD]=20-03-2004\r\n[OD]=\r\n[DO]=21-03-2004\r\n[DO]=,\r\n",
         QDate(2004, 3, 20), QDate(2004, 3, 21)},
        {"letters beyond ASCII", "[OD]=20-03-2004\r\n[OD]=2\xB9-03-2004\r\n", QDate(2004, 3, 20), QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OkresINI o = czytajOkres(c.content);
        EXPECT_EQ(o.od.value_or(QDate()), c.od);
        EXPECT_EQ(o.do_.value_or(QDate()), c.do_);
    }
}

TEST(TrescPlikuINI, SixLinesInCodePage1250)
{
    const QByteArray bytes = trescPlikuINI(QDate(2005, 9, 1), QDate(2005, 9, 9));
    EXPECT_EQ(bytes.toStdString(),
              "#PLIK KONFIGURACYJNY PROGRAMU - RCP VUREVIZEZ\r\n"
              "#PROSZ\xCA NIE MODYFIKOWA\xC6\r\n"
              "\r\n"
              "#PRZEDZIAL EKSPORTOWANIA\r\n"
              "[OD]=01-09-2005\r\n"
              "[DO]=09-09-2005\r\n");
}

class PlikINI : public EksportFixture {
protected:
    fs::path ini() const { return prog / "EKSPORT.INI"; }
    frmRoot okno;
};

TEST_F(PlikINI, ReadingSetsThePickersAsTheFileSays)
{
    // No file: the initial period stays.
    EXPECT_TRUE(CzytajPlikINI(okno.dtpOd, okno.dtpDo));
    EXPECT_EQ(okno.dtpOd->date(), QDate(2001, 4, 1));
    EXPECT_EQ(okno.dtpDo->date(), QDate(2001, 4, 19));

    // A first day after the last is taken as it stands: the change rules
    // act on the user's changes only.
    writeFile(prog / "eksport.ini", "[OD]=20-03-2004\r\n[DO]=05-03-2004\r\n");
    EXPECT_TRUE(CzytajPlikINI(okno.dtpOd, okno.dtpDo));
    EXPECT_EQ(okno.dtpOd->date(), QDate(2004, 3, 20));
    EXPECT_EQ(okno.dtpDo->date(), QDate(2004, 3, 5));

    writeFile(prog / "eksport.ini", "[OD]=31-12-1999\r\n[DO]=xx\r\n");
    EXPECT_TRUE(CzytajPlikINI(okno.dtpOd, okno.dtpDo));
    EXPECT_EQ(okno.dtpOd->date(), QDate(2004, 3, 20));
    EXPECT_EQ(okno.dtpDo->date(), QDate(2004, 3, 5));

    // A good date, then one that is none: the good one stands.
    writeFile(prog / "eksport.ini", "[OD]=10-03-2004\r\n[OD]=31-02-2026\r\n[DO]=12-03-2004\r\n[DO]=xx\r\n");
    EXPECT_TRUE(CzytajPlikINI(okno.dtpOd, okno.dtpDo));
    EXPECT_EQ(okno.dtpOd->date(), QDate(2004, 3, 10));
    EXPECT_EQ(okno.dtpDo->date(), QDate(2004, 3, 12));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(PlikINI, WritingReplacesTheFileWholeAndAFailedWriteKeepsIt)
{
    okno.dtpDo->setDate(QDate(2005, 9, 9));
    okno.dtpOd->setDate(QDate(2005, 9, 1));
    writeFile(prog / "eksport.ini", "stare");
    EXPECT_TRUE(ZapiszPlikINI(okno.dtpOd, okno.dtpDo));
    EXPECT_EQ(readFile(prog / "eksport.ini"), trescPlikuINI(QDate(2005, 9, 1), QDate(2005, 9, 9)).toStdString());
    EXPECT_FALSE(fs::exists(ini()));  // the existing spelling is kept

    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    seams.answer(seams::Answer::Ok);
    okno.dtpDo->setDate(QDate(2005, 9, 10));
    EXPECT_FALSE(ZapiszPlikINI(okno.dtpOd, okno.dtpDo));
    platform::setWriteHook(nullptr);
    EXPECT_EQ(readFile(prog / "eksport.ini"), trescPlikuINI(QDate(2005, 9, 1), QDate(2005, 9, 9)).toStdString());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Dysk jest pełny \r");
    EXPECT_EQ(lastBox().title, "Vororiv");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(prog.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DANE", "TEMP", "eksport.ini"}));
}

} // namespace
