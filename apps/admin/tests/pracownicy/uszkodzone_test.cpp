// Damaged employee files: the list the loader shows, the repair window and
// the deletion of a damaged file.
#include "pracownicy_fixture.h"

#include <QApplication>
#include <QLabel>
#include <sys/wait.h>
#include <unistd.h>

namespace pracownicy_test {
namespace {

using admin::frmListaPlikow;
using admin::frmNaprawaPlikow;

// Fixture with two sound employees, NOWAK.001 on card 1 and NOWICKA.002 on card 2; each test adds
// its own damaged files.
class Uszkodzone : public PracownicyFixture {
protected:
    void SetUp() override
    {
        PracownicyFixture::SetUp();
        if (IsSkipped())
            return;
        pracownik("NOWAK.001", "Nowak", "Jan", 1);
        pracownik("NOWICKA.002", "Nowicka", "Anna", 2);
    }
    // What the test does in the damaged-files list when it opens.
    void naLiscie(std::function<void(frmListaPlikow&)> f)
    {
        // Registers f to run when the damaged-files list opens, with 0 returned as the dialog's
        // result.
        seams.onDialog("frmListaPlikow", [f](QDialog& d) {
            f(static_cast<frmListaPlikow&>(d));
            return 0;
        });
    }
    void naNaprawie(std::function<void(frmNaprawaPlikow&)> f)
    {
        // The same for the repair window, which opens from the list's repair button.
        seams.onDialog("frmNaprawaPlikow", [f](QDialog& d) {
            f(static_cast<frmNaprawaPlikow&>(d));
            return 0;
        });
    }
    // Selects by the text shown in column 0, which finds plain names only.
    static void wybierz(frmListaPlikow& w, const QString& nazwa)
    {
        for (int r = 0; r < w.lstListaPlikow->topLevelItemCount(); ++r)
            w.lstListaPlikow->topLevelItem(r)->setSelected(w.lstListaPlikow->topLevelItem(r)->text(0) == nazwa);
    }
    // Selects the row of the file of that name on disk.
    static void wybierzPlik(frmListaPlikow& w, const std::string& nazwa)
    {
        // NazwaPliku counts rows from 1, hence the shift; matching on it finds names whose shown
        // text differs from the bytes on disk.
        for (int r = 1; r <= w.lstListaPlikow->topLevelItemCount(); ++r)
            w.lstListaPlikow->topLevelItem(r - 1)->setSelected(w.NazwaPliku(r) == nazwa);
    }
    // Each row: its file's name on disk, then the card, surname and first name.
    static std::vector<std::vector<std::string>> wiersze(frmListaPlikow& w)
    {
        std::vector<std::vector<std::string>> out;
        for (int r = 1; r <= w.lstListaPlikow->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = w.lstListaPlikow->topLevelItem(r - 1);
            out.push_back({w.NazwaPliku(r), item->text(1).toStdString(), item->text(2).toStdString(),
                           item->text(3).toStdString()});
        }
        return out;
    }

    // Names on disk that a path would read otherwise: a backslash (a
    // separator where the data came from), bytes that are no UTF-8, and a
    // name that, read as a path beside the folder A, leads to the group file.
    const std::string ukosnik = "K\\OWALSKI.001";
    const std::string nieUtf8 = "\xd7\xca\xd5\xd9\xcc\xa9";
    const std::string podstep = "A\\..\\..\\GRP\\GRP.DAT";
    const std::string grupy = "GRUPA\r\n";
    // The group file lies outside the employee folder; tests check that its content stays as
    // written.
    fs::path plikGrup() const { return prog / "DANE" / "GRP" / "GRP.DAT"; }
    // Replaces NOWAK.001 with three files under the odd names, on cards 1, 3 and 7, and writes the
    // group file; folder A is created for the path reading of podstep to pass through.
    void dziwneNazwy()
    {
        fs::remove(personel() / "NOWAK.001");
        testing_support::writeFile(personel() / ukosnik, bajty("Kowalski", "Jan", 1));
        testing_support::writeFile(personel() / nieUtf8, bajty("Nowy", "Ed", 3));
        fs::create_directory(personel() / "A");
        testing_support::writeFile(personel() / podstep, bajty("Podstęp", "Ola", 7));
        testing_support::writeFile(plikGrup(), grupy);
    }
};

// A save of `cel` killed before it put its new content in place: its
// temporary file stays in the folder.
void przerwanyZapis(const fs::path& cel)
{
    // The save runs in a forked child, so the exit in the write hook ends only the child and
    // leaves its temporary file behind.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The hook exits on the first write, before the new content is in place; _exit skips the
        // child's destructors and exit handlers.
        platform::setWriteHook([](int, const void*, size_t) -> ssize_t { ::_exit(0); });
        platform::rewriteFile(cel.string(), "nowa zawartość");
        ::_exit(1);
    }
    int status = 0;
    // The parent only waits for the child; its exit status is not checked, only the folder.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    int tymczasowe = 0;
    for (const auto& e : fs::directory_iterator(cel.parent_path()))
        tymczasowe += platform::isRewriteTempName(e.path().filename().string()) ? 1 : 0;
    ASSERT_EQ(tymczasowe, 1);
}

TEST_F(Uszkodzone, EveryFileIsListedUnderItsNameOnDiskAndDeletedAlone)
{
    dziwneNazwy();
    // A hidden file and the leftover temporary file sit in the folder too; neither shows in the
    // list, which holds the three odd names only.
    testing_support::writeFile(personel() / ".UKRYTY.004", bajty("Ukryty", "U", 4));
    przerwanyZapis(personel() / "NOWICKA.002");
    std::vector<std::vector<std::string>> przedUsunieciem;
    std::vector<std::vector<std::string>> poUsunieciu;
    naLiscie([&](frmListaPlikow& w) {
        przedUsunieciem = wiersze(w);
        wybierzPlik(w, podstep);
        // Deleting the podstep row removes that file alone: the group file keeps its content, and
        // the other names and folder A remain.
        QTest::mouseClick(w.cmdUsun, Qt::LeftButton);
        poUsunieciu = wiersze(w);
        w.reject();
    });
    // The load succeeds with the damaged files left; the employee list then has only card 2, since
    // NOWAK.001 was removed.
    EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
    // Each row shows what its own file holds (sorted by the card column).
    EXPECT_EQ(przedUsunieciem, (std::vector<std::vector<std::string>>{
                                   {ukosnik, "1", "Kowalski", "Jan"},
                                   {nieUtf8, "3", "Nowy", "Ed"},
                                   {podstep, "7", "Podstęp", "Ola"}}));
    EXPECT_EQ(poUsunieciu, (std::vector<std::vector<std::string>>{{ukosnik, "1", "Kowalski", "Jan"},
                                                                   {nieUtf8, "3", "Nowy", "Ed"}}));
    EXPECT_FALSE(fs::exists(personel() / podstep));
    EXPECT_EQ(testing_support::readFile(plikGrup()), grupy);
    EXPECT_TRUE(fs::exists(personel() / ukosnik));
    EXPECT_TRUE(fs::exists(personel() / nieUtf8));
    EXPECT_TRUE(fs::is_directory(personel() / "A"));
    EXPECT_EQ(kolumna(lista(), 1), QStringList({"002"}));
}

TEST_F(Uszkodzone, ARepairRemovesTheDamagedFileByItsNameOnDisk)
{
    dziwneNazwy();
    // Each odd name is repaired into ABCDEL.005 (card 5, surname Abcdel), and the old file is
    // removed by its name on disk; the new file is deleted before the next round, so the second
    // repair does not meet an existing name.
    for (const std::string& stary : {ukosnik, nieUtf8}) {
        SCOPED_TRACE(stary);
        naNaprawie([](frmNaprawaPlikow& n) {
            n.txtNumer->setText("5");
            n.txtNazwisko->setText("Abcdel");
            QTest::mouseClick(n.cmdOk, Qt::LeftButton);
        });
        naLiscie([&](frmListaPlikow& w) {
            wybierzPlik(w, stary);
            w.cmdPopraw_Click();
            w.reject();
        });
        EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
        EXPECT_TRUE(seams.boxes.empty());
        EXPECT_FALSE(fs::exists(personel() / stary));
        EXPECT_TRUE(fs::exists(personel() / "ABCDEL.005"));
        fs::remove(personel() / "ABCDEL.005");
    }
    // The podstep file, never repaired, stays, and the group file is untouched.
    EXPECT_TRUE(fs::exists(personel() / podstep));
    EXPECT_EQ(testing_support::readFile(plikGrup()), grupy);
}

TEST_F(Uszkodzone, DeletingTheOnlyRowClosesTheListAndNothingIsLeft)
{
    // The file's name ends in 005 while its content gives card 6, which is what the list shows in
    // column 1.
    testing_support::writeFile(personel() / "ABC.005", bajty("Abc", "X", 6));
    bool zamknieta = false;
    naLiscie([&](frmListaPlikow& w) {
        ASSERT_EQ(w.lstListaPlikow->topLevelItemCount(), 1);
        EXPECT_EQ(w.lstListaPlikow->topLevelItem(0)->text(1), "6");
        wybierz(w, "ABC.005");
        // With a single row, no question is asked; the list closes as accepted, no damaged file is
        // left, and the sound files stay.
        QTest::mouseClick(w.cmdUsun, Qt::LeftButton);  // no question
        zamknieta = w.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
    EXPECT_TRUE(zamknieta);
    EXPECT_FALSE(admin::globalne().PozostalyUszkodzone);
    EXPECT_EQ(pliki(), (std::vector<std::string>{"NOWAK.001", "NOWICKA.002"}));
}

TEST_F(Uszkodzone, ClosingWithFilesLeftKeepsTheEmployeeWindowShut)
{
    testing_support::writeFile(personel() / "ABC.005", bajty("Abc", "X", 6));
    testing_support::writeFile(personel() / "XY.009", "zepsuty");
    polacz();
    // Rejecting the list with both damaged files still there leaves PozostalyUszkodzone set, the
    // main window shown and the employee window not shown.
    naLiscie([](frmListaPlikow& w) { w.reject(); });
    QWidget glowne;
    glowne.show();
    admin::OtworzOknoPracownikow(&glowne);
    EXPECT_TRUE(admin::globalne().PozostalyUszkodzone);
    EXPECT_TRUE(glowne.isVisible());
    EXPECT_FALSE(admin::oknoPracownikowZaladowane() && admin::oknoPracownikow().isVisible());
}

TEST_F(Uszkodzone, TheMainWindowsButtonOpensTheEmployeeWindowWhenAllIsSound)
{
    polacz();
    QWidget glowne;
    glowne.show();
    // With only sound files, the employee window opens and the main window hides until the
    // employee window closes.
    admin::OtworzOknoPracownikow(&glowne);
    EXPECT_FALSE(glowne.isVisible());
    ASSERT_TRUE(admin::oknoPracownikowZaladowane());
    EXPECT_TRUE(okno().isVisible());
    EXPECT_EQ(kolumna(lista(), 1), QStringList({"001", "002"}));
    okno().close();
    EXPECT_TRUE(glowne.isVisible());
}

TEST_F(Uszkodzone, ARepairWritesASoundFileAndAddsTheEmployee)
{
    // bajty gets a group text here, Dwa słowa, which the repaired file must keep.
    testing_support::writeFile(personel() / "ABC.005", bajty("Abc", "X", 6, QString("Dwa słowa")));
    naNaprawie([](frmNaprawaPlikow& n) {
        EXPECT_EQ(n.lblNazwaPliku->text(), "ABC.005");
        EXPECT_EQ(n.txtNumer->text(), "6");
        EXPECT_EQ(n.lblPlanPracy->text(), "Odzyskanie nazwy planu pracy nie powiodło się. Uruchom edytor planów "
                                          "pracy i przydziel plan pracownikowi.");
        // Card 5 and surname Abcdel give the new file name ABCDEL.005.
        n.txtNumer->setText("5");
        n.txtNazwisko->setText("Abcdel");
        QTest::mouseClick(n.cmdOk, Qt::LeftButton);
    });
    naLiscie([](frmListaPlikow& w) {
        wybierz(w, "ABC.005");
        QTest::mouseClick(w.cmdPopraw, Qt::LeftButton);
    });
    // Opening runs the load, which brings up the list and then the repair window through the
    // handlers above.
    otworz();  // the load of the main window's button
    EXPECT_FALSE(admin::globalne().PozostalyUszkodzone);
    EXPECT_EQ(pliki(), (std::vector<std::string>{"ABCDEL.005", "NOWAK.001", "NOWICKA.002"}));
    const admindata::EmployeeFile p = czytaj("ABCDEL.005");
    // The repaired file gets plan ****, the group converted back with z1250, and one history entry
    // of card 5 stamped with the test clock's minute.
    EXPECT_EQ(p.plan, "****");
    ASSERT_TRUE(p.group.has_value());
    EXPECT_EQ(admindata::z1250(*p.group), "Dwa słowa");
    ASSERT_EQ(p.history.size(), 1u);
    EXPECT_EQ(p.history[0].card, 5);
    EXPECT_EQ(p.history[0].stamp, minutaZegara());
    // At the end of the employee list, with its file and plan tags.
    ASSERT_EQ(lista()->topLevelItemCount(), 3);
    EXPECT_EQ(tekst(lista(), 3, 1), "005");
    EXPECT_EQ(tekst(lista(), 3, 2), "Abcdel");
    EXPECT_EQ(znacznik(lista(), 3), "ABCDEL.005");
    // The row carries the file name as its tag and the plan under UserRole in column 1.
    EXPECT_EQ(lista()->topLevelItem(2)->data(1, Qt::UserRole).toString(), "****");
}

TEST_F(Uszkodzone, ARepairUnderTheSameNameLeavesOnlyTheNewBytes)
{
    // Forty extra bytes follow the record; card 5 and surname Abc give the same name ABC.005, so
    // the file is rewritten in place and must equal a fresh record, with none of the trailing
    // bytes left.
    testing_support::writeFile(personel() / "ABC.005",
                               bajty("Abc", "Xxxxxxxxxxxxxxxx", 6) + std::string(40, 'Z'));
    naNaprawie([](frmNaprawaPlikow& n) {
        n.txtNumer->setText("5");
        n.txtImie->setText("Ola");
        QTest::mouseClick(n.cmdOk, Qt::LeftButton);
    });
    naLiscie([](frmListaPlikow& w) {
        wybierz(w, "ABC.005");
        w.cmdPopraw_Click();
    });
    EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
    // The expected record keeps the surname, takes the new first name, has plan **** and an empty
    // group, and has one history entry of card 5 at the clock's minute.
    admindata::EmployeeFile expected;
    expected.surname = "Abc";
    expected.firstName = "Ola";
    expected.plan = "****";
    expected.group = "";
    expected.history.push_back({minutaZegara(), 5});
    EXPECT_EQ(testing_support::readFile(personel() / "ABC.005"), admindata::zapiszPlikPracownika(expected));
}

TEST_F(Uszkodzone, ARepairNeverTakesTheNameOfAnotherFile)
{
    testing_support::writeFile(personel() / "ABC.005", bajty("Abc", "X", 6));
    const std::string other = bajty("Abcdel", "Y", 8);
    // Card 7 and surname Abcdel would name ABCDEL.007, which exists, so the repair is refused with
    // a box, the other file keeps its bytes, ABC.005 stays and both rows stay listed.
    testing_support::writeFile(personel() / "ABCDEL.007", other);  // damaged too: card 8
    naNaprawie([](frmNaprawaPlikow& n) {
        n.txtNumer->setText("7");
        n.txtNazwisko->setText("Abcdel");
        QTest::mouseClick(n.cmdOk, Qt::LeftButton);
        EXPECT_NE(n.result(), QDialog::Accepted);
        n.reject();
    });
    naLiscie([](frmListaPlikow& w) {
        wybierz(w, "ABC.005");
        w.cmdPopraw_Click();
        EXPECT_EQ(w.lstListaPlikow->topLevelItemCount(), 2);
        w.reject();
    });
    seams.answer(Answer::Ok);
    EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
    EXPECT_EQ(lastBox().text, "Plik o tej nazwie już istnieje.");
    EXPECT_EQ(testing_support::readFile(personel() / "ABCDEL.007"), other);
    EXPECT_TRUE(fs::exists(personel() / "ABC.005"));
    EXPECT_TRUE(admin::globalne().PozostalyUszkodzone);
}

TEST_F(Uszkodzone, ANumberOfAListedEmployeeProposesTheNearestFreeOne)
{
    testing_support::writeFile(personel() / "ABC.005", bajty("Abc", "X", 6));
    naNaprawie([](frmNaprawaPlikow& n) {
        // Card 2 belongs to NOWICKA.002, so the repair refuses it and puts the nearest free
        // number, 3, in the field.
        n.txtNumer->setText("2");
        QTest::mouseClick(n.cmdOk, Qt::LeftButton);
        EXPECT_EQ(n.txtNumer->text(), "3");
        // A first name of only a space is refused as missing; each of the two boxes takes one
        // queued Ok.
        n.txtImie->setText(" ");
        QTest::mouseClick(n.cmdOk, Qt::LeftButton);
        n.reject();
    });
    naLiscie([](frmListaPlikow& w) {
        wybierz(w, "ABC.005");
        w.cmdPopraw_Click();
        w.reject();
    });
    seams.answer(Answer::Ok);
    seams.answer(Answer::Ok);
    EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Numer karty jest już wykorzystywany przez innego pracownika.\r"
                                   "Najbliższy wolny numer : 3");
    EXPECT_EQ(seams.boxes[1].text, "Prosze wprowadzić imię pracownika.");
}

TEST_F(Uszkodzone, EnterOnTheFocusedButtonPressesIt)
{
    testing_support::writeFile(personel() / "ABC.005", bajty("Abc", "X", 6));
    testing_support::writeFile(personel() / "XY.009", "zepsuty");
    int wiersze = -1;
    naLiscie([&](frmListaPlikow& w) {
        // The list is shown and activated so that the key press goes through real focus handling.
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        wybierz(w, "ABC.005");
        w.cmdUsun->setFocus();
        // Return on the focused delete button deletes ABC.005 alone, leaving XY.009 as the only
        // row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        wiersze = w.lstListaPlikow->topLevelItemCount();
        w.reject();
    });
    EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
    EXPECT_EQ(wiersze, 1);
    EXPECT_FALSE(fs::exists(personel() / "ABC.005"));
    EXPECT_TRUE(fs::exists(personel() / "XY.009"));
}

TEST_F(Uszkodzone, DeleteFileFromTheRepairWindowRemovesTheRow)
{
    testing_support::writeFile(personel() / "ABC.005", bajty("Abc", "X", 6));
    testing_support::writeFile(personel() / "XY.009", "zepsuty");
    // The repair window's own delete button removes the file and its row from the list; XY.009
    // remains, so PozostalyUszkodzone stays set.
    naNaprawie([](frmNaprawaPlikow& n) { QTest::mouseClick(n.cmdUsunPlik, Qt::LeftButton); });
    naLiscie([](frmListaPlikow& w) {
        wybierz(w, "ABC.005");
        w.cmdPopraw_Click();
        EXPECT_EQ(w.lstListaPlikow->topLevelItemCount(), 1);
        w.reject();
    });
    EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
    EXPECT_FALSE(fs::exists(personel() / "ABC.005"));
    EXPECT_TRUE(admin::globalne().PozostalyUszkodzone);
}

} // namespace
} // namespace pracownicy_test
