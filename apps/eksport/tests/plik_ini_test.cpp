/*
 * Tests the export program's settings file, EKSPORT.INI, which holds the export period as [OD] and
 * [DO] lines. czytajOkres parses bytes into an optional start and end, and trescPlikuINI builds
 * the file's full bytes from two dates. CzytajPlikINI and ZapiszPlikINI move the period between
 * the file in the program folder and the two pickers. The reader leaves a picker as it is when its
 * value is missing or unusable. The writer replaces the file whole; on failure it keeps the old
 * file, shows one box and returns false.
 */
#include "eksport_fixture.h"
#include "frm_root.h"
#include "platform/file.h"
#include "plik_ini.h"

#include <QDateEdit>
#include <cerrno>

using namespace eksport;
using namespace eksport_test;

namespace {

// The lines and dates themselves are the shared period reader's
// (inifile/okres.h); the export reads each value as it stands.
TEST(CzytajOkres, TheValueAsItStands)
{
    // The tab makes [OD] no date, so od stays empty; the second [DO] carries a trailing byte and
    // is no date, so the first, 20 Mar 2004, stands.
    const inifile::Okres o = czytajOkres("[OD]=\t05-03-2004\r\n[DO]=20-03-2004\r\n[DO]=21-03-2004\xA0\r\n");
    EXPECT_FALSE(o.od);
    EXPECT_EQ(o.do_, QDate(2004, 3, 20));
}

TEST(TrescPlikuINI, SixLinesInCodePage1250)
{
    // Six CRLF lines: two comment lines, an empty one, a heading, then both dates as dd-MM-yyyy.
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
    // Upper-case spelling, used to check that the writer keeps an existing lower-case file name.
    fs::path ini() const { return prog / "EKSPORT.INI"; }
    frmRoot okno;
};

TEST_F(PlikINI, ReadingSetsThePickersAsTheFileSays)
{
    // No file: the initial period stays.
    EXPECT_TRUE(CzytajPlikINI(okno.dtpOd, okno.dtpDo));
    // With no file the read still succeeds and the pickers keep the window's initial period, 1 to
    // 19 Apr 2001.
    EXPECT_EQ(okno.dtpOd->date(), QDate(2001, 4, 1));
    EXPECT_EQ(okno.dtpDo->date(), QDate(2001, 4, 19));

    // One file after another: each step starts from the pickers the one
    // before left.
    const struct {
        const char* name;
        const char* content;
        QDate od, do_;
    } steps[] = {
        // The change rules act on the user's changes only.
        {"a first day after the last, as it stands", "[OD]=20-03-2004\r\n[DO]=05-03-2004\r\n", QDate(2004, 3, 20),
         QDate(2004, 3, 5)},
        {"a day before the first and no date", "[OD]=31-12-1999\r\n[DO]=xx\r\n", QDate(2004, 3, 20),
         QDate(2004, 3, 5)},
        {"a good date, then one that is none",
         "[OD]=10-03-2004\r\n[OD]=31-02-2026\r\n[DO]=12-03-2004\r\n[DO]=xx\r\n", QDate(2004, 3, 10),
         QDate(2004, 3, 12)},
        {"a good date, then one before the picker's first day",
         "[OD]=25-03-2004\r\n[OD]=31-12-1999\r\n[DO]=26-03-2004\r\n[DO]=01-01-1999\r\n", QDate(2004, 3, 25),
         QDate(2004, 3, 26)},
    };
    // Each step writes a lower-case eksport.ini, which the reader also finds; for a key given
    // twice, a good date followed by an unusable one keeps the good one.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        writeFile(prog / "eksport.ini", step.content);
        EXPECT_TRUE(CzytajPlikINI(okno.dtpOd, okno.dtpDo));
        EXPECT_EQ(okno.dtpOd->date(), step.od);
        EXPECT_EQ(okno.dtpDo->date(), step.do_);
    }
    // No step shows a box, however bad its values.
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(PlikINI, WritingReplacesTheFileWholeAndAFailedWriteKeepsIt)
{
    okno.dtpDo->setDate(QDate(2005, 9, 9));
    okno.dtpOd->setDate(QDate(2005, 9, 1));
    writeFile(prog / "eksport.ini", "stare");
    // Writing over an existing eksport.ini replaces its whole contents under that same name.
    EXPECT_TRUE(ZapiszPlikINI(okno.dtpOd, okno.dtpDo));
    EXPECT_EQ(readFile(prog / "eksport.ini"), trescPlikuINI(QDate(2005, 9, 1), QDate(2005, 9, 9)).toStdString());
    EXPECT_FALSE(fs::exists(ini()));  // the existing spelling is kept

    // Writes fail with ENOSPC; the box shown carries the disk-full text with a trailing CR and the
    // window title.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    seams.answer(seams::Answer::Ok);
    okno.dtpDo->setDate(QDate(2005, 9, 10));
    EXPECT_FALSE(ZapiszPlikINI(okno.dtpOd, okno.dtpDo));
    platform::setWriteHook(nullptr);
    // The file still holds the period from the successful write, not the 10 Sep end.
    EXPECT_EQ(readFile(prog / "eksport.ini"), trescPlikuINI(QDate(2005, 9, 1), QDate(2005, 9, 9)).toStdString());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Dysk jest pełny \r");
    EXPECT_EQ(lastBox().title, "Vororiv");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(prog.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the two folders and eksport.ini remain, so the failed write leaves no other file in the
    // program folder.
    EXPECT_EQ(names, (std::vector<std::string>{"DANE", "TEMP", "eksport.ini"}));
}

} // namespace
