// Start-up of the editor in-process: the library check, the start-up window
// on the replaceable clock, the data root and the package name; the about box.
#include "frm_edytor_raportu.h"
#include "globalne.h"

#include <instancja/instancja.h>
#include <okna/frm_about.h>
#include <platform/clock.h>
#include <seams/scripted.h>
#include <testing/temp_tree.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace wzornik;
using testing_support::writeFile;

namespace {

// The folder of built libraries: ZELVARO_BIN_DIR when it is set, otherwise the build's
// ZELVARO_TEST_BIN.
fs::path binDir()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

// Each test gets a fresh program folder with a link to the built base library, scripted seams for
// user operator on PC01, TMPDIR and system-scope INI settings pointed at temporary folders, and a
// fake clock for the fixture's lifetime; TearDown puts the process-wide values back.
class StartEdytora : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the set-up with the expected path in the message when the library is missing,
        // before a link to nothing is made.
        ASSERT_TRUE(fs::exists(binDir() / "libvelbase.so")) << (binDir() / "libvelbase.so") << " is not built";
        oldCwd_ = fs::current_path();
        // Program-wide values are reset here and in TearDown, so no test sees another's data root,
        // package name or change flag.
        globalne() = WzornikGlobals{};
        // A link, not a copy; AMissingLibraryEndsTheStart removes this link to reach the library
        // check's failure.
        fs::create_symlink(binDir() / "libvelbase.so", prog / "libvelbase.so");
        seams.setProgramDir(QString::fromStdString(prog.path().string()));
        seams.setUser("operator", "PC01");
        // An unset TMPDIR is kept as an empty string, and TearDown then removes the variable
        // instead of setting it.
        oldTmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        setenv("TMPDIR", tmp.path().c_str(), 1);
        // System-scope INI files are read from the temporary settings folder, where the next line
        // puts the package name the tests expect in NazwaPakietu.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                           QString::fromStdString(settings.path().string()));
        writeFile(settings / "Morvela" / "Morvela RCP.ini", "[General]\nPakiet=Pakiet testowy\n");
    }
    void TearDown() override
    {
        // Needed after every test: ASecondInstanceIsRefused shows that a loaded window makes a
        // later Form_Load in the same process fail.
        instancja::Zwolnij("Wzornik");
        if (oldTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        // The working directory saved in SetUp is restored, so a change made during start-up does
        // not carry into later tests.
        fs::current_path(oldCwd_);
        globalne() = WzornikGlobals{};
    }
    QString progDir() const { return QString::fromStdString(prog.path().string()); }

    testing_support::TempDir prog;
    testing_support::TempDir tmp;
    testing_support::TempDir settings;
    seams::ScriptedSeams seams;
    platform::FakeClock zegar;
    // Declared after zegar, so it is built after the fake clock and destroyed before it; the tests
    // read zegar.slept (2000 after a full start-up).
    platform::ScopedClock zegarWMocy{zegar};
    std::string oldTmp_;
    fs::path oldCwd_;
};

// Only a visible top-level window with that object name counts, so a hidden or closed start-up
// window reads as absent.
QWidget* widocznePowitanie()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmOknoPoczatkowe" && w->isVisible())
            return w;
    return nullptr;
}

TEST_F(StartEdytora, ShowsTheStartUpWindowForTwoSecondsAndLeavesNoLayout)
{
    // The start-up window is up (and painted) before the pause.
    bool widocznePrzyPompowaniu = false;
    uint64_t spanieDoPompowania = 0;
    // Each pump stores whether the start-up window was visible and the sleep counted so far; the
    // checks below read the last pump's values, so the window must be up before any of the pause.
    seams.onPump = [&](int) {
        widocznePrzyPompowaniu = widocznePowitanie() != nullptr;
        spanieDoPompowania = zegar.slept;
    };
    frmEdytorRaportu okno;
    ASSERT_TRUE(okno.Form_Load());
    EXPECT_TRUE(widocznePrzyPompowaniu);
    EXPECT_EQ(spanieDoPompowania, 0u);
    EXPECT_EQ(zegar.slept, 2000u);
    EXPECT_EQ(widocznePowitanie(), nullptr);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(seams.ends.empty());

    EXPECT_EQ(okno.windowTitle(), "Edytor raportów");
    EXPECT_EQ(globalne().SciezkaDanych, progDir());
    EXPECT_EQ(globalne().NazwaPakietu, "Pakiet testowy");
    EXPECT_FALSE(globalne().Zmiana);
    EXPECT_FALSE(okno.lstRaport->isEnabled());
    // After a load with no layout, the list and the save, move and order buttons are off, and the
    // name and type labels are empty.
    for (QPushButton* b : {okno.cmdZapisz, okno.cmdL, okno.cmdP, okno.cmdGora, okno.cmdDol})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(okno.lblNazwa->text().isEmpty());
    EXPECT_TRUE(okno.lblTyp->text().isEmpty());
}

TEST_F(StartEdytora, TakesTheDataRootFromSciezkaIni)
{
    // CRLF lines with a # comment line; the expected root shows the first [SCIEZKA] entry is used
    // with its trailing slash dropped, and the later empty entry is ignored.
    writeFile(prog / "SCIEZKA.INI", "# dane\r\n[SCIEZKA]=/srv/rcp/\r\n[SCIEZKA]=\r\n");
    frmEdytorRaportu okno;
    ASSERT_TRUE(okno.Form_Load());
    EXPECT_EQ(globalne().SciezkaDanych, "/srv/rcp");
}

TEST_F(StartEdytora, ASecondInstanceIsRefused)
{
    frmEdytorRaportu pierwsze;
    ASSERT_TRUE(pierwsze.Form_Load());
    frmEdytorRaportu drugie;
    seams.answer(seams::Answer::Ok);
    // The second load gives one critical box, answered Ok by the script, and one end with code 1.
    EXPECT_FALSE(drugie.Form_Load());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Program Edytor raportów jest już uruchomiony.");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
    EXPECT_EQ(seams.boxes[0].title, "Edytor raportów");
    EXPECT_EQ(seams.ends, std::vector<int>{1});
    // Nothing else of the start-up ran.
    EXPECT_EQ(zegar.slept, 2000u);
}

TEST_F(StartEdytora, AMissingLibraryEndsTheStart)
{
    fs::remove(prog / "libvelbase.so");
    frmEdytorRaportu okno;
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(okno.Form_Load());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Nie odnaleziono biblioteki libvelbase.so.");
    EXPECT_EQ(seams.ends, std::vector<int>{1});
    // No sleep at all: the library check fails before the start-up window's pause.
    EXPECT_EQ(zegar.slept, 0u);
}

TEST_F(StartEdytora, AboutBoxShowsThePackageAndTheBaseLibrary)
{
    frmEdytorRaportu okno;
    ASSERT_TRUE(okno.Form_Load());
    QString tytul, pakiet, biblioteka;
    // The script answers the about dialog: the handler copies its labels out while the dialog
    // exists and returns Accepted.
    seams.onDialog("frmAbout", [&](QDialog& d) {
        auto& about = static_cast<okna::frmAbout&>(d);
        tytul = about.windowTitle();
        pakiet = about.lblPakiet->text();
        biblioteka = about.lblBaseVersion->text();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(okno.cmdOProgramie->text(), "&O programie");
    okno.cmdOProgramie->click();
    EXPECT_EQ(tytul, "Informacje o programie Edytor raportów");
    EXPECT_EQ(pakiet, "Pakiet testowy");
    EXPECT_EQ(biblioteka, "Biblioteka podstawowa 1.02");
}

} // namespace
