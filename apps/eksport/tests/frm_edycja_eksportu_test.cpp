/*
 * Tests the export editor as opened from the main window's add and edit buttons. The fixture fills
 * the program-wide reader and employee tables and one format. otworz installs a scripted handler
 * that runs the test's actions while the modal editor is open. The tests cover the saved
 * definition byte for byte, the order of the validation messages, renumbering on edit, old files
 * that vanish or cannot be removed, the tick buttons, the save dialog, the keyboard focus and the
 * code-page filter of the text boxes.
 */
#include "eksport_fixture.h"
#include "eksporty.h"
#include "frm_edycja_eksportu.h"
#include "frm_root.h"
#include "listy/listy.h"
#include "textcode/textcode.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace eksport;
using namespace eksport_test;

namespace {

class Edytor : public EksportFixture {
protected:
    Edytor()
    {
        EksportGlobals& g = globalne();
        // Readers 7, 250 and 3 are added out of order, and the editor lists them by number: row 0
        // is 003, row 1 is 007 and row 2 is 250. numer and nazwa are padded with blanks to 3 and
        // 30 characters, yet the editor shows 003 and "Czytnik 7".
        for (int n : {7, 250, 3}) {
            auto& c = g.czytniki[static_cast<size_t>(n)];
            c.present = true;
            c.numer = QString::number(n).leftJustified(3);
            c.nazwa = QString("Czytnik %1").arg(n).leftJustified(30);
            c.rcp = n == 7 ? "Tak" : "Nie";
        }
        // Cards 1, 999 and 12 exist; in a saved definition, card 1 goes to cardFlags[0] and card
        // 999 to cardFlags[998].
        for (int karta : {1, 999, 12}) {
            auto& p = g.pracownicy[static_cast<size_t>(karta)];
            p.present = true;
            p.nazwisko = QString("Nazwisko%1").arg(karta);
            p.imie = "Jan";
            p.grupa = "Biuro";
        }
        format("RCP", "KKK$;$O");
    }
    // Opens the editor from the main window; `co` acts on it while it is open.
    void otworz(bool dodaj, std::function<void(frmEdycjaEksportu&)> co)
    {
        // The handler runs `co` on the open editor and returns the editor's result as the dialog's
        // exec value.
        seams.onDialog("frmEdycjaEksportu", [co](QDialog& d) {
            auto& e = static_cast<frmEdycjaEksportu&>(d);
            co(e);
            return e.result();
        });
        // Add opens a blank editor; edit opens the definition selected in the main list.
        if (dodaj) {
            okno.cmdDodaj_Click();
        } else {
            okno.cmdEdytuj_Click();
        }
    }
    // Gives the row whose first column equals `numer`, or null when there is none; zaznacz needs
    // the row to exist.
    static QTreeWidgetItem* wiersz(QTreeWidget* l, const QString& numer)
    {
        for (int r = 0; r < l->topLevelItemCount(); ++r)
            if (l->topLevelItem(r)->text(0) == numer)
                return l->topLevelItem(r);
        return nullptr;
    }
    static void zaznacz(QTreeWidget* l, const QString& numer)
    {
        wiersz(l, numer)->setCheckState(0, Qt::Checked);
    }
    // Each row of the main export list as name|format|file, in list order.
    QStringList glowna() const
    {
        QStringList out;
        for (int r = 1; r <= listy::LiczbaWierszy(kListaEksportow); ++r)
            out << listy::CzytajZListy(1, r, kListaEksportow) + "|" + listy::CzytajZListy(2, r, kListaEksportow) +
                       "|" + QString::fromStdString(listy::PlikWiersza(listy::WierszListy(r, kListaEksportow)));
        return out;
    }

    frmRoot okno;
};

TEST_F(Edytor, ADefinitionIsSavedByteForByte)
{
    // Prefilled flags check that a new definition starts with every box unticked and saves only
    // what this test ticks.
    globalne().BiezacyEksport.cardFlags.fill(-1);  // left from an earlier definition
    otworz(true, [](frmEdycjaEksportu& e) {
        EXPECT_EQ(e.windowTitle(), "Edycja eksportu");
        EXPECT_EQ(e.lstListaCzytnikow->topLevelItem(0)->text(0), "003");
        EXPECT_EQ(e.lstListaCzytnikow->topLevelItem(1)->text(1), "Czytnik 7");
        EXPECT_EQ(e.lstListaCzytnikow->topLevelItem(1)->text(2), "Tak");
        for (QTreeWidget* l : {e.lstListaCzytnikow, e.lstListaPracownikow})
            for (int r = 0; r < l->topLevelItemCount(); ++r)
                EXPECT_EQ(l->topLevelItem(r)->checkState(0), Qt::Unchecked);
        // Only the first 30 characters are saved, which gives "Eksport kadr z pełnym zakresem".
        e.txtNazwaE->setText("Eksport kadr z pełnym zakresem danych  x");  // 40 characters
        e.txtSciezka->setText("/srv/wyj\u015Bcie.txt");
        e.chkNadpisuj->setChecked(true);
        // " rcp " is saved as rcp, trimmed but with its case kept.
        e.lblNazwaF->setText(" rcp ");
        zaznacz(e.lstListaCzytnikow, "007");
        zaznacz(e.lstListaCzytnikow, "250");
        // Employee rows are found by the three-digit card number.
        zaznacz(e.lstListaPracownikow, "001");
        zaznacz(e.lstListaPracownikow, "999");
        QTest::mouseClick(e.cmdOk, Qt::LeftButton);
    });
    EXPECT_TRUE(seams.boxes.empty());

    exportfile::ExportDefinition expected;
    expected.name = cp("Eksport kadr z pełnym zakresem");
    expected.path = cp("/srv/wyjście.txt");
    expected.formatName = "rcp";
    expected.readerFlags[7] = -1;
    expected.readerFlags[250] = -1;
    expected.cardFlags[0] = -1;
    expected.cardFlags[998] = -1;
    expected.overwrite = -1;
    // readerFlags are indexed by the reader number and cardFlags by the card number minus one; -1
    // marks a tick, as it does for overwrite.
    EXPECT_EQ(readFile(eksporty("000.EXP")), exportfile::encodeDefinition(expected));
    EXPECT_EQ(glowna(), QStringList({"Eksport kadr z pełnym zakresem|rcp|000.EXP"}));
    // The new row is left selected in the main list.
    EXPECT_EQ(okno.lstEksport->selectedItems().size(), 1);
}

TEST_F(Edytor, NameRulesAndTheirOrder)
{
    definicja("000.EXP", "Kadry");
    ListaEksportow();
    // The format is checked before the name, so an empty name with no format gets the format
    // message. The duplicate check trims blanks and ignores case. With a valid name and format,
    // the 513-character path gets the bad file name box.
    struct Case {
        const char* name;
        QString nazwa;
        QString format;
        QString box;
    } cases[] = {
        {"no format comes first", "", "", "Nie wybrano formatu lub format nie posiada definicji."},
        {"deleted format", "X", "Stary", "Nie wybrano formatu lub format nie posiada definicji."},
        {"spaces only", "   ", "RCP", "Wprowadź nazwę eksportu."},
        {"other case and blanks", "  kADRY ", "RCP", "Vororiv o podanej nazwie już istnieje."},
        {"path too long", "Nowy", "RCP", ""},
    };
    // Stary is in the table but deleted, so choosing it counts as choosing no format.
    format("Stary", "xkoniecx ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seams.boxes.clear();
        // Each case expects exactly one box, answered Ok in advance.
        seams.answer(seams::Answer::Ok);
        otworz(true, [&](frmEdycjaEksportu& e) {
            e.txtNazwaE->setText(c.nazwa);
            e.lblNazwaF->setText(c.format);
            if (c.box.isEmpty())
                e.txtSciezka->setText("/" + QString(512, 'x'));
            e.cmdOk_Click();
            EXPECT_FALSE(e.result() == QDialog::Accepted);
        });
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(lastBox().text, c.box.isEmpty() ? "Nieprawidłowa nazwa pliku /" + QString(512, 'x') : c.box);
        EXPECT_EQ(lastBox().icon, seams::Icon::Information);
    }
    // No case saved anything: the list still holds only Kadry, and 001.EXP was never written.
    EXPECT_EQ(glowna(), QStringList({"Kadry|RCP|000.EXP"}));
    EXPECT_FALSE(fs::exists(eksporty("001.EXP")));
}

TEST_F(Edytor, EditingWritesTheNextNumberAndDeletesTheOldFile)
{
    definicja("000.EXP", "Kadry", "RCP");
    ListaEksportow();
    okno.ustawSortowanie(true);
    okno.lstEksport->topLevelItem(0)->setSelected(true);
    otworz(false, [](frmEdycjaEksportu& e) {
        EXPECT_EQ(e.txtNazwaE->text(), "Kadry");
        EXPECT_EQ(e.txtSciezka->text(), "/tmp/x.txt");
        EXPECT_EQ(e.lblNazwaF->text(), "RCP");
        EXPECT_EQ(e.lblFormat->text(), "KKK$;$O");
        // The definition's own name in other letters is not taken as a duplicate of itself.
        e.txtNazwaE->setText("KADRY");  // its own name in other letters
        e.cmdOk_Click();
    });
    EXPECT_TRUE(seams.boxes.empty());
    // The edit saved under the next free number, 001, and then removed 000.EXP; the list row
    // follows the new file.
    EXPECT_FALSE(fs::exists(eksporty("000.EXP")));
    EXPECT_TRUE(fs::exists(eksporty("001.EXP")));
    EXPECT_EQ(glowna(), QStringList({"KADRY|RCP|001.EXP"}));
}

TEST_F(Edytor, AnOldFileThatCannotGoTakesTheNewOneWithIt)
{
    definicja("000.EXP", "Kadry", "RCP");
    ListaEksportow();
    okno.lstEksport->topLevelItem(0)->setSelected(true);
    seams.answer(seams::Answer::Ok);
    otworz(false, [this](frmEdycjaEksportu& e) {
        // Something that is no file stands under the old name meanwhile.
        fs::remove(eksporty("000.EXP"));
        // A directory with content now stands at 000.EXP, so the old name cannot be removed.
        fs::create_directories(eksporty("000.EXP/x"));
        e.cmdOk_Click();
        EXPECT_NE(e.result(), QDialog::Accepted);
    });
    ASSERT_EQ(seams.boxes.size(), 1u);
    // 001.EXP is not left behind, and the list keeps the old row. Unlike the no-free-number box,
    // this text has no final full stop.
    EXPECT_EQ(lastBox().text, "Brak dostępu do edytowanego pliku eksportu");
    EXPECT_EQ(lastBox().icon, seams::Icon::Exclamation);
    EXPECT_FALSE(fs::exists(eksporty("001.EXP")));
    EXPECT_EQ(glowna(), QStringList({"Kadry|RCP|000.EXP"}));
}

TEST_F(Edytor, AnOldFileGoneMeanwhileLeavesItsNumberToTheNewOne)
{
    definicja("000.EXP", "Kadry", "RCP");
    ListaEksportow();
    okno.lstEksport->topLevelItem(0)->setSelected(true);
    otworz(false, [this](frmEdycjaEksportu& e) {
        // The old file is gone before OK, so the lowest free number is its own 000, and the save
        // shows no message.
        fs::remove(eksporty("000.EXP"));
        e.txtNazwaE->setText("Płace");
        e.cmdOk_Click();
    });
    EXPECT_TRUE(seams.boxes.empty());
    exportfile::ExportDefinition d;
    ASSERT_TRUE(CzytajEksport("000.EXP", d));
    EXPECT_EQ(textcode::trimSpaces(d.name), cp("Płace"));
    EXPECT_EQ(glowna(), QStringList({"Płace|RCP|000.EXP"}));
}

TEST_F(Edytor, NoFreeNumberLeavesTheEditorOpen)
{
    // Every number from 000 to 999 is taken, so saving gets a box and the editor is not accepted.
    for (int n = 0; n <= 999; ++n)
        writeFile(eksporty((n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n) + ".EXP"), "");
    seams.answer(seams::Answer::Ok);
    otworz(true, [](frmEdycjaEksportu& e) {
        e.txtNazwaE->setText("Nowy");
        e.lblNazwaF->setText("RCP");
        e.cmdOk_Click();
        EXPECT_NE(e.result(), QDialog::Accepted);
    });
    EXPECT_EQ(lastBox().text, "Brak dostępu do edytowanego pliku eksportu.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Exclamation);
}

TEST_F(Edytor, TickButtonsWorkOnTheSelectedRowsOnly)
{
    otworz(true, [](frmEdycjaEksportu& e) {
        QTreeWidget* l = e.lstListaPracownikow;
        // Called with no row selected, the handler changes no tick.
        e.cmdOdznaczP_Click(0);  // nothing selected
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(l->topLevelItem(r)->checkState(0), Qt::Unchecked);
        for (int r = 0; r < 3; ++r)
            l->topLevelItem(r)->setSelected(true);
        // cmdOdznaczP[0] ticks and cmdOdznaczP[1] unticks, each on the selected rows only, so row
        // 0 keeps its tick when only row 1 is unticked.
        QTest::mouseClick(e.cmdOdznaczP[0], Qt::LeftButton);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(l->topLevelItem(r)->checkState(0), Qt::Checked);
        l->clearSelection();
        l->topLevelItem(1)->setSelected(true);
        QTest::mouseClick(e.cmdOdznaczP[1], Qt::LeftButton);
        EXPECT_EQ(l->topLevelItem(1)->checkState(0), Qt::Unchecked);
        EXPECT_EQ(l->topLevelItem(0)->checkState(0), Qt::Checked);

        // Reader row 2 is 250, the last in number order.
        e.lstListaCzytnikow->topLevelItem(2)->setSelected(true);
        QTest::mouseClick(e.cmdOdznaczC[0], Qt::LeftButton);
        EXPECT_EQ(e.lstListaCzytnikow->topLevelItem(2)->checkState(0), Qt::Checked);
        EXPECT_EQ(e.lstListaCzytnikow->topLevelItem(2)->text(0), "250");
        e.cmdAnuluj_Click();
    });
    // Cancel writes no definition file.
    EXPECT_TRUE(fs::is_empty(eksporty()));
}

TEST_F(Edytor, SaveDialogStartsInTheOutputFolderAndCancelKeepsThePath)
{
    fs::create_directories(prog / "EKSPORTY.TXT");
    QString folder;
    otworz(true, [&](frmEdycjaEksportu& e) {
        e.txtSciezka->setText("/stara.txt");
        seams.onDialog("Plik", [&](QDialog& d) {
            folder = static_cast<QFileDialog&>(d).directory().absolutePath();
            return int(QDialog::Rejected);
        });
        // A rejected dialog keeps the typed path and leaves the editor enabled; an accepted one
        // puts the chosen full path into txtSciezka.
        e.cmdUstalSciezke_Click();
        EXPECT_EQ(e.txtSciezka->text(), "/stara.txt");
        EXPECT_TRUE(e.isEnabled());
        seams.onDialog("Plik", [&](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(progDir() + "/EKSPORTY.TXT/wynik.txt");
            return int(QDialog::Accepted);
        });
        e.cmdUstalSciezke_Click();
        EXPECT_EQ(e.txtSciezka->text(), progDir() + "/EKSPORTY.TXT/wynik.txt");
        e.cmdAnuluj_Click();
    });
    EXPECT_EQ(folder, progDir() + "/EKSPORTY.TXT");
}

TEST_F(Edytor, KeysMoveTheFocusAndEscapeCancels)
{
    otworz(true, [](frmEdycjaEksportu& e) {
        e.show();
        e.activateWindow();
        // Key clicks go to the focused widget, so the editor has to be shown and active first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        e.txtNazwaE->setFocus();
        // Return moves the focus forward: from the name to the path, from the path to the
        // overwrite box, and from that box to Wybierz.
        QTest::keyClick(e.txtNazwaE, Qt::Key_Return);
        EXPECT_TRUE(e.txtSciezka->hasFocus());
        QTest::keyClick(e.txtSciezka, Qt::Key_Return);
        EXPECT_TRUE(e.chkNadpisuj->hasFocus());
        QTest::keyClick(e.chkNadpisuj, Qt::Key_Return);
        EXPECT_TRUE(e.cmdWybierz->hasFocus());
        // An ordinary key still types into the name box.
        QTest::keyClick(e.txtNazwaE, Qt::Key_A);
        EXPECT_EQ(e.txtNazwaE->text(), "a");
        // Escape from a list rejects and hides the editor.
        QTest::keyClick(e.lstListaCzytnikow, Qt::Key_Escape);
        EXPECT_EQ(e.result(), QDialog::Rejected);
        EXPECT_FALSE(e.isVisible());
    });
}

TEST_F(Edytor, TextBoxesTakeOnlyCodePage1250)
{
    otworz(true, [](frmEdycjaEksportu& e) {
        auto wpisz = [&e](const QString& text) {
            for (QChar c : text) {
                // Each character is sent as its own key press that carries the character as text.
                QKeyEvent ev(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(e.txtNazwaE, &ev);
            }
        };
        wpisz(QString::fromUtf8("Łódź €"));
        EXPECT_EQ(e.txtNazwaE->text(), QString::fromUtf8("Łódź €"));
        // A character outside code page 1250 is refused and the text stays as it was, while Ł, ó,
        // ź and € are accepted.
        wpisz(QString::fromUtf8("日"));
        EXPECT_EQ(e.txtNazwaE->text(), QString::fromUtf8("Łódź €"));
        e.cmdAnuluj_Click();
    });
}

} // namespace
