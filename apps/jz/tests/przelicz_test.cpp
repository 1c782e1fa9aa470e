// The passage list built from a small event store through libvelevedt.so.
#include "eventstore/codec.h"
#include "frm_eksportuj/frm_eksportuj.h"
#include "jz_fixture.h"
#include "listy_jz.h"
#include "platform/le.h"
#include "seams/drukowanie.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace {

using namespace jz_test;

// Binds the libraries first, then has the base library turn the parts into its minute count; each
// part but the year is narrowed to uint8_t.
int32_t minuta(int rok, int miesiac, int dzien, int godzina = 0, int min = 0)
{
    zwiazBiblioteki();
    return libbind::velbase().ZGRB_DateToLong(rok, static_cast<uint8_t>(miesiac), static_cast<uint8_t>(dzien),
                                              static_cast<uint8_t>(godzina), static_cast<uint8_t>(min));
}

// The eight columns of row i, so a whole row can be compared at once.
QStringList wiersz(QTreeWidget* l, int i)
{
    QStringList out;
    for (int c = 0; c < 8; ++c)
        out << l->topLevelItem(i)->text(c);
    return out;
}

class Przelicz : public JzFixture {
protected:
    // Every test gets the ODCZYTY folder, one employee card (7) and two readers (3 and 5).
    Przelicz()
    {
        fs::create_directories(prog.dane() / "ODCZYTY");
        pracownik(7, "Kowalski", "Jan");
        czytnik(3, "Brama");
        czytnik(5, "Magazyn");
    }
    void zdarzenia(int numer, std::vector<eventstore::EventRecord> z)
    {
        // The records are sorted by the store's order before encoding, and the file is named after
        // the latest record's minute and the reader number.
        std::sort(z.begin(), z.end(), [](const auto& a, const auto& b) { return eventstore::compareEventOrder(a, b) < 0; });
        writeFile(prog.dane() / "ODCZYTY" / eventstore::eventFileName(z.back().minute, numer),
                  eventstore::encodeEventRecords(z));
    }
    void edycja(const std::string& ext, int karta, const std::string& bajty)
    {
        // The edit file is written under the temporary folder, and its base path without the
        // extension is what the library gets.
        const std::string baza = (tmp.path() / "edycja").string();
        writeFile(baza + ext, bajty);
        // The library is pointed at the data folder before the edit, and both calls must return 0.
        ASSERT_EQ(libbind::SetDir(prog.dane().string()), 0);
        const uint8_t r = ext == ".ADD" ? libbind::AddEvents(baza, minuta(2004, 3, 1), minuta(2004, 3, 31, 23, 59), karta)
                                        : libbind::DelEvents(baza, minuta(2004, 3, 1), minuta(2004, 3, 31, 23, 59), karta);
        ASSERT_EQ(r, 0);
    }
    // A hand-added event for one card: 4 bytes of minute, 1 of type and 3 zero bytes, with the
    // reader left 0.
    void reczne(int karta, int32_t m, uint8_t typ)
    {
        std::string b;
        platform::putI32(b, m);
        platform::putU8(b, typ);
        b.append(3, '\0');
        edycja(".ADD", karta, b);
    }
    // A deletion picks its event by minute, type and reader, followed by 2 zero bytes.
    void usun(int karta, int32_t m, uint8_t typ, uint8_t czytnik)
    {
        std::string b;
        platform::putI32(b, m);
        platform::putU8(b, typ);
        platform::putU8(b, czytnik);
        b.append(2, '\0');
        edycja(".DEL", karta, b);
    }
    // Reader 3 gets four events: card 9 with type 2, and one at the midnight after a five-day
    // period. Reader 5 gets an entry and an exit for card 7. Card 9 gets a hand-added exit, and
    // card 7's exit at reader 5 is deleted.
    void sklep()
    {
        zdarzenia(3, {{minuta(2004, 3, 7, 8, 0), 7, 0},
                      {minuta(2004, 3, 6, 16, 5), 7, 1},
                      {minuta(2004, 3, 3, 7, 45), 9, 2},
                      {minuta(2004, 3, 8, 0, 0), 7, 0}});
        zdarzenia(5, {{minuta(2004, 3, 4, 9, 0), 7, 0}, {minuta(2004, 3, 4, 10, 0), 7, 1}});
        reczne(9, minuta(2004, 3, 5, 12, 0), 1);
        usun(7, minuta(2004, 3, 4, 10, 0), 1, 5);
    }
    jz::frmRoot& okres(QDate od, QDate do_)
    {
        jz::frmRoot& w = *okno;
        w.dtpDo->setDate(do_);
        w.dtpOd->setDate(od);
        return w;
    }
    // Ticks every row whose first column is t.
    static void zaznacz(QTreeWidget* l, const QString& t)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == t)
                l->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    // Whatever is left in TEMP after a run.
    std::vector<fs::path> pozostale() const
    {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(prog.path() / "TEMP"))
            out.push_back(e.path());
        return out;
    }
};

TEST_F(Przelicz, TheRowsOfEveryLiveEventWithTheirColoursAndTheNextMidnight)
{
    sklep();
    uruchom();
    jz::frmRoot& w = okres({2004, 3, 3}, {2004, 3, 7});
    w.cmdPrzelicz->click();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(w.oknoPostepu()->isVisible());
    EXPECT_EQ(w.oknoPostepu()->windowTitle(), "Generowanie raportu");
    EXPECT_EQ(w.lblOkres->text(), "03-03-2004 do 07-03-2004");
    QTreeWidget* l = w.lstRaport;
    // Six rows. The 09:00 row has no 10:00 partner because of the deletion, the hand-added event
    // shows reader 000 with no name, and the sixth is the midnight event just past the last day.
    ASSERT_EQ(l->topLevelItemCount(), 6);
    // Type-2 times go in the fifth column with "Sł." after them. Card 9 has no employee, so its
    // name columns are empty.
    EXPECT_EQ(wiersz(l, 0), (QStringList{"03-03-2004 Śr", "003", "Brama", "", "07:45Sł.", "009", "", ""}));
    EXPECT_EQ(wiersz(l, 1), (QStringList{"04-03-2004 Cz", "005", "Magazyn", "09:00", "", "007", "Kowalski", "Jan"}));
    EXPECT_EQ(wiersz(l, 2), (QStringList{"05-03-2004 Pt", "000", "", "", "12:00", "009", "", ""}));
    EXPECT_EQ(wiersz(l, 3), (QStringList{"06-03-2004 So", "003", "Brama", "", "16:05", "007", "Kowalski", "Jan"}));
    EXPECT_EQ(wiersz(l, 4), (QStringList{"07-03-2004 N", "003", "Brama", "08:00", "", "007", "Kowalski", "Jan"}));
    EXPECT_EQ(wiersz(l, 5)[0], "08-03-2004 Pn");  // 00:00 of the day after the last
    // The rows show black for type 2, green for type 1 and red for type 0.
    EXPECT_EQ(l->topLevelItem(0)->foreground(0).color(), QColor(0, 0, 0));
    EXPECT_EQ(l->topLevelItem(3)->foreground(0).color(), QColor(30, 170, 30));
    EXPECT_EQ(l->topLevelItem(4)->foreground(0).color(), QColor(170, 30, 30));
    EXPECT_FALSE(l->topLevelItem(4)->font(0).bold());
    EXPECT_TRUE(l->isVisibleTo(&w));
    EXPECT_FALSE(w.lstRaportTemp->isVisibleTo(&w));
    EXPECT_TRUE(pozostale().empty());  // the export file is deleted after the read
    // With nothing ticked every card is asked for.
    EXPECT_EQ(jz::globalne().MaskaKart[500], 1);
}

TEST_F(Przelicz, MasksWithSomeTickedLeaveOutHandAddedAndDeletedEvents)
{
    sklep();
    uruchom();
    jz::frmRoot& w = okres({2004, 3, 1}, {2004, 3, 31});
    // With card 7 and reader 5 ticked only the 09:00 entry is left; the hand-added and the deleted
    // events drop out.
    zaznacz(w.lstPracownicy, "007");
    zaznacz(w.lstCzytniki, "005");
    w.cmdPrzelicz->click();
    EXPECT_TRUE(seams.boxes.empty());
    ASSERT_EQ(w.lstRaport->topLevelItemCount(), 1);
    EXPECT_EQ(wiersz(w.lstRaport, 0)[3], "09:00");
    const jz::JzGlobals& g = jz::globalne();
    EXPECT_EQ(g.MaskaKart[7], 1);
    EXPECT_EQ(g.MaskaKart[9], 0);
    EXPECT_EQ(g.MaskaCzytnikow[5], 1);
    EXPECT_EQ(g.MaskaCzytnikow[3], 0);

    // Only the hand-added card at a reader: nothing left; the old list stays.
    for (int i = 0; i < w.lstPracownicy->topLevelItemCount(); ++i)
        w.lstPracownicy->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    // This leaves only reader 3 ticked and no card.
    zaznacz(w.lstCzytniki, "003");
    w.lstCzytniki->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    seams.answer(seams::Answer::Ok);
    // That one day holds only the hand-added event, which a ticked reader leaves out, so the run
    // ends in the no-data box.
    w.dtpOd->setDate(QDate(2004, 3, 5));
    w.dtpDo->setDate(QDate(2004, 3, 5));
    w.cmdPrzelicz->click();
    EXPECT_EQ(lastBox().text, "Brak danych dla ustawionych parametrów raportu.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Information);
    // A failed run keeps the list it had before.
    EXPECT_EQ(w.lstRaport->topLevelItemCount(), 1);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(w.oknoPostepu()->isVisible());
}

// The exchange file is deleted once its records are read, even when the
// reader choice leaves none of them; an empty one is left in TEMP.
TEST_F(Przelicz, TheExchangeFileGoesOnceReadAndStaysWhenEmpty)
{
    sklep();
    uruchom();
    jz::frmRoot& w = okres({2004, 3, 5}, {2004, 3, 5});
    // Its one event is read and then left out by the reader choice; the exchange file is still
    // deleted.
    zaznacz(w.lstCzytniki, "003");
    seams.answer(seams::Answer::Ok);
    w.cmdPrzelicz->click();
    EXPECT_EQ(lastBox().text, "Brak danych dla ustawionych parametrów raportu.");
    EXPECT_TRUE(pozostale().empty());

    // A period with no events yields an empty exchange file, which stays in TEMP.
    okres({2004, 3, 20}, {2004, 3, 21});
    seams.answer(seams::Answer::Ok);
    w.cmdPrzelicz->click();
    EXPECT_EQ(lastBox().text, "Brak danych dla ustawionych parametrów raportu.");
    ASSERT_EQ(pozostale().size(), 1u);
    EXPECT_EQ(fs::file_size(pozostale()[0]), 0u);
}

TEST_F(Przelicz, AOneDayPeriodAndAWrongPeriod)
{
    sklep();
    uruchom();
    jz::frmRoot& w = okres({2004, 3, 7}, {2004, 3, 7});
    w.cmdPrzelicz->click();
    // One day gives two rows: its own event and the one at the following midnight.
    ASSERT_EQ(w.lstRaport->topLevelItemCount(), 2);
    EXPECT_EQ(w.lblOkres->text(), "07-03-2004 do 07-03-2004");

    // The first day after the last (set past the rules): the message, the old list.
    {
        // Signals are blocked so that the window's handling of a start change does not run,
        // leaving the start after the end.
        const QSignalBlocker b(w.dtpOd);
        w.dtpOd->setDate(QDate(2004, 3, 9));
    }
    seams.answer(seams::Answer::Ok);
    w.cmdPrzelicz->click();
    EXPECT_EQ(lastBox().text, "Niepoprawny zakres eksportowania.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Information);
    EXPECT_EQ(w.lstRaport->topLevelItemCount(), 2);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(Przelicz, CancelDuringGenerationEmptiesTheListCancelDuringTheExportKeepsIt)
{
    sklep();
    uruchom();
    jz::frmRoot& w = okres({2004, 3, 1}, {2004, 3, 31});
    w.cmdPrzelicz->click();
    ASSERT_EQ(w.lstRaport->topLevelItemCount(), 6);

    QString etap = "Przygotowanie danych do raportu";
    // Called on each event pump; it presses the progress window's cancel only once its status
    // reads etap.
    seams.onPump = [&](int) {
        frm_eksportuj::frmEksportuj* p = w.oknoPostepu();
        if (p && p->isVisible() && p->lblStatus->text() == etap)
            p->cmdPrzerwij->click();
    };
    // Cancelling while the data is prepared keeps the old list and label, and the exchange file is
    // still removed.
    w.cmdPrzelicz->click();
    EXPECT_EQ(w.lstRaport->topLevelItemCount(), 6);
    EXPECT_EQ(w.lblOkres->text(), "01-03-2004 do 31-03-2004");
    EXPECT_TRUE(pozostale().empty());
    EXPECT_TRUE(w.isEnabled());

    etap = "Generowanie raportu";
    // Cancelling during generation empties the list and resets the label, with no box.
    w.cmdPrzelicz->click();
    EXPECT_EQ(w.lstRaport->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblOkres->text(), "--------------------------");
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(w.oknoPostepu()->isVisible());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Przelicz, DrukujOnAnEmptyListAsksAndBuildsItOnYes)
{
    sklep();
    uruchom();
    jz::frmRoot& w = okres({2004, 3, 1}, {2004, 3, 31});
    int wydruki = 0;
    // The printing is replaced by a counter, so only the decisions are checked.
    w.drukujRaport = [&] { ++wydruki; };
    seams.answer(seams::Answer::No);
    w.cmdDrukuj->click();
    EXPECT_EQ(lastBox().text, "Brak danych do wydruku.\rCzy przeliczyć raport JZ dla ustawionych parametrów?");
    EXPECT_EQ(lastBox().buttons, seams::Buttons::YesNo);
    EXPECT_EQ(wydruki, 0);
    seams.answer(seams::Answer::Yes);
    // Yes builds the list and then prints it.
    w.cmdDrukuj->click();
    EXPECT_EQ(w.lstRaport->topLevelItemCount(), 6);
    EXPECT_EQ(wydruki, 1);
    // With a full list no question is asked; no answer is queued for one.
    w.cmdDrukuj->click();
    EXPECT_EQ(wydruki, 2);
}

TEST_F(Przelicz, DrukujOnAnEmptyListAnsweredYesPrintsTheBuiltListToTheFile)
{
    sklep();
    const fs::path plik = tmp.path() / "raport.txt";
    seams::DrukowanieHooks hooks;
    // Stands in for the save dialog, returning the path to write.
    hooks.zapiszPlik = [&](const seams::ZapisPliku&) -> std::optional<QString> {
        return QString::fromStdString(plik.string());
    };
    seams::setDrukowanieHooks(&hooks);
    uruchom();
    jz::frmRoot& w = okres({2004, 3, 1}, {2004, 3, 31});
    // The last combo entry is the file.
    w.cboDrukarka->setCurrentIndex(w.cboDrukarka->count() - 1);
    seams.answer(seams::Answer::Yes);
    w.cmdDrukuj->click();
    seams::setDrukowanieHooks(nullptr);
    ASSERT_EQ(w.lstRaport->topLevelItemCount(), 6);
    // The file is in cp1250 and is turned into UTF-8 before it is split at CRLF.
    const QStringList linie = QString::fromStdString(platform::cp1250ToUtf8(readFile(plik))).split("\r\n");
    ASSERT_EQ(linie.size(), 22) << linie.join("|").toStdString();  // 21 lines and the empty rest
    EXPECT_EQ(linie[0], "Raport JZ za okres :  01-03-2004 do 31-03-2004");
    // The business exit keeps its row on one line, the card one blank after it.
    EXPECT_TRUE(linie[6].startsWith(" 03-03-2004 Śr  003  Brama" + QString(20, ' ') + "07:45Sł. 009"))
        << linie[6].toStdString();
    EXPECT_TRUE(linie[7].startsWith(" 04-03-2004 Cz  005  Magazyn" + QString(11, ' ') + "09:00" + QString(9, ' ') +
                                    "007  Kowalski . ."))
        << linie[7].toStdString();
    // The printed-on line follows the test clock.
    EXPECT_TRUE(linie[16].startsWith("Wydrukowano : 12-12-2026"));
    // The only box was the Yes/No question.
    EXPECT_EQ(seams.boxes.size(), 1u);
}

TEST_F(Przelicz, ADataDirectoryGoneKeepsTheOldListAndColoursGoByCode)
{
    sklep();
    uruchom();
    jz::frmRoot& w = okres({2004, 3, 1}, {2004, 3, 31});
    w.cmdPrzelicz->click();
    ASSERT_EQ(w.lstRaport->topLevelItemCount(), 6);
    QFont gruba = w.lstRaport->topLevelItem(1)->font(0);
    gruba.setBold(true);
    w.lstRaport->topLevelItem(1)->setFont(0, gruba);
    // After the call the row is red and no longer bold, and its second column has the same colour
    // as the next row's.
    jz::KolorWiersza(1, 2, 3, jz::kListaRaportu);
    EXPECT_EQ(w.lstRaport->topLevelItem(1)->foreground(0).color(), QColor(170, 30, 30));
    EXPECT_FALSE(w.lstRaport->topLevelItem(1)->font(0).bold());
    EXPECT_EQ(w.lstRaport->topLevelItem(1)->foreground(1).color(), w.lstRaport->topLevelItem(2)->foreground(1).color());

    // With DANE renamed the data folder cannot be reached: one critical box, and the old list, the
    // enabled window and the empty TEMP all stay.
    fs::rename(prog.dane(), prog.path() / "STARE");
    seams.answer(seams::Answer::Ok);
    w.cmdPrzelicz->click();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(w.lstRaport->topLevelItemCount(), 6);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(w.oknoPostepu()->isVisible());
    EXPECT_TRUE(pozostale().empty());
}

} // namespace
