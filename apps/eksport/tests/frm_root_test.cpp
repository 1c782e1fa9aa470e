/*
 * Drives the export program's main window, frmRoot, through its date pickers, buttons, keys and
 * list of export definitions, on the folders and scripted boxes of EksportFixture. Each test gets
 * a fresh window. The helpers fill the list from definition files, read its rows back and select
 * rows the way a user would. Answers to message boxes are queued with seams.answer before the
 * action that shows them. seams.boxes, seams.ends and the files on disk record what the window
 * did. The last tests cover the about box and the start-up loading of the tables and the export
 * list.
 */
#include "eksport_fixture.h"
#include "eksporty.h"
#include "frm_root.h"
#include "listy/listy.h"
#include "plik_ini.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cerrno>

using namespace eksport;
using namespace eksport_test;

namespace {

// Fixture holding one main window; its helpers read and select rows of lstEksport by column 0, the
// definition's name.
class OknoGlowne : public EksportFixture {
protected:
    // Three exports A, B, C listed and sorted.
    void trzy()
    {
        // Three definition files are written, then ListaEksportow builds the list the window
        // shows, before sorting is turned on.
        definicja("000.EXP", "A");
        definicja("001.EXP", "B");
        definicja("002.EXP", "C");
        ListaEksportow();
        okno.ustawSortowanie(true);
    }
    // Names in display order, top to bottom, so assertions see the sorted order.
    QStringList nazwy() const
    {
        QStringList out;
        for (int r = 0; r < okno.lstEksport->topLevelItemCount(); ++r)
            out << okno.lstEksport->topLevelItem(r)->text(0);
        return out;
    }
    // Empty both when nothing is selected and when several rows are, so a test can tell a single
    // selection from none.
    QString wybrany() const
    {
        const auto sel = okno.lstEksport->selectedItems();
        return sel.size() == 1 ? sel.front()->text(0) : QString();
    }
    // Adds the row to the selection without clearing others; tests clear the selection first where
    // that matters.
    void wybierz(int row) { okno.lstEksport->topLevelItem(row)->setSelected(true); }

    // A member of the fixture, so every test starts from a new window built after the base
    // fixture.
    frmRoot okno;
};

TEST_F(OknoGlowne, PickerRulesActOnTheUsersChangesWithTodayFromTheClock)
{
    okno.dtpDo->setDate(QDate(2026, 12, 13));  // tomorrow
    // An end after today is pulled back to today, 13 Dec becoming 12 Dec; a start after today is
    // pulled back the same way.
    EXPECT_EQ(okno.dtpDo->date(), QDate(2026, 12, 12));
    okno.dtpOd->setDate(QDate(2026, 12, 20));
    EXPECT_EQ(okno.dtpOd->date(), QDate(2026, 12, 12));
    okno.dtpOd->setDate(QDate(2026, 12, 1));
    // An end set before the start, 30 Nov against 1 Dec, stays as typed and drags the start down
    // to it.
    okno.dtpDo->setDate(QDate(2026, 11, 30));
    EXPECT_EQ(okno.dtpDo->date(), QDate(2026, 11, 30));
    EXPECT_EQ(okno.dtpOd->date(), QDate(2026, 11, 30));
    // A start before the picker's first day, 31 Dec 1999, is raised to 1 Jan 2000.
    okno.dtpOd->setDate(QDate(1999, 12, 31));
    EXPECT_EQ(okno.dtpOd->date(), QDate(2000, 1, 1));
    EXPECT_EQ(okno.dtpOd->displayFormat(), "dd-MM-yyyy");
}

TEST_F(OknoGlowne, TitleBarCloseEndsAtOnceWithoutWritingTheSettings)
{
    // Closing from the title bar ends with code 0 at once: no question is asked, and EKSPORT.INI
    // is not written.
    okno.show();
    okno.close();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(seams.ends, std::vector<int>{0});
    EXPECT_FALSE(fs::exists(prog / "EKSPORT.INI"));
}

TEST_F(OknoGlowne, ZamknijAndEscapeAskFirst)
{
    // The end is set before the start, so the start never passes the end on the way.
    okno.dtpDo->setDate(QDate(2005, 9, 9));
    okno.dtpOd->setDate(QDate(2005, 9, 1));
    // No to the exit question keeps the program running and writes nothing.
    seams.answer(seams::Answer::No);
    QTest::mouseClick(okno.cmdWyjdz, Qt::LeftButton);
    EXPECT_TRUE(seams.ends.empty());
    EXPECT_FALSE(fs::exists(prog / "EKSPORT.INI"));

    seams.answer(seams::Answer::Yes);
    // Escape on the list asks the same question as Zamknij; Yes writes the period and ends with
    // code 0.
    QTest::keyClick(okno.lstEksport, Qt::Key_Escape);
    ASSERT_EQ(seams.boxes.size(), 2u);
    for (const auto& b : seams.boxes) {
        EXPECT_EQ(b.text, "Czy na pewno zakończyć program?");
        EXPECT_EQ(b.buttons, seams::Buttons::YesNo);
        EXPECT_EQ(b.icon, seams::Icon::Question);
        EXPECT_EQ(b.title, "Vororiv");
    }
    EXPECT_EQ(seams.ends, std::vector<int>{0});
    EXPECT_EQ(readFile(prog / "EKSPORT.INI"), trescPlikuINI(QDate(2005, 9, 1), QDate(2005, 9, 9)).toStdString());
}

TEST_F(OknoGlowne, AFailedSettingsWriteKeepsTheOldFileShowsTheBoxAndStillEnds)
{
    writeFile(prog / "EKSPORT.INI", "stare");
    // Every write fails with EIO; the hook is reset right after the click, so it affects only this
    // exit.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    });
    // Yes answers the exit question and Ok the error box, in that order.
    seams.answer(seams::Answer::Yes);
    seams.answer(seams::Answer::Ok);
    okno.cmdWyjdz_Click();
    platform::setWriteHook(nullptr);
    // The old contents survive the failed write, the second box names the error, and the program
    // still ends with code 0.
    EXPECT_EQ(readFile(prog / "EKSPORT.INI"), "stare");
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(lastBox().text, "Błąd urządzenia I/O.");
    EXPECT_EQ(seams.ends, std::vector<int>{0});
}

TEST_F(OknoGlowne, DeleteInAPickerStartsTheDeletionQuestion)
{
    trzy();
    // With row 1, B, selected, Delete sent to the start picker asks the same question as Usuń, and
    // No leaves the row and its file.
    wybierz(1);
    seams.answer(seams::Answer::No);
    QTest::keyClick(okno.dtpOd, Qt::Key_Delete);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Czy jesteś pewien, że chcesz usunąć eksport?");
    EXPECT_EQ(nazwy(), QStringList({"A", "B", "C"}));
    EXPECT_TRUE(fs::exists(eksporty("001.EXP")));
}

TEST_F(OknoGlowne, DeletingSelectsTheRowNowInPlaceOrTheNewLast)
{
    trzy();
    wybierz(0);
    seams.answer(seams::Answer::Yes);
    // Deleting the first row removes its file, and the row that moves into its place, B, becomes
    // selected.
    okno.cmdUsun_Click();
    EXPECT_EQ(nazwy(), QStringList({"B", "C"}));
    EXPECT_EQ(wybrany(), "B");
    EXPECT_FALSE(fs::exists(eksporty("000.EXP")));

    seams.answer(seams::Answer::Yes);
    // Delete on the list removes the selected row, B, leaving only C.
    QTest::keyClick(okno.lstEksport, Qt::Key_Delete);  // B
    okno.lstEksport->clearSelection();
    definicja("003.EXP", "D");
    // D is added to the shown list directly and bound to 003.EXP, without a reload, so the list
    // reads C, D.
    listy::WpiszDoListy(1, 2, "D", kListaEksportow);
    listy::UstawPlikWiersza(listy::WierszListy(2, kListaEksportow), "003.EXP");
    ASSERT_EQ(nazwy(), QStringList({"C", "D"}));
    wybierz(1);
    seams.answer(seams::Answer::Yes);
    // Deleting the last row, D, leaves no row in its place, so the new last row, C, is selected.
    okno.cmdUsun_Click();
    EXPECT_EQ(nazwy(), QStringList({"C"}));
    EXPECT_EQ(wybrany(), "C");
}

TEST_F(OknoGlowne, AFileThatCannotBeDeletedKeepsItsRow)
{
    trzy();
    // Removing the file first makes the deletion of row 2, C, fail.
    fs::remove(eksporty("002.EXP"));
    wybierz(2);
    seams.answer(seams::Answer::Yes);
    seams.answer(seams::Answer::Ok);
    okno.cmdUsun_Click();
    ASSERT_EQ(seams.boxes.size(), 2u);
    // The error box appends the row's name to its text and uses the critical icon; the row stays.
    EXPECT_EQ(lastBox().text, "Nieudana próba usunięcia eksportu.C");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(nazwy(), QStringList({"A", "B", "C"}));

    // Nothing selected: the question, then nothing.
    okno.lstEksport->clearSelection();
    seams.answer(seams::Answer::Yes);
    // With no selection Usuń still asks, shown as the third box, but Yes then deletes nothing.
    okno.cmdUsun_Click();
    EXPECT_EQ(seams.boxes.size(), 3u);
    EXPECT_EQ(nazwy(), QStringList({"A", "B", "C"}));
}

TEST_F(OknoGlowne, AnUnreadableDefinitionIsNotEditedAndIsDeletedByItsName)
{
    // A definition too short to read is still listed, by its file name, which sorts before A.
    writeFile(eksporty("004.EXP"), "krótki");
    trzy();
    ASSERT_EQ(nazwy(), QStringList({"004.EXP", "A", "B", "C"}));
    wybierz(0);
    seams.answer(seams::Answer::Ok);
    // Return on the row would open the editor; for the unreadable file a read error box is shown
    // instead, and no dialog opens.
    QTest::keyClick(okno.lstEksport, Qt::Key_Return);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Nieudana próba odczytu eksportu.");
    EXPECT_TRUE(seams.dialogsOpened.isEmpty());

    seams.answer(seams::Answer::Yes);
    // Usuń finds the unreadable file by the name its row shows and deletes it.
    okno.cmdUsun_Click();
    EXPECT_FALSE(fs::exists(eksporty("004.EXP")));
    EXPECT_EQ(nazwy(), QStringList({"A", "B", "C"}));
}

TEST_F(OknoGlowne, HeaderClickSortsAscendingByThatColumn)
{
    format("Zeta");
    format("Alfa");
    // A's format, Zeta, sorts after B's format, Alfa, while the names sort the other way.
    definicja("000.EXP", "A", "Zeta");
    definicja("001.EXP", "B", "Alfa");
    ListaEksportow();
    okno.ustawSortowanie(true);
    EXPECT_EQ(nazwy(), QStringList({"A", "B"}));
    // A click on header 1 sorts by the format column ascending; a second click on the same column
    // keeps ascending rather than reversing.
    okno.lstEksport_ColumnClick(1);
    EXPECT_EQ(nazwy(), QStringList({"B", "A"}));
    okno.lstEksport_ColumnClick(1);
    EXPECT_EQ(nazwy(), QStringList({"B", "A"}));
}

} // namespace

#include "libbind/libbind.h"
#include "okna/frm_about.h"

#include <QLabel>

namespace {

TEST_F(OknoGlowne, TheAboutBoxShowsBothLibraries)
{
    // The library folder comes from ZELVARO_BIN_DIR when it is set and not empty, otherwise from
    // ZELVARO_TEST_BIN.
    const char* bin = std::getenv("ZELVARO_BIN_DIR");
    libbind::setDirectory(bin && *bin ? bin : ZELVARO_TEST_BIN);
    globalne().NazwaPakietu = "Pakiet testowy";
    QStringList labels;
    // The handler reads the about box's title and labels in place of a user and closes it as
    // accepted.
    seams.onDialog("frmAbout", [&](QDialog& d) {
        auto& a = static_cast<okna::frmAbout&>(d);
        labels << a.windowTitle() << a.lblPakiet->text() << a.lblCommVersion->text() << a.lblBaseVersion->text();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(okno.cmdCopyright, Qt::LeftButton);
    // Each library label carries its version, 1.02 for both.
    EXPECT_EQ(labels, QStringList({"Informacje o programie Vororiv", "Pakiet testowy",
                                   "Biblioteka edytora zdarzeń 1.02", "Biblioteka podstawowa 1.02"}));
}

} // namespace

#include "admindata/plik_pracownika.h"
#include "textcode/textcode.h"

namespace {

TEST_F(OknoGlowne, StartUpListsFillTheTablesAndTheListOfExports)
{
    // One employee file, one reader folder with its name file, one format and one definition using
    // that format are written before loading.
    admindata::EmployeeFile p;
    p.surname = cp("Kowalska");
    p.firstName = cp("Anna");
    p.plan = "****";
    p.history = {{100, 42}};
    writeFile(prog.dane() / "PERSONEL" / "KOWALSKA.042", admindata::zapiszPlikPracownika(p));
    fs::create_directories(prog.dane() / "CZYTNIKI" / "Czytnik.007");
    writeFile(prog.dane() / "CZYTNIKI" / "Czytnik.007" / "NAZWA.DAT", "Brama\r\n");
    exportfile::ExportFormat f;
    f.name = "RCP";
    f.definition = "KKK";
    writeFile(eksporty("FORMAT.DAT"), exportfile::encodeFormat(f));
    definicja("000.EXP", "Kadry", "RCP");

    // WczytajListy fills the tables and the export list in one call; the checks find employee 42
    // and reader 7 present, the single format, and the definition row showing its format in column
    // 1.
    okno.WczytajListy();
    okno.ustawSortowanie(true);
    const EksportGlobals& g = globalne();
    EXPECT_TRUE(g.pracownicy[42].present);
    EXPECT_EQ(g.pracownicy[42].nazwisko, "Kowalska");
    EXPECT_TRUE(g.czytniki[7].present);
    EXPECT_EQ(g.TabelaFormatow.size(), 1u);
    EXPECT_EQ(textcode::trimSpaces(g.TabelaFormatow[0].name), "RCP");
    EXPECT_EQ(nazwy(), QStringList({"Kadry"}));
    EXPECT_EQ(okno.lstEksport->topLevelItem(0)->text(1), "RCP");
    // seams.pumps counts at least one pass during the load.
    EXPECT_GE(seams.pumps, 1);
}

} // namespace
