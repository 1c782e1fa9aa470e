// Eksportuj of the main window and Wybierz of the export editor, on the
// program's own tables and files, through libvelevedt.so.
#include "rejestr_okien.h"
#include "admindata/plik_pracownika.h"
#include "eksport_fixture.h"
#include "eksporty.h"
#include "eksportuj.h"
#include "eventstore/codec.h"
#include "frm_edycja_eksportu.h"
#include "frm_eksportuj/frm_eksportuj.h"
#include "frm_root.h"
#include "libbind/libbind.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>

using namespace eksport;
using namespace eksport_test;

namespace {

// A main window with what one export needs: card 7, reader 003 named Brama and marked RCP, the
// format Kadry, and definition 003.EXP writing to wynik.txt in the program folder. There are also
// two events from March 2004.
class Eksportowanie : public EksportFixture {
protected:
    Eksportowanie()
    {
        // A non-empty ZELVARO_BIN_DIR chooses the folder libbind loads from; otherwise
        // ZELVARO_TEST_BIN is used.
        const char* bin = std::getenv("ZELVARO_BIN_DIR");
        libbind::setDirectory(bin && *bin ? bin : ZELVARO_TEST_BIN);
        admindata::EmployeeFile p;
        p.surname = cp("Łękawska");
        p.firstName = cp("Anna");
        p.plan = "****";
        p.history = {{100, 7}};
        // The surname in code page 1250 gives the file LEKAWSKA.007, with the card number as the
        // extension.
        writeFile(prog.dane() / "PERSONEL" / "LEKAWSKA.007", admindata::zapiszPlikPracownika(p));
        fs::create_directories(prog.dane() / "CZYTNIKI" / "Czytnik.003");
        writeFile(prog.dane() / "CZYTNIKI" / "Czytnik.003" / "NAZWA.DAT", "Brama\r\n");
        writeFile(prog.dane() / "CZYTNIKI" / "Czytnik.003" / "RCP.FLG", "");
        exportfile::ExportFormat f;
        f.name = "Kadry";
        f.definition = "KKK$;$DD$.$MM$.$RRRR$;$gg$:$mm$;$NNNNNNNNNN$;$VVVVV$;$TTT$;$O";
        // With zeroFill set to -1, card 7 fills KKK as 007. An entry prints as 1, an exit as 2,
        // and an RCP reader as RCP.
        f.zeroFill = -1;
        f.entryCode = "1";
        f.exitCode = "2";
        f.rcpReaderText = "RCP";
        f.otherReaderText = "---";
        writeFile(eksporty("FORMAT.DAT"), exportfile::encodeFormat(f));
        exportfile::ExportDefinition d;
        // The format name differs in case and has trailing blanks, so the export has to find Kadry
        // by a lookup that ignores both.
        d.name = "Płace";
        d.formatName = "KADRY  ";
        d.path = (prog.path() / "wynik.txt").string();
        d.overwrite = -1;
        writeFile(eksporty("003.EXP"), exportfile::encodeDefinition(d));

        // Two events of card 7 on 5 March 2004, at 08:03 and 16:00. The third fields, 0 and 1,
        // come out in the file as the entry code 1 and the exit code 2.
        std::vector<eventstore::EventRecord> z = {{minuta(2004, 3, 5, 8, 3), 7, 0}, {minuta(2004, 3, 5, 16, 0), 7, 1}};
        writeFile(prog.dane() / "ODCZYTY" / eventstore::eventFileName(z.back().minute, 3),
                  eventstore::encodeEventRecords(z));

        okno.WczytajListy();
        okno.ustawSortowanie(true);
        // The period covers all of March 2004, so both events fall inside it.
        okno.dtpOd->setDate(QDate(2004, 3, 1));
        okno.dtpDo->setDate(QDate(2004, 3, 31));
        okno.show();
    }
    // Converts a date and time through the library itself, so the event times match what the
    // library decodes.
    static int32_t minuta(int r, int m, int d, int g, int min)
    {
        return libbind::velbase().ZGRB_DateToLong(r, static_cast<uint8_t>(m), static_cast<uint8_t>(d),
                                                  static_cast<uint8_t>(g), static_cast<uint8_t>(min));
    }
    void wybierz(int row) { okno.lstEksport->topLevelItem(row)->setSelected(true); }

    frmRoot okno;
};

TEST_F(Eksportowanie, EksportujWritesTheLinesOfTheSelectedDefinition)
{
    ASSERT_EQ(okno.lstEksport->topLevelItemCount(), 1);
    wybierz(0);
    bool wylaczone = false;
    // Each pump during the export notes whether the window was disabled at that moment.
    seams.onPump = [&](int) { wylaczone = wylaczone || !okno.isEnabled(); };
    QTest::mouseClick(okno.cmdEksportuj, Qt::LeftButton);
    EXPECT_TRUE(seams.boxes.empty());
    // Card 007, date, time, the surname padded to the ten N's, the reader name in the five V's,
    // RCP for the reader, then 1 or 2; each line ends in CR LF.
    EXPECT_EQ(readFile(prog.path() / "wynik.txt"),
              cp("007;05.03.2004;08:03;Łękawska  ;Brama;RCP;1\r\n007;05.03.2004;16:00;Łękawska  ;Brama;RCP;2\r\n"));
    EXPECT_TRUE(wylaczone);
    EXPECT_TRUE(okno.isEnabled());
    // After the export, the export window stays loaded in the registry but hidden.
    ASSERT_TRUE(seams::programWindows().isLoaded<frm_eksportuj::frmEksportuj>());
    EXPECT_FALSE(seams::programWindows().get<frm_eksportuj::frmEksportuj>().isVisible());
    // The library's records stay in the program's TEMP.
    int tymczasowe = 0;
    for (const auto& e : fs::directory_iterator(prog.path() / "TEMP"))
        tymczasowe += e.path().extension() == ".tmp" && fs::file_size(e.path()) == 16;
    EXPECT_EQ(tymczasowe, 1);
}

TEST_F(Eksportowanie, NoRowSelectedOrADeletedFormatGetTheMessage)
{
    const QString tekst =
        "Brak definicji formatu eksportu.\rPrzydzielony format został usunięty, proszę przydzielić nowy.";
    okno.lstEksport->clearSelection();
    // Each expected box is answered Ok in advance of its click.
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdEksportuj, Qt::LeftButton);
    wybierz(0);
    // Giving the only format the deleted marker makes it a deleted format without touching the
    // file.
    globalne().TabelaFormatow[0].definition = "xkoniecx";
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdEksportuj, Qt::LeftButton);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, tekst);
    EXPECT_EQ(seams.boxes[1].text, tekst);
    // Neither attempt creates the output file.
    EXPECT_FALSE(fs::exists(prog.path() / "wynik.txt"));
}

TEST_F(Eksportowanie, AnEmptyPathAsksThroughTheSaveDialogAndTheDefinitionFileStays)
{
    // The definition is rewritten with an empty path and its bytes are kept, so the end of the
    // test can check that asking for a file did not rewrite it.
    exportfile::ExportDefinition d = *exportfile::decodeDefinition(readFile(eksporty("003.EXP")));
    d.path = "";
    const std::string bajty = exportfile::encodeDefinition(d);
    writeFile(eksporty("003.EXP"), bajty);
    const fs::path wybrany = prog.path() / "EKSPORTY.TXT" / "wybrany.txt";
    fs::create_directories(wybrany.parent_path());
    seams.onDialog("Plik", [&](QDialog& dlg) {
        auto& p = static_cast<QFileDialog&>(dlg);
        // The save dialog has to open in EKSPORTY.TXT under the program folder; choosing
        // wybrany.txt then accepts it.
        EXPECT_EQ(fs::path(p.directory().absolutePath().toStdString()), wybrany.parent_path());
        p.selectFile(QString::fromStdString(wybrany.string()));
        return int(QDialog::Accepted);
    });
    wybierz(0);
    QTest::mouseClick(okno.cmdEksportuj, Qt::LeftButton);
    // Two lines of 45 bytes each: 4 for the card and separator, 11 for the date, 6 for the time,
    // 11 for the surname, 6 for the reader, 4 for RCP, 1 for the code and 2 for CR LF.
    EXPECT_EQ(readFile(wybrany).size(), 2u * 45);
    EXPECT_EQ(readFile(eksporty("003.EXP")), bajty);
}

TEST_F(Eksportowanie, WybierzInTheExportEditorFillsTheFormatLabels)
{
    globalne().FlagaDodawania = true;
    frmEdycjaEksportu edytor;
    // The format list is answered by picking its only row and calling cmdWybierz_Click directly;
    // the dialog's own result is returned.
    seams.onDialog("frmListaFormatow", [](QDialog& d) {
        auto& lista = static_cast<formaty::frmListaFormatow&>(d);
        EXPECT_EQ(lista.lstFormat->topLevelItemCount(), 1);
        auto* it = lista.lstFormat->topLevelItem(0);
        lista.lstFormat->setCurrentItem(it);
        it->setSelected(true);
        lista.cmdWybierz_Click();
        return d.result();
    });
    QTest::mouseClick(edytor.cmdWybierz, Qt::LeftButton);
    // The editor now shows the chosen format's name and definition, as read from FORMAT.DAT.
    EXPECT_EQ(edytor.lblNazwaF->text(), "Kadry");
    EXPECT_EQ(edytor.lblFormat->text(), "KKK$;$DD$.$MM$.$RRRR$;$gg$:$mm$;$NNNNNNNNNN$;$VVVVV$;$TTT$;$O");
}

} // namespace
