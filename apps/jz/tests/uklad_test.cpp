// The windows as a user first meets them: the lists show the usual longest
// names whole at the first size and the keyboard order reads each window as
// the screen does.
#include "rejestr_okien.h"
#include "eventstore/codec.h"
#include "frm_eksportuj/frm_eksportuj.h"
#include "frm_grupy.h"
#include "jz_fixture.h"
#include "testing/uklad_okna.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

using testing_support::lancuchTabJakEkran;

namespace {

using namespace jz_test;

// These long texts each fill a cell of some list below, so the test can measure the width their
// columns need; employee 12 and reader 5 carry short texts.
const std::string kNazwisko = "Grzegorzewska-Ślązak";  // 20 letters
const std::string kImie = "Maksymilian";
const std::string kGrupa = "Dział administracji";
const std::string kCzytnik = "Brama główna - wejście";

class Uklad : public JzFixture {
protected:
    Uklad()
    {
        pracownik(7, kNazwisko, kImie, kGrupa);
        pracownik(12, "Ek", "Ola");
        czytnik(3, kCzytnik);
        czytnik(5, "Hala");
    }
    // A passage list of card 7 at reader 3 on Wednesday 3 March 2004: an
    // entry and a business exit.
    void raport(jz::frmRoot& w)
    {
        // Turns a day, hour and minute of March 2004 into the event store's minute stamp through
        // the library's date call.
        auto minuta = [](int d, int g, int m) {
            return libbind::velbase().ZGRB_DateToLong(2004, 3, static_cast<uint8_t>(d), static_cast<uint8_t>(g),
                                                      static_cast<uint8_t>(m));
        };
        // The third field is the passage code: 0 shows as an entry time and 2 as a business exit
        // ("23:59Sł."). The reader, 3, goes only into the file's name, which is built from the
        // last record's minute.
        std::vector<eventstore::EventRecord> z = {{minuta(3, 7, 45), 7, 0}, {minuta(3, 23, 59), 7, 2}};
        writeFile(prog.dane() / "ODCZYTY" / eventstore::eventFileName(z.back().minute, 3),
                  eventstore::encodeEventRecords(z));
        // The period covers the whole month, so both records fall inside it; the assert then
        // proves the recount read the file.
        w.dtpOd->setDate(QDate(2004, 3, 1));
        w.dtpDo->setDate(QDate(2004, 3, 31));
        w.cmdPrzelicz_Click();
        ASSERT_EQ(w.lstRaport->topLevelItemCount(), 2);
    }
    // Takes one expected text per column. Each text must sit in that column of some row, so that
    // the width checked is that of a real cell. An ASSERT failing here ends only this helper, so
    // the caller's later checks still run.
    static void sprawdzKolumny(QTreeWidget* lista, const QStringList& komorki)
    {
        SCOPED_TRACE(lista->objectName().toStdString());
        ASSERT_EQ(lista->columnCount(), komorki.size());
        for (int c = 0; c < lista->columnCount(); ++c) {
            SCOPED_TRACE(lista->headerItem()->text(c).toStdString());
            ASSERT_FALSE(lista->findItems(komorki[c], Qt::MatchExactly, c).isEmpty()) << "fixture row missing";
            EXPECT_GE(testing_support::widocznaSzerokosc(lista, c),
                      testing_support::potrzebnaSzerokosc(lista, c, komorki[c]));
        }
    }
};

TEST_F(Uklad, ListsShowTheirColumnsWholeAtTheFirstSize)
{
    jz::frmRoot& w = uruchom();
    raport(w);
    w.show();
    // Flushes posted layout events so that the widths read below are those of the first shown
    // size.
    QApplication::sendPostedEvents();
    const QString nazwisko = QString::fromStdString(kNazwisko);
    const QString imie = QString::fromStdString(kImie);
    const QString czytnik = QString::fromStdString(kCzytnik);
    sprawdzKolumny(w.lstCzytniki, {"003", czytnik});
    sprawdzKolumny(w.lstPracownicy, {"007", nazwisko, imie, QString::fromStdString(kGrupa)});
    // The two time cells come from different rows, "07:45" from the entry and "23:59Sł." from the
    // exit, because each column is searched on its own.
    sprawdzKolumny(w.lstRaport, {"03-03-2004 Śr", "003", czytnik, "07:45", "23:59Sł.", "007", nazwisko, imie});

    bool otwarte = false;
    // The hook runs in place of the dialog's own loop and returns Rejected. otwarte proves the
    // hook, and so its checks, ran at all.
    seams.onDialog("frmGrupy", [&](QDialog& d) {
        otwarte = true;
        d.show();
        QApplication::sendPostedEvents();
        sprawdzKolumny(static_cast<jz::frmGrupy&>(d).lstGrupy, {"Bez przydzielonej grupy"});
        return int(QDialog::Rejected);
    });
    w.cmdGrupy_Click();
    EXPECT_TRUE(otwarte);
}

TEST_F(Uklad, TabReadsEachWindowAsTheScreenDoes)
{
    jz::frmRoot& w = uruchom();
    struct Przypadek {
        const char* okno;
        std::function<QWidget&()> otworz;
        QStringList lancuch;
    };
    const std::vector<Przypadek> przypadki = {
        {"frmRoot", [&]() -> QWidget& { return w; },
         {"lstCzytniki", "lstPracownicy", "cmdZC_0", "cmdZC_1", "cmdZP_0", "cmdZP_1", "lstRaport", "dtpOd", "dtpDo",
          "cmdPrzelicz", "cmdGrupy", "cmdCopyright", "cboDrukarka", "cmdDrukuj", "cmdZamknij"}},
        {"frmGrupy", []() -> QWidget& { return seams::programWindows().get<jz::frmGrupy>(); },
         {"lstGrupy", "cmdZG_0", "cmdZG_1", "cmdWyswietl", "cmdZamknij"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.okno);
        QWidget& okno = p.otworz();
        EXPECT_TRUE(lancuchTabJakEkran(okno, p.lancuch));
        okno.hide();
    }
}

} // namespace
