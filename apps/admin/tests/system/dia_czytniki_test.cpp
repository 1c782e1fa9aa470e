/*
 * Tests of the reader list dialog diaCzytniki inside the system fixture, with a simulated reader
 * line at sim, boxes and dialogs answered through seams, and settings in globalne(). Each test
 * fills the reader store with czytnikWMagazynie and sets up devices and faults before otworz,
 * because opening runs the link and the time-standard checks at once. Answers to boxes are queued
 * with seams.answer and used in order, and dialog handlers are registered with seams.onDialog
 * before the click that opens the dialog; onPump lets a handler act partway through a long run.
 * Results are read from the tree through drzewo, from the commands the simulator logged (komendy,
 * ile, ladunki) and from the folders on disk.
 */
#include "rejestr_okien.h"
#include "system_fixture.h"
#include "testing/komorki_cale.h"
#include "testing/pisanie.h"

#include <string_view>
#include <utility>
#include <vector>

using namespace admin;
using namespace system_test;
using readersim::Fault;

namespace {

// The reader list opened as the main window opens it: link first, then the
// window through the registry.
class ListaCzytnikow : public SystemFixture {
protected:
    // The link is opened the way the main window does it, and a false result is what the tests
    // expect, before the window is taken from the registry.
    diaCzytniki& otworz()
    {
        EXPECT_FALSE(OtwarciePortu());
        return seams::programWindows().get<diaCzytniki>();
    }
    // Each reader node becomes "text|key|image", for example "3  Brama główna|C3|1": the number as
    // typed, two spaces and the name, then the node key "C" plus the number, then the node's image
    // number.
    static QStringList drzewo(const diaCzytniki& d)
    {
        QStringList out;
        QTreeWidgetItem* korzen = d.TreeView1->topLevelItem(0);
        for (int i = 0; i < korzen->childCount(); ++i)
            out << korzen->child(i)->text(0) + "|" + korzen->child(i)->data(0, diaCzytniki::RolaKlucza).toString() + "|" +
                       QString::number(diaCzytniki::obrazWezla(korzen->child(i)));
        return out;
    }
    // Edit, delete, test and synchronise must always share one enabled state; the shared value is
    // returned so tests can check it follows the selection.
    static bool przyciskiCzytnika(const diaCzytniki& d)
    {
        const bool e = d.cmdEdytuj->isEnabled();
        EXPECT_EQ(d.cmdUsun->isEnabled(), e);
        EXPECT_EQ(d.cmdTestuj->isEnabled(), e);
        EXPECT_EQ(d.cmdSynchronizuj->isEnabled(), e);
        return e;
    }
    static QString wybrany(const diaCzytniki& d)
    {
        return d.TreeView1->currentItem()->data(0, diaCzytniki::RolaKlucza).toString();
    }
    // Marks the time standard present in the settings; tests using a standard call this, with
    // wzorzec(0), before otworz.
    void obecnyWzorzec() { globalne().ustawienia.wzorzec = "Obecny"; }
};

TEST_F(ListaCzytnikow, TheTreeHoldsTheStoreInNumberOrder)
{
    // Readers go into the store out of order and 250 with an empty name, so the tree's order and
    // its empty-name text can be checked.
    czytnikWMagazynie(12, "Magazyn");
    czytnikWMagazynie(3, "Brama główna");
    czytnikWMagazynie(250, "");
    diaCzytniki& d = otworz();
    QTreeWidgetItem* korzen = d.TreeView1->topLevelItem(0);
    EXPECT_EQ(korzen->text(0), "Lista rejestratorów");
    EXPECT_EQ(korzen->data(0, diaCzytniki::RolaKlucza).toString(), "S0");
    EXPECT_EQ(diaCzytniki::obrazWezla(korzen), 5);
    // Numeric order: as text "12" and "250" would come before "3".
    EXPECT_EQ(drzewo(d), (QStringList{"3  Brama główna|C3|1", "12  Magazyn|C12|1", "250  |C250|1"}));
    // The store's first entry is chosen and the reader buttons follow it.
    EXPECT_EQ(d.TreeView1->currentItem(), d.wezly()[1]);
    EXPECT_TRUE(przyciskiCzytnika(d));
    EXPECT_FALSE(d.cmdCzytWew->isEnabled());  // internal reader "Brak"
    EXPECT_FALSE(globalne().OpcjeZOknaPracownikow);
    // A click on the root leaves no reader chosen, which disables the reader buttons.
    d.TreeView1_NodeClick(korzen);
    EXPECT_FALSE(przyciskiCzytnika(d));
}

TEST_F(ListaCzytnikow, AnEmptyStoreGivesTheRootAloneAndDeleteAndEnterDoNothing)
{
    int edycje = 0;
    seams.onDialog("diaOptions", [&](QDialog&) {
        ++edycje;
        return QDialog::Rejected;
    });
    diaCzytniki& d = otworz();
    EXPECT_EQ(d.TreeView1->topLevelItem(0)->childCount(), 0);
    EXPECT_FALSE(przyciskiCzytnika(d));
    // With only the root present, Delete and Return open no options dialog and show no box.
    QTest::keyClick(d.TreeView1, Qt::Key_Delete);
    QTest::keyClick(d.TreeView1, Qt::Key_Return);
    EXPECT_EQ(edycje, 0);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(ListaCzytnikow, KeysActAsTheirButtons)
{
    czytnikWMagazynie(7, "Wejście");
    sim->addDevice(7);
    int edycje = 0;
    diaCzytniki& d = otworz();
    seams.onDialog("diaOptions", [&](QDialog&) {
        ++edycje;
        EXPECT_FALSE(d.isEnabled());
        return QDialog::Rejected;
    });
    seams.onDialog("diaNewCzytnik", [](QDialog&) { return QDialog::Rejected; });

    QTest::keyClick(d.TreeView1, Qt::Key_Insert);
    EXPECT_EQ(seams.dialogsOpened, QStringList{"diaNewCzytnik"});
    // Insert also works when it is released on a button, so a second add dialog opens.
    QTest::keyClick(d.cmdZnajdz, Qt::Key_Insert);  // released on a button as well
    EXPECT_EQ(seams.dialogsOpened.size(), 2);

    QTest::keyClick(d.TreeView1, Qt::Key_Return);
    EXPECT_EQ(edycje, 1);
    // The selected reader's number is passed to the options through AdresCzytnika.
    EXPECT_EQ(globalne().AdresCzytnika, 7);
    EXPECT_TRUE(d.isEnabled());

    // No to the delete question keeps the reader's folder.
    seams.answer(seams::Answer::No);
    QTest::keyClick(d.TreeView1, Qt::Key_Delete);
    EXPECT_EQ(lastBox().text, "Czytnik 7  Wejście zostanie usuniety!\r\nCzy kontynuować?");
    EXPECT_EQ(lastBox().buttons, seams::Buttons::YesNo);
    EXPECT_TRUE(katalogCzytnika(7));

    // Escape closes the window as accepted and closes the link too.
    QTest::keyClick(d.TreeView1, Qt::Key_Escape);
    EXPECT_EQ(globalne().LinkHandle, nullptr);  // closing closed the link
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(ListaCzytnikow, RenamingRewritesTheSelectedNodeInPlace)
{
    czytnikWMagazynie(3, "A");
    czytnikWMagazynie(5, "B");
    diaCzytniki& d = otworz();
    d.TreeView1->setCurrentItem(d.TreeView1->topLevelItem(0)->child(0));
    EXPECT_EQ(d.kluczWybranego(), "C3");
    EXPECT_EQ(d.nazwaWybranego(), "A");
    // Zmien rewrites the chosen node in place, key and text included, and does not re-sort: 9
    // stays before 5; the globals and JestTakiCzytnik follow the new number.
    d.Zmien("9", "Rampa");
    EXPECT_EQ(drzewo(d), (QStringList{"9  Rampa|C9|1", "5  B|C5|1"}));
    EXPECT_EQ(globalne().NrCzytnika, 9);
    EXPECT_EQ(globalne().NazwaCzytnika, "Rampa");
    EXPECT_TRUE(d.JestTakiCzytnik(9));
    EXPECT_FALSE(d.JestTakiCzytnik(3));
}

TEST_F(ListaCzytnikow, TheAddDialogChecksTheNumber)
{
    czytnikWMagazynie(12, "Magazyn");
    diaCzytniki& d = otworz();
    // A folder for reader 40 that is not in the tree, used by the last step of the test.
    fs::create_directories(prog / "DANE" / "CZYTNIKI" / "Czytnik.040");  // not in the list

    struct Przypadek {
        const char* numer;
        const char* komunikat;  // null: accepted
        seams::Icon ikona;
    };
    // The range is 1 to 250 and duplicates are found by value, so "012" clashes with 12; "007" is
    // accepted and keeps its zeros in the text and the key.
    const Przypadek przypadki[] = {
        {"", "Brak numeru czytnika.", seams::Icon::None},
        {"0", "Czytnik może mieć numer z przedziału od 1 do 250.", seams::Icon::Information},
        {"251", "Czytnik może mieć numer z przedziału od 1 do 250.", seams::Icon::Information},
        {"12", "Numer jest już używany przez inny czytnik.", seams::Icon::Information},
        {"012", "Numer jest już używany przez inny czytnik.", seams::Icon::Information},
        {"250", nullptr, seams::Icon::None},
        {"007", nullptr, seams::Icon::None},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.numer);
        bool zamkniety = false;
        QString poOdmowie = "-";
        // The handler is set again for each case: the number field starts empty, OK is clicked,
        // and after a refusal the field is cleared and the dialog stays open.
        seams.onDialog("diaNewCzytnik", [&](QDialog& w) {
            auto& n = static_cast<diaNewCzytnik&>(w);
            EXPECT_EQ(n.txtNewNumer->text(), "");
            QTest::keyClicks(n.txtNewNumer, p.numer);
            n.txtNewNazwa->setText("Nowy");
            // Ok is queued only when a box is expected, so an accepted case has no answer left
            // over.
            if (p.komunikat)
                seams.answer(seams::Answer::Ok);
            n.OKButton->click();
            zamkniety = n.result() == QDialog::Accepted;
            poOdmowie = n.txtNewNumer->text();
            return n.result();
        });
        // Boxes are cleared so the count of one applies to this case only.
        seams.boxes.clear();
        d.cmdDodaj->click();
        if (p.komunikat) {
            ASSERT_EQ(seams.boxes.size(), 1u);
            EXPECT_EQ(lastBox().text, p.komunikat);
            EXPECT_EQ(lastBox().icon, p.ikona);
            EXPECT_FALSE(zamkniety);
            EXPECT_EQ(poOdmowie, "");
        } else {
            EXPECT_TRUE(seams.boxes.empty());
            EXPECT_TRUE(zamkniety);
        }
    }
    // Only the two accepted readers were added, both with image 2; "007" sorts by its value 7
    // before 12.
    EXPECT_EQ(drzewo(d), (QStringList{"007  Nowy|C007|2", "12  Magazyn|C12|1", "250  Nowy|C250|2"}));
    EXPECT_TRUE(katalogCzytnika(7));
    EXPECT_TRUE(fs::exists(prog / "DANE" / "CZYTNIKI" / "Czytnik.250" / "RCP.FLG"));

    // A folder of a reader that is not in the list: the store refuses it.
    seams.onDialog("diaNewCzytnik", [&](QDialog& w) {
        // Number 40 passes the list check, but the store refuses it because its folder exists; the
        // tree keeps three readers.
        auto& n = static_cast<diaNewCzytnik&>(w);
        n.txtNewNumer->setText("40");
        seams.answer(seams::Answer::Ok);
        n.OKButton->click();
        EXPECT_NE(n.result(), QDialog::Accepted);
        return QDialog::Rejected;
    });
    d.cmdDodaj->click();
    EXPECT_EQ(lastBox().text, "Czytnik o numerze 40 już istnieje.");
    EXPECT_EQ(d.TreeView1->topLevelItem(0)->childCount(), 3);
}

TEST_F(ListaCzytnikow, NumberFieldTakesDigitsAndEnterMovesOn)
{
    diaCzytniki& d = otworz();
    // Built directly with the list as parent, so its fields can be driven without the add button.
    diaNewCzytnik n(d);
    n.show();
    n.txtNewNumer->setFocus();
    // Only digits are taken: "1a-2." leaves "12".
    QTest::keyClicks(n.txtNewNumer, "1a-2.");
    EXPECT_EQ(n.txtNewNumer->text(), "12");
    // Return moves focus from number to name to OK and never confirms; the result stays 0.
    QTest::keyClick(n.txtNewNumer, Qt::Key_Return);
    EXPECT_EQ(n.focusWidget(), n.txtNewNazwa);
    QTest::keyClick(n.txtNewNazwa, Qt::Key_Return);
    EXPECT_EQ(n.focusWidget(), n.OKButton);
    EXPECT_EQ(n.result(), 0);  // Enter in the fields does not confirm
    n.hide();
}

// A reader's name shows whole beside its node's indentation and icon: at
// the window's first size, and at once after a reader is added or renamed,
// a name of the full 30 characters too.
using admin_test::kNazwaCzytnika30;

// One row per case: the store at opening, an optional button, the text typed after it, and the
// tree expected; each case also checks that no cell is clipped.
struct WpisCzytnika {
    const char* nazwa;
    std::vector<std::pair<int, QString>> magazyn;  // the readers in the store at opening
    const char* przycisk;                          // the button clicked; none: the window as it opens
    QString numer;                                 // typed in "Dodaj czytnik" after cmdDodaj
    QString tekst;                                 // the name typed there or in the options
    QStringList wynik;                             // the readers' nodes then
};

void PrintTo(const WpisCzytnika& w, std::ostream* os) { *os << w.nazwa; }

class ListaCzytnikowCala : public ListaCzytnikow, public ::testing::WithParamInterface<WpisCzytnika> {
protected:
    // "Dodaj czytnik" as the user fills it: the number field clicked, the
    // number typed, Enter, the name typed, Enter, Enter on "OK".
    void wypelnijDodawanie(const QString& numer, const QString& nazwa)
    {
        // numer and nazwa are copied into the handler because it runs only when the button is
        // clicked, after this method has returned.
        seams.onDialog("diaNewCzytnik", [numer, nazwa](QDialog& w) {
            auto& n = static_cast<diaNewCzytnik&>(w);
            // Shown and active so the mouse click and the keys reach the fields.
            pokazAktywne(n);
            QTest::mouseClick(n.txtNewNumer, Qt::LeftButton);
            QTest::keyClicks(n.txtNewNumer, numer);
            QTest::keyClick(n.txtNewNumer, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), n.txtNewNazwa);
            testing_support::pisz(n.txtNewNazwa, nazwa);
            QTest::keyClick(n.txtNewNazwa, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), n.OKButton);
            QTest::keyClick(n.OKButton, Qt::Key_Return);
            // A refusal is a failure; Cancel closes the dialog so the test can go on.
            if (n.result() != QDialog::Accepted) {
                ADD_FAILURE() << "the dialog refused " << nazwa.toStdString();
                QTest::mouseClick(n.CancelButton, Qt::LeftButton);
            }
            return n.result();
        });
    }
};

TEST_P(ListaCzytnikowCala, TheNamesShowWhole)
{
    const WpisCzytnika& w = GetParam();
    for (const auto& [numer, nazwa] : w.magazyn) {
        czytnikWMagazynie(numer, nazwa);
        numerSystemuWCzytniku(static_cast<uint8_t>(numer));
    }
    diaCzytniki& d = otworz();
    pokazAktywne(d);
    if (w.przycisk) {
        // cmdEdytuj changes the name through the options; any other button fills "Dodaj czytnik".
        if (std::string_view(w.przycisk) == "cmdEdytuj")
            nazwaWOpcjach(w.tekst);
        else
            wypelnijDodawanie(w.numer, w.tekst);
        auto* przycisk = d.findChild<QPushButton*>(w.przycisk);
        ASSERT_NE(przycisk, nullptr);
        QTest::mouseClick(przycisk, Qt::LeftButton);
        // Exactly one dialog opens for the click.
        EXPECT_EQ(seams.dialogsOpened.size(), 1);
    }
    EXPECT_EQ(drzewo(d), w.wynik);
    // The window takes the room its list asks for.
    QApplication::processEvents();
    EXPECT_EQ(testing_support::ucieteKomorki(d.TreeView1).join("; ").toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    OtwarcieDodajIEdytuj, ListaCzytnikowCala,
    ::testing::Values(
        WpisCzytnika{"AtTheFirstSize", {{3, kNazwaCzytnika30}, {12, "Biuro"}}, nullptr, {}, {},
                     {"3  " + kNazwaCzytnika30 + "|C3|1", "12  Biuro|C12|1"}},
        WpisCzytnika{"AfterAdd", {{12, "Biuro"}}, "cmdDodaj", "250", kNazwaCzytnika30,
                     {"12  Biuro|C12|1", "250  " + kNazwaCzytnika30 + "|C250|2"}},
        // The first reader is chosen as the window opens.
        WpisCzytnika{"AfterRename", {{7, "Wejście"}, {12, "Biuro"}}, "cmdEdytuj", {}, kNazwaCzytnika30,
                     {"7  " + kNazwaCzytnika30 + "|C7|1", "12  Biuro|C12|1"}}),
    [](const ::testing::TestParamInfo<WpisCzytnika>& i) { return std::string(i.param.nazwa); });

TEST_F(ListaCzytnikow, DeletionSelectsTheNextThenThePreviousThenTheRoot)
{
    czytnikWMagazynie(3, "A");
    czytnikWMagazynie(12, "B");
    czytnikWMagazynie(250, "C");
    diaCzytniki& d = otworz();
    QTreeWidgetItem* korzen = d.TreeView1->topLevelItem(0);
    // Selects the reader at the position, queues Yes for the delete question and clicks delete.
    auto usun = [&](int pozycja) {
        d.TreeView1->setCurrentItem(korzen->child(pozycja));
        seams.answer(seams::Answer::Yes);
        d.cmdUsun->click();
    };
    // After the middle reader goes, the next one (250) is chosen; after the last one, the
    // previous; after the only one, the root.
    usun(1);  // 12, in the middle
    EXPECT_EQ(wybrany(d), "C250");
    EXPECT_FALSE(katalogCzytnika(12));
    usun(1);  // 250, the last
    EXPECT_EQ(wybrany(d), "C3");
    EXPECT_TRUE(przyciskiCzytnika(d));
    usun(0);  // 3, the only one
    EXPECT_EQ(wybrany(d), "S0");
    EXPECT_FALSE(przyciskiCzytnika(d));
    EXPECT_EQ(korzen->childCount(), 0);
    EXPECT_EQ(d.wezly().size(), 1);
}

TEST_F(ListaCzytnikow, AReaderWhoseFolderCannotGoStaysInTheTree)
{
    czytnikWMagazynie(5, "A");
    diaCzytniki& d = otworz();
    // The folder is removed first, so the delete fails: Yes answers the question and Ok the error
    // box, and the node stays.
    fs::remove_all(prog / "DANE" / "CZYTNIKI" / "Czytnik.005");
    seams.answer(seams::Answer::Yes);
    seams.answer(seams::Answer::Ok);
    d.cmdUsun->click();
    EXPECT_EQ(lastBox().text, "Nie można usunąć czytnika");
    EXPECT_EQ(lastBox().icon, seams::Icon::Exclamation);
    EXPECT_EQ(drzewo(d), QStringList{"5  A|C5|1"});
}

TEST_F(ListaCzytnikow, ClosingHandsTheStandardExactlyTheListedReaders)
{
    for (int n : {1, 8, 9, 250})
        czytnikWMagazynie(n, "");
    wzorzec(0);
    obecnyWzorzec();
    // Ok answers the PC clock box shown while the settings load.
    seams.answer(seams::Answer::Ok);  // the PC clock at the settings' load
    diaCzytniki& d = otworz();
    d.cmdZamknij->click();
    // The table has 32 bytes, one bit per reader: reader n is bit (n-1)%8 of byte (n-1)/8, so 1
    // and 8 give 0x81 in byte 0, 9 gives 0x01 in byte 1 and 250 gives 0x02 in byte 31; closing
    // sends it once with command 88 to device 254.
    readersim::Bytes oczekiwana(32, 0);
    oczekiwana[0] = 0x81;
    oczekiwana[1] = 0x01;
    oczekiwana[31] = 0x02;
    EXPECT_EQ(ladunki(254, 88), std::vector<readersim::Bytes>{oczekiwana});
    EXPECT_EQ(globalne().LinkHandle, nullptr);
    // The only box is the clock box from loading.
    EXPECT_EQ(seams.boxes.size(), 1u);
}

TEST_F(ListaCzytnikow, ClosingWithoutAStandardOnlyClosesTheLink)
{
    czytnikWMagazynie(1, "");
    diaCzytniki& d = otworz();
    d.close();
    // With no standard present, closing sends nothing to device 254.
    EXPECT_EQ(komendy(254), std::vector<uint8_t>{});
    EXPECT_EQ(globalne().LinkHandle, nullptr);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(ListaCzytnikow, TheStandardsExtraReadersAreOfferedUpTo250)
{
    czytnikWMagazynie(3, "Brama");
    wzorzec(0);
    // The standard lists 3, 5, 200 and, through 0xFC in byte 31, 251 to 256; 3 is already in the
    // tree and numbers above 250 are dropped, so only 5 and 200 are offered.
    readersim::withDeviceState(*sim, 254, [](readersim::Device&, readersim::DeviceState& s) {
        readersim::setReaderBit(s.clock.actTable, 3, true);
        readersim::setReaderBit(s.clock.actTable, 5, true);
        readersim::setReaderBit(s.clock.actTable, 200, true);
        s.clock.actTable[31] |= 0xFC;  // 251..256
    });
    obecnyWzorzec();
    seams.answer(seams::Answer::Ok);
    QStringList oferowane;
    seams.onDialog("diaWzorzLista", [&](QDialog& w) {
        auto& l = static_cast<diaWzorzLista&>(w);
        for (int i = 0; i < l.lvwLista->topLevelItemCount(); ++i) {
            oferowane << l.lvwLista->topLevelItem(i)->text(0);
            EXPECT_EQ(l.lvwLista->topLevelItem(i)->checkState(0), Qt::Checked);
        }
        EXPECT_FALSE(l.cmdDodaj->isHidden());
        EXPECT_EQ(l.labText->text(), "We Wzorcu czasu ustawione jest więcej czytników do aktualizacji.");
        // Unchecking 200 leaves only 5 to add; it shows with image 2 but no folder is made for it.
        l.lvwLista->topLevelItem(1)->setCheckState(0, Qt::Unchecked);  // 200 left out
        l.cmdDodaj->click();
        return l.result();
    });
    diaCzytniki& d = otworz();
    EXPECT_EQ(oferowane, (QStringList{"5", "200"}));
    EXPECT_EQ(drzewo(d), (QStringList{"3  Brama|C3|1", "5  |C5|2"}));
    EXPECT_FALSE(katalogCzytnika(5));  // the store is not changed
    EXPECT_EQ(d.TreeView1->currentItem(), d.wezly()[1]);
    d.cmdZamknij->click();
    readersim::Bytes oczekiwana(32, 0);
    // Readers 3 and 5 give bits 2 and 4 of byte 0, 0x14; 200 and 251 to 256 are no longer in the
    // table.
    oczekiwana[0] = 0x14;  // readers 3 and 5
    EXPECT_EQ(ladunki(254, 88), std::vector<readersim::Bytes>{oczekiwana});
}

TEST_F(ListaCzytnikow, AStandardListWithinTheReaderListOffersNothing)
{
    czytnikWMagazynie(3, "");
    czytnikWMagazynie(4, "");
    wzorzec(0);
    // Every reader in the standard's table is already listed, so no dialog opens and the last
    // command to 254 is 89.
    readersim::withDeviceState(*sim, 254, [](readersim::Device&, readersim::DeviceState& s) {
        readersim::setReaderBit(s.clock.actTable, 4, true);
    });
    obecnyWzorzec();
    seams.answer(seams::Answer::Ok);
    otworz();
    EXPECT_TRUE(seams.dialogsOpened.isEmpty());
    EXPECT_EQ(komendy(254).back(), 89);
}

// ---- bus search ---------------------------------------------------------------

// Every reader address is on the line; only `odpowiadaja` answer command 23.
void linia(readersim::ReaderSimulator& sim, std::initializer_list<int> odpowiadaja)
{
    // Addresses 1 to 250 are all on the line; those not listed in odpowiadaja fail command 23 with
    // a device error.
    for (int a = 1; a <= 250; ++a) {
        sim.addDevice(static_cast<uint8_t>(a));
        if (std::find(odpowiadaja.begin(), odpowiadaja.end(), a) == odpowiadaja.end())
            sim.addFault(static_cast<uint8_t>(a), Fault::deviceError(1, 23));
    }
    // The internal reader and the time standard refuse their probes.
    sim.addDevice(255);
    sim.addFault(255, Fault::deviceError(1, 64));
    sim.addDevice(254);
    sim.addFault(254, Fault::deviceError(1, 81));
}

TEST_F(ListaCzytnikow, SearchAddsTheReadersThatAnswer)
{
    czytnikWMagazynie(5, "Jest");
    linia(*sim, {3, 5, 17});
    diaCzytniki& d = otworz();
    QString etykieta, przycisk;
    // Start runs the search inside the click, so the label and button text are read after it has
    // finished.
    seams.onDialog("diaZatrzymaj", [&](QDialog& w) {
        auto& z = static_cast<diaZatrzymaj&>(w);
        EXPECT_EQ(z.etykieta->text(), "Znaleźć czytniki dodane do systemu?");
        z.cmdStart->click();
        etykieta = z.etykieta->text();
        przycisk = z.cmdStart->text();
        return QDialog::Rejected;
    });
    d.cmdZnajdz->click();
    EXPECT_EQ(etykieta, "Wyszukiwanie zakończone.");
    EXPECT_EQ(przycisk, "Start");
    // PrzerwanieOperacji reports true once the search has finished.
    EXPECT_TRUE(PrzerwanieOperacji());
    // Found readers 3 and 17 are added with image 2; reader 5 was listed, so it keeps image 1.
    EXPECT_EQ(drzewo(d), (QStringList{"3  |C3|2", "5  Jest|C5|1", "17  |C17|2"}));
    int sondy = 0;
    for (int a = 1; a <= 250; ++a)
        sondy += ile(static_cast<uint8_t>(a), 23);
    // 249 probes: every address once, except the already listed 5.
    EXPECT_EQ(sondy, 249);
    EXPECT_EQ(ile(5, 23), 0);
    EXPECT_EQ(komendy(255), std::vector<uint8_t>{64});
    EXPECT_EQ(komendy(254), std::vector<uint8_t>{81});
    // Readers found by the search get folders in the store, 17 with RCP.FLG.
    EXPECT_TRUE(fs::exists(prog / "DANE" / "CZYTNIKI" / "Czytnik.017" / "RCP.FLG"));
    EXPECT_TRUE(katalogCzytnika(3));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(ListaCzytnikow, StoppingTheSearchKeepsWhatWasFound)
{
    linia(*sim, {3, 17});
    diaCzytniki& d = otworz();
    QString etykieta;
    seams.onDialog("diaZatrzymaj", [&](QDialog& w) {
        auto& z = static_cast<diaZatrzymaj&>(w);
        // onPump is called with a running count; a second click on Start at count 10 stops the
        // search, which leaves exactly 10 probes.
        seams.onPump = [&z](int n) {
            if (n == 10)
                z.cmdStart->click();  // "Przerwij" after the tenth address
        };
        EXPECT_EQ(z.cmdStart->text(), "&Start");
        z.cmdStart->click();
        seams.onPump = nullptr;
        etykieta = z.etykieta->text();
        EXPECT_EQ(z.cmdStart->text(), "Start");
        return QDialog::Rejected;
    });
    d.cmdZnajdz->click();
    EXPECT_EQ(etykieta, "Wyszukiwanie zakończone.");
    // The search stopped before 17, so only 3 was added.
    EXPECT_EQ(drzewo(d), QStringList{"3  |C3|2"});
    int sondy = 0;
    for (int a = 1; a <= 250; ++a)
        sondy += ile(static_cast<uint8_t>(a), 23);
    EXPECT_EQ(sondy, 10);
}

TEST_F(ListaCzytnikow, ClosingTheSearchDialogStopsTheSearch)
{
    linia(*sim, {});
    diaCzytniki& d = otworz();
    seams.onDialog("diaZatrzymaj", [&](QDialog& w) {
        auto& z = static_cast<diaZatrzymaj&>(w);
        // Closing the dialog at count 2 stops the search after two probes among the first three
        // addresses.
        seams.onPump = [&z](int n) {
            if (n == 2)
                z.cmdZamknij->click();
        };
        z.cmdStart->click();
        seams.onPump = nullptr;
        return QDialog::Rejected;
    });
    d.cmdZnajdz->click();
    EXPECT_EQ(ile(1, 23) + ile(2, 23) + ile(3, 23), 2);
}

TEST_F(ListaCzytnikow, SearchReportsAnInternalReaderAndTakesAStandard)
{
    // All 250 readers are listed, so no address is probed with command 23; the answers are taken
    // in order for the internal reader box, the standard question and the PC clock box.
    for (int a = 1; a <= 250; ++a)
        czytnikWMagazynie(a, "");
    sim->addDevice(255);
    wzorzec(0);
    diaCzytniki& d = otworz();
    seams.answer(seams::Answer::Ok);   // the internal reader found
    seams.answer(seams::Answer::Yes);  // take the time standard
    seams.answer(seams::Answer::Ok);   // the PC clock from the standard
    seams.onDialog("diaZatrzymaj", [&](QDialog& w) {
        static_cast<diaZatrzymaj&>(w).cmdStart->click();
        return QDialog::Rejected;
    });
    d.cmdZnajdz->click();
    ASSERT_GE(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].title, "Uwaga");
    EXPECT_EQ(seams.boxes[0].text, "Znaleziono czytnik wewnętrzny.\r\nZmień konfiguracje w "
                                   "Ustawieniach systemu z Brak na Rzeczywisty.");
    EXPECT_EQ(seams.boxes[1].text,
              "Znaleziono wzorzec czasu.\r\nCzy zmienić konfigurację w Ustawieniach systemu?");
    EXPECT_EQ(seams.boxes[1].icon, seams::Icon::Question);
    // The internal reader is only reported, so its mode stays "Brak", while the standard is taken
    // and "[WZORZEC]=Obecny" is saved.
    EXPECT_EQ(globalne().ustawienia.trybWewnetrznego, "Brak");
    EXPECT_TRUE(jestWzorzecCzasu());
    EXPECT_NE(adminIni().find("[WZORZEC]=Obecny"), std::string::npos);
    for (int a = 1; a <= 250; ++a)
        ASSERT_EQ(ile(static_cast<uint8_t>(a), 23), 0);
}

// ---- reader test --------------------------------------------------------------

TEST_F(ListaCzytnikow, TestMarksReadersThatFailOrReportErrors)
{
    // 3, 4 and 6 are stored, and 7 is put only into the tree with image 2; 4 reports error flags,
    // 6 fails command 16, and the internal reader fails command 64, which gives the box.
    for (int n : {3, 4, 6})
        czytnikWMagazynie(n, "");
    for (int n : {3, 4, 6, 7})
        sim->addDevice(static_cast<uint8_t>(n));
    readersim::withDeviceState(*sim, 4, [](readersim::Device&, readersim::DeviceState& s) {
        s.reader.errorFlags = 0x10;
    });
    sim->addFault(6, Fault::deviceError(1, 16));
    globalne().ustawienia.trybWewnetrznego = "Rzeczywisty";
    sim->addDevice(255);
    sim->addFault(255, Fault::deviceError(1, 64, 2));
    diaCzytniki& d = otworz();
    d.DodajNewCzytnik("7", "", 2);
    d.SortowanieListy();
    QStringList etykiety;
    seams.onDialog("diaTestuj", [&](QDialog& w) {
        auto& t = static_cast<diaTestuj&>(w);
        EXPECT_EQ(t.etykieta->text(), "Rozpocząć testowanie czytników?");
        // Each pump records the label, so the per-reader text can be checked.
        seams.onPump = [&](int) { etykiety << t.etykieta->text(); };
        t.cmdStart->click();
        seams.onPump = nullptr;
        etykiety << t.etykieta->text();
        return QDialog::Rejected;
    });
    seams.answer(seams::Answer::Ok);
    d.cmdTestuj->click();
    EXPECT_EQ(seams.boxes[0].title, "Test czytnika wewnętrznego.");
    EXPECT_EQ(seams.boxes[0].text, "Czytnik wewnętrzny - brak odpowiedzi.\r");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Information);
    // Image 1 for a reader that passed, 4 for one reporting errors, 3 for one that failed to
    // answer; 7 keeps the 2 it was added with.
    EXPECT_EQ(drzewo(d), (QStringList{"3  |C3|1", "4  |C4|4", "6  |C6|3", "7  |C7|2"}));
    EXPECT_EQ(etykiety.last(), "Testowanie zakończone.");
    EXPECT_TRUE(etykiety.contains("Testowanie czytnika: 6"));

    // A later successful test leaves the marks.
    seams.answer(seams::Answer::Ok);
    // A second run leaves every image as it was; reader 6 got command 16 once in each run.
    d.cmdTestuj->click();
    EXPECT_EQ(drzewo(d), (QStringList{"3  |C3|1", "4  |C4|4", "6  |C6|3", "7  |C7|2"}));
    EXPECT_EQ(ile(6, 16), 2);
}

TEST_F(ListaCzytnikow, AnEmptyListTestsOnlyTheInternalReader)
{
    globalne().ustawienia.trybWewnetrznego = "Rzeczywisty";
    sim->addDevice(255);
    diaCzytniki& d = otworz();
    QString etykieta;
    seams.onDialog("diaTestuj", [&](QDialog& w) {
        auto& t = static_cast<diaTestuj&>(w);
        t.cmdStart->click();
        etykieta = t.etykieta->text();
        EXPECT_FALSE(t.dziala);
        return QDialog::Rejected;
    });
    // The slot is called directly; only the internal reader is probed, with command 64, and no box
    // is shown.
    d.cmdTestuj_Click();
    EXPECT_EQ(etykieta, "Testowanie zakończone.");
    EXPECT_EQ(komendy(255), std::vector<uint8_t>{64});
    EXPECT_TRUE(seams.boxes.empty());
}

// ---- synchronisation ----------------------------------------------------------

TEST_F(ListaCzytnikow, SynchronisationAsksOnEachFailureAndStopsOnNo)
{
    for (int n : {3, 4, 5})
        czytnikWMagazynie(n, "");
    for (int n : {3, 4, 5})
        sim->addDevice(static_cast<uint8_t>(n));
    // 3 refuses the time (command 1) and 4 the date (command 3); Yes after the first failure goes
    // on, No after the second stops before reader 5.
    sim->addFault(3, Fault::deviceError(5, 1));  // 3 refuses the time
    sim->addFault(4, Fault::deviceError(6, 3));  // 4 refuses the date
    diaCzytniki& d = otworz();
    seams.onDialog("diaCzySynchronizować", [](QDialog& w) {
        static_cast<diaCzySynchronizowac&>(w).OKButton->click();
        return QDialog::Accepted;
    });
    seams.answer(seams::Answer::Yes);
    seams.answer(seams::Answer::No);
    d.cmdSynchronizuj->click();
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Błędny czas.\rKontynuować ?");
    EXPECT_EQ(seams.boxes[1].text, "Błędna data.\rKontynuować ?");
    EXPECT_EQ(seams.boxes[1].icon, seams::Icon::Critical);
    EXPECT_EQ(seams.boxes[1].buttons, seams::Buttons::YesNo);
    EXPECT_EQ(komendy(3), std::vector<uint8_t>{1});     // no date after a refused time
    EXPECT_EQ(komendy(4), (std::vector<uint8_t>{1, 3}));
    EXPECT_EQ(komendy(5), std::vector<uint8_t>{});      // stopped before it
    EXPECT_EQ(ladunki(4, 1), (std::vector<readersim::Bytes>{{30, 20, 10}}));
    EXPECT_EQ(ladunki(4, 3), (std::vector<readersim::Bytes>{{17, 5, 24}}));
}

TEST_F(ListaCzytnikow, CancellingTheSynchronisationSendsNothing)
{
    czytnikWMagazynie(3, "");
    sim->addDevice(3);
    diaCzytniki& d = otworz();
    seams.onDialog("diaCzySynchronizować", [](QDialog& w) {
        // Cancel in the question sends no command.
        static_cast<diaCzySynchronizowac&>(w).CancelButton->click();
        return QDialog::Rejected;
    });
    d.cmdSynchronizuj->click();
    EXPECT_EQ(komendy(3), std::vector<uint8_t>{});
}

TEST_F(ListaCzytnikow, WithAStandardSynchroniseStartsItsUpdate)
{
    czytnikWMagazynie(3, "");
    wzorzec(0);
    obecnyWzorzec();
    seams.answer(seams::Answer::Ok);  // the PC clock
    diaCzytniki& d = otworz();
    // The log is cleared so only the synchronisation's commands count: with a standard present it
    // sends command 91 to device 254 and reports that it started.
    sim->clearLog();
    seams.answer(seams::Answer::Ok);
    d.cmdSynchronizuj->click();
    EXPECT_EQ(komendy(254), std::vector<uint8_t>{91});
    EXPECT_EQ(lastBox().text, "Wzorzec czasu rozpoczął procedurę synchronizacji czasu w czytnikach");
    EXPECT_EQ(lastBox().icon, seams::Icon::Information);
}

} // namespace
