/*
 * Tests the main window: start-up takes the start lock and reads the package name, the NOCLEAR
 * command line, a refused second instance, exit and close releasing the lock, the help box, the
 * about box and version texts. The fixture places links to the built libraries and a DANE folder
 * in the program folder. It points TMPDIR and the system-scope INI path at the test's own folders
 * and writes an INI file that gives the package name. Form_Load must run before the window's
 * buttons are used. TearDown gives back the lock and the instance claim that Form_Load took, then
 * restores TMPDIR.
 */
#include "admin_fixture.h"
#include "frm_about.h"
#include "instancja/instancja.h"
#include "okno_glowne.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <cstdlib>

using namespace admin;
using admin_test::AdminFixture;
namespace fs = std::filesystem;

namespace {

// The main window on a program folder holding the built libraries and a data tree.
class MainWindow : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        // The built libraries are linked into the program folder. ASSERT fails with the missing
        // path when a library was not built.
        for (const char* lib : {"libvelbase.so", "libvelcomm.so"}) {
            ASSERT_TRUE(fs::exists(admin_test::binDir() / lib)) << (admin_test::binDir() / lib) << " is not built";
            fs::create_symlink(admin_test::binDir() / lib, prog / lib);
        }
        fs::create_directories(prog / "DANE");
        // The old TMPDIR is saved, so TearDown can restore it or unset it.
        oldTmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        // TMPDIR is pointed at this test's own temporary folder, so anything written under the
        // temporary directory stays inside the test.
        setenv("TMPDIR", tmp.path().c_str(), 1);
        // System-scope INI settings are read from the settings folder, where the file written next
        // supplies the package name.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                           QString::fromStdString(settings.path().string()));
        testing_support::writeFile(settings / "Morvela" / "Morvela RCP.ini",
                                   "[General]\nPakiet=Pakiet testowy\n");
    }
    void TearDown() override
    {
        // A value of -1 means the start lock is not held, so the lock is deleted only when a test
        // left it taken.
        if (globalne().blokadaStartowa != -1)
            libbind::velbase().ZGRB_DeleteLock(globalne().blokadaStartowa);
        // Releases the instance claim, so the next test's Form_Load is not refused as a second
        // instance.
        instancja::Zwolnij(kNazwaProgramu);
        if (oldTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        AdminFixture::TearDown();
    }
    // True when another taker can have the start lock now (and gives it back).
    bool startLockFree()
    {
        // The lock calls work on the data folder set here. A lock of the same name taken by a
        // different holder returns -1 while the program holds it. When taken, it is deleted
        // straight away so the probe changes nothing.
        libbind::SetDir((prog / "DANE").string());
        ZgrLockHandle h = libbind::CreateLock("EditR", "Readers", "test z PC02");
        if (h == -1)
            return false;
        libbind::velbase().ZGRB_DeleteLock(h);
        return true;
    }

    testing_support::TempDir tmp;
    testing_support::TempDir settings;
    std::string oldTmp_;
    OknoGlowne okno;
};

TEST_F(MainWindow, StartUpTakesTheLockAndReadsThePackage)
{
    ASSERT_TRUE(okno.Form_Load(""));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(seams.ends.empty());
    EXPECT_EQ(okno.objectName(), "OknoGłówne");
    EXPECT_EQ(okno.windowTitle(), "Administrator");
    const AdminGlobals& g = globalne();
    EXPECT_NE(g.blokadaStartowa, -1);
    EXPECT_EQ(g.SciezkaDanych, progDir());
    EXPECT_EQ(g.NazwaPakietu, "Pakiet testowy");
    EXPECT_FALSE(g.noclear);
    EXPECT_TRUE(g.flagaPortu);
    // The status colours are held as 0xRRGGBB integers.
    EXPECT_EQ(g.KoloryStatusu[0], 0xFFBBBB);
    EXPECT_EQ(g.KoloryStatusu[1], 0xBBBBFF);
    EXPECT_EQ(g.KoloryStatusu[2], 0xFFBBFF);
    EXPECT_EQ(g.KoloryStatusu[3], 0xBBFFBB);
    EXPECT_EQ(g.KoloryStatusu[4], 0x00FFFF);
    // The lock's INFO file names the current holder, and the probe then finds the lock taken.
    EXPECT_EQ(testing_support::readFile(prog / "DANE" / "LOCK" / "EditR" / "INFO" / "Readers"),
              "operator z PC01");
    EXPECT_FALSE(startLockFree());
}

TEST_F(MainWindow, NoclearOnlyAsTheWholeCommandLine)
{
    // Only a whole command line of noclear, in either case, sets the flag. Extra words or an empty
    // line leave it clear, and the line itself is kept as given.
    const std::pair<QString, bool> cases[] = {
        {"noclear", true}, {"NOCLEAR", true}, {"NOCLEAR X", false}, {"", false}};
    for (const auto& [line, flag] : cases) {
        ASSERT_TRUE(okno.Form_Load(line));
        EXPECT_EQ(globalne().noclear, flag) << line.toStdString();
        EXPECT_EQ(globalne().liniaPolecen, line);
        // The lock and the instance claim are released between cases, so the next Form_Load can
        // take them again.
        libbind::velbase().ZGRB_DeleteLock(globalne().blokadaStartowa);
        globalne().blokadaStartowa = -1;
        instancja::Zwolnij(kNazwaProgramu);
    }
}

TEST_F(MainWindow, SecondInstanceOfTheSameUserIsRefused)
{
    ASSERT_TRUE(okno.Form_Load(""));
    OknoGlowne second;
    seams.answer(seams::Answer::Ok);
    // The second Form_Load fails, shows one critical box and requests one program end.
    EXPECT_FALSE(second.Form_Load(""));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Program Administrator jest już uruchomiony.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(lastBox().title, "Administrator");
    EXPECT_EQ(seams.ends.size(), 1u);
    // Another user's instance is no second instance.
    EXPECT_TRUE(instancja::Zajmij(kNazwaProgramu, "inny"));
}

TEST_F(MainWindow, ExitAsksAndReleasesTheLockOnYes)
{
    ASSERT_TRUE(okno.Form_Load(""));
    // Answering No keeps the program running and the lock held. Answering Yes below ends with code
    // 0 and releases the lock.
    seams.answer(seams::Answer::No);
    QTest::mouseClick(okno.cmdKoniec, Qt::LeftButton);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Zakończyć program ?");
    EXPECT_EQ(lastBox().buttons, seams::Buttons::YesNo);
    EXPECT_EQ(lastBox().icon, seams::Icon::Question);
    EXPECT_TRUE(seams.ends.empty());
    EXPECT_FALSE(startLockFree());

    seams.answer(seams::Answer::Yes);
    QTest::mouseClick(okno.cmdKoniec, Qt::LeftButton);
    EXPECT_EQ(seams.ends, std::vector<int>{0});
    EXPECT_EQ(globalne().blokadaStartowa, -1);
    EXPECT_TRUE(startLockFree());
}

TEST_F(MainWindow, ClosingTheWindowReleasesTheLockWithoutAQuestion)
{
    ASSERT_TRUE(okno.Form_Load(""));
    okno.show();
    // Closing the window asks nothing, ends with code 0 and frees the lock.
    okno.close();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(seams.ends, std::vector<int>{0});
    EXPECT_TRUE(startLockFree());
}

TEST_F(MainWindow, HelpSaysThatThereIsNoHelpFile)
{
    ASSERT_TRUE(okno.Form_Load(""));
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdPomoc, Qt::LeftButton);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Program nie ma pliku pomocy.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Information);
    EXPECT_EQ(lastBox().buttons, seams::Buttons::Ok);
    EXPECT_EQ(lastBox().title, "Administrator");
    EXPECT_TRUE(seams.dialogsOpened.isEmpty());
}

TEST_F(MainWindow, AboutBoxShowsVersionsAndPackageAndOpensAddresses)
{
    ASSERT_TRUE(okno.Form_Load(""));
    bool seen = false;
    // The handler runs when frmAbout opens. It checks the labels, clicks both address labels and
    // OK, and returns the dialog's result.
    seams.onDialog("frmAbout", [&](QDialog& d) {
        seen = true;
        EXPECT_EQ(d.windowTitle(), "Informacje o programie Administrator");
        auto text = [&](const char* name) { return d.findChild<QLabel*>(name)->text(); };
        EXPECT_EQ(text("lblTitle"), "Program wersja 2.00");
        EXPECT_EQ(text("lblCommVersion"), "Biblioteka komunikacyjna wersja 1.04");
        EXPECT_EQ(text("lblBaseVersion"), "Biblioteka podstawowa 1.02");
        EXPECT_EQ(text("lblPakiet"), "Pakiet testowy");
        EXPECT_EQ(text("Label1"), "Morvela");
        QTest::mouseClick(d.findChild<QLabel*>("labEmail"), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QLabel*>("labWWW"), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(okno.cmdOProgramie, Qt::LeftButton);
    EXPECT_TRUE(seen);
    // The address clicks are recorded in order as mailto: and http: links.
    EXPECT_EQ(seams.urls, (QStringList{QString("mailto:") + frmAbout::kEmail,
                                       QString("http://") + frmAbout::kWww}));
    EXPECT_EQ(globalne().OstatniWynik, 0);
}

TEST(VersionTexts, MinorNumbersAndRevisions)
{
    // The program version joins minor and revision as two digits, so 2, 1, 5 gives "2.15". A
    // library minor number is zero-padded to two digits, so 4 gives "04" and 12 gives "12".
    EXPECT_EQ(tekstWersjiProgramu(2, 0, 0), "2.00");
    EXPECT_EQ(tekstWersjiProgramu(2, 1, 5), "2.15");
    EXPECT_EQ(tekstWersjiBiblioteki(1, 4), "1.04");
    EXPECT_EQ(tekstWersjiBiblioteki(1, 2), "1.02");
    EXPECT_EQ(tekstWersjiBiblioteki(1, 12), "1.12");
}

} // namespace
