/*
 * Tests of start-up and exit for the main window, each run through the fixture's uruchom() and
 * checked through g(), the widgets of okno and what seams recorded. The checks cover the printer
 * box and the RodzajWydruku value each entry gives, settings read from DUVUVEDU.INI and
 * SCIEZKA.INI, the data root and Temp folders, and the single critical box each broken install
 * ends with. They also cover how reader directories are found, and which ways of leaving write the
 * settings back. Boxes are answered from replies queued on seams beforehand, in the order the
 * boxes appear.
 */
#include "duvuvedu_fixture.h"
#include "frm_lista_obecnosci.h"
#include "pozostale.h"
#include "testing/klik_tytulu.h"
#include "testing/uklad_okna.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;
using testing_support::readFile;
using testing_support::writeFile;

// Every test in this fixture starts with two employee files, Nowak/Jan as "007" and Adamski/Zenon
// as "003", so lists have two rows unless a test changes PERSONEL.
class Start : public DuvuveduFixture {
protected:
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}));
        pracownik("ADAMSKI.003", plikPracownika("Adamski", "Zenon", {{100, 3}}));
    }
    // Collects the printer box entries in box order, so tests compare the whole list at once.
    QStringList wpisy() const
    {
        QStringList out;
        for (int i = 0; i < okno->cboDrukarka->count(); ++i)
            out << okno->cboDrukarka->itemText(i);
        return out;
    }
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user
    // picks, so the signal is emitted by hand to run the same handler a click would.
    void wybierz(int index)
    {
        okno->cboDrukarka->setCurrentIndex(index);
        emit okno->cboDrukarka->activated(index);
    }
};

// These two entries follow the system printers, port first and file last, as
// ThreePrintersThenPortAndFile shows.
const QString kPort = "Drukuj w trybie tekstowym, bezpośrednio do portu";
const QString kPlik = "Drukuj do pliku ASCII";

// A printer entry gives RodzajWydruku 0 and stores its name in DrukarkaBiezaca, the port entry
// gives 1 and the file entry gives 2. With three printers, index 3 is the port and index 4 is the
// file.
TEST_F(Start, ThreePrintersThenPortAndFile)
{
    seams.setPrinters({"Biuro", "Hala", "PDF"});
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(wpisy(), QStringList({"Biuro", "Hala", "PDF", kPort, kPlik}));
    EXPECT_EQ(okno->cboDrukarka->currentIndex(), 0);
    EXPECT_EQ(g().RodzajWydruku, 0);
    EXPECT_EQ(g().DrukarkaBiezaca, "Biuro");
    wybierz(3);
    EXPECT_EQ(g().RodzajWydruku, 1);
    wybierz(4);
    EXPECT_EQ(g().RodzajWydruku, 2);
    wybierz(1);
    EXPECT_EQ(g().RodzajWydruku, 0);
    EXPECT_EQ(g().DrukarkaBiezaca, "Hala");
}

// With no printers the port entry is at index 0, so the start selection alone makes RodzajWydruku
// 1.
TEST_F(Start, NoPrinterMakesTheFirstEntryThePort)
{
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(wpisy(), QStringList({kPort, kPlik}));
    EXPECT_EQ(g().RodzajWydruku, 1);
}

// [DRUKARKAL]=4 points at the file entry among five, and the stored index runs the pick handler,
// so RodzajWydruku becomes 2 without any click. Dates are read as DD-MM-YYYY.
TEST_F(Start, StoredPrinterIndexActsAsAClick)
{
    seams.setPrinters({"Biuro", "Hala", "PDF"});
    writeFile(prog / "DUVUVEDU.INI", "[DRUKARKAL]=4\r\n[LPT]=3\r\n[INNY]=/dev/usb/lp0\r\n[OD]=01-03-2024\r\n"
                                     "[DO]=31-03-2024\r\n[SORTL]=2\r\n");
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(okno->cboDrukarka->currentIndex(), 4);
    EXPECT_EQ(g().RodzajWydruku, 2);
    EXPECT_EQ(g().NumerPortu, 3);
    EXPECT_EQ(g().NazwaPortu, "/dev/usb/lp0");
    EXPECT_EQ(okno->dtpOd->date(), QDate(2024, 3, 1));
    EXPECT_EQ(okno->dtpDo->date(), QDate(2024, 3, 31));
    // Setting the dates from stored settings does not count as a user change of the period.
    EXPECT_FALSE(g().OkresZmieniony);
    EXPECT_EQ(okno->ListRead(1, 1), "007");  // sorted by "Imię": Jan before Zenon
}

// The settings set the first day, then the last: a period later than today
// is the period stored, its first day not cut back to today's last day.
TEST_F(Start, AStoredPeriodLaterThanTodayIsKept)
{
    writeFile(prog / "DUVUVEDU.INI", "[OD]=01-01-2090\r\n[DO]=31-01-2090\r\n");
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(okno->dtpOd->date(), QDate(2090, 1, 1));
    EXPECT_EQ(okno->dtpDo->date(), QDate(2090, 1, 31));
    EXPECT_FALSE(g().OkresZmieniony);
}

// With no INI at all, the data root is the program folder and no box appears. Temp is made under
// the program folder and the working folder becomes DANE. Index 1 of the reader mask comes from
// the reader folder czytnik.001, while index 0 stays 1 as well.
TEST_F(Start, TempAndDataRootAndTheStartState)
{
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(g().SciezkaDanych, progDir());
    EXPECT_FALSE(g().sciezkaZPliku);
    EXPECT_EQ(g().katalogTemp(), progDir() + "/Temp/");
    EXPECT_TRUE(fs::is_directory(prog / "Temp"));  // created silently
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(fs::current_path(), fs::canonical(prog / "DANE"));
    EXPECT_EQ(g().MaskaCzytnikow[0], 1);
    EXPECT_EQ(g().MaskaCzytnikow[1], 1);
    EXPECT_EQ(g().MaskaCzytnikow[2], 0);
    // The first row after start is 003, and that row becomes the current employee.
    EXPECT_EQ(g().NumerPracownika, "003");
    EXPECT_EQ(g().DniTygodnia[6], "Śr");
    EXPECT_EQ(g().ZnakiEdycji[1], QString(QChar(0x2014)));
    // Before any period is shown the label holds 22 dashes.
    EXPECT_EQ(okno->lblOkres->text(), QString(22, '-'));
    EXPECT_EQ(okno->windowTitle(), "Duvuvedu");
}

// A [TEMP] naming an existing folder gives an empty prefix, and temp files go straight into that
// folder plus "/". No Temp folder is created under the program folder.
TEST_F(Start, TempNamingADirectoryPutsTheFilesInsideIt)
{
    testing_support::TempDir tmp;
    writeFile(prog / "DUVUVEDU.INI", "[TEMP]=" + tmp.path().string() + "\r\n");
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(g().PrefiksTemp, "");
    EXPECT_EQ(g().katalogTemp(), QString::fromStdString(tmp.path().string()) + "/");
    EXPECT_EQ(g().ust.temp, QString::fromStdString(tmp.path().string()));
    EXPECT_FALSE(fs::exists(prog / "Temp"));
}

// The path in SCIEZKA.INI is written with a trailing "/", but SciezkaDanych holds it without one,
// and sciezkaZPliku marks that the root came from that file.
TEST_F(Start, DataRootFromSciezkaIni)
{
    testing_support::TempDir other;
    fs::rename(prog / "DANE", other / "DANE");
    writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=" + other.path().string() + "/\r\n");
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(g().SciezkaDanych, QString::fromStdString(other.path().string()));
    EXPECT_TRUE(g().sciezkaZPliku);
    EXPECT_EQ(okno->liczbaWierszy(), 2);
}

// Each case breaks one part of a fresh copy of the program folder. Start must then fail with
// exactly that case's critical box, one end call and no DUVUVEDU.INI written.
TEST_F(Start, FailuresEndWithTheirMessage)
{
    const QString admin = "W celu skonfigurowania katalogu, uruchom program Administrator.";
    struct Case {
        std::function<void(const fs::path&)> prepare;
        QString message;
    };
    const Case cases[] = {
        {[](const fs::path& p) { writeFile(p / "SCIEZKA.INI", "[SCIEZKA]=" + (p / "brak").string() + "\r\n"); },
         "Nieprawidłowa ścieżka dostępu do danych"},
        {[](const fs::path& p) { fs::remove(p / "DANE" / "CZYTNIKI" / "czytnik.001" / "RCP.FLG"); },
         "Nie odnaleziono czytników RCP. Należy skonfigurować czytniki uruchamiając aplikację Administrator"},
        {[](const fs::path& p) { fs::rename(p / "DANE", p / "DANE2"); },
         "Nie odnazliono katalogu z danymi pracowników.\r" + admin},
        {[](const fs::path& p) { fs::remove_all(p / "DANE" / "CZYTNIKI"); },
         "Nie odnaleziono kalalogu czytników.\r" + admin},
        {[](const fs::path& p) { fs::remove_all(p / "DANE" / "PERSONEL"); },
         "Nie odnaleziono kalalogu danych pracowników.\r" + admin},
        {[](const fs::path& p) { fs::remove_all(p / "DANE" / "PLANY"); },
         "Nie odnaleziono kalalogu z planami pracy."},
    };
    for (const Case& c : cases) {
        testing_support::TempDir p;
        // copy_symlinks copies links as links instead of following them.
        fs::copy(prog.path(), p.path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        c.prepare(p.path());
        // Globals, the program folder, recorded boxes and end calls are all reset so nothing from
        // the previous case leaks into this one.
        duvuvedu::wyczyscGlobalne();
        seams.setProgramDir(QString::fromStdString(p.path().string()));
        seams.boxes.clear();
        seams.ends.clear();
        // One Ok reply is queued for the single critical box the case expects.
        seams.answer(seams::Answer::Ok);
        EXPECT_FALSE(uruchom()) << c.message.toStdString();
        ASSERT_EQ(seams.boxes.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(seams.boxes[0].text, c.message);
        EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
        EXPECT_EQ(seams.boxes[0].title, "Duvuvedu");
        EXPECT_EQ(seams.ends.size(), 1u);
        EXPECT_FALSE(fs::exists(p.path() / "DUVUVEDU.INI"));
        // The window is destroyed before the next case starts a new one.
        okno.reset();
    }
}

// SzukajCzytnikowRCP is called without uruchom, so SciezkaDanych must be set first. Folder names
// and the flag file name match in any letter case, and a folder without RCP.FLG (Czytnik.003) is
// not counted. Index 0 is 1 whether or not any reader is found.
TEST_F(Start, ReaderDirectoriesAreFoundWhateverTheirCase)
{
    const fs::path c = prog / "DANE" / "CZYTNIKI";
    fs::remove_all(c / "czytnik.001");
    writeFile(c / "czytnik.007" / "RCP.FLG", "");
    writeFile(c / "CZYTNIK.010" / "rcp.flg", "");
    fs::create_directories(c / "Czytnik.003");
    g().SciezkaDanych = progDir();
    EXPECT_TRUE(duvuvedu::SzukajCzytnikowRCP());
    // Checking 0..250 proves that the removed reader 1 and every unflagged number are 0.
    for (int r = 0; r <= 250; ++r)
        EXPECT_EQ(g().MaskaCzytnikow[r], (r == 0 || r == 7 || r == 10) ? 1 : 0) << r;
    fs::remove_all(c);
    // With no CZYTNIKI folder the search returns false.
    EXPECT_FALSE(duvuvedu::SzukajCzytnikowRCP());
    EXPECT_EQ(g().MaskaCzytnikow[0], 1);
    EXPECT_EQ(g().MaskaCzytnikow[7], 0);
}

// Escape asks whether to quit. A No answer leaves the program running, and a Yes ends it with code
// 0, yet Escape never writes DUVUVEDU.INI. Only cmdWyjdz_Click answered Yes writes the settings.
TEST_F(Start, ExitWritesTheSettingsEscDoesNot)
{
    ASSERT_TRUE(uruchom());
    seams.answer(seams::Answer::No);
    QTest::keyClick(okno->cboDrukarka, Qt::Key_Escape);
    seams.answer(seams::Answer::Yes);
    QTest::keyClick(okno->cboDrukarka, Qt::Key_Escape);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Czy zakończyć program?");
    EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::YesNo);
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Question);
    EXPECT_EQ(seams.ends, std::vector<int>({0}));
    EXPECT_FALSE(fs::exists(prog / "DUVUVEDU.INI"));

    seams.answer(seams::Answer::Yes);
    // Escape on the employee list asks a different question from Escape on the other controls.
    QTest::keyClick(okno->lstListaPracownikow, Qt::Key_Escape);
    EXPECT_EQ(seams.boxes.back().text, "Czy zamknąć aplikacje?");
    seams.answer(seams::Answer::Yes);
    QTest::keyClick(okno->cmdTyp, Qt::Key_Escape);
    EXPECT_EQ(seams.boxes.back().text, "Czy zakończyć program?");
    EXPECT_FALSE(fs::exists(prog / "DUVUVEDU.INI"));

    seams.answer(seams::Answer::No);
    okno->cmdWyjdz_Click();
    EXPECT_FALSE(fs::exists(prog / "DUVUVEDU.INI"));
    seams.answer(seams::Answer::Yes);
    // Setting the index without emitting activated still ends up as [DRUKARKAL]=1, so the saved
    // value is taken from the box's current index at exit.
    okno->cboDrukarka->setCurrentIndex(1);
    okno->dtpOd->setDate(QDate(2024, 1, 2));
    okno->cmdWyjdz_Click();
    const std::string ini = readFile(prog / "DUVUVEDU.INI");
    EXPECT_NE(ini.find("[DRUKARKAL]=1\r\n"), std::string::npos);
    EXPECT_NE(ini.find("[OD]=02-01-2024\r\n"), std::string::npos);
    EXPECT_NE(ini.find("[TEMP]=\r\n"), std::string::npos);
    const std::string sciezka = readFile(prog / "SCIEZKA.INI");
    // "[SCIEZKA]=\r\n" is 9 + 1 + 2 = 12 characters. The file therefore ends with an empty path
    // entry when the root did not come from SCIEZKA.INI.
    EXPECT_EQ(sciezka.substr(sciezka.size() - 12), "[SCIEZKA]=\r\n");
}

TEST_F(Start, BothPrinterBoxesAreStoredAtTheEnd)
{
    // (attendance list's box, main window's box) as chosen, "last" being the
    // ASCII file entry.
    struct Wybor {
        int obecnosci, glowne;
    };
    seams.setPrinters({"Biuro", "Hala"});
    // Two printers plus the port and file entries make four entries, so the file entry is at index
    // 3.
    const int ostatni = 3;
    for (const Wybor w : {Wybor{1, 0}, Wybor{0, 1}, Wybor{ostatni, ostatni}}) {
        SCOPED_TRACE(testing::Message() << w.obecnosci << "," << w.glowne);
        // Removing the INI makes each round start from default settings, not from what the last
        // round saved.
        fs::remove(prog / "DUVUVEDU.INI");
        ASSERT_TRUE(uruchom());
        QComboBox* obecnosci = okno->okna.get<duvuvedu::frmListaObecnosci>().cboDrukarka;
        ASSERT_EQ(obecnosci->count(), ostatni + 1);
        obecnosci->setCurrentIndex(w.obecnosci);
        emit obecnosci->activated(w.obecnosci);
        wybierz(w.glowne);
        seams.answer(seams::Answer::Yes);
        okno->cmdWyjdz_Click();
        const std::string ini = readFile(prog / "DUVUVEDU.INI");
        EXPECT_NE(ini.find("[DRUKARKAL]=" + std::to_string(w.glowne) + "\r\n"), std::string::npos) << ini;
        EXPECT_NE(ini.find("[DRUKARKAO]=" + std::to_string(w.obecnosci) + "\r\n"), std::string::npos) << ini;
        // Window and globals are reset so the next uruchom starts fresh.
        okno.reset();
        duvuvedu::wyczyscGlobalne();
    }
}

// Each column must be at least as wide as a sample text needs. The samples are a three-digit
// number, a long surname and a long first name, then "Dział administracji" for the Grupa column
// and "160:00" for each total column.
TEST_F(Start, TheListShowsNumbersNamesAndTotalsWholeAtItsFirstSize)
{
    ASSERT_TRUE(uruchom());
    okno->show();
    QTreeWidget* l = okno->lstListaPracownikow;
    QStringList wzory{"999", "Grzegorzewska-Ślązak", "Maksymilian"};
    for (int c = 3; c < l->columnCount(); ++c)
        wzory << (l->headerItem()->text(c) == "Grupa" ? "Dział administracji" : "160:00");
    // The default layout gives 3 fixed columns plus 9 more.
    ASSERT_EQ(l->columnCount(), 3 + 9);
    for (int c = 0; c < l->columnCount(); ++c)
        EXPECT_GE(testing_support::widocznaSzerokosc(l, c), potrzebnaSzerokosc(l, c, wzory[c]))
            << l->headerItem()->text(c).toStdString();
}

TEST_F(Start, TabGoesThroughTheMainWindowAsTheScreenReads)
{
    // A third employee with a group is added, and the test asserts that this leaves cmdGrupy
    // enabled, so the button takes part in the Tab chain.
    pracownik("LIS.020", plikPracownika("Lis", "Adam", {{100, 20}}, std::string("Biuro")));
    ASSERT_TRUE(uruchom());
    ASSERT_TRUE(okno->cmdGrupy->isEnabled());
    EXPECT_TRUE(testing_support::lancuchTabJakEkran(
        *okno, QString("dtpOd dtpDo lstListaPracownikow cboDrukarka cmdDrukuj cmdWyswietl cmdAutomatycznie cmdTyp "
                       "cmdGrupy cmdAbout cmdWyjdź")
                   .split(' ')));
    // Tab leaves the printer box; Shift+Tab goes back.
    okno->cboDrukarka->setFocus(Qt::TabFocusReason);
    // Tab from the printer box lands on cmdDrukuj, and Shift+Tab returns. kontrolkaFokusu compares
    // controls, not the exact focus widget.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(testing_support::kontrolkaFokusu(QApplication::focusWidget()), okno->cmdDrukuj);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(testing_support::kontrolkaFokusu(QApplication::focusWidget()), okno->cboDrukarka);
    EXPECT_TRUE(seams.boxes.empty());
}

// The window must be exposed so the header click hits a real section. Clicking column 2 stores
// sortL 2, and clicking column 1 sorts by surname, putting Adamski (003) first.
TEST_F(Start, AHeaderClickSortsAndIsStored)
{
    ASSERT_TRUE(uruchom());
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    ASSERT_TRUE(testing_support::kliknijTytul(okno->lstListaPracownikow, 2));
    EXPECT_EQ(g().ust.sortL, 2);
    EXPECT_EQ(okno->ListRead(1, 1), "007");  // Jan before Zenon
    ASSERT_TRUE(testing_support::kliknijTytul(okno->lstListaPracownikow, 1));
    EXPECT_EQ(g().ust.sortL, 1);
    EXPECT_EQ(okno->ListRead(1, 1), "003");
}

// The second row is Nowak, so clicking it stores both the number 007 and the file name NOWAK.007.
TEST_F(Start, ARowClickRemembersTheEmployee)
{
    ASSERT_TRUE(uruchom());
    QTreeWidgetItem* it = okno->lstListaPracownikow->topLevelItem(1);
    emit okno->lstListaPracownikow->itemClicked(it, 0);
    EXPECT_EQ(g().NumerPracownika, "007");
    EXPECT_EQ(g().PlikPracownika, "NOWAK.007");
}

} // namespace
} // namespace duvuvedu_test
