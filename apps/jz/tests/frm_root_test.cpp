// The main window on fixture data trees: the start-up's lists, the keys and
// tick buttons, the group window and the passage list over a small store.
#include "rejestr_okien.h"
#include "admindata/grupy.h"
#include "eventstore/codec.h"
#include "frm_eksportuj/frm_eksportuj.h"
#include "frm_grupy.h"
#include "jz_fixture.h"
#include "listy/listy.h"
#include "platform/le.h"
#include "testing/klik_tytulu.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace jz_test;

// Collects column c of every top-level row in the list's current order, so a test can compare
// order as well as contents; column 0 holds the card or reader number.
QStringList kolumna(QTreeWidget* l, int c = 0)
{
    QStringList out;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        out << l->topLevelItem(i)->text(c);
    return out;
}

// Only rows whose column-0 box is fully Checked count; highlighting a row does not tick it.
QStringList zaznaczone(QTreeWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << l->topLevelItem(i)->text(0);
    return out;
}

// Returns the first row whose column 0 matches, or nullptr; the callers here pass only texts the
// list holds.
QTreeWidgetItem* wiersz(QTreeWidget* l, const QString& tekst)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(0) == tekst)
            return l->topLevelItem(i);
    return nullptr;
}

class OknoGlowne : public JzFixture {
protected:
    static void klawisz(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QTest::keyClick(w, key, mod);
    }
    static void podswietl(QTreeWidget* l, const QStringList& teksty)
    {
        // The old highlight is cleared first, so afterwards exactly the named rows are
        // highlighted.
        l->clearSelection();
        for (const QString& t : teksty)
            wiersz(l, t)->setSelected(true);
    }
};

TEST_F(OknoGlowne, StartUpFillsTheListsAndAppendsTheGroupsEmployeeFilesName)
{
    std::string grp = admindata::plikGrup({"", "Biuro", "Hala"});
    // The groups found only in employee files are appended after the file's groups.
    writeFile(prog.dane() / "GRP" / "GRP.DAT", grp + "Magazyn");  // 4 + 2 x 20 + 7 bytes: the piece is dropped
    pracownik(12, "Nowak", "Ewa", "KADRY ");
    pracownik(3, "Zieliński", "Piotr", "Kadry");
    pracownik(5, "Adamska", "Anna", "biuro");
    pracownik(7, "Bury", "Jan", "");
    pracownik(9, "Cis", "Olaf");
    pracownik(11, "Dąb", "Ola", "łąka");
    pracownik(14, "Ek", "Ula", "ŁĄKA");
    czytnik(2, "Magazyn");
    czytnik(1, "Brama");
    czytnik(4, std::nullopt);
    czytnik(6, std::nullopt);
    jz::frmRoot& w = uruchom();
    const jz::JzGlobals& g = jz::globalne();
    EXPECT_EQ(w.windowTitle(), "Raderuri zuzuvuz");
    // Group names are matched ignoring case and trailing spaces, Polish letters included: "KADRY "
    // and "Kadry" share index 3, "biuro" joins Biuro at 1, both spellings of łąka share 4, and an
    // empty or absent group is index 0.
    EXPECT_EQ(g.TabelaGrup, (std::vector<QString>{"Bez przydzielonej grupy", "Biuro", "Hala", "Kadry", "łąka"}));
    EXPECT_EQ(g.indeksGrupy[3], 3);
    EXPECT_EQ(g.indeksGrupy[12], 3);
    EXPECT_EQ(g.indeksGrupy[5], 1);
    EXPECT_EQ(g.indeksGrupy[7], 0);
    EXPECT_EQ(g.indeksGrupy[9], 0);
    EXPECT_EQ(g.indeksGrupy[14], 4);
    EXPECT_EQ(g.WyborGrup, std::vector<bool>(5, true));

    // The list is ordered by card number, not by the order of the surname-named files, and shows
    // each card padded to three digits.
    EXPECT_EQ(kolumna(w.lstPracownicy), (QStringList{"003", "005", "007", "009", "011", "012", "014"}));
    EXPECT_EQ(kolumna(w.lstPracownicy, 1)[0], "Zieliński");
    // Row 5 (card 012) shows its own spelling trimmed of the space, even though its index joined
    // Kadry.
    EXPECT_EQ(kolumna(w.lstPracownicy, 3)[5], "KADRY");
    EXPECT_TRUE(zaznaczone(w.lstPracownicy).isEmpty());
    EXPECT_EQ(kolumna(w.lstCzytniki), (QStringList{"001", "002", "004", "006"}));
    // Readers 4 and 6 have no name file and so show an empty name.
    EXPECT_EQ(kolumna(w.lstCzytniki, 1), (QStringList{"Brama", "Magazyn", "", ""}));
    EXPECT_EQ(w.lblOkres->text(), "--------------------------");
    EXPECT_EQ(g.NazwaPakietu, "Pakiet testowy");
    EXPECT_TRUE(seams.boxes.empty());

    // A click on a title sorts ascending by that column, also a second click.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The window has to be exposed for the click to hit the title; a second click on the same
    // title keeps the order ascending instead of reversing it.
    for (int klik = 1; klik <= 2; ++klik) {
        ASSERT_TRUE(testing_support::kliknijTytul(w.lstPracownicy, 1));
        EXPECT_EQ(kolumna(w.lstPracownicy, 1).first(), "Adamska") << klik;
    }
}

TEST_F(OknoGlowne, AGroupFileWithAWrongHeaderLeavesOnlyTheFirstEntry)
{
    std::string grp = admindata::plikGrup({"", "Biuro"});
    // Altering the first header byte makes the file unreadable as a group file.
    grp[0] = 21;
    writeFile(prog.dane() / "GRP" / "GRP.DAT", grp);
    // The warning box is answered Ok; the test then checks its text and title.
    seams.answer(seams::Answer::Ok);
    uruchom();
    EXPECT_EQ(jz::globalne().TabelaGrup, std::vector<QString>{"Bez przydzielonej grupy"});
    EXPECT_EQ(lastBox().text, "Nieprawidłowy plik grup.");
    EXPECT_EQ(lastBox().title, "Raderuri zuzuvuz");
}

TEST_F(OknoGlowne, KeysAndTickButtonsOfTheLists)
{
    czytnik(1, "A");
    czytnik(2, "B");
    czytnik(3, "C");
    jz::frmRoot& w = uruchom();
    QTreeWidget* l = w.lstCzytniki;

    // Zaznacz with nothing highlighted changes nothing.
    l->clearSelection();
    // cmdZC[0] ticks the highlighted rows and cmdZC[1] unticks them, so 001 and 003 ticked, then
    // 003 unticked, leaves 001.
    w.cmdZC[0]->click();
    EXPECT_TRUE(zaznaczone(l).isEmpty());
    podswietl(l, {"001", "003"});
    w.cmdZC[0]->click();
    EXPECT_EQ(zaznaczone(l), (QStringList{"001", "003"}));
    podswietl(l, {"003"});
    w.cmdZC[1]->click();
    EXPECT_EQ(zaznaczone(l), QStringList{"001"});

    // Insert reverses the current row's tick and moves on; on the last row no
    // row stays highlighted. The button below the list takes the key too.
    l->setCurrentItem(wiersz(l, "002"));
    // 002 becomes ticked and the current row moves down to 003, which is the only one highlighted.
    klawisz(l, Qt::Key_Insert);
    EXPECT_EQ(zaznaczone(l), (QStringList{"001", "002"}));
    EXPECT_EQ(l->currentItem()->text(0), "003");
    EXPECT_EQ(l->selectedItems().size(), 1);
    // Sent to the button, Insert still acts on the list; 003 is the last row, so after it nothing
    // is highlighted.
    klawisz(w.cmdZC[1], Qt::Key_Insert);
    EXPECT_EQ(zaznaczone(l), (QStringList{"001", "002", "003"}));
    EXPECT_TRUE(l->selectedItems().isEmpty());

    // Keypad multiply reverses every tick; on an empty list it does nothing.
    klawisz(l, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_TRUE(zaznaczone(l).isEmpty());
    // The main keyboard's asterisk, without the keypad modifier, leaves the ticks as they are.
    klawisz(l, Qt::Key_Asterisk);
    EXPECT_TRUE(zaznaczone(l).isEmpty());
    // No employees were written, so the employee list is empty and the key leaves it empty.
    klawisz(w.lstPracownicy, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(w.lstPracownicy->topLevelItemCount(), 0);

    // Escape in a list asks; No keeps the program.
    seams.answer(seams::Answer::No);
    klawisz(w.lstPracownicy, Qt::Key_Escape);
    EXPECT_EQ(lastBox().text, "Czy na pewno zakończyć program?");
    // Answering No records no end of the program, and JZ.INI is not written.
    EXPECT_TRUE(seams.ends.empty());
    EXPECT_FALSE(fs::exists(ini()));
}

TEST_F(OknoGlowne, TheDateRules)
{
    jz::frmRoot& w = uruchom();
    // Any date after today is pulled back to the fake clock's today.
    w.dtpDo->setDate(QDate(2027, 1, 5));
    EXPECT_EQ(w.dtpDo->date(), QDate(2026, 12, 12));  // the fake clock's today
    w.dtpOd->setDate(QDate(2026, 12, 20));
    EXPECT_EQ(w.dtpOd->date(), QDate(2026, 12, 12));
    // A last day before the first day pulls the first day back to it, so the range never inverts.
    w.dtpOd->setDate(QDate(2026, 3, 1));
    w.dtpDo->setDate(QDate(2026, 2, 1));
    EXPECT_EQ(w.dtpDo->date(), QDate(2026, 2, 1));
    EXPECT_EQ(w.dtpOd->date(), QDate(2026, 2, 1));
    // The first day goes no earlier than 2000: a last day before it meets it there.
    w.dtpDo->setDate(QDate(1999, 5, 5));
    EXPECT_EQ(w.dtpOd->date(), QDate(2000, 1, 1));
    EXPECT_EQ(w.dtpDo->date(), QDate(2000, 1, 1));
    EXPECT_EQ(w.dtpDo->displayFormat(), "dd-MM-yyyy");
    EXPECT_EQ(w.dtpOd->minimumDate(), QDate(2000, 1, 1));
}

TEST_F(OknoGlowne, TheChosenEntrySetsTheOutputChannel)
{
    struct Case {
        QStringList drukarki;
        int pozycja;
        uint8_t kanal;
    } cases[] = {{{"A", "B", "C"}, 2, 0}, {{"A", "B", "C"}, 3, 1}, {{"A", "B", "C"}, 4, 2}, {{}, 0, 1}, {{}, 1, 2}};
    // Each case starts a new main window, so program-wide values and the JZ instance are reset
    // first and the window is dropped at the end.
    for (const Case& c : cases) {
        jz::resetGlobalne();
        instancja::Zwolnij("JZ");
        seams.setPrinters(c.drukarki);
        jz::frmRoot& w = uruchom();
        // The printer list is followed by two fixed entries: text mode to the port, then an ASCII
        // file.
        ASSERT_EQ(w.cboDrukarka->count(), c.drukarki.size() + 2);
        EXPECT_EQ(w.cboDrukarka->itemText(w.cboDrukarka->count() - 1), "Drukuj do pliku ASCII");
        EXPECT_EQ(w.cboDrukarka->itemText(w.cboDrukarka->count() - 2),
                  "Drukuj w trybie tekstowym, bezpośrednio do portu");
        // Any printer gives channel 0, the port entry 1 and the file entry 2; with three printers
        // indexes 2, 3 and 4 give 0, 1 and 2, and with none indexes 0 and 1 give 1 and 2.
        w.cboDrukarka->setCurrentIndex(c.pozycja);
        EXPECT_EQ(jz::globalne().KanalWydruku, c.kanal);
        okno.reset();
    }
}

TEST_F(OknoGlowne, TheAboutBoxNamesThePackageAndBothLibraries)
{
    uruchom();
    QStringList teksty;
    // The handler reads the three labels from the opened about box and returns 0 as its result.
    seams.onDialog("frmAbout", [&](QDialog& d) {
        for (const char* n : {"lblPakiet", "lblCommVersion", "lblBaseVersion"})
            teksty << d.findChild<QLabel*>(n)->text();
        return 0;
    });
    okno->cmdCopyright->click();
    ASSERT_EQ(teksty.size(), 3);
    EXPECT_EQ(teksty[0], "Pakiet testowy");
    // Only the prefix is checked; the rest of the text comes from the bound library.
    EXPECT_TRUE(teksty[1].startsWith("Biblioteka edytora zdarzeń ")) << teksty[1].toStdString();
    EXPECT_TRUE(teksty[2].startsWith("Biblioteka podstawowa ")) << teksty[2].toStdString();
}

class OknoGrup : public OknoGlowne {
protected:
    // The group file lists Biuro and Hala; cards 1 and 4 are in Biuro, card 2 in Hala and card 3
    // in no group.
    void SetUp() override
    {
        writeFile(prog.dane() / "GRP" / "GRP.DAT", admindata::plikGrup({"", "Biuro", "Hala"}));
        pracownik(1, "Ada", "A", "Biuro");
        pracownik(2, "Bob", "B", "Hala");
        pracownik(3, "Cyd", "C", "");
        pracownik(4, "Dot", "D", "Biuro");
    }
    // Opens the group window, lets `dzialanie` act on it and returns.
    void grupy(std::function<void(jz::frmGrupy&)> dzialanie)
    {
        // The handler gets the opened dialog; returning d.result() passes on the result set by
        // whichever button the action used.
        seams.onDialog("frmGrupy", [dzialanie](QDialog& d) {
            dzialanie(static_cast<jz::frmGrupy&>(d));
            return d.result();
        });
        okno->cmdGrupy->click();
    }
    static void zaznaczGrupy(jz::frmGrupy& d, const QStringList& nazwy)
    {
        // The named groups end up ticked and every other group unticked; an empty list unticks
        // all.
        for (int i = 0; i < d.lstGrupy->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = d.lstGrupy->topLevelItem(i);
            it->setCheckState(0, nazwy.contains(it->text(0)) ? Qt::Checked : Qt::Unchecked);
        }
    }
};

TEST_F(OknoGrup, TheGroupWindowNarrowsTheEmployeeList)
{
    jz::frmRoot& w = uruchom();
    // The group window is registered after start-up, and each closing path below must unload it
    // again.
    EXPECT_TRUE(seams::programWindows().isLoaded<jz::frmGrupy>());
    // Cards 001 and 002 are ticked so the steps show ticks kept while shown, and 002 dropped with
    // Hala and returning unticked.
    wiersz(w.lstPracownicy, "001")->setCheckState(0, Qt::Checked);
    wiersz(w.lstPracownicy, "002")->setCheckState(0, Qt::Checked);
    const QFont zwykla = w.cmdGrupy->font();

    struct Krok {
        const char* name;
        QStringList grupy;      // ticked before the button
        const char* przycisk;   // cmdWyswietl, cmdZamknij, Escape, close
        QStringList lista;      // the employee list afterwards
        QStringList zaznaczone;
        bool zawezona;
    } kroki[] = {
        {"Hala unticked", {"Biuro", "Bez przydzielonej grupy"}, "cmdWyswietl", {"001", "003", "004"}, {"001"}, true},
        {"cancelled", {}, "cmdZamknij", {"001", "003", "004"}, {"001"}, true},
        {"escape", {}, "Escape", {"001", "003", "004"}, {"001"}, true},
        {"title bar", {}, "close", {"001", "003", "004"}, {"001"}, true},
        {"Hala back: its employee comes back unticked", {"Biuro", "Hala", "Bez przydzielonej grupy"}, "cmdWyswietl",
         {"001", "002", "003", "004"}, {"001"}, false},
        {"only the first entry", {"Bez przydzielonej grupy"}, "cmdWyswietl", {"003"}, {}, true},
        {"none", {}, "cmdWyswietl", {}, {}, true},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.name);
        grupy([&](jz::frmGrupy& d) {
            EXPECT_EQ(d.windowTitle(), "JZ - grupy");
            EXPECT_EQ(kolumna(d.lstGrupy), (QStringList{"Bez przydzielonej grupy", "Biuro", "Hala"}));
            const QString p = k.przycisk;
            if (p == "cmdWyswietl") {
                // Only this path applies the ticks; the cancelling paths untick every group first,
                // and the list must still stay as it was.
                zaznaczGrupy(d, k.grupy);
                d.cmdWyswietl->click();
            } else if (p == "cmdZamknij") {
                zaznaczGrupy(d, {});
                d.cmdZamknij->click();
            } else if (p == "Escape") {
                zaznaczGrupy(d, {});
                QTest::keyClick(d.lstGrupy, Qt::Key_Escape);
            } else {
                zaznaczGrupy(d, {});
                d.close();
            }
        });
        EXPECT_FALSE(seams::programWindows().isLoaded<jz::frmGrupy>());
        EXPECT_EQ(kolumna(w.lstPracownicy), k.lista);
        EXPECT_EQ(zaznaczone(w.lstPracownicy), k.zaznaczone);
        // While the list is narrowed the button is bold on a light green background; once every
        // group is shown again its font is the original one.
        EXPECT_EQ(w.cmdGrupy->font().bold(), k.zawezona);
        if (k.zawezona)
            EXPECT_EQ(w.cmdGrupy->palette().color(QPalette::Button), QColor(187, 255, 187));
        else
            EXPECT_EQ(w.cmdGrupy->font(), zwykla);
    }
}

TEST_F(OknoGrup, TheWindowsKeysAndTickButtons)
{
    uruchom();
    grupy([](jz::frmGrupy& d) {
        QTreeWidget* l = d.lstGrupy;
        // The window opens with all three groups ticked; the keypad asterisk sent to the button
        // reverses every tick.
        EXPECT_EQ(zaznaczone(l).size(), 3);
        QTest::keyClick(d.cmdWyswietl, Qt::Key_Asterisk, Qt::KeypadModifier);
        EXPECT_TRUE(zaznaczone(l).isEmpty());
        l->clearSelection();
        d.cmdZG[0]->click();
        EXPECT_TRUE(zaznaczone(l).isEmpty());
        l->setCurrentItem(l->topLevelItem(1));
        QTest::keyClick(l, Qt::Key_Insert);
        EXPECT_EQ(zaznaczone(l), QStringList{"Biuro"});
        EXPECT_EQ(l->currentItem()->text(0), "Hala");
        // Row 0 joins the highlight, and cmdZG[0] ticks every highlighted row, so all three end up
        // ticked.
        l->topLevelItem(0)->setSelected(true);
        d.cmdZG[0]->click();
        EXPECT_EQ(zaznaczone(l), (QStringList{"Bez przydzielonej grupy", "Biuro", "Hala"}));
        d.cmdZamknij->click();
        return;
    });
    // Closing with cmdZamknij discards the window's ticks, so the choice stays all three groups.
    EXPECT_EQ(jz::globalne().WyborGrup, std::vector<bool>(3, true));
}

// The employee list sorts by a click on a column title before the group
// window and after it, closed by Ok or Anuluj; a rebuilt list keeps the
// column last clicked.
class SortowaniePracownikow : public OknoGrup {
protected:
    // This replaces OknoGrup's data with four groups; card 3 has no group, and surnames, first
    // names and groups each sort the cards differently.
    void SetUp() override
    {
        writeFile(prog.dane() / "GRP" / "GRP.DAT", admindata::plikGrup({"", "Biuro", "Hala", "Kadry"}));
        // Each column gives another order.
        pracownik(1, "Zyta", "Ola", "Biuro");
        pracownik(2, "Bury", "Ewa", "Hala");
        pracownik(3, "Mak", "Adam");
        pracownik(4, "Ceg", "Iza", "Kadry");
    }
    // A click on the column's title, where the user sees it.
    void kliknijNaglowek(int kolumna) { ASSERT_TRUE(testing_support::kliknijTytul(okno->lstPracownicy, kolumna)); }
};

TEST_F(SortowaniePracownikow, HeaderClicksSortBeforeAndAfterTheGroupWindow)
{
    jz::frmRoot& w = uruchom();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    struct Krok {
        const char* dzialanie;  // "kolumna N", "Ok" with the groups ticked, "Anuluj"
        int kolumna;
        QStringList grupy;
        const char* lista;  // the cards in the list's order afterwards
    } kroki[] = {
        {"kolumna", 1, {}, "002 004 003 001"},
        {"Ok", 0, {"Bez przydzielonej grupy", "Biuro", "Hala", "Kadry"}, "002 004 003 001"},
        {"kolumna", 2, {}, "003 002 004 001"},
        {"Ok", 0, {"Bez przydzielonej grupy", "Biuro", "Kadry"}, "003 004 001"},
        {"kolumna", 3, {}, "003 001 004"},
        {"kolumna", 3, {}, "003 001 004"},
        {"Anuluj", 0, {}, "003 001 004"},
        {"kolumna", 1, {}, "004 003 001"},
        {"Anuluj", 0, {}, "004 003 001"},
        {"kolumna", 0, {}, "001 003 004"},
        {"Ok", 0, {"Bez przydzielonej grupy", "Biuro", "Hala", "Kadry"}, "001 002 003 004"},
        {"kolumna", 2, {}, "003 002 004 001"},
    };
    for (const Krok& k : kroki) {
        // Copying to std::string makes the comparisons below compare text, not pointers.
        const std::string dzialanie = k.dzialanie;
        SCOPED_TRACE(dzialanie + " " + std::to_string(k.kolumna));
        if (dzialanie == "kolumna") {
            kliknijNaglowek(k.kolumna);
        } else {
            grupy([&](jz::frmGrupy& d) {
                if (dzialanie == "Ok") {
                    zaznaczGrupy(d, k.grupy);
                    QTest::mouseClick(d.cmdWyswietl, Qt::LeftButton);
                } else {
                    QTest::mouseClick(d.cmdZamknij, Qt::LeftButton);
                }
            });
        }
        // For example, sorting by column 2 (first names) and then dropping Hala leaves 003 004
        // 001: the rebuilt list keeps the first-name order. Sorting column 3 puts card 003, with
        // no group, first.
        EXPECT_EQ(kolumna(w.lstPracownicy).join(' ').toStdString(), k.lista);
    }
}

TEST_F(OknoGlowne, WithNoGroupButTheFirstOkDoesNothing)
{
    pracownik(1, "Ada", "A");
    uruchom();
    bool otwarte = false;
    // With no group file and a grouped-less employee, the window holds only the first entry;
    // unticking it and pressing Ok must not accept.
    seams.onDialog("frmGrupy", [&](QDialog& d) {
        auto& g = static_cast<jz::frmGrupy&>(d);
        zaznaczone(g.lstGrupy);
        g.lstGrupy->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        g.cmdWyswietl->click();
        // A result still 0 after Ok shows that the window did not accept the empty choice.
        otwarte = g.result() == 0;
        return 0;
    });
    okno->cmdGrupy->click();
    EXPECT_TRUE(otwarte);
    EXPECT_EQ(jz::globalne().WyborGrup, std::vector<bool>{true});
    EXPECT_EQ(kolumna(okno->lstPracownicy), QStringList{"001"});
}

} // namespace
