// The format list and the format editor on a table in memory, and
// FORMAT.DAT as they leave it.
#include "formaty/formaty.h"

#include "platform/clock.h"
#include "platform/file.h"
#include "seams/scripted.h"
#include "testing/temp_tree.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using exportfile::ExportFormat;
using formaty::frmEdycjaFormatu;
using formaty::frmListaFormatow;
using seams::Answer;
using testing_support::readFile;
using testing_support::writeFile;

// A record whose entry code is "1". A zero fill of -1 is shown as TAK in the list and 0 as NIE.
ExportFormat format(const std::string& nazwa, const std::string& definicja, int16_t zera = 0)
{
    ExportFormat f;
    f.name = nazwa;
    f.definition = definicja;
    f.zeroFill = zera;
    f.entryCode = "1";
    return f;
}

// What the editor is given: a name and a definition, with defaults for the five code texts and the
// zero-fill box ticked.
struct Edycja {
    QString nazwa, definicja, we = "1", wy = "2", wysluz = "3", rcp = "RCP", niercp = "nie";
    bool zera = true;
};

// Keeps the table in memory, reached through f.tabela, and FORMAT.DAT in a temporary directory. A
// fake clock stands in for the system clock so lock retries do not wait, and the destructor puts
// the previous clock back.
class Formaty : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    seams::ScriptedSeams s;
    std::vector<ExportFormat> tabela;
    formaty::Formaty f;
    platform::FakeClock zegar;
    platform::Clock* poprzedni = nullptr;

    Formaty()
    {
        f.tabela = &tabela;
        f.sciezka = (dir / "FORMAT.DAT").string();
        poprzedni = platform::setClock(&zegar);
    }
    ~Formaty() override { platform::setClock(poprzedni); }

    // The editor, when it opens, gets these values and OK.
    void wpisz(const Edycja& e, bool* otwarto = nullptr)
    {
        // Fills every field and presses OK, then returns the dialog's result. An entry the editor
        // refuses leaves the dialog not accepted.
        s.onDialog("frmEdycjaFormatu", [e, otwarto](QDialog& d) {
            auto& ed = static_cast<frmEdycjaFormatu&>(d);
            if (otwarto)
                *otwarto = true;
            ed.txtNazwa->setText(e.nazwa);
            ed.txtDefinicja->setText(e.definicja);
            ed.txtWE->setText(e.we);
            ed.txtWY->setText(e.wy);
            ed.txtWYsluz->setText(e.wysluz);
            ed.txtRcp->setText(e.rcp);
            ed.txtnieRCP->setText(e.niercp);
            ed.chkUzupelniaj->setChecked(e.zera);
            ed.OKButton_Click();
            return d.result();
        });
    }
    // One "name|definition|zero fill" string per top-level row, in the order the list shows them.
    QStringList wiersze(frmListaFormatow& okno) const
    {
        QStringList w;
        for (int i = 0; i < okno.lstFormat->topLevelItemCount(); ++i) {
            auto* it = okno.lstFormat->topLevelItem(i);
            w << it->text(0) + "|" + it->text(1) + "|" + it->text(2);
        }
        return w;
    }
    // Makes the row both current and selected, as a user's click would.
    void zaznacz(frmListaFormatow& okno, int wiersz)
    {
        auto* it = okno.lstFormat->topLevelItem(wiersz);
        okno.lstFormat->setCurrentItem(it);
        it->setSelected(true);
    }
    QStringList teksty() const
    {
        QStringList t;
        for (const auto& b : s.boxes)
            t << b.text;
        return t;
    }
};

TEST_F(Formaty, TheListShowsLiveFormatsSortedAndAnAddedOneIsWrittenByOk)
{
    // The padded " xkoniecx  " marks Alfa as deleted, whatever its letter case and blanks, so it
    // is kept in the table but left out of the list.
    tabela = {format("Zeta", "KKK", -1), format("Alfa", " xkoniecx  "), format("Beta", "RRRR")};
    frmListaFormatow okno(f);
    EXPECT_EQ(okno.windowTitle(), "Vororiv - lista formatów");
    formaty::WypelnijListeFormatow(okno);
    EXPECT_EQ(wiersze(okno), (QStringList{"Beta|RRRR|NIE", "Zeta|KKK|TAK"}));

    // The typed name has leading blanks and the entry code a leading blank, which shows which
    // fields get trimmed and which are kept as typed.
    wpisz({"  Łódź", "  KKK$;$NNNN  ", " 1", "2", "3", "RCP", "nie", true});
    okno.cmdDodaj_Click();
    ASSERT_EQ(tabela.size(), 4u);
    EXPECT_EQ(tabela[3].name, "\xA3\xF3" "d\x9F");  // without the leading blanks, code page 1250
    EXPECT_EQ(tabela[3].definition, "KKK$;$NNNN");
    EXPECT_EQ(tabela[3].entryCode, " 1");  // as typed
    // A ticked zero-fill box is stored as -1.
    EXPECT_EQ(tabela[3].zeroFill, -1);
    EXPECT_EQ(wiersze(okno), (QStringList{"Beta|RRRR|NIE", "Łódź|KKK$;$NNNN|TAK", "Zeta|KKK|TAK"}));  // Ł after L
    EXPECT_EQ(okno.lstFormat->currentItem()->text(0), "Łódź");

    QString nazwa, definicja;
    okno.wybrano = [&](const QString& n, const QString& d) {
        nazwa = n;
        definicja = d;
    };
    okno.cmdWybierz_Click();  // no file before: no box
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(nazwa, "Łódź");
    EXPECT_EQ(definicja, "KKK$;$NNNN");
    // Only live records are written, in table order rather than list order: indexes 0, 2 and 3
    // (Zeta, Beta and the new one), leaving out the deleted Alfa at index 1.
    EXPECT_EQ(readFile(f.sciezka),
              exportfile::encodeFormat(tabela[0]) + exportfile::encodeFormat(tabela[2]) +
                  exportfile::encodeFormat(tabela[3]));
}

TEST_F(Formaty, TheEditorsRefusalsKeepItOpenAndChangeNothing)
{
    // Usuniety is deleted, so the list shows one row, yet its name still counts when the editor
    // looks for duplicates.
    tabela = {format("Kadry", "KKK"), format("Usuniety", "XKONIECX")};
    frmListaFormatow okno(f);
    formaty::WypelnijListeFormatow(okno);
    const struct {
        Edycja e;
        const char* tekst;
    } przypadki[] = {
        {{"   ", "KKK"}, "Nie wprowadzono nazwy formatu."},
        {{"Nowy", "   "}, "Nie wprowadzono definicji formatu"},
        {{"Nowy", "RRRR-MM"}, "Błąd definicji formatu. W foramcie występują znaki nie mogądze wchodzić w skład "
                              "definicji formatu."},
        {{"Nowy", "K$abc"}, "Nie zamknięty obszar wpisu tekstu użytkownika $"},
        {{" kadry ", "KKK"}, "Format o podanej nazwie jest już dodana do listy formatów."},
        {{"USUNIETY", "KKK"}, "Format o podanej nazwie jest już dodana do listy formatów."},
    };
    // Each refusal gives exactly one box and leaves both the table and the list as they were. The
    // duplicate check ignores letter case and blanks, and it covers deleted records too.
    for (const auto& p : przypadki) {
        s.boxes.clear();
        s.answer(Answer::Ok);
        wpisz(p.e);
        okno.cmdDodaj_Click();
        ASSERT_EQ(s.boxes.size(), 1u) << p.tekst;
        EXPECT_EQ(s.boxes[0].text, QString::fromUtf8(p.tekst));
        EXPECT_EQ(tabela.size(), 2u);
        EXPECT_EQ(okno.lstFormat->topLevelItemCount(), 1);
    }
}

TEST_F(Formaty, EditingKeepsItsOwnNameAndRefusesAnothersInOtherCase)
{
    tabela = {format("Kadry", "KKK"), format("Place", "NNN")};
    frmListaFormatow okno(f);
    formaty::WypelnijListeFormatow(okno);
    zaznacz(okno, 0);  // Kadry
    s.answer(Answer::Ok);
    // Renaming Kadry to PLACE clashes with the other record once letter case is set aside, so the
    // box appears and the name stays.
    wpisz({"PLACE", "KKK"});
    okno.cmdEdytuj_Click();
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(tabela[0].name, "Kadry");

    // Keeping a record's own name is not counted as a duplicate, so only the definition changes.
    s.onDialog("frmEdycjaFormatu", [](QDialog& d) {
        auto& ed = static_cast<frmEdycjaFormatu&>(d);
        EXPECT_EQ(ed.txtNazwa->text(), "Kadry");  // the record, trimmed
        EXPECT_EQ(ed.txtDefinicja->text(), "KKK");
        EXPECT_EQ(ed.txtWE->text(), "1");
        ed.txtDefinicja->setText("KKKK");
        ed.OKButton_Click();
        return d.result();
    });
    zaznacz(okno, 0);
    okno.cmdEdytuj_Click();
    EXPECT_EQ(tabela.size(), 2u);
    EXPECT_EQ(tabela[0].definition, "KKKK");
    EXPECT_EQ(wiersze(okno), (QStringList{"Kadry|KKKK|NIE", "Place|NNN|NIE"}));
}

TEST_F(Formaty, ADeletedNameStaysTakenAndDeletingAllThenAnulujRemovesTheFile)
{
    tabela = {format("Kadry", "KKK"), format("Place", "NNN")};
    writeFile(f.sciezka, exportfile::encodeFormat(tabela[0]) + exportfile::encodeFormat(tabela[1]));
    frmListaFormatow okno(f);
    formaty::WypelnijListeFormatow(okno);

    // Delete is ignored until a row is selected; the first click below is answered No and keeps
    // both rows.
    okno.cmdUsun_Click();  // no row selected: nothing, not even the question
    EXPECT_TRUE(s.boxes.empty());
    zaznacz(okno, 0);
    s.answer(Answer::No);
    okno.cmdUsun_Click();
    EXPECT_EQ(okno.lstFormat->topLevelItemCount(), 2);
    s.answer(Answer::Yes);
    okno.cmdUsun_Click();
    EXPECT_EQ(s.boxes.back().text, "Czy jesteś pewien, że chcesz usunąć eksport?");
    EXPECT_EQ(s.boxes.back().icon, seams::Icon::Question);
    EXPECT_EQ(wiersze(okno), (QStringList{"Place|NNN|NIE"}));
    // After a delete the record stays in the table, marked deleted, and the selection moves to the
    // remaining row.
    EXPECT_TRUE(okno.lstFormat->topLevelItem(0)->isSelected());
    EXPECT_TRUE(exportfile::isDeleted(tabela[0]));

    s.answer(Answer::Ok);
    wpisz({"KADRY", "KKK"});
    okno.cmdDodaj_Click();
    EXPECT_EQ(s.boxes.back().text, "Format o podanej nazwie jest już dodana do listy formatów.");

    s.answer(Answer::Yes);
    okno.cmdUsun_Click();
    EXPECT_EQ(okno.lstFormat->topLevelItemCount(), 0);
    // OK with no row keeps the window and writes nothing.
    okno.cmdWybierz_Click();
    EXPECT_TRUE(fs::exists(f.sciezka));
    okno.cmdWyjdz_Click();
    EXPECT_EQ(okno.result(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(f.sciezka));
}

TEST_F(Formaty, OkWithNoRowSelectedKeepsTheWindowOpen)
{
    tabela = {format("Kadry", "KKK")};
    frmListaFormatow okno(f);
    formaty::WypelnijListeFormatow(okno);
    okno.show();
    okno.lstFormat->clearSelection();
    bool wybrano = false;
    okno.wybrano = [&](const QString&, const QString&) { wybrano = true; };
    QTest::mouseClick(okno.cmdWybierz, Qt::LeftButton);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_FALSE(wybrano);
    EXPECT_FALSE(fs::exists(f.sciezka));
}

TEST_F(Formaty, AfterAFailedLoadNeitherOkNorAnulujTouchTheFile)
{
    const std::string stare = "niepelny rekord";
    writeFile(f.sciezka, stare);
    f.bladWczytania = true;
    // The record with the empty name is deleted, so the list starts empty; Dodaj then adds one,
    // which gives the size of 2 checked below.
    tabela = {format("", "XKONIECX")};
    frmListaFormatow okno(f);
    formaty::WypelnijListeFormatow(okno);
    wpisz({"Nowy", "KKK"});
    okno.cmdDodaj_Click();
    s.answer(Answer::Ok);
    okno.cmdWybierz_Click();
    s.answer(Answer::Ok);
    okno.cmdWyjdz_Click();
    // Both Wybierz and Wyjdz show the load-error box, one box each, and neither writes.
    EXPECT_EQ(teksty(), (QStringList(2, "Błąd otwarcia pliku formatów.\rPoczekaj chwilę i uruchom program ponownie.")));
    EXPECT_EQ(readFile(f.sciezka), stare);
    EXPECT_EQ(tabela.size(), 2u);  // the change stays in memory
}

TEST_F(Formaty, AFileHeldByAnotherProgramStaysAsItWasWithTheLockMessage)
{
    tabela = {format("Kadry", "KKK")};
    const std::string stare = exportfile::encodeFormat(format("Stary", "N"));
    writeFile(f.sciezka, stare);
    // The file is held open with no sharing, so every write attempt finds it locked.
    platform::File trzymany = platform::File::open(f.sciezka, platform::Access::Read, platform::Share::None,
                                                   platform::Disposition::OpenExisting);
    ASSERT_TRUE(trzymany.isOpen());
    frmListaFormatow okno(f);
    formaty::WypelnijListeFormatow(okno);
    s.answer(Answer::Ok);
    okno.cmdWyjdz_Click();
    EXPECT_EQ(teksty(), QStringList{"Dane eksporu są zablokowane przez inny program.\rPoczekaj chwilę i powtórz operację."});
    // Six attempts have five waits between them, each counted by the fake clock.
    EXPECT_EQ(zegar.sleeps, 5u);
    EXPECT_EQ(readFile(f.sciezka), stare);
}

TEST_F(Formaty, TheTitleBarCloseWritesNothingAndTheKeys)
{
    tabela = {format("Kadry", "KKK")};
    frmListaFormatow okno(f);
    formaty::WypelnijListeFormatow(okno);
    okno.show();
    // Closing by the title bar writes nothing, while Escape further down goes through the path
    // that writes the table.
    okno.close();
    EXPECT_FALSE(fs::exists(f.sciezka));

    okno.show();
    bool otwarto = false;
    // The editor is left without OK, so nothing is added to the table.
    s.onDialog("frmEdycjaFormatu", [&](QDialog& d) {
        otwarto = true;
        return static_cast<int>(d.result());
    });
    QTest::keyClick(okno.cmdEdytuj, Qt::Key_Insert);
    EXPECT_TRUE(otwarto);
    zaznacz(okno, 0);
    s.answer(Answer::No);
    QTest::keyClick(okno.lstFormat, Qt::Key_Delete);
    EXPECT_EQ(s.boxes.back().text, "Czy jesteś pewien, że chcesz usunąć eksport?");
    otwarto = false;
    QTest::keyClick(okno.lstFormat, Qt::Key_Return);
    EXPECT_TRUE(otwarto);  // Enter in the list edits
    QTest::keyClick(okno.lstFormat, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(readFile(f.sciezka), exportfile::encodeFormat(tabela[0]));
}

// WybierzFormat fills the list and runs it modally through the scripted dialog. The choice made
// inside reaches the callback, and the file is written with both records.
TEST_F(Formaty, WybierzShowsTheFilledListModallyAndHandsOnTheChoice)
{
    tabela = {format("Kadry", "KKK"), format("Place", "NNN")};
    s.onDialog("frmListaFormatow", [](QDialog& d) {
        auto& okno = static_cast<frmListaFormatow&>(d);
        EXPECT_EQ(okno.lstFormat->topLevelItemCount(), 2);
        auto* it = okno.lstFormat->topLevelItem(1);
        okno.lstFormat->setCurrentItem(it);
        it->setSelected(true);
        okno.cmdWybierz_Click();
        return d.result();
    });
    QString nazwa, definicja;
    formaty::WybierzFormat(f, nullptr, [&](const QString& n, const QString& d) {
        nazwa = n;
        definicja = d;
    });
    EXPECT_EQ(nazwa, "Place");
    EXPECT_EQ(definicja, "NNN");
    EXPECT_EQ(readFile(f.sciezka), exportfile::encodeFormat(tabela[0]) + exportfile::encodeFormat(tabela[1]));
}

TEST_F(Formaty, TheEditorsEnterKeys)
{
    tabela = {};
    frmListaFormatow lista(f);
    // With an empty table the editor must add nothing, however its keys are pressed.
    frmEdycjaFormatu ed(f, lista, true, -1, nullptr);
    EXPECT_EQ(ed.windowTitle(), "Edycja formatu");
    EXPECT_EQ(ed.txtWYsluz->objectName(), "txtWYsłuż");
    EXPECT_EQ(ed.txtNazwa->maxLength(), 30);
    EXPECT_EQ(ed.txtDefinicja->maxLength(), 1000);
    EXPECT_EQ(ed.txtnieRCP->maxLength(), 7);
    ed.show();
    QApplication::setActiveWindow(&ed);
    ed.txtNazwa->setFocus();
    QTest::keyClick(ed.txtNazwa, Qt::Key_Return);
    EXPECT_TRUE(ed.txtDefinicja->hasFocus());
    ed.txtDefinicja->setText("KKK");
    // Enter in the definition does not press OK: the editor stays open and the text is unchanged.
    QTest::keyClick(ed.txtDefinicja, Qt::Key_Return);
    EXPECT_TRUE(ed.isVisible());
    EXPECT_EQ(ed.txtDefinicja->text(), "KKK");
    const std::vector<QWidget*> kolejne = {ed.txtWE, ed.txtWY, ed.txtWYsluz, ed.txtRcp, ed.txtnieRCP,
                                           ed.chkUzupelniaj, ed.OKButton};
    // Enter moves focus to the next field in this order, ending on the OK button.
    for (size_t i = 0; i + 1 < kolejne.size(); ++i) {
        kolejne[i]->setFocus();
        QTest::keyClick(kolejne[i], Qt::Key_Return);
        EXPECT_TRUE(kolejne[i + 1]->hasFocus()) << i;
    }
    EXPECT_TRUE(tabela.empty());
}

} // namespace
