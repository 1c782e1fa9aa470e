/*
 * Drives the groups window through its buttons, keys and scripted dialogs, using employee files
 * and a group file written into the test folder by the DaneFixture helpers. Each test opens the
 * window with frmGrupy::Otworz, takes it from the program's window registry, and queues
 * message-box answers and name-dialog handlers before the click that needs them. It then checks
 * the lists, the in-memory group table and the files. Group names match case-insensitively and
 * trimmed, rows keep their own file's spelling, and files change only when cmdZapisz saves.
 */
#include "rejestr_okien.h"
#include "grupy_fixture.h"

#include "frm_grupy.h"
#include "lista.h"
#include "okno_glowne.h"
#include "testing/komorki_cale.h"
#include "testing/uklad_okna.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace admin;
using namespace grupy_test;

namespace {

class Grupy : public DaneFixture {
protected:
    // Three employees: cards 1 and 2 in "Biuro" (their own spellings), card 3 without a group.
    void trzechPracownikow()
    {
        // "Biuro" and "BIURO" differ only in case, so loading must merge them into a single group.
        zapiszPracownika("KOWALSKI.001", pracownik("Kowalski", "Jan", 1, "Biuro"));
        zapiszPracownika("NOWAK.002", pracownik("Nowak", "Anna", 2, "BIURO"));
        zapiszPracownika("LIS.003", pracownik("Lis", "Piotr", 3, std::nullopt));
    }
    frmGrupy& otworz()
    {
        // Otworz shows the window itself; the reference is taken from the registry it was put in.
        frmGrupy::Otworz(nullptr);
        return seams::programWindows().get<frmGrupy>();
    }
    // The group dialog gets `name` typed and "&Ok" clicked (once per opening).
    void wpiszGrupe(const QString& name)
    {
        // The handler runs while the dialog is modal; returning result() hands back the acceptance
        // that the Ok click produced.
        seams.onDialog("frmDodajGrupy", [name](QDialog& d) {
            auto& dlg = static_cast<frmDodajGrupy&>(d);
            dlg.txtGrupa->setText(name);
            QTest::mouseClick(dlg.cmdOk, Qt::LeftButton);
            return dlg.result();
        });
    }
    static void wybierz(QTreeWidget* list, const QStringList& firstColumns)
    {
        // Cleared first so a selection left by an earlier call does not add to the new one.
        list->clearSelection();
        for (const QString& t : firstColumns)
            wiersz(list, t)->setSelected(true);
    }
};

TEST_F(Grupy, AGroupNamedOnlyInAnEmployeeFileIsListedAndSaved)
{
    zapiszGrupy({"Kadry"});
    // "Magazyn" appears only in the employee file, not in the group file written just before.
    zapiszPracownika("KOWALSKI.001", pracownik("Kowalski", "Jan", 1, "Magazyn"));
    frmGrupy& okno = otworz();
    ASSERT_TRUE(okno.isVisible());
    EXPECT_EQ(okno.windowTitle(), "Administrator - edytor grup");
    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Kadry", "Magazyn"}));
    EXPECT_EQ(wiersze(okno.lstListaPracownikow), QStringList({"001|Kowalski|Jan|Magazyn"}));
    // Picking up a group from an employee file does not count as an unsaved change.
    EXPECT_FALSE(okno.niezapisane());

    QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    // The saved group file starts with an empty entry, which is index 0 and means no group,
    // followed by the groups in table order.
    EXPECT_EQ(readFile(plikGrup()), admindata::plikGrup({QString(), "Kadry", "Magazyn"}));
    EXPECT_EQ(grupaWPliku("KOWALSKI.001"), "Magazyn");
    EXPECT_TRUE(okno.isEnabled());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Grupy, CaseVariantsAreOneGroupInTheSpellingFirstMet)
{
    trzechPracownikow();
    zapiszPracownika("ZAJAC.004", pracownik("Zajac", "Ewa", 4, " biuro "));
    frmGrupy& okno = otworz();
    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Biuro"}));
    // grupaKarty returns the index of a card's group in the table, and 0 for no group.
    EXPECT_EQ(okno.grupaKarty(1), okno.grupaKarty(2));
    EXPECT_EQ(okno.grupaKarty(1), okno.grupaKarty(4));
    EXPECT_EQ(okno.grupaKarty(3), 0);
    // Each row keeps the spelling of its own file until the group is rewritten.
    EXPECT_EQ(wiersz(okno.lstListaPracownikow, "002")->text(3), "BIURO");
    // The file holds " biuro " and the row shows it trimmed.
    EXPECT_EQ(wiersz(okno.lstListaPracownikow, "004")->text(3), "biuro");
}

TEST_F(Grupy, RenamingChangesEveryRowAndAfterSavingEveryFile)
{
    trzechPracownikow();
    // Read before the window opens so the file rewritten by the save can be compared with it.
    const std::string lis = readFile(personel("LIS.003"));
    frmGrupy& okno = otworz();
    wybierz(okno.lstListaGrup, {"Biuro"});
    wpiszGrupe("Księgowość");
    QTest::mouseClick(okno.cmdEdytuj, Qt::LeftButton);

    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Księgowość"}));
    EXPECT_EQ(wiersz(okno.lstListaPracownikow, "001")->text(3), "Księgowość");
    EXPECT_EQ(wiersz(okno.lstListaPracownikow, "002")->text(3), "Księgowość");
    EXPECT_EQ(wiersz(okno.lstListaPracownikow, "003")->text(3), "");
    EXPECT_TRUE(okno.niezapisane());
    EXPECT_EQ(grupaWPliku("NOWAK.002"), "BIURO");  // files change only on saving

    QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    EXPECT_FALSE(okno.niezapisane());
    EXPECT_EQ(grupaWPliku("KOWALSKI.001"), "Księgowość");
    EXPECT_EQ(grupaWPliku("NOWAK.002"), "Księgowość");
    // An employee whose group did not change keeps his names, plan and
    // history; his file gains the empty group field.
    const admindata::OdczytPliku before = admindata::czytajPlikPracownika(lis);
    const admindata::OdczytPliku after = admindata::czytajPlikPracownika(readFile(personel("LIS.003")));
    EXPECT_EQ(after.plik.group, std::string());
    EXPECT_EQ(after.plik.surname, before.plik.surname);
    EXPECT_EQ(after.plik.history.size(), 1u);
    // The rename replaced the table entry in place, so only one group is saved.
    EXPECT_EQ(readFile(plikGrup()), admindata::plikGrup({QString(), "Księgowość"}));
}

TEST_F(Grupy, DeletingAGroupEmptiesItsEmployeesGroup)
{
    trzechPracownikow();
    zapiszGrupy({"Biuro", "Hala"});
    frmGrupy& okno = otworz();
    wybierz(okno.lstListaGrup, {"Biuro"});
    // Yes is queued before the click so the confirmation box accepts the deletion.
    seams.answer(seams::Answer::Yes);
    QTest::mouseClick(okno.cmdUsun, Qt::LeftButton);
    EXPECT_EQ(seams.boxes.back().text, "Czy jesteś pewien, że chcesz usunąć grupę?");
    EXPECT_EQ(seams.boxes.back().buttons, seams::Buttons::YesNo);
    EXPECT_EQ(seams.boxes.back().icon, seams::Icon::Question);

    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Hala"}));
    // Both cards lose their group index once it is deleted.
    EXPECT_EQ(okno.grupaKarty(1), 0);
    EXPECT_EQ(okno.grupaKarty(2), 0);
    EXPECT_EQ(wiersz(okno.lstListaPracownikow, "002")->text(3), "");

    // The same name added again is a new group: nobody is in it.
    wpiszGrupe("Biuro");
    // Added again, "Biuro" goes to the end of the table while the list stays sorted. The saved
    // file therefore has Hala before Biuro.
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Biuro", "Hala"}));
    EXPECT_EQ(wiersz(okno.lstListaPracownikow, "001")->text(3), "");

    QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    EXPECT_EQ(grupaWPliku("KOWALSKI.001"), "");
    EXPECT_EQ(grupaWPliku("NOWAK.002"), "");
    EXPECT_EQ(readFile(plikGrup()), admindata::plikGrup({QString(), "Hala", "Biuro"}));
}

TEST_F(Grupy, DeletingAnsweredNoChangesNothing)
{
    trzechPracownikow();
    frmGrupy& okno = otworz();
    wybierz(okno.lstListaGrup, {"Biuro"});
    // No leaves the list, card 1's index 1 and the unsaved mark as they were.
    seams.answer(seams::Answer::No);
    QTest::mouseClick(okno.cmdUsun, Qt::LeftButton);
    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Biuro"}));
    EXPECT_EQ(okno.grupaKarty(1), 1);
    EXPECT_FALSE(okno.niezapisane());
}

TEST_F(Grupy, RenamingAfterAReSortRenamesTheSelectedGroup)
{
    zapiszGrupy({"Beta", "Gamma"});
    zapiszPracownika("KOWALSKI.001", pracownik("Kowalski", "Jan", 1, "Beta"));
    frmGrupy& okno = otworz();
    // "Beta" is the first row when chosen; an addition sorts "Alfa" before it.
    wybierz(okno.lstListaGrup, {"Beta"});
    // The current item is set too, so the later rename targets this entry even after the rows
    // move.
    okno.lstListaGrup->setCurrentItem(wiersz(okno.lstListaGrup, "Beta"));
    wpiszGrupe("Alfa");
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    ASSERT_EQ(wiersze(okno.lstListaGrup), QStringList({"Alfa", "Beta", "Gamma"}));

    wpiszGrupe("Delta");
    QTest::mouseClick(okno.cmdEdytuj, Qt::LeftButton);
    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Alfa", "Delta", "Gamma"}));
    EXPECT_EQ(wiersz(okno.lstListaPracownikow, "001")->text(3), "Delta");
    // The table keeps insertion order: Beta at index 1 is renamed to Delta in place, and Alfa,
    // added later, sits at index 3.
    EXPECT_EQ(okno.tabelaGrup(), (std::vector<QString>{QString(), "Delta", "Gamma", "Alfa"}));
}

TEST_F(Grupy, GivingAndTakingAwayActOnTheSelectedEmployees)
{
    trzechPracownikow();
    zapiszGrupy({"Hala"});
    frmGrupy& okno = otworz();
    wybierz(okno.lstListaGrup, {"Hala"});
    // cmdPrzydziel gives the chosen group (Hala) only to the selected rows 001 and 003, so 002
    // keeps BIURO.
    wybierz(okno.lstListaPracownikow, {"001", "003"});
    QTest::mouseClick(okno.cmdPrzydziel, Qt::LeftButton);
    EXPECT_EQ(wiersze(okno.lstListaPracownikow),
              QStringList({"001|Kowalski|Jan|Hala", "002|Nowak|Anna|BIURO", "003|Lis|Piotr|Hala"}));
    // Hala is index 1 because the group file lists it before the "Biuro" found in the employee
    // files.
    EXPECT_EQ(okno.grupaKarty(3), 1);
    EXPECT_TRUE(okno.niezapisane());

    wybierz(okno.lstListaPracownikow, {"002", "003"});
    // The first attempt is answered No and changes nothing. The second, answered Yes, clears 002
    // and 003.
    seams.answer(seams::Answer::No);
    QTest::mouseClick(okno.cmdUsunGrupy, Qt::LeftButton);
    EXPECT_EQ(wiersz(okno.lstListaPracownikow, "003")->text(3), "Hala");
    seams.answer(seams::Answer::Yes);
    QTest::mouseClick(okno.cmdUsunGrupy, Qt::LeftButton);
    EXPECT_EQ(seams.boxes.back().text,
              "Czy jesteś pewien, że chcesz usunąć przydział grup dla wybranych pracowników.");
    EXPECT_EQ(wiersze(okno.lstListaPracownikow),
              QStringList({"001|Kowalski|Jan|Hala", "002|Nowak|Anna|", "003|Lis|Piotr|"}));
    EXPECT_EQ(okno.grupaKarty(2), 0);
}

// At the size the window first opens, both lists show their titles whole
// beside the sort arrow, and their cells whole.
TEST_F(Grupy, TitlesAndCellsShowWholeAtTheFirstSize)
{
    zapiszGrupy({"Dział administracji"});
    // A long hyphenated surname with Polish letters and a long first name stress the column
    // widths.
    zapiszPracownika("GRZEGORZ.001", pracownik("Grzegorzewska-Ślązak", "Maksymilian", 1, "Dział administracji"));
    zapiszPracownika("NOWAK.002", pracownik("Nowak", "Anna", 2, std::nullopt));
    frmGrupy& okno = otworz();
    ASSERT_TRUE(okno.isVisible());
    for (QTreeWidget* l : {okno.lstListaPracownikow, okno.lstListaGrup}) {
        SCOPED_TRACE(l->objectName().toStdString());
        const QHeaderView* h = l->header();
        ASSERT_TRUE(h->isSortIndicatorShown());
        // miejsceNaTytul is the room left for a title beside the sort arrow, and it must be at
        // least the title's pixel width in the header font.
        for (int c = 0; c < l->columnCount(); ++c)
            EXPECT_GE(testing_support::miejsceNaTytul(l, c),
                      QFontMetrics(h->font()).horizontalAdvance(l->headerItem()->text(c)))
                << l->headerItem()->text(c).toStdString();
        // ucieteKomorki lists the cut cells, so an empty join means none were cut.
        EXPECT_EQ(testing_support::ucieteKomorki(l).join("; ").toStdString(), "");
    }
    QStringList tytuly;
    for (int c = 0; c < okno.lstListaPracownikow->columnCount(); ++c)
        tytuly << okno.lstListaPracownikow->headerItem()->text(c);
    EXPECT_EQ(tytuly, QStringList({"Numer", "Nazwisko", "Imię", "Grupa"}));
}

TEST_F(Grupy, ButtonStates)
{
    struct Case {
        bool employees, groups, selected;
        bool usun, edytuj, przydziel, usunGrupy;
    };
    // Three inputs, then the expected enabled states. Delete and edit need only a group to exist.
    // With employees but no groups only cmdUsunGrupy is enabled.
    const Case cases[] = {
        {false, false, false, false, false, false, false},
        {false, true, false, true, true, false, false},
        {false, true, true, true, true, false, false},
        {true, false, false, false, false, false, true},
        {true, true, false, true, true, false, true},  // "<<" needs a chosen group
        {true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "employees " << c.employees << " groups " << c.groups << " selected "
                                        << c.selected);
        // The data folder and the group file are rebuilt for each case so one row's files do not
        // leak into the next.
        fs::remove_all(dane() / "PERSONEL");
        fs::create_directories(dane() / "PERSONEL");
        fs::remove(plikGrup());
        if (c.employees)
            zapiszPracownika("LIS.003", pracownik("Lis", "Piotr", 3, std::nullopt));
        if (c.groups)
            zapiszGrupy({"Hala"});
        frmGrupy& okno = otworz();
        if (c.selected)
            wybierz(okno.lstListaGrup, {"Hala"});
        EXPECT_EQ(okno.cmdUsun->isEnabled(), c.usun);
        EXPECT_EQ(okno.cmdEdytuj->isEnabled(), c.edytuj);
        EXPECT_EQ(okno.cmdPrzydziel->isEnabled(), c.przydziel);
        EXPECT_EQ(okno.cmdUsunGrupy->isEnabled(), c.usunGrupy);
        EXPECT_TRUE(okno.cmdDodaj->isEnabled());
        EXPECT_TRUE(okno.cmdZapisz->isEnabled());
        EXPECT_TRUE(okno.cmdWyjdz->isEnabled());
        // Unloaded and events processed so the old window is really gone before the next case
        // opens one.
        seams::programWindows().unload<frmGrupy>();
        QApplication::processEvents();
    }
}

TEST_F(Grupy, TheNameDialogRefusesAnEmptyOrExistingName)
{
    zapiszGrupy({"Biuro"});
    frmGrupy& okno = otworz();
    // One Ok for each of the two refusal boxes the handler triggers.
    seams.answer(seams::Answer::Ok);
    seams.answer(seams::Answer::Ok);
    seams.onDialog("frmDodajGrupy", [&](QDialog& d) {
        auto& dlg = static_cast<frmDodajGrupy&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Dodaj grupę");
        EXPECT_EQ(dlg.txtGrupa->maxLength(), 16);
        // "   " trims to nothing and gives the empty-name box. " bIURO " trimmed matches "Biuro"
        // regardless of case and gives the already-added box.
        for (const char* typed : {"   ", " bIURO "}) {
            dlg.txtGrupa->setText(typed);
            // Called directly so a refusal leaves the dialog open for the next attempt, with
            // potwierdzono still false.
            dlg.cmdOk_Click();
            EXPECT_FALSE(dlg.potwierdzono) << typed;
        }
        dlg.txtGrupa->setText(" Hala ");
        dlg.cmdOk_Click();
        return dlg.result();
    });
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Nie wprowadzono nazwy grupy.");
    EXPECT_EQ(seams.boxes[1].text, "Grupa jest już dodana.");
    EXPECT_EQ(seams.boxes[1].icon, seams::Icon::Information);
    // Listed trimmed, kept as typed.
    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Biuro", "Hala"}));
    // The table keeps the name with its spaces, while the list above shows it trimmed.
    EXPECT_EQ(okno.tabelaGrup().back(), " Hala ");
}

TEST_F(Grupy, ACancelledRenamingChangesNothing)
{
    zapiszGrupy({"Biuro"});
    frmGrupy& okno = otworz();
    wybierz(okno.lstListaGrup, {"Biuro"});
    seams.onDialog("frmDodajGrupy", [](QDialog& d) {
        auto& dlg = static_cast<frmDodajGrupy&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Edytuj grupę");
        EXPECT_EQ(dlg.txtGrupa->text(), "Biuro");
        dlg.txtGrupa->setText("Hala");
        // Cancel drops the typed "Hala" and keeps "Biuro".
        QTest::mouseClick(dlg.cmdAnuluj, Qt::LeftButton);
        return dlg.result();
    });
    QTest::mouseClick(okno.cmdEdytuj, Qt::LeftButton);
    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Biuro"}));
    EXPECT_FALSE(okno.niezapisane());
}

TEST_F(Grupy, ClosingAsksAboutUnsavedChanges)
{
    struct Case {
        seams::Answer answer;
        bool closed;
        bool saved;
    };
    // Cancel keeps the window open and unsaved, No closes without saving, and Yes saves and then
    // closes.
    for (const Case c : {Case{seams::Answer::Cancel, false, false}, Case{seams::Answer::No, true, false},
                         Case{seams::Answer::Yes, true, true}}) {
        SCOPED_TRACE(seams::answerName(c.answer).toStdString());
        zapiszPracownika("LIS.003", pracownik("Lis", "Piotr", 3, std::nullopt));
        // Reset each round so that a group file, or a group field in Lis's file, can only come
        // from this round's save.
        fs::remove(plikGrup());
        OknoGlowne glowne;
        glowne.show();
        QTest::mouseClick(glowne.cmdGrupy, Qt::LeftButton);
        // The main window hides while the groups window is open and shows again once it closes.
        ASSERT_FALSE(glowne.isVisible());
        frmGrupy& okno = seams::programWindows().get<frmGrupy>();
        wpiszGrupe("Hala");
        QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);

        const size_t before = seams.boxes.size();
        seams.answer(c.answer);
        QTest::mouseClick(okno.cmdWyjdz, Qt::LeftButton);
        ASSERT_EQ(seams.boxes.size(), before + 1);
        EXPECT_EQ(seams.boxes.back().text,
                  "Dokonane zmiany w grupach pracowników nie zostały zapisane.\rCzy zapisać zmiany?");
        EXPECT_EQ(seams.boxes.back().buttons, seams::Buttons::YesNoCancel);
        EXPECT_EQ(seams.boxes.back().icon, seams::Icon::Exclamation);
        EXPECT_EQ(seams::programWindows().isLoaded<frmGrupy>(), !c.closed);
        EXPECT_EQ(glowne.isVisible(), c.closed);
        EXPECT_EQ(fs::exists(plikGrup()), c.saved);
        // Lis's file has no group field until a save rewrites it.
        EXPECT_EQ(grupaWPliku("LIS.003").has_value(), c.saved);
        seams::programWindows().unloadAll();
        QApplication::processEvents();
    }
}

TEST_F(Grupy, ClosingWithoutChangesAsksNothing)
{
    zapiszGrupy({"Biuro"});
    frmGrupy& okno = otworz();
    // Escape on any button closes the window; with nothing changed no box is asked.
    QTest::keyClick(okno.cmdZapisz, Qt::Key_Escape);
    EXPECT_FALSE(seams::programWindows().isLoaded<frmGrupy>());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Grupy, KeysOnTheButtonsAddDeleteAndClose)
{
    zapiszGrupy({"Biuro"});
    frmGrupy& okno = otworz();
    wpiszGrupe("Hala");
    // Insert adds a group and Delete deletes one, even on a button not meant for it. Return on the
    // group list renames.
    QTest::keyClick(okno.cmdWyjdz, Qt::Key_Insert);
    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Biuro", "Hala"}));
    wybierz(okno.lstListaGrup, {"Biuro"});
    seams.answer(seams::Answer::Yes);
    QTest::keyClick(okno.cmdDodaj, Qt::Key_Delete);
    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Hala"}));
    wybierz(okno.lstListaGrup, {"Hala"});
    wpiszGrupe("Kadry");
    QTest::keyClick(okno.lstListaGrup, Qt::Key_Return);
    EXPECT_EQ(wiersze(okno.lstListaGrup), QStringList({"Kadry"}));
}

TEST_F(Grupy, AStoppedSaveKeepsTheUnsavedMark)
{
    trzechPracownikow();
    frmGrupy& okno = otworz();
    wybierz(okno.lstListaGrup, {"Biuro"});
    wpiszGrupe("Hala");
    QTest::mouseClick(okno.cmdEdytuj, Qt::LeftButton);
    // Kowalski's file went away since the window opened.
    fs::remove(personel("KOWALSKI.001"));
    // No stops the run: the file is not recreated, Nowak's file is never reached and the unsaved
    // mark stays.
    seams.answer(seams::Answer::No);
    QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    EXPECT_EQ(seams.boxes.back().text,
              "Pracownik Kowalski Jan został usunięty z bazy danych.\r"
              "Czy kontynuować przydzielanie planu dla pozostałych pracowników?");
    EXPECT_EQ(seams.boxes.back().icon, seams::Icon::Exclamation);
    EXPECT_TRUE(okno.niezapisane());
    EXPECT_FALSE(fs::exists(personel("KOWALSKI.001")));
    EXPECT_EQ(grupaWPliku("NOWAK.002"), "BIURO");  // the run stopped before it
    EXPECT_TRUE(okno.isEnabled());
}

TEST_F(Grupy, AFileThatStaysBusyIsAskedAboutAndTheRunGoesOn)
{
    trzechPracownikow();
    frmGrupy& okno = otworz();
    wybierz(okno.lstListaGrup, {"Biuro"});
    wpiszGrupe("Hala");
    QTest::mouseClick(okno.cmdEdytuj, Qt::LeftButton);
    const std::string kowalski = readFile(personel("KOWALSKI.001"));
    {
        // The busy file stays locked for the whole save; Yes lets the run continue past it.
        InnyProgram inny(personel("KOWALSKI.001"));
        seams.answer(seams::Answer::Yes);
        QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    }
    EXPECT_EQ(seams.boxes.back().text,
              "Nie udana próba zapisu grupy dla pracownika: Kowalski Jan\r"
              "Czy kontynuować przydzielanie planu dla pozostałych pracowników?");
    EXPECT_EQ(seams.boxes.back().icon, seams::Icon::Critical);
    // Kowalski's bytes are unchanged and Nowak's group is saved. The mark clears even though one
    // file failed.
    EXPECT_EQ(readFile(personel("KOWALSKI.001")), kowalski);
    EXPECT_EQ(grupaWPliku("NOWAK.002"), "Hala");
    EXPECT_FALSE(okno.niezapisane());
}

TEST_F(Grupy, AFailedLoadClosesTheWindowAndBringsTheMainWindowBack)
{
    // Without the PERSONEL folder the load fails; Ok answers its message box.
    fs::remove_all(dane() / "PERSONEL");
    OknoGlowne glowne;
    glowne.show();
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(glowne.cmdGrupy, Qt::LeftButton);
    EXPECT_EQ(seams.boxes.back().text, "Nie odnazliono katalogu z danymi pracowników");
    EXPECT_FALSE(seams::programWindows().isLoaded<frmGrupy>());
    EXPECT_TRUE(glowne.isVisible());
}

TEST_F(Grupy, AStoppedLoadClosesTheWindow)
{
    trzechPracownikow();
    // The pump hook runs during loading, and the stop flag set there ends the load with the window
    // unloaded.
    seams.onPump = [](int) { globalne().PrzerwanieWczytywania = true; };
    frmGrupy::Otworz(nullptr);
    EXPECT_FALSE(seams::programWindows().isLoaded<frmGrupy>());
}

TEST_F(Grupy, DamagedFilesLeftByAnEarlierLoadDoNotCloseTheWindow)
{
    trzechPracownikow();
    // The flag set before opening, with no damaged file now present, does not stop the window from
    // loading all three rows.
    globalne().PozostalyUszkodzone = true;
    frmGrupy& okno = otworz();
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(okno.lstListaPracownikow->topLevelItemCount(), 3);
}

// The damaged-files window, as the loader reaches it: the window that holds list 4.
TEST_F(Grupy, DamagedFilesLeftOpenCloseTheWindow)
{
    trzechPracownikow();
    writeFile(personel("ZLY.ABC"), "uszkodzony");
    QDialog uszkodzone;
    uszkodzone.setObjectName("frmListaPlikow");
    // A plain dialog named frmListaPlikow, holding a six-column tree registered as list 4,
    // receives what the loader lists.
    auto* lista = new QTreeWidget(&uszkodzone);
    lista->setColumnCount(6);
    ZarejestrujListe(4, [lista] { return lista; });
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left);
        // Each round sees the single damaged file and decides whether damaged files remain; if
        // they do, the groups window does not stay loaded.
        seams.onDialog("frmListaPlikow", [left, lista](QDialog&) {
            EXPECT_EQ(lista->topLevelItemCount(), 1);
            globalne().PozostalyUszkodzone = left;
            return 0;
        });
        frmGrupy::Otworz(nullptr);
        EXPECT_EQ(globalne().ListaNaprawionych, 6);
        EXPECT_EQ(seams::programWindows().isLoaded<frmGrupy>(), !left);
        seams::programWindows().unloadAll();
        QApplication::processEvents();
    }
    // Unregistered because the tree is destroyed with its dialog when the test ends.
    ZarejestrujListe(4, nullptr);
    // The damaged-files dialog opened once per round.
    EXPECT_EQ(seams.dialogsOpened, QStringList({"frmListaPlikow", "frmListaPlikow"}));
}

} // namespace
