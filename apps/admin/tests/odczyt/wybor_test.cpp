// The readout chooser: the reader list from the store, marking, sorting,
// keys, NOCLEAR and the refusals before a run.
#include "kolumny.h"
#include "lista.h"
#include "odczyt_fixture.h"
#include "testing/klik_tytulu.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>

using namespace odczyt_test;
using admin::frmOdczytZdarzen;
using admin::globalne;

namespace {

// Three readers are added out of number order, and reader 3 has no RCP tag. This makes sorting and
// RCP-based marking visible in the tests.
class Wybor : public OdczytFixture {
protected:
    void SetUp() override
    {
        OdczytFixture::SetUp();
        if (IsSkipped())
            return;
        czytnik(12, "Brama", true);
        czytnik(3, "Magazyn", false);
        czytnik(7, "Biuro", true);
    }
    // Collects the marks from row 1 to the last row, using 1-based rows.
    std::vector<bool> znaczniki()
    {
        std::vector<bool> v;
        for (int r = 1; r <= wybor().liczbaWierszy(); ++r)
            v.push_back(wybor().zaznaczony(r));
        return v;
    }
};

// Finds a marking button by its Index property among the buttons named cmdZaznacz. It returns
// nullptr when no button has that index.
QPushButton* przyciskZaznacz(frmOdczytZdarzen& w, int index)
{
    for (QPushButton* b : w.findChildren<QPushButton*>("cmdZaznacz"))
        if (b->property("Index").toInt() == index)
            return b;
    return nullptr;
}

} // namespace

TEST_F(Wybor, ListsTheStoreSortedByNumberWithItsControls)
{
    frmOdczytZdarzen& w = wybor();
    EXPECT_EQ(w.objectName(), "frmOdczytZdarzen");
    EXPECT_EQ(w.windowTitle(), "Administrator - odczyt zdarzeń");
    ASSERT_EQ(w.liczbaWierszy(), 3);
    // Rows are sorted by number, and numbers are zero-padded to three digits. The RCP column reads
    // Tak or Nie.
    const std::vector<std::array<QString, 3>> expected = {
        {"003", "Magazyn", "Nie"}, {"007", "Biuro", "Tak"}, {"012", "Brama", "Tak"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(tekstWiersza(r, c), expected[r - 1][c - 1]) << r << "," << c;
    EXPECT_EQ(znaczniki(), (std::vector<bool>{false, false, false}));
    // lista(5) resolves to this chooser's list. CzytajZListy(2, 2, 5) reads row 2, column 2 of it:
    // Biuro.
    EXPECT_EQ(admin::lista(5), w.lstListaCzytnikow);
    EXPECT_EQ(admin::CzytajZListy(2, 2, 5), "Biuro");
    EXPECT_TRUE(w.cmdOdczytaj->isEnabled());
    EXPECT_EQ(w.cmdOdczytaj->text(), "&Odczytaj");
    EXPECT_EQ(w.cmdOdczytaj->toolTip(),
              "Odczytuje zdarzenia oraz czyści pamięć wybranych czytników.");
    // The return button is looked up by its object name exactly as written here, including the ó.
    EXPECT_NE(w.findChild<QPushButton*>("cmdPowrót"), nullptr);
    const QStringList texts = {"&RCP", "&Nie RCP", "&Wszystkie"};
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = przyciskZaznacz(w, i);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->text(), texts[i]);
    }
    EXPECT_EQ(w.lstListaCzytnikow->headerItem()->text(0), "Numer");
    EXPECT_EQ(w.lstListaCzytnikow->headerItem()->text(2), "RCP");
}

TEST_F(Wybor, ColumnsShowTheirHeadersAndContentsAtStart)
{
    czytnik(44, "Brama wjazdowa od strony parkingu", true);
    frmOdczytZdarzen& w = wybor();
    w.show();
    admin_test::expectKolumnyWidoczne(w.lstListaCzytnikow);
}

TEST_F(Wybor, MarkingButtonsMarkByTheRcpTag)
{
    struct Case {
        int index;
        std::vector<bool> marks;  // rows 003 (no RCP), 007, 012 (RCP)
    };
    for (const Case& c : {Case{0, {false, true, true}}, Case{1, {true, false, false}},
                          Case{2, {true, true, true}}}) {
        // Each case starts from marks that differ from its expected result in at least one row.
        // Index 0 must unmark row 003, index 1 must unmark row 007, and index 2 must mark row 007.
        zaznacz(1, c.index != 1);  // a previous marking is replaced
        zaznacz(2, c.index == 1);
        QTest::mouseClick(przyciskZaznacz(wybor(), c.index), Qt::LeftButton);
        EXPECT_EQ(znaczniki(), c.marks) << "Index " << c.index;
        EXPECT_TRUE(wybor().isEnabled());
    }
}

TEST_F(Wybor, AColumnHeaderSortsByThatColumn)
{
    frmOdczytZdarzen& w = wybor();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // A click on the name column's header sorts by name. A click on the number column's header
    // then sorts back by number.
    ASSERT_TRUE(testing_support::kliknijTytul(w.lstListaCzytnikow, 1));
    EXPECT_EQ(tekstWiersza(1, 2), "Biuro");
    EXPECT_EQ(tekstWiersza(2, 2), "Brama");
    EXPECT_EQ(tekstWiersza(3, 2), "Magazyn");
    ASSERT_TRUE(testing_support::kliknijTytul(w.lstListaCzytnikow, 0));
    EXPECT_EQ(tekstWiersza(1, 1), "003");
    EXPECT_EQ(tekstWiersza(3, 1), "012");
}

TEST_F(Wybor, NoclearMarksTheCaption)
{
    globalne().noclear = true;
    EXPECT_EQ(wybor().windowTitle(), "Administrator - odczyt zdarzeń NOKILL!");
}

TEST_F(Wybor, EscapeOnTheListOrAButtonAndCloseUnloadIt)
{
    for (int how = 0; how < 3; ++how) {
        frmOdczytZdarzen& w = wybor();
        w.show();
        // The spy counts zamkniety, which must fire exactly once whichever way the chooser is
        // left.
        QSignalSpy closed(&w, &frmOdczytZdarzen::zamkniety);
        if (how == 0)
            QTest::keyClick(w.lstListaCzytnikow, Qt::Key_Escape);
        else if (how == 1)
            QTest::keyClick(przyciskZaznacz(w, 1), Qt::Key_Escape);
        else
            QTest::mouseClick(w.cmdPowrot, Qt::LeftButton);
        EXPECT_EQ(closed.count(), 1) << how;
        EXPECT_FALSE(wyborZaladowany()) << how;
        // Deletes the closed chooser, so the next wybor() builds a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Wybor, NothingMarkedIsRefusedAndNoStopsBeforeTheRun)
{
    frmOdczytZdarzen& w = wybor();
    w.show();
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(w.cmdOdczytaj, Qt::LeftButton);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Nie zaznaczono żadnego czytnika.");
    EXPECT_EQ(lastBox().title, "Administrator");
    EXPECT_EQ(w.oknoOdczytu(), nullptr);

    zaznacz(2);
    // Answering No to the time warning stops before the run. No window is made and no archive day
    // folder is created.
    seams.answer(seams::Answer::No);
    QTest::mouseClick(w.cmdOdczytaj, Qt::LeftButton);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(lastBox().text,
              "Wybrana operacja może być czasochłonna. Czy jesteś pewien, że chcesz kontynuować?");
    EXPECT_EQ(lastBox().buttons, seams::Buttons::YesNo);
    EXPECT_EQ(lastBox().icon, seams::Icon::Information);
    EXPECT_EQ(w.oknoOdczytu(), nullptr);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(fs::exists(dzien()));
}

// No readers are added, so the store is empty.
class WyborPustegoMagazynu : public OdczytFixture {};

TEST_F(WyborPustegoMagazynu, DisablesReadingAndTheMarkingButtonsDoNothing)
{
    frmOdczytZdarzen& w = wybor();
    EXPECT_EQ(w.liczbaWierszy(), 0);
    EXPECT_FALSE(w.cmdOdczytaj->isEnabled());
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(przyciskZaznacz(w, i), Qt::LeftButton);
    EXPECT_EQ(w.liczbaWierszy(), 0);
    EXPECT_TRUE(seams.boxes.empty());
}
