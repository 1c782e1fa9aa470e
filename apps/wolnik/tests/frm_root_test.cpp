/*
 * Tests the main window frmRoot from start-up to exit, with the Wolnik fixture's seams recording
 * every box and program end, and its clock counting the splash wait. Data files are written as
 * rekord byte strings and read back, so the tests show how start-up reads WOLNE.DAT under
 * DANE/PLANY and how Zapisz rewrites or removes it. They also show what a held lock, a full disk,
 * a file held open elsewhere and a damaged file do to the save. The list keys, the buttons, the
 * close event and the tab order are exercised against the same window. Where a test needs a second
 * start-up, it resets the globals and builds a fresh frmRoot instead of reusing okno.
 */
#include "wolnik_fixture.h"

#include "okna/frm_about.h"
#include "testing/bez_praw_administratora.h"
#include "testing/uklad_okna.h"

#include "platform/paths.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <memory>

using namespace wolnik;
using namespace wolnik_test;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The box text after each successful Zapisz, an empty list included.
const QString kZapisano = "Informacje o dniach wolnych zostały zapisane.";
// The lock box text. The two sentences are joined without a space and the second line is split off
// with a lone carriage return, exactly as the program shows them.
const QString kBlokada = "Zapis danych niemożliwy.Dostęp do danych zablokowany przez: operator z PC01."
                         "\rPoczekaj aż zostanie zwolniony i spróbuj ponownie.";
const QString kPytanieWyjscia = "Czy zapisać wprowadzone zmiany w dniach wolnych?";

// The box that says a damaged file was kept as `nazwa` in the folder `plany`.
QString zachowano(const fs::path& plany, const char* nazwa)
{
    // The folder shown in the box is the copy's absolute parent path with native separators, so
    // the expected text matches however plany was spelled.
    const QFileInfo kopia(QString::fromStdString((plany / nazwa).string()));
    return "Poprzedni plik dni wolnych był uszkodzony. Przed zapisem zachowano go jako " + QString(nazwa) +
           " w katalogu " + QDir::toNativeSeparators(kopia.absolutePath()) + ".";
}

// The names in the folder, sorted.
std::vector<std::string> nazwyW(const fs::path& katalog)
{
    std::vector<std::string> nazwy;
    for (const auto& e : fs::directory_iterator(katalog))
        nazwy.push_back(e.path().filename().string());
    // Sorted, because directory_iterator gives no order.
    std::sort(nazwy.begin(), nazwy.end());
    return nazwy;
}

TEST_F(Wolnik, StartUpShowsTheSplashForTwoSecondsAndReadsTheFile)
{
    // 2620800 minutes is 1820 days of 1440 minutes after minute 0, the first of January 2000,
    // which gives 25-12-2004, as the first row shows.
    writeFile(plik(), rekord(2620800, "Boże Narodzenie", true) + rekord(dzien(3, 5, 2005), "Święto", false));
    zaladuj();
    EXPECT_EQ(okno.windowTitle(), "Edytor dni wolnych");
    EXPECT_EQ(wiersze(), (QStringList{"25-12-2004|Boże Narodzenie|Roczny", "03-05-2005|Święto|--------"}));
    EXPECT_EQ(okno.lstDniWolne->topLevelItem(0)->data(0, frmRoot::kRolaDaty).toInt(), 2620800);
    // The splash wait is counted by the fixture's clock in milliseconds rather than slept.
    EXPECT_EQ(clock.slept, 2000u);
    // Events are processed at least once while the splash is up.
    EXPECT_GE(seams.pumps, 1);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_FALSE(globalne().Zmiana);
    EXPECT_EQ(globalne().NazwaPakietu, "Pakiet testowy");
    // Start-up changes the working folder to DANE under the program folder.
    EXPECT_EQ(QDir::currentPath().toStdString(), fs::canonical(prog / "DANE").string());
}

TEST_F(Wolnik, ABadRecordKeepsTheRowsBeforeIt)
{
    // -1440 is one day before minute 0, the earliest day the editor takes; the start-up reports
    // the file as bad at that record.
    writeFile(plik(), rekord(2620800, "Boże Narodzenie", true) + rekord(-1440, "Zły", false));
    seams.answer(seams::Answer::Ok);
    zaladuj();
    EXPECT_EQ(teksty(), std::vector<QString>{"Błędny plik. Odczyt danych dni wolnych anulowany."});
    // The row read before the bad record stays in the list.
    EXPECT_EQ(wiersze(), QStringList{"25-12-2004|Boże Narodzenie|Roczny"});
}

TEST_F(Wolnik, TheDataRootComesFromSciezkaIni)
{
    testing_support::TempDir root;
    fs::create_directories(root / "DANE" / "PLANY");
    writeFile(root / "DANE" / "PLANY" / "WOLNE.DAT", rekord(0, "Nowy Rok", true));
    // A trailing slash on the first entry, and a second, empty entry.
    writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=" + root.path().string() + "/\r\n[SCIEZKA]=\r\n");
    zaladuj();
    // The stored root has no trailing slash, and the empty second entry did not replace the first.
    EXPECT_EQ(globalne().SciezkaDanych.toStdString(), root.path().string());
    EXPECT_EQ(wiersze(), QStringList{"01-01-2000|Nowy Rok|Roczny"});
}

TEST_F(Wolnik, ARelativeDataRootIsTakenFromTheProgramFolder)
{
    fs::create_directories(prog / "dane" / "DANE" / "PLANY");
    testing_support::writeFile(prog / "dane" / "DANE" / "PLANY" / "WOLNE.DAT", rekord(0, "Nowy Rok", true));
    // A relative root ending in a backslash is taken from the program folder.
    testing_support::writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=dane\\\r\n");
    zaladuj();
    EXPECT_EQ(wiersze(), QStringList{"01-01-2000|Nowy Rok|Roczny"});
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    EXPECT_EQ(teksty(), std::vector<QString>{kZapisano});
    // The save goes back to the same file under the relative root.
    EXPECT_EQ(testing_support::readFile(prog / "dane" / "DANE" / "PLANY" / "WOLNE.DAT"),
              rekord(0, "Nowy Rok", true));
}

TEST_F(Wolnik, ADataRootThatCannotBeEnteredEndsTheStart)
{
    testing_support::TempDir root;
    fs::create_directories(root / "zamkniety" / "DANE" / "PLANY");
    writeFile(root / "plik", "");
    struct Przypadek {
        const char* nazwa;
        fs::path sciezka;
    };
    // Without the right to search it. Root searches any folder: the test
    // gives that right up, so that the closed folder is closed to it as well.
    const testing_support::BezPrawAdministratora bezPraw;
    // Read and write without execute, so the folder cannot be searched.
    fs::permissions(root / "zamkniety", fs::perms::owner_read | fs::perms::owner_write);
    // AT_EACCESS checks the effective rights, so this shows whether the process really lost the
    // search right after giving up root.
    const bool zamkniety = ::faccessat(AT_FDCWD, (root / "zamkniety").c_str(), X_OK, AT_EACCESS) != 0;
    std::vector<Przypadek> cases = {{"missing", root / "brak"}, {"a file", root / "plik"}};
    // The closed folder is tested only when the process can really be kept out of it.
    if (zamkniety)
        cases.push_back({"not searchable", root / "zamkniety"});
    for (const Przypadek& c : cases) {
        SCOPED_TRACE(c.nazwa);
        // Each case starts from fresh globals and empty records, so its single box and end are its
        // own.
        wolnik::resetGlobalne();
        seams.boxes.clear();
        seams.ends.clear();
        writeFile(prog / "SCIEZKA.INI", "[SCIEZKA]=" + c.sciezka.string() + "\r\n");
        seams.answer(seams::Answer::Ok);
        // Form_Load returns false and the program is ended with code 1 before the splash, so no
        // wait is counted.
        EXPECT_FALSE(okno.Form_Load());
        EXPECT_EQ(teksty(), std::vector<QString>{"Nieprawidłowa ścieżka dostępu do danych."});
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].title, "Edytor dni wolnych");
        EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
        EXPECT_EQ(seams.ends, std::vector<int>{1});
        EXPECT_EQ(clock.slept, 0u);
    }
    // Gives the rights back so that TempDir can remove the folder.
    fs::permissions(root / "zamkniety", fs::perms::owner_all);
    if (!zamkniety)
        GTEST_SKIP() << "not searchable: root passes any folder's search right, and the system would not take it away";
}

TEST_F(Wolnik, ALockHeldAtStartUpEndsTheProgram)
{
    // The fixture takes the data lock in another user's name before start-up.
    zablokujJakoInny();
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(okno.Form_Load());
    EXPECT_EQ(teksty(), std::vector<QString>{kBlokada});
    EXPECT_EQ(seams.boxes[0].title, "Edytor dni wolnych");
    EXPECT_EQ(seams.ends, std::vector<int>{1});
}

TEST_F(Wolnik, OneDayOnAFreshTreeIsSavedAsOneRecord)
{
    zaladuj();
    naDialog([](frmEdycjaDnia& d) {
        d.dtpData->setDate(QDate(2004, 12, 25));
        // Yearly, so the record is written with the yearly flag set.
        d.chkCykl->setChecked(true);
        d.txtOpis->setText("Boże Narodzenie");
        d.cmdOk->click();
    });
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    EXPECT_TRUE(globalne().Zmiana);
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    EXPECT_EQ(teksty(), std::vector<QString>{kZapisano});
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Information);
    // The whole file is that one record, with 2620800 as the minute value of 25-12-2004.
    EXPECT_EQ(readFile(plik()), rekord(2620800, "Boże Narodzenie", true));
    EXPECT_FALSE(globalne().Zmiana);
    // Zmiana clears and Zapisano is set only after a successful save.
    EXPECT_TRUE(globalne().Zapisano);
}

TEST_F(Wolnik, SavingAnEmptyListRemovesTheFileOrReportsSuccessWithNone)
{
    for (bool withFile : {true, false}) {
        if (withFile)
            writeFile(plik(), rekord(0, "Nowy Rok", true));
        wolnik::resetGlobalne();
        // Clears the rows of the previous round before loading again.
        okno.lstDniWolne->clear();
        zaladuj();
        // Emptied after loading, so the save has no row to write.
        okno.lstDniWolne->clear();
        seams.answer(seams::Answer::Ok);
        QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
        EXPECT_EQ(seams.boxes.back().text, kZapisano) << withFile;
        // An old file is removed, and when there was none, none is created; both cases still
        // report success.
        EXPECT_FALSE(fs::exists(plik())) << withFile;
        EXPECT_TRUE(globalne().Zapisano);
    }
}

TEST_F(Wolnik, AFullDiskKeepsTheOldFileAndTheChange)
{
    const std::string old = rekord(0, "Nowy Rok", true);
    writeFile(plik(), old);
    zaladuj();
    dodajWiersz(3, 5, 2005, "Święto", false);
    globalne().Zmiana = true;
    // Each write fails as if the disk were full.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    // The full-disk box text, including its trailing space and carriage return.
    EXPECT_EQ(teksty(), std::vector<QString>{"Dysk jest pełny \r"});
    EXPECT_EQ(readFile(plik()), old);
    // The change stays pending, so the next Zapisz can still write it.
    EXPECT_TRUE(globalne().Zmiana);
    EXPECT_FALSE(globalne().Zapisano);

    platform::setWriteHook(nullptr);
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    EXPECT_EQ(seams.boxes.back().text, kZapisano);
    // With writes working again, both rows are written in list order.
    EXPECT_EQ(readFile(plik()), old + rekord(dzien(3, 5, 2005), "Święto", false));
}

TEST_F(Wolnik, AnOldFileHeldElsewhereGivesTheAccessText)
{
    const std::string old = rekord(0, "Nowy Rok", true);
    writeFile(plik(), old);
    zaladuj();
    // Share::None keeps the file open with no sharing, so the save cannot open it.
    platform::File held = platform::File::open(plik().string(), platform::Access::Read,
                                               platform::Share::None,
                                               platform::Disposition::OpenExisting);
    ASSERT_TRUE(held.isOpen());
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    EXPECT_EQ(teksty(), std::vector<QString>{"Nieudana próba dostępu do pliku dni wolnych."});
    // The held file is left as it was.
    EXPECT_EQ(readFile(plik()), old);
    EXPECT_FALSE(globalne().Zapisano);
}

TEST_F(Wolnik, AHeldLockStopsASaveAndAnExitAnsweredYes)
{
    zaladuj();
    dodajWiersz(3, 5, 2005, "Święto", false);
    globalne().Zmiana = true;
    zablokujJakoInny();
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdZapisz, Qt::LeftButton);
    // Yes to the exit question asks for a save first, which hits the lock again and needs one more
    // Ok.
    seams.answer(seams::Answer::Yes);
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdWyjdz, Qt::LeftButton);
    // The first kBlokada is from Zapisz, then the exit question, then kBlokada from the save that
    // the Yes started.
    EXPECT_EQ(teksty(), (std::vector<QString>{kBlokada, kPytanieWyjscia, kBlokada}));
    EXPECT_EQ(seams.boxes[1].buttons, seams::Buttons::YesNoCancel);
    EXPECT_EQ(seams.boxes[1].icon, seams::Icon::Exclamation);
    // A failed save on Yes keeps the program running.
    EXPECT_TRUE(seams.ends.empty());
    // No save got past the lock, so the file was never created.
    EXPECT_FALSE(fs::exists(plik()));
}

TEST_F(Wolnik, FrameClose)
{
    zaladuj();
    okno.show();
    struct Case {
        const char* name;
        bool zmiana;
        std::vector<seams::Answer> answers;
        bool lock;
        bool closes;
    };
    // Only no pending change or No lets the window close; Cancel and a Yes whose save is blocked
    // keep it open.
    const Case cases[] = {
        {"no changes", false, {}, false, true},
        {"Cancel", true, {seams::Answer::Cancel}, false, false},
        {"Yes, lock held", true, {seams::Answer::Yes, seams::Answer::Ok}, true, false},
        {"No", true, {seams::Answer::No}, false, true},
    };
    for (const Case& c : cases) {
        seams.ends.clear();
        globalne().Zmiana = c.zmiana;
        if (c.lock)
            zablokujJakoInny();
        for (seams::Answer a : c.answers)
            seams.answer(a);
        // A close event sent directly, so that isAccepted shows whether the window refused it.
        QCloseEvent event;
        QApplication::sendEvent(&okno, &event);
        EXPECT_EQ(event.isAccepted(), c.closes) << c.name;
        // A close that is accepted ends the program with code 0; a refused one ends nothing.
        EXPECT_EQ(seams.ends, c.closes ? std::vector<int>{0} : std::vector<int>{}) << c.name;
    }
}

TEST_F(Wolnik, RemovingSelectedRowsAsksOnce)
{
    zaladuj();
    for (int d = 1; d <= 5; ++d)
        dodajWiersz(d, 5, 2005, "Dzień " + QString::number(d), false, d % 2 == 1);
    seams.answer(seams::Answer::Yes);
    QTest::mouseClick(okno.cmdUsun, Qt::LeftButton);
    ASSERT_EQ(seams.boxes.size(), 1u);
    // One question for all three selected rows, not one per row.
    EXPECT_EQ(seams.boxes[0].text, "Czy jesteś pewien, że chcesz usunąć zaznaczone dni wolne?");
    EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::YesNo);
    EXPECT_EQ(wiersze(), (QStringList{"02-05-2005|Dzień 2|--------", "04-05-2005|Dzień 4|--------"}));
    EXPECT_TRUE(globalne().Zmiana);

    globalne().Zmiana = false;
    okno.lstDniWolne->clearSelection();
    // With nothing selected, Usun asks nothing and changes nothing.
    QTest::mouseClick(okno.cmdUsun, Qt::LeftButton);  // none selected: no question
    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(wiersze().size(), 2);
    EXPECT_FALSE(globalne().Zmiana);
}

TEST_F(Wolnik, ListKeysAddRemoveAndExit)
{
    zaladuj();
    dodajWiersz(24, 12, 2005, "Wigilia", false, true);
    QDate opened;
    naDialog([&](frmEdycjaDnia& d) {
        opened = d.dtpData->date();
        EXPECT_EQ(d.windowTitle(), "Dodaj dzień wolny");
        EXPECT_TRUE(d.txtOpis->text().isEmpty());
        d.cmdAnuluj->click();
    });
    // Insert in the list opens the add dialog, with the first selected row's date as its default.
    QTest::keyClick(okno.lstDniWolne, Qt::Key_Insert);
    EXPECT_EQ(opened, QDate(2005, 12, 24));  // the selected row's date
    okno.lstDniWolne->clearSelection();
    QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    // With nothing selected, the picker opens at 01-01-2000, its minimum date.
    EXPECT_EQ(opened, QDate(2000, 1, 1));  // nothing selected

    okno.lstDniWolne->topLevelItem(0)->setSelected(true);
    seams.answer(seams::Answer::No);
    // Delete asks the removal question; No keeps the row.
    QTest::keyClick(okno.lstDniWolne, Qt::Key_Delete);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(wiersze().size(), 1);

    naDialog([&](frmEdycjaDnia& d) {
        opened = QDate(1999, 1, 1);
        d.cmdAnuluj->click();
    });
    // Only the release of Insert is sent to cmdZapisz, yet the add dialog opens, as the changed
    // date proves.
    QTest::keyRelease(okno.cmdZapisz, Qt::Key_Insert);  // a button's key release acts too
    EXPECT_EQ(opened, QDate(1999, 1, 1));

    // With no pending change, Escape in the list ends the program with code 0 and shows no box.
    QTest::keyClick(okno.lstDniWolne, Qt::Key_Escape);  // no changes: ends at once
    EXPECT_EQ(seams.ends, std::vector<int>{0});
    EXPECT_EQ(seams.boxes.size(), 1u);
}

TEST_F(Wolnik, EditAndEnterOpenTheFirstSelectedRow)
{
    zaladuj();
    dodajWiersz(1, 5, 2005, "Święto Pracy", false);
    // The first selected row, second in the list: it is yearly, so the dialog opens with chkCykl
    // checked.
    dodajWiersz(25, 12, 2004, "Boże Narodzenie", true, true);
    dodajWiersz(3, 5, 2005, "Konstytucja", false, true);
    QStringList seen;
    naDialog([&](frmEdycjaDnia& d) {
        seen << d.windowTitle() + "|" + d.dtpData->date().toString("dd-MM-yyyy") + "|" +
                    d.txtOpis->text() + "|" + (d.chkCykl->isChecked() ? "tak" : "nie");
        d.cmdAnuluj->click();
    });
    QTest::mouseClick(okno.cmdEdytuj, Qt::LeftButton);
    // BiezacyWiersz counts rows from 1, so 2 is the 25-12-2004 row.
    EXPECT_EQ(globalne().BiezacyWiersz, 2);
    // Return in the list opens the same first selected row.
    QTest::keyClick(okno.lstDniWolne, Qt::Key_Return);
    EXPECT_EQ(seen, QStringList(2, "Edycja dnia wolnego|25-12-2004|Boże Narodzenie|tak"));
    okno.lstDniWolne->clearSelection();
    QTest::mouseClick(okno.cmdEdytuj, Qt::LeftButton);  // none selected: nothing
    EXPECT_EQ(seen.size(), 2);
    // Cancelling an edit leaves Zmiana unset.
    EXPECT_FALSE(globalne().Zmiana);
}

TEST_F(Wolnik, AboutBoxShowsTheBaseLibraryOnly)
{
    zaladuj();
    bool seen = false;
    seams.onDialog("frmAbout", [&](QDialog& d) {
        seen = true;
        auto& about = static_cast<okna::frmAbout&>(d);
        EXPECT_EQ(d.windowTitle(), "Informacje o programie Edytor dni wolnych");
        EXPECT_EQ(about.lblBaseVersion->text(), "Biblioteka podstawowa 1.02");
        EXPECT_EQ(about.lblPakiet->text(), "Pakiet testowy");
        // The comm version line stays empty and hidden; only the base library's version is shown.
        EXPECT_TRUE(about.lblCommVersion->text().isEmpty());
        EXPECT_TRUE(about.lblCommVersion->isHidden());
        return QDialog::Accepted;
    });
    QTest::mouseClick(okno.cmdOProgramie, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(okno.cmdOProgramie->text(), "&O programie");
}

TEST_F(Wolnik, AfterTwoAddsOnlyTheSecondDayIsSelectedAndRemoved)
{
    writeFile(plik(), rekord(dzien(1, 1, 2005), "Nowy Rok", true));
    zaladuj();
    okno.show();
    const QRect r = okno.lstDniWolne->visualItemRect(okno.lstDniWolne->topLevelItem(0));
    // A real click on the first row, so that the selection and the current item come from the
    // view.
    QTest::mouseClick(okno.lstDniWolne->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(zaznaczone(), QStringList{"01-01-2005"});
    for (const QDate& data : {QDate(2005, 5, 3), QDate(2005, 11, 11)}) {
        naDialog([data](frmEdycjaDnia& d) {
            d.dtpData->setDate(data);
            d.txtOpis->setText("Święto");
            d.cmdOk->click();
        });
        QTest::mouseClick(okno.cmdDodaj, Qt::LeftButton);
    }
    // Each add leaves only the day just added selected; the clicked row and the first added day
    // are no longer selected.
    EXPECT_EQ(zaznaczone(), QStringList{"11-11-2005"});
    // The current item follows the selection to the second added day, at index 2.
    EXPECT_EQ(okno.lstDniWolne->currentItem(), okno.lstDniWolne->topLevelItem(2));

    seams.answer(seams::Answer::Yes);
    QTest::mouseClick(okno.cmdUsun, Qt::LeftButton);
    // Only the last added day is removed; the first added day stays.
    EXPECT_EQ(wiersze(), (QStringList{"01-01-2005|Nowy Rok|Roczny", "03-05-2005|Święto|--------"}));
}

TEST_F(Wolnik, ADamagedFileIsKeptBesideItBeforeASaveReplacesIt)
{
    const fs::path plany = prog / "DANE" / "PLANY";
    const QString kBledny = "Błędny plik. Odczyt danych dni wolnych anulowany.";
    // Start-up and one Zapisz in a fresh window, answering every box with OK.
    auto uruchomIZapisz = [&](int boxes) {
        resetGlobalne();
        seams.boxes.clear();
        // A fresh window each time; assigning the result to w destroys the window of the previous
        // step.
        auto w = std::make_unique<frmRoot>();
        for (int i = 0; i < boxes; ++i)
            seams.answer(seams::Answer::Ok);
        EXPECT_TRUE(w->Form_Load());
        QTest::mouseClick(w->cmdZapisz, Qt::LeftButton);
        return w;
    };
    const std::string dobry = rekord(2620800, "Boże Narodzenie", true);
    const std::string zly = rekord(-1440, "Zły", false);

    // A file read whole is replaced and leaves nothing beside it.
    writeFile(plik(), dobry);
    // One box, the save's own, since the file reads whole.
    auto w = uruchomIZapisz(1);
    EXPECT_EQ(teksty(), std::vector<QString>{kZapisano});
    EXPECT_EQ(nazwyW(plany), std::vector<std::string>{"WOLNE.DAT"});

    // Damaged: the list holds the record before the bad one; the save keeps
    // the whole old file and says where.
    const std::string pierwszy = dobry + zly + rekord(dzien(3, 5, 2005), "Święto", false);
    writeFile(plik(), pierwszy);
    w = uruchomIZapisz(3);
    // Three boxes in order: the reading error, the save, then where the old file was kept.
    EXPECT_EQ(teksty(), (std::vector<QString>{kBledny, kZapisano, zachowano(plany, "WOLNE_USZKODZONY_1.DAT")}));
    EXPECT_EQ(seams.boxes.back().icon, seams::Icon::Information);
    EXPECT_EQ(seams.boxes.back().title, "Edytor dni wolnych");
    EXPECT_EQ(readFile(plany / "WOLNE_USZKODZONY_1.DAT"), pierwszy);
    // The new file holds only the record read before the bad one.
    EXPECT_EQ(readFile(plik()), dobry);
    // The same window's next save replaces the file it wrote, keeping nothing more.
    seams.boxes.clear();
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(w->cmdZapisz, Qt::LeftButton);
    EXPECT_EQ(teksty(), std::vector<QString>{kZapisano});
    // The same window's second save keeps no second copy.
    EXPECT_EQ(nazwyW(plany), (std::vector<std::string>{"WOLNE.DAT", "WOLNE_USZKODZONY_1.DAT"}));

    // Damaged again, at its first record: the empty list's save removes the
    // file, the first copy stays and the second takes a new name.
    const std::string drugi = zly + dobry;
    writeFile(plik(), drugi);
    w = uruchomIZapisz(3);
    EXPECT_EQ(w->lstDniWolne->topLevelItemCount(), 0);
    EXPECT_EQ(teksty(), (std::vector<QString>{kBledny, kZapisano, zachowano(plany, "WOLNE_USZKODZONY_2.DAT")}));
    // An empty list's save removes the file, even with a damaged file before it.
    EXPECT_FALSE(fs::exists(plik()));
    EXPECT_EQ(readFile(plany / "WOLNE_USZKODZONY_1.DAT"), pierwszy);
    // The first copy keeps its name and content; this one takes the next number.
    EXPECT_EQ(readFile(plany / "WOLNE_USZKODZONY_2.DAT"), drugi);

    // The work plan editor's plan list (every *.PLN of the folder) sees none of them.
    EXPECT_TRUE(platform::findFiles(plany.string(), "*.PLN").empty());
}

TEST_F(Wolnik, AFileCutInsideARecordIsReadSilentlyAndKeptBeforeTheSave)
{
    const fs::path plany = prog / "DANE" / "PLANY";
    const std::string pierwszy = rekord(2620800, "Boże Narodzenie", true);
    const std::string drugi = rekord(dzien(3, 5, 2005), "Święto", false);
    const std::string whole = pierwszy + drugi;
    const QString kopia = zachowano(plany, "WOLNE_USZKODZONY_1.DAT");
    const struct {
        const char* name;
        std::string old;
        QStringList rows;
        bool kept;
    } cases[] = {
        {"whole", whole, {"25-12-2004|Boże Narodzenie|Roczny", "03-05-2005|Święto|--------"}, false},
        {"a byte short", whole.substr(0, whole.size() - 1), {"25-12-2004|Boże Narodzenie|Roczny"}, true},
        {"a byte over", whole + "x", {"25-12-2004|Boże Narodzenie|Roczny", "03-05-2005|Święto|--------"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty plans folder, so the kept copy is always number 1.
        fs::remove_all(plany);
        fs::create_directories(plany);
        writeFile(plik(), c.old);
        resetGlobalne();
        seams.boxes.clear();
        auto w = std::make_unique<frmRoot>();
        ASSERT_TRUE(w->Form_Load());
        // The reading says nothing of the cut part.
        EXPECT_TRUE(seams.boxes.empty());
        EXPECT_EQ(wiersze(*w), c.rows);

        seams.answer(seams::Answer::Ok);
        if (c.kept)
            seams.answer(seams::Answer::Ok);
        QTest::mouseClick(w->cmdZapisz, Qt::LeftButton);
        const std::vector<QString> boxes =
            c.kept ? std::vector<QString>{kZapisano, kopia} : std::vector<QString>{kZapisano};
        EXPECT_EQ(teksty(), boxes);
        // The new file is the two whole records when both rows were read, and only the first one
        // when not.
        EXPECT_EQ(readFile(plik()), c.rows.size() == 2 ? whole : pierwszy);
        if (c.kept) {
            EXPECT_EQ(nazwyW(plany), (std::vector<std::string>{"WOLNE.DAT", "WOLNE_USZKODZONY_1.DAT"}));
            EXPECT_EQ(readFile(plany / "WOLNE_USZKODZONY_1.DAT"), c.old);
        } else {
            EXPECT_EQ(nazwyW(plany), std::vector<std::string>{"WOLNE.DAT"});
        }
    }
}


TEST_F(Wolnik, TabFollowsTheScreen)
{
    zaladuj();
    // The tab order from the list goes down the buttons as the screen shows them.
    EXPECT_EQ(testing_support::nazwyLancuchaTab(okno, okno.lstDniWolne),
              (QStringList{"lstDniWolne", "cmdDodaj", "cmdEdytuj", "cmdUsun", "cmdZapisz", "cmdOProgramie",
                           "cmdWyjdz"}));
    frmEdycjaDnia dialog(okno.lstDniWolne, &okno);
    // Starting at chkCykl, the dialog's tab order wraps round to dtpData last.
    EXPECT_EQ(testing_support::nazwyLancuchaTab(dialog, dialog.chkCykl),
              (QStringList{"chkCykl", "txtOpis", "cmdOk", "cmdAnuluj", "dtpData"}));
}

} // namespace
