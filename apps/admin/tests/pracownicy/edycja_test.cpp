// The employee editor: its checks, the nearest free number, the file it
// writes, and Add and Edit in the employee window.
#include "kolumny.h"
#include "pracownicy_fixture.h"
#include "pracownicy_wspolne.h"

#include "platform/cp1250.h"
#include "testing/komorki_cale.h"
#include "testing/pisanie.h"

#include <QHeaderView>

namespace pracownicy_test {
namespace {

using admin::frmPracownicyEdycja;

// Adds nothing to PracownicyFixture; the tests use its temporary PERSONEL folder, test clock and
// dialog seams.
class Edycja : public PracownicyFixture {};

// Expected for a number outside 1..999 or one that is not all digits: "000", "0" and "1a" all get
// it.
const QString kZlyNumer =
    "Nieprawidłowy wpis w polu kart. Karta może posiadać numer z zakresu 1 do 999.";

TEST_F(Edycja, ChecksOfTheFieldsLeaveTheEditorOpenWithTheirMessage)
{
    struct Case {
        QString numer, nazwisko, imie, message;
    };
    // Each case fails one check. A blank or empty number has its own message. With both names
    // empty the first-name message is shown, so the first name is checked before the surname, and
    // a surname of spaces counts as empty.
    const std::vector<Case> cases = {
        {"000", "Nowak", "Jan", kZlyNumer},
        {"0", "Nowak", "Jan", kZlyNumer},
        {"1a", "Nowak", "Jan", kZlyNumer},
        {"   ", "Nowak", "Jan", "Nie wprowadzono numeru karty dla pracownika."},
        {"", "Nowak", "Jan", "Nie wprowadzono numeru karty dla pracownika."},
        {"7", "", "", "Proszę wprowadzić imię pracownika."},
        {"7", "  ", "Jan", "Proszę wprowadzić nazwisko pracownika."},
    };
    otworz();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numer.toStdString() + "/" + c.nazwisko.toStdString());
        // Reset on every round, because each editor reads NowyPracownik and a failed check must
        // leave EdycjaAnulowana false.
        admin::globalne().NowyPracownik = true;
        admin::globalne().EdycjaAnulowana = false;
        frmPracownicyEdycja ed;
        ASSERT_TRUE(ed.Otworz());
        // The seam answers Ok to the message box. The count taken before typing proves that each
        // case shows exactly one message.
        seams.answer(Answer::Ok);
        const size_t before = seams.boxes.size();
        wpisz(ed, c.numer, c.nazwisko, c.imie);
        ASSERT_EQ(seams.boxes.size(), before + 1);
        EXPECT_EQ(lastBox().text, c.message);
        EXPECT_EQ(lastBox().icon, seams::Icon::Exclamation);
        EXPECT_NE(ed.result(), QDialog::Accepted);
        EXPECT_FALSE(admin::globalne().EdycjaAnulowana);
    }
    // None of the refused entries writes an employee file.
    EXPECT_TRUE(pliki().empty());
}

TEST_F(Edycja, NumberSevenWritesStem007WithOneRecordAtTheClocksMinute)
{
    otworz();
    admin::globalne().NowyPracownik = true;
    frmPracownicyEdycja ed;
    ASSERT_TRUE(ed.Otworz());
    // The padded surname is trimmed and upper-cased for the stem, and card 7 becomes the extension
    // 007. The surname stored in the file keeps its typed case.
    wpisz(ed, "7", " Kowalski ", "Jan");
    EXPECT_EQ(ed.result(), QDialog::Accepted);
    ASSERT_EQ(pliki(), std::vector<std::string>{"KOWALSKI.007"});
    EXPECT_EQ(admin::globalne().PlikPracownika, "KOWALSKI.007");
    const std::string bytes = testing_support::readFile(personel() / "KOWALSKI.007");
    const auto p = admindata::czytajPlikPracownika(bytes);
    EXPECT_EQ(p.plik.surname, "Kowalski");
    // A new employee gets the plan "****", the same default the fixture's pracownik uses.
    EXPECT_EQ(p.plik.plan, "****");
    EXPECT_FALSE(p.plik.group.has_value());  // a new file has no group field
    EXPECT_EQ(p.plik.historyPosition, 8 + 3 + 14);
    ASSERT_EQ(p.plik.history.size(), 1u);
    EXPECT_EQ(p.plik.history[0].card, 7);
    // The single history record carries the typed card and the fixture clock's minute, counted as
    // minutaZegara does from the start of 2000.
    EXPECT_EQ(p.plik.history[0].stamp, minutaZegara());
}

// Enter as a user types it: each field's Enter moves on, the one that reaches
// "&Ok" saves nothing, and only an Enter on "&Ok" itself confirms.
TEST_F(Edycja, EnterWalksTheFieldsAndPressesOkOnlyWhenItHasTheFocus)
{
    otworz();
    admin::globalne().NowyPracownik = true;
    frmPracownicyEdycja ed;
    ASSERT_TRUE(ed.Otworz());
    // Real key events and focus moves need the dialog shown and active; without this, focusWidget
    // would be null.
    ed.show();
    QApplication::setActiveWindow(&ed);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ed));
    struct Krok {
        QString tekst;       // typed into the focused control before Enter
        QString fokusPo;     // the control that has the focus after Enter
        bool zapisany;       // the employee file exists after Enter
    };
    const std::vector<Krok> kroki = {
        {"7", "txtNazwisko", false},
        {"Kowalski", "txtImię", false},
        {"Jan", "cmdOk", false},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.tekst.toStdString());
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_NE(fokus, nullptr);
        // Text goes to whichever control has the focus, so the test also proves the editor opens
        // on the number field.
        QTest::keyClicks(fokus, k.tekst);
        QTest::keyClick(fokus, Qt::Key_Return);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), k.fokusPo);
        EXPECT_EQ(!pliki().empty(), k.zapisany);
        EXPECT_TRUE(ed.isVisible());
    }
    // Only this Enter, on cmdOk itself, accepts the dialog and writes KOWALSKI.007.
    QTest::keyClick(ed.cmdOk, Qt::Key_Return);
    EXPECT_EQ(ed.result(), QDialog::Accepted);
    EXPECT_EQ(pliki(), std::vector<std::string>{"KOWALSKI.007"});
}

TEST_F(Edycja, NearestFreeNumber)
{
    // Index is the card number, so the tables have 1000 entries; a true entry marks that number as
    // used.
    auto zajete = [](std::initializer_list<int> used) {
        std::array<bool, 1000> t{};
        for (int n : used)
            t[static_cast<size_t>(n)] = true;
        return t;
    };
    std::array<bool, 1000> wszystkieOprocz1{};
    wszystkieOprocz1.fill(true);
    wszystkieOprocz1[1] = false;
    std::array<bool, 1000> wszystkie{};
    wszystkie.fill(true);
    // 997..999 are used, so the search from 998 finds 996 below it; with 996 also used it goes on
    // to 995.
    EXPECT_EQ(admin::NajblizszyWolnyNumer(zajete({997, 998, 999}), 998), 996);
    EXPECT_EQ(admin::NajblizszyWolnyNumer(zajete({996, 997, 998, 999}), 998), 995);
    // Only card 1 is free, so the search reaches it from 998 at the far end of the range.
    EXPECT_EQ(admin::NajblizszyWolnyNumer(wszystkieOprocz1, 998), 1);
    EXPECT_EQ(admin::NajblizszyWolnyNumer(zajete({999}), 999), 998);
    // 499 and 501 are both one step from 500 and the higher one wins. With 501 also used, 499 at
    // distance one beats 502 at distance two.
    EXPECT_EQ(admin::NajblizszyWolnyNumer(zajete({500}), 500), 501);
    EXPECT_EQ(admin::NajblizszyWolnyNumer(zajete({500, 501}), 500), 499);
    // With every number used the result is -1.
    EXPECT_EQ(admin::NajblizszyWolnyNumer(wszystkie, 500), -1);
}

TEST_F(Edycja, UsedNumberProposesTheNearestFreeOne)
{
    // Card 500 is taken by an existing employee, so typing it again must propose a free number
    // instead of saving.
    pracownik("NOWAK.500", "Nowak", "Jan", 500);
    otworz();
    admin::globalne().NowyPracownik = true;
    frmPracownicyEdycja ed;
    ASSERT_TRUE(ed.Otworz());
    seams.answer(Answer::Ok);
    wpisz(ed, "500", "Lis", "Ewa");
    EXPECT_EQ(lastBox().text, "Numer karty jest już wykorzystywany przez innego pracownika.\r"
                              "Najbliższy wolny numer : 501");
    EXPECT_EQ(lastBox().icon, seams::Icon::Information);
    // The field is overwritten with the proposal, and no new file appears.
    EXPECT_EQ(ed.txtNumer->text(), "501");
    EXPECT_EQ(pliki(), std::vector<std::string>{"NOWAK.500"});
}

TEST_F(Edycja, EveryNumberUsedCancelsANewEmployee)
{
    // Fills every card number 1..999 with a file such as P5.005, the extension padded to three
    // digits.
    for (int n = 1; n <= 999; ++n)
        pracownik("P" + std::to_string(n) + "." + QString::number(n).rightJustified(3, '0').toStdString(),
                  "P" + QString::number(n), "X", n);
    otworz();
    admin::globalne().NowyPracownik = true;
    admin::globalne().EdycjaAnulowana = false;
    frmPracownicyEdycja ed;
    ASSERT_TRUE(ed.Otworz());
    seams.answer(Answer::Ok);
    wpisz(ed, "5", "Lis", "Ewa");
    // With no number left, the editor reports it and sets EdycjaAnulowana, treating the new
    // employee as cancelled.
    EXPECT_EQ(lastBox().text, "Brak wolnego numeru karty.\rZostała utworzona maksymalna liczba kart.");
    EXPECT_TRUE(admin::globalne().EdycjaAnulowana);
}

TEST_F(Edycja, NumberOfADamagedFileOnlyIsRefusedAndTheFieldKept)
{
    pracownik("NOWAK.001", "Nowak", "Jan", 1);
    // Two bytes are not a readable employee file. frmListaPlikow, the dialog offered for such
    // files, is rejected here and the damaged file stays.
    testing_support::writeFile(personel() / "ZEPSUTY.002", "xx");
    seams.onDialog("frmListaPlikow", [](QDialog& d) { d.reject(); return 0; });
    EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
    EXPECT_TRUE(admin::globalne().PozostalyUszkodzone);
    admin::globalne().NowyPracownik = true;
    frmPracownicyEdycja ed;
    ASSERT_TRUE(ed.Otworz());
    seams.answer(Answer::Ok);
    // Card 1 belongs to NOWAK.001 and card 2 to the damaged file, so the proposal is 3. Unlike a
    // readable owner, the field keeps "2" and the damaged file is left untouched.
    wpisz(ed, "2", "Lis", "Ewa");
    EXPECT_EQ(lastBox().text, "Numer karty jest już wykorzystywany przez innego pracownika.\r"
                              "Najbliższy wolny numer : 3");
    EXPECT_EQ(ed.txtNumer->text(), "2");
    EXPECT_EQ(testing_support::readFile(personel() / "ZEPSUTY.002"), "xx");
}

// ---- Add and Edit in the employee window ---------------------------------------

class Okno : public PracownicyFixture {
protected:
    void SetUp() override
    {
        PracownicyFixture::SetUp();
        // If the base fixture skipped the test, no employee files are written.
        if (IsSkipped())
            return;
        // Four employees with cards 3, 5, 8 and 12. Borsuk and Wilkora have groups, and only
        // Wilkora has a plan other than "****".
        pracownik("ADAMSKI.003", "Adamski", "Adam", 3);
        pracownik("BORSUK.005", "Borsuk", "Bogdan", 5, QString("Biuro"));
        pracownik("CZAJKA.008", "Czajka", "Celina", 8);
        pracownik("WILKORA.012", "Wilkora", "Wanda", 12, QString("Dział kadr"), "PLAN1");
    }
};

TEST_F(Okno, OpensSortedByNumberWithTheFirstRowCurrent)
{
    otworz();
    // Rows sort by card number. Column 4 shows the group, empty when the file has none.
    EXPECT_EQ(kolumna(lista(), 1), QStringList({"003", "005", "008", "012"}));
    EXPECT_EQ(kolumna(lista(), 4), QStringList({"", "Biuro", "", "Dział kadr"}));
    // The row's UserRole data holds its file name. BiezacyWiersz counts rows from 1.
    EXPECT_EQ(znacznik(lista(), 4), "WILKORA.012");
    EXPECT_EQ(admin::globalne().BiezacyWiersz, 1);
    EXPECT_TRUE(okno().cmdUsun->isEnabled());
    EXPECT_FALSE(okno().cmdUtworz->isEnabled());  // no internal reader in the settings
    EXPECT_FALSE(okno().cmdKarty->isEnabled());   // no reader
}

TEST_F(Okno, ListsShowTheirHeadersAndContentsAtStart)
{
    // A long surname, first name, group and plan; both lists must still show their headers and
    // cells.
    pracownik("WIERZBICKOWSKIEWICZ.020", "Wierzbickowskiewicz", "Maksymilianna", 20,
              QString("Zaopatrzenie i zbyt"), "ZMIANY");
    otworz();
    admin_test::expectKolumnyWidoczne(lista());
    EXPECT_EQ(czytniki()->topLevelItemCount(), 0);  // no reader in the store
    admin_test::expectKolumnyWidoczne(czytniki());
}

TEST_F(Okno, AddWithOneRowSelectedLeavesTheNewRowTheOnlySelectedAndCurrent)
{
    otworz();
    // Row 2 (card 005) is the only selection and the current row before Add.
    zaznacz(lista(), {2});
    admin::globalne().BiezacyWiersz = 2;
    edytor([](frmPracownicyEdycja& ed) { wpisz(ed, "6", "Dudek", "Damian"); });
    QTest::mouseClick(okno().cmdDodaj, Qt::LeftButton);
    // The new row is sorted into place, third here; it becomes the only selected row, the current
    // row and tagged with its file.
    EXPECT_EQ(kolumna(lista(), 1), QStringList({"003", "005", "006", "008", "012"}));
    const int r = wiersz(lista(), "006");
    EXPECT_EQ(admin::globalne().BiezacyWiersz, r);
    EXPECT_EQ(lista()->selectedItems().size(), 1);
    EXPECT_TRUE(lista()->topLevelItem(r - 1)->isSelected());
    EXPECT_EQ(znacznik(lista(), r), "DUDEK.006");
    EXPECT_TRUE(fs::exists(personel() / "DUDEK.006"));
}

TEST_F(Okno, AddWithThreeRowsSelectedKeepsThemSelected)
{
    otworz();
    // Rows 1 to 3 are selected with row 1 (003) current. After Add, 003 loses its selection, 005
    // and 008 keep theirs, and 010 is added selected and current.
    zaznacz(lista(), {1, 2, 3});
    admin::globalne().BiezacyWiersz = 1;
    edytor([](frmPracownicyEdycja& ed) { wpisz(ed, "10", "Dudek", "Damian"); });
    okno().cmdDodaj_Click();
    EXPECT_EQ(kolumna(lista(), 1), QStringList({"003", "005", "008", "010", "012"}));
    QStringList selected;
    for (QTreeWidgetItem* i : lista()->selectedItems())
        selected << i->text(0);
    selected.sort();
    // The current row was deselected before the insertion; the others stay.
    EXPECT_EQ(selected, QStringList({"005", "008", "010"}));
    EXPECT_EQ(admin::globalne().BiezacyWiersz, wiersz(lista(), "010"));
}

TEST_F(Okno, CancelledEditorChangesNoRowAndNoFile)
{
    otworz();
    const auto before = pliki();
    // Add is cancelled with the Anuluj button and Edit with Escape. Neither may touch a row or a
    // file.
    edytor([](frmPracownicyEdycja& ed) {
        ed.txtNumer->setText("99");
        QTest::mouseClick(ed.cmdAnuluj, Qt::LeftButton);
    });
    okno().cmdDodaj_Click();
    admin::globalne().BiezacyWiersz = 2;
    okno().cmdEdytuj_Click();
    edytor([](frmPracownicyEdycja& ed) {
        ed.txtNazwisko->setText("Inny");
        QTest::keyClick(ed.txtNazwisko, Qt::Key_Escape);
    });
    okno().cmdEdytuj_Click();
    EXPECT_EQ(kolumna(lista(), 1), QStringList({"003", "005", "008", "012"}));
    EXPECT_EQ(kolumna(lista(), 2), QStringList({"Adamski", "Borsuk", "Czajka", "Wilkora"}));
    EXPECT_EQ(pliki(), before);
}

TEST_F(Okno, RenameWritesTheNewFileWithOneRecordAndRemovesTheOld)
{
    otworz();
    admin::globalne().BiezacyWiersz = 4;
    zaznacz(lista(), {4});
    edytor([](frmPracownicyEdycja& ed) {
        // The editor shows the row's group before any change.
        EXPECT_EQ(ed.lblGrupa->text(), "Dział kadr");
        ed.txtNazwisko->setText("Brzęczak");
        QTest::mouseClick(ed.cmdOk, Qt::LeftButton);
    });
    okno().cmdEdytuj_Click();
    // The new stem comes from the surname, with ę written as '_'. The old WILKORA.012 is removed.
    EXPECT_EQ(pliki(), (std::vector<std::string>{"ADAMSKI.003", "BORSUK.005", "BRZ_CZAK.012", "CZAJKA.008"}));
    const admindata::EmployeeFile p = czytaj("BRZ_CZAK.012");
    EXPECT_EQ(admindata::z1250(p.surname), "Brzęczak");
    // Plan and group carry over from the old file. The history starts again with one record for
    // card 12 at the clock minute.
    EXPECT_EQ(p.plan, "PLAN1");
    ASSERT_TRUE(p.group.has_value());
    EXPECT_EQ(admindata::z1250(*p.group), "Dział kadr");
    ASSERT_EQ(p.history.size(), 1u);
    EXPECT_EQ(p.history[0].card, 12);
    EXPECT_EQ(p.history[0].stamp, minutaZegara());
    EXPECT_EQ(tekst(lista(), 4, 2), "Brzęczak");
    EXPECT_EQ(znacznik(lista(), 4), "BRZ_CZAK.012");
}

TEST_F(Okno, AFailedWriteKeepsTheOldFile)
{
    const std::string old = testing_support::readFile(personel() / "WILKORA.012");
    otworz();
    admin::globalne().BiezacyWiersz = 4;
    zaznacz(lista(), {4});
    // Every write fails as a full disk, so the replacement file cannot be written.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    seams.answer(Answer::Ok);
    edytor([](frmPracownicyEdycja& ed) {
        ed.txtNazwisko->setText("Brzęczak");
        QTest::mouseClick(ed.cmdOk, Qt::LeftButton);
        EXPECT_NE(ed.result(), QDialog::Accepted);  // the editor stays open
        QTest::mouseClick(ed.cmdAnuluj, Qt::LeftButton);
    });
    okno().cmdEdytuj_Click();
    // Cleared before the checks; TearDown clears it again in case an assertion stops the test
    // first.
    platform::setWriteHook(nullptr);
    ASSERT_FALSE(seams.boxes.empty());
    EXPECT_TRUE(lastBox().text.startsWith("Dysk jest pełny")) << lastBox().text.toStdString();
    EXPECT_EQ(pliki(), (std::vector<std::string>{"ADAMSKI.003", "BORSUK.005", "CZAJKA.008", "WILKORA.012"}));
    // The old file keeps its exact bytes, and the row still shows the old surname.
    EXPECT_EQ(testing_support::readFile(personel() / "WILKORA.012"), old);
    EXPECT_EQ(tekst(lista(), 4, 2), "Wilkora");
}

TEST_F(Okno, ACaseOnlyRenameKeepsTheFile)
{
    // The file on disk uses mixed case, while the new surname differs from the old one only in
    // case.
    fs::rename(personel() / "WILKORA.012", personel() / "Wilkora.012");
    otworz();
    const int r = wiersz(lista(), "012");
    admin::globalne().BiezacyWiersz = r;
    zaznacz(lista(), {r});
    edytor([](frmPracownicyEdycja& ed) {
        ed.txtNazwisko->setText("WILKORA");
        QTest::mouseClick(ed.cmdOk, Qt::LeftButton);
    });
    okno().cmdEdytuj_Click();
    // No file is renamed; the existing Wilkora.012 gets the new surname, and the row's tag keeps
    // that name.
    EXPECT_EQ(pliki(), (std::vector<std::string>{"ADAMSKI.003", "BORSUK.005", "CZAJKA.008", "Wilkora.012"}));
    EXPECT_EQ(czytaj("Wilkora.012").surname, "WILKORA");
    EXPECT_EQ(znacznik(lista(), r), "Wilkora.012");
}

TEST_F(Okno, AnOldFileThatCannotGoTakesTheNewFileBack)
{
    otworz();
    admin::globalne().BiezacyWiersz = 4;
    zaznacz(lista(), {4});
    // Another program holds the old file while the editor replaces it.
    std::optional<platform::File> held;
    seams.answer(Answer::Ok);
    edytor([&](frmPracownicyEdycja& ed) {
        ed.txtNazwisko->setText("Brzęczak");
        // When the program first opens a path containing BRZ_CZAK, the test opens the old file for
        // reading with read-only sharing. The !held check makes this happen only once.
        platform::setOpenHook([&](const std::string& path) {
            if (path.find("BRZ_CZAK") != std::string::npos && !held) {
                held = platform::File::open((personel() / "WILKORA.012").string(), platform::Access::Read,
                                            platform::Share::Read, platform::Disposition::OpenExisting);
            }
        });
        QTest::mouseClick(ed.cmdOk, Qt::LeftButton);
        // Removed before Anuluj so that the dialog closing opens nothing under the hook.
        platform::setOpenHook(nullptr);
        QTest::mouseClick(ed.cmdAnuluj, Qt::LeftButton);
    });
    okno().cmdEdytuj_Click();
    // The editor reports that it cannot create the file, the new BRZ_CZAK file does not remain,
    // and the old file and row stay.
    EXPECT_EQ(lastBox().text, "Nie można utworzyć pliku dla pracownika.");
    EXPECT_EQ(pliki(), (std::vector<std::string>{"ADAMSKI.003", "BORSUK.005", "CZAJKA.008", "WILKORA.012"}));
    EXPECT_EQ(tekst(lista(), 4, 2), "Wilkora");
}

TEST_F(Okno, AnInvalidOldFileIsReportedAndCountsAsCancelled)
{
    otworz();
    // The file changed under the list: its surname no longer gives its name.
    testing_support::writeFile(personel() / "WILKORA.012", bajty("Zając", "Wanda", 12));
    admin::globalne().BiezacyWiersz = 4;
    zaznacz(lista(), {4});
    // Set beforehand so that a stale value from earlier cannot be taken for the file this edit
    // found.
    admin::globalne().PlikPracownika = "STARY.999";
    seams.answer(Answer::Ok);
    edytor([](frmPracownicyEdycja& ed) { wpisz(ed, "12", "Wilkora", "Wanda"); });
    okno().cmdEdytuj_Click();
    // The message names the file from the row. The edit counts as cancelled and the row's tag is
    // unchanged.
    EXPECT_EQ(lastBox().text, "Wykryto nieprawidłowy plik WILKORA.012");
    EXPECT_TRUE(admin::globalne().EdycjaAnulowana);
    EXPECT_EQ(znacznik(lista(), 4), "WILKORA.012");
}

TEST_F(Okno, HeaderClickSortsAscendingAndAgainKeepsTheOrder)
{
    otworz();
    // Written after the window has loaded, so the header click does not bring it into the list.
    pracownik("ABACKI.001", "Zenon", "Z", 1);
    okno().lstListaPracownikow_ColumnClick(1);
    const QStringList once = kolumna(lista(), 2);
    // A second click on the same column keeps the ascending order instead of reversing it.
    okno().lstListaPracownikow_ColumnClick(1);
    EXPECT_EQ(kolumna(lista(), 2), once);
    EXPECT_EQ(once, QStringList({"Adamski", "Borsuk", "Czajka", "Wilkora"}));
}

// A click on a column header, as the user makes it, sorts the names in
// Polish alphabetical order and the numbers as text.
TEST_F(Okno, HeaderClickSortsNamesInPolishOrder)
{
    // Each Polish letter is paired with its plain Latin letter. The cards are 100 to 107 and the
    // file stems are made by NazwaPlikuZTekstu, as for a real employee.
    const QStringList nazwiska = {"Łucja", "Lucyna", "Ędward", "Edward", "Śliwiński", "Sikora", "Żaneta", "Zenon"};
    for (int i = 0; i < nazwiska.size(); ++i) {
        // Named as the system names an employee's file.
        const std::string rdzen = platform::cp1250ToUtf8(
            admindata::NazwaPlikuZTekstu(platform::utf8ToCp1250(nazwiska[i].toStdString())));
        pracownik(rdzen + "." + std::to_string(100 + i), nazwiska[i], "Jan", 100 + i);
    }
    otworz();
    QHeaderView* naglowek = lista()->header();
    // Clicks the middle of header section c in the header's viewport, the way a mouse click lands.
    auto kliknij = [&](int c) {
        QTest::mouseClick(naglowek->viewport(), Qt::LeftButton, {},
                          QPoint(naglowek->sectionViewportPosition(c) + naglowek->sectionSize(c) / 2,
                                 naglowek->height() / 2));
    };
    kliknij(1);
    // Polish order puts E before Ę, L before Ł, S before Ś and Z before Ż.
    EXPECT_EQ(kolumna(lista(), 2),
              QStringList({"Adamski", "Borsuk", "Czajka", "Edward", "Ędward", "Lucyna", "Łucja", "Sikora",
                           "Śliwiński", "Wilkora", "Zenon", "Żaneta"}));
    kliknij(0);
    // The numbers sort as text; they are zero-padded, so text order matches numeric order here.
    EXPECT_EQ(kolumna(lista(), 1),
              QStringList({"003", "005", "008", "012", "100", "101", "102", "103", "104", "105", "106", "107"}));
}

// A row added or edited shows its cells whole at once, as the rows the
// window opened with do: a surname longer than any the list held is not
// cut while the last column ("Grupa") has room to spare.
struct WpisPracownika {
    // Used as the generated test name and as the printed parameter.
    const char* nazwa;
    const char* przycisk;  // the button clicked
    QString wiersz;        // the number of the row clicked first; empty: none
    QStringList pola;      // typed over number, surname and first name; a null text leaves the field
    QString wynik;         // the row's cells then, "|" between them
};

// Makes gtest print only the case name for a parameter.
void PrintTo(const WpisPracownika& w, std::ostream* os) { *os << w.nazwa; }

// Runs each WpisPracownika case over the four employees Okno writes.
class OknoCale : public Okno, public ::testing::WithParamInterface<WpisPracownika> {
protected:
    // The editor as the user fills it: from the number field, where it opens,
    // each field's text typed over what it held and Enter after it, so Enter
    // walks to "&Ok"; Enter on "&Ok" confirms.
    void wypelnijEdytor(const QStringList& pola)
    {
        // pola is captured by value, because the handler runs later, when the button opens the
        // editor.
        edytor([pola](frmPracownicyEdycja& ed) {
            ed.show();
            QApplication::setActiveWindow(&ed);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&ed));
            const std::array<QLineEdit*, 3> kolejne{ed.txtNumer, ed.txtNazwisko, ed.txtImie};
            for (size_t i = 0; i < kolejne.size(); ++i) {
                EXPECT_EQ(QApplication::focusWidget(), kolejne[i]) << "field " << i;
                const QString tekst = pola[static_cast<int>(i)];
                if (!tekst.isNull()) {
                    // Ctrl+A selects the field's text so that the typing replaces it.
                    QTest::keyClick(kolejne[i], Qt::Key_A, Qt::ControlModifier);
                    testing_support::pisz(kolejne[i], tekst);
                }
                QTest::keyClick(kolejne[i], Qt::Key_Return);
            }
            EXPECT_EQ(QApplication::focusWidget(), ed.cmdOk);
            QTest::keyClick(ed.cmdOk, Qt::Key_Return);
            // A refused entry leaves the dialog open; Anuluj closes it so the click on the
            // window's button returns.
            if (ed.result() != QDialog::Accepted) {
                ADD_FAILURE() << "the editor refused " << pola.join(',').toStdString();
                QTest::mouseClick(ed.cmdAnuluj, Qt::LeftButton);
            }
        });
    }
};

TEST_P(OknoCale, TheRowShowsItsCellsWholeAtOnce)
{
    const WpisPracownika& w = GetParam();
    otworz();
    ASSERT_TRUE(okno().isVisible());
    QApplication::processEvents();
    // The row is clicked at its centre, as a user would, and must then be the current row.
    if (!w.wiersz.isEmpty()) {
        const int r = wiersz(lista(), w.wiersz);
        ASSERT_GT(r, 0);
        QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {},
                          lista()->visualItemRect(lista()->topLevelItem(r - 1)).center());
        EXPECT_EQ(admin::globalne().BiezacyWiersz, r);
    }
    wypelnijEdytor(w.pola);
    auto* przycisk = okno().findChild<QPushButton*>(w.przycisk);
    ASSERT_NE(przycisk, nullptr);
    QTest::mouseClick(przycisk, Qt::LeftButton);
    // Exactly one editor opened, and no other dialog.
    EXPECT_EQ(seams.dialogsOpened, QStringList({"frmPracownicyEdycja"}));
    const QString numer = w.wynik.section('|', 0, 0);
    const int r = wiersz(lista(), numer);
    ASSERT_GT(r, 0) << numer.toStdString();
    QStringList komorki;
    // Columns are counted from 1. The expected text ends with "|" because neither employee has a
    // group.
    for (int c = 1; c <= lista()->columnCount(); ++c)
        komorki << tekst(lista(), r, c);
    EXPECT_EQ(komorki.join('|'), w.wynik);
    // The window takes the room its list asks for.
    QApplication::processEvents();
    // ucieteKomorki lists the cells shown cut off; an empty list means every cell fits.
    EXPECT_EQ(testing_support::ucieteKomorki(lista()).join("; ").toStdString(), "");
}

// One Add and one Edit case, each named after its nazwa.
INSTANTIATE_TEST_SUITE_P(
    DodajIEdytuj, OknoCale,
    ::testing::Values(
        WpisPracownika{"Add", "cmdDodaj", {}, {"20", "Chrząszczyżewoszycka", "Anna"},
                       "020|Chrząszczyżewoszycka|Anna|"},
        // Czajka's row, among the rows the window opened with.
        WpisPracownika{"EditTheSurname", "cmdEdytuj", "008", {QString(), "Chrząszczyżewoszycka", QString()},
                       "008|Chrząszczyżewoszycka|Celina|"}),
    [](const ::testing::TestParamInfo<WpisPracownika>& i) { return std::string(i.param.nazwa); });

TEST_F(Okno, EmptyListLeavesOnlyAddEnabled)
{
    // Removes every employee file, so the window opens on an empty list.
    for (const auto& n : pliki())
        fs::remove(personel() / n);
    otworz();
    EXPECT_TRUE(okno().cmdDodaj->isEnabled());
    EXPECT_FALSE(okno().cmdUsun->isEnabled());
    EXPECT_FALSE(okno().cmdEdytuj->isEnabled());
    EXPECT_FALSE(okno().cmdUtworz->isEnabled());
    // No editor handler is registered here, so the Enter on the empty list must not open the
    // editor.
    QTest::keyClick(lista(), Qt::Key_Return);  // nothing opens
}

} // namespace
} // namespace pracownicy_test
