// The import window: loading and paging, the conversion's questions, the
// mask files, the window's life cycle and the import run into the archive
// and the event store (through the built libraries).
#include "admin_fixture.h"
#include "frm_import.h"
#include "import_maska.h"
#include "libbind/libbind.h"
#include "okno_glowne.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "testing/biblioteki.h"
#include "velbase/minute_time.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cstdlib>
#include <cstring>

using namespace admin;
using admin_test::AdminFixture;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// Texts of the preview rows in order, for comparing with what a page should show.
QStringList podglad(const frmImport& okno)
{
    QStringList rows;
    for (int i = 0; i < okno.lstPodglad->count(); ++i)
        rows << okno.lstPodglad->item(i)->text();
    return rows;
}

// Lines "linia 1" .. "linia n", CR LF after each.
std::string linie(int n)
{
    std::string s;
    // Numbered from 1, so page checks can name the first and last line of each page.
    for (int i = 1; i <= n; ++i)
        s += "linia " + std::to_string(i) + "\r\n";
    return s;
}

// Holds one frmImport per test, loaded in SetUp; src is a temporary folder outside the program
// tree for files to import.
class ImportWindow : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        // The data path is the program folder, so the window's importy and DANE folders sit under
        // prog.
        globalne().SciezkaDanych = progDir();
        fs::create_directories(prog / "DANE");
        // Form_Load is called directly, so the window holds its starting controls without being
        // shown.
        okno.Form_Load();
    }
    // Loads `bytes` as the file to import.
    void zaladuj(const std::string& bytes, const std::string& name = "we.txt")
    {
        writeFile(src / name, bytes);
        // An ASSERT in this void helper only leaves the helper; the caller carries on.
        ASSERT_TRUE(okno.Laduj_Import(QString::fromStdString((src / name).string())));
        // Loading does not redraw the preview, so the helper shows the page the load left current.
        okno.Pokaz_strone(okno.Strona);
    }
    // The next file dialog of that name picks `path`; records its title
    // and start folder.
    void wybierz(const QString& dialog, const fs::path& path)
    {
        // this is captured so the callback can record the title and folder into the fixture when
        // the window opens its file dialog.
        seams.onDialog(dialog, [this, path](QDialog& d) {
            auto& f = static_cast<QFileDialog&>(d);
            tytulDialogu = f.windowTitle();
            katalogDialogu = f.directory().absolutePath();
            // Selecting the path and returning Accepted makes the window take that path as the
            // dialog's choice.
            f.selectFile(QString::fromStdString(path.string()));
            return int(QDialog::Accepted);
        });
    }

    testing_support::TempDir src;
    frmImport okno;
    QString tytulDialogu;
    QString katalogDialogu;
};

TEST_F(ImportWindow, StartsWithTheStartingMaskAndAnEmptyPreview)
{
    EXPECT_EQ(okno.objectName(), "frmImport");
    EXPECT_EQ(okno.windowTitle(), "Administrator - Import");
    // The starting mask, the one later tests refer to as kMaskaPoczatkowa.
    EXPECT_EQ(okno.txtFormat->text(), "CCC DD MMRRRRggmmKKKOOO");
    EXPECT_EQ(okno.lblStrona->text(), "Strona");
    EXPECT_EQ(okno.lstPodglad->count(), 0);
    EXPECT_EQ(okno.txtFormat->font(), okno.lstPodglad->font());
    // Looked up by object name, so renaming a button breaks this check.
    for (const char* name : {"cmdWstecz", "cmdNaprzod", "cmdZapiszF", "cmdOdczytajF",
                             "cmdImportuj", "cmdKonwertuj", "cmdZamknij"})
        EXPECT_NE(okno.findChild<QPushButton*>(name), nullptr) << name;
}

TEST_F(ImportWindow, PagesHoldThirteenLines)
{
    // Nothing loaded: page 1 of 1, nothing shown.
    QTest::mouseClick(okno.cmdNaprzod, Qt::LeftButton);
    EXPECT_EQ(okno.lblStrona->text(), "Strona 1 z 1");
    EXPECT_EQ(okno.lstPodglad->count(), 0);
    QTest::mouseClick(okno.cmdWstecz, Qt::LeftButton);
    EXPECT_EQ(okno.lblStrona->text(), "Strona 1 z 1");

    zaladuj(linie(13));
    EXPECT_EQ(okno.lblStrona->text(), "Strona 1 z 1");
    EXPECT_EQ(okno.lstPodglad->count(), 13);
    QTest::mouseClick(okno.cmdNaprzod, Qt::LeftButton);
    EXPECT_EQ(okno.lblStrona->text(), "Strona 1 z 1");
    EXPECT_EQ(okno.lstPodglad->count(), 13);

    zaladuj(linie(14));
    EXPECT_EQ(okno.lblStrona->text(), "Strona 1 z 2");
    EXPECT_EQ(okno.lstPodglad->count(), 13);
    EXPECT_EQ(podglad(okno).front(), "linia 1");
    QTest::mouseClick(okno.cmdNaprzod, Qt::LeftButton);
    EXPECT_EQ(okno.lblStrona->text(), "Strona 2 z 2");
    EXPECT_EQ(podglad(okno), QStringList{"linia 14"});
    QTest::mouseClick(okno.cmdNaprzod, Qt::LeftButton);
    EXPECT_EQ(okno.lblStrona->text(), "Strona 2 z 2");
    EXPECT_EQ(podglad(okno), QStringList{"linia 14"});
    QTest::mouseClick(okno.cmdWstecz, Qt::LeftButton);
    EXPECT_EQ(okno.lblStrona->text(), "Strona 1 z 2");
    EXPECT_EQ(podglad(okno).back(), "linia 13");
}

TEST_F(ImportWindow, LoadsLinesAsTheyAreWithEitherLineEnd)
{
    // 1250 bytes: "Łódź" and "żółw"; a blank line inside; LF and CR LF.
    zaladuj("  007 \xa3\xf3\x64\x9f\r\n\nx\xbf\xf3\xb3w\t\n");
    // Linie keeps the raw 1250 bytes and the tab, with either line end stripped; the preview
    // converts them to text.
    EXPECT_EQ(okno.Linie, (std::vector<std::string>{"  007 \xa3\xf3\x64\x9f", "",
                                                    "x\xbf\xf3\xb3w\t"}));
    EXPECT_EQ(podglad(okno), (QStringList{"  007 Łódź", "", "xżółw\t"}));
    EXPECT_EQ(okno.OstatniaStrona, 0);

    // A file whose only line is blank shows nothing.
    zaladuj("     \r\n");
    // The blank line still counts in Linie; the label says page 1 of 1.
    EXPECT_EQ(okno.Linie.size(), 1u);
    EXPECT_EQ(okno.lblStrona->text(), "Strona 1 z 1");
    EXPECT_EQ(okno.lstPodglad->count(), 0);
}

TEST_F(ImportWindow, AFailedLoadKeepsTheLinesAndShowsTheirFirstPage)
{
    zaladuj(linie(20));
    // On page 2 now, so the test can see the failed load reset Strona to 0.
    QTest::mouseClick(okno.cmdNaprzod, Qt::LeftButton);
    ASSERT_EQ(okno.Strona, 1);

    wybierz("dlgPlikImportu", src / "brak.txt");
    seams.answer(seams::Answer::Ok);
    // The chosen file does not exist: one critical box, while the twenty lines loaded before stay.
    QTest::mouseClick(okno.cmdImportuj, Qt::LeftButton);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(lastBox().text.endsWith("Nie można załadować pliku eksportu."))
        << lastBox().text.toStdString();
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_EQ(okno.Linie.size(), 20u);
    EXPECT_EQ(okno.Strona, 0);
    EXPECT_EQ(okno.lblStrona->text(), "Strona 1 z 2");
    EXPECT_EQ(podglad(okno).front(), "linia 1");
}

TEST_F(ImportWindow, TheImportDialogStartsInImportyAndLoadsTheChosenFile)
{
    fs::create_directories(prog / "importy");
    writeFile(prog / "importy" / "dane.txt", linie(3));
    wybierz("dlgPlikImportu", prog / "importy" / "dane.txt");
    QTest::mouseClick(okno.cmdImportuj, Qt::LeftButton);
    EXPECT_EQ(tytulDialogu, "Wczytaj plik do importu...");
    // The dialog starts in the importy folder under the program folder.
    EXPECT_EQ(fs::path(katalogDialogu.toStdString()), prog / "importy");
    EXPECT_EQ(podglad(okno), (QStringList{"linia 1", "linia 2", "linia 3"}));

    // A cancelled dialog changes nothing.
    seams.onDialog("dlgPlikImportu", [](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(okno.cmdImportuj, Qt::LeftButton);
    EXPECT_EQ(okno.Linie.size(), 3u);
}

TEST_F(ImportWindow, ConvertsEveryLineByTheMask)
{
    // With the starting mask each result has 21 characters, the mask's fields with its blanks
    // dropped: 007, 05, 06, 2023, 14, 32, 123, 000; the short line gets zeros for its missing
    // fields and the blank line is all zeros.
    zaladuj("007 05 0620231432123000\r\n007 05\r\n\r\n");
    // Returns true with a result and raises no box.
    ASSERT_TRUE(okno.Konwertuj());
    EXPECT_EQ(okno.Wynik, (std::vector<std::string>{"007050620231432123000",
                                                    "007050000000000000000",
                                                    "000000000000000000000"}));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(ImportWindow, NothingToConvertIsQuiet)
{
    // Nothing loaded and only blank lines both return false; the button then shows no box and
    // makes no archive folder.
    EXPECT_FALSE(okno.Konwertuj());
    QTest::mouseClick(okno.cmdKonwertuj, Qt::LeftButton);
    zaladuj("   \r\n");
    EXPECT_FALSE(okno.Konwertuj());
    QTest::mouseClick(okno.cmdKonwertuj, Qt::LeftButton);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_FALSE(fs::exists(prog / "DANE" / "ARCHIWUM"));
}

TEST_F(ImportWindow, BadCharactersAskAbortRetryIgnore)
{
    // Mask KK feeds two characters into the card field, where letters are refused.
    okno.txtFormat->setText("KK");
    zaladuj("AB\r\n12\r\n");

    // Abort stops at the first bad line and makes Konwertuj return false.
    seams.answer(seams::Answer::Abort);
    EXPECT_FALSE(okno.Konwertuj());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Nieprawidłowe znaki w linii importu.");
    EXPECT_EQ(lastBox().buttons, seams::Buttons::AbortRetryIgnore);
    EXPECT_EQ(lastBox().icon, seams::Icon::Information);
    EXPECT_EQ(lastBox().title, "Administrator");

    // Retry checks the same line again; Ignore lets it through unchanged.
    seams.answer(seams::Answer::Retry);
    seams.answer(seams::Answer::Retry);
    seams.answer(seams::Answer::Ignore);
    EXPECT_TRUE(okno.Konwertuj());
    EXPECT_EQ(seams.boxes.size(), 4u);
    // Results keep 21 characters: the two K characters land right-aligned in the three-character
    // card slot, giving 0AB and 012.
    EXPECT_EQ(okno.Wynik, (std::vector<std::string>{"0000000000000000AB000",
                                                    "000000000000000012000"}));
}

TEST_F(ImportWindow, ARefusedMaskConvertsNothing)
{
    // The dot is not a mask character: the mask is refused before any line is converted, and the
    // message names it.
    okno.txtFormat->setText("DD.MM.RR");
    zaladuj("05.06.03\r\n");
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdKonwertuj, Qt::LeftButton);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Nieprawidłowy znak: . w poleceniu filtru. Import niemożliwy");
    // A refused mask leaves Wynik empty and makes no archive folder.
    EXPECT_TRUE(okno.Wynik.empty());
    EXPECT_FALSE(fs::exists(prog / "DANE" / "ARCHIWUM"));
}

TEST_F(ImportWindow, NoValidMomentMeansNothingToImport)
{
    // The dotted date gives the year 0003: no line the store can hold.
    okno.txtFormat->setText("DD MM RR");
    zaladuj("05.06.03\r\n");
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdKonwertuj, Qt::LeftButton);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Brak poprawnych danych do importu.");
    EXPECT_EQ(lastBox().icon, seams::Icon::Information);
    // Blanks in the mask skip the dots, giving DD 05, MM 06, and RR 03 in the last two digits of
    // the four-digit year slot; the rest stays zero.
    EXPECT_EQ(okno.Wynik, std::vector<std::string>{"000050600030000000000"});
    EXPECT_FALSE(fs::exists(prog / "DANE" / "ARCHIWUM"));
}

// ---- mask files ------------------------------------------------------------

TEST_F(ImportWindow, MaskFileRoundTripKeepsOuterBlanks)
{
    fs::create_directories(prog / "importy");
    // Leading and trailing blanks belong to the mask and must survive saving and reading.
    okno.txtFormat->setText("  CCC DD MMRRRR  ");
    wybierz("dlgZapisFormatu", prog / "importy" / "maska");
    QTest::mouseClick(okno.cmdZapiszF, Qt::LeftButton);
    EXPECT_EQ(tytulDialogu, "Zapis formatu importu...");
    EXPECT_EQ(fs::path(katalogDialogu.toStdString()), prog / "importy");
    // The default extension is added; the content is the mask and CR LF.
    EXPECT_EQ(readFile(prog / "importy" / "maska.if"), "  CCC DD MMRRRR  \r\n");

    // Changed before reading, so the read visibly restores the saved mask.
    okno.txtFormat->setText("KKK");
    wybierz("dlgOdczytFormatu", prog / "importy" / "maska.if");
    QTest::mouseClick(okno.cmdOdczytajF, Qt::LeftButton);
    EXPECT_EQ(tytulDialogu, "Opis formatu importu...");
    EXPECT_EQ(okno.txtFormat->text(), "  CCC DD MMRRRR  ");

    // Saving again replaces the file whole.
    okno.txtFormat->setText("KKK");
    wybierz("dlgZapisFormatu", prog / "importy" / "maska.if");
    QTest::mouseClick(okno.cmdZapiszF, Qt::LeftButton);
    // The shorter mask leaves nothing of the longer one: the file is replaced, not written over in
    // place.
    EXPECT_EQ(readFile(prog / "importy" / "maska.if"), "KKK\r\n");
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(ImportWindow, ReadingAMaskTakesLineOneOnly)
{
    struct Case {
        std::string bytes;
        QString maska;
    };
    // CR LF or LF ends the mask; a file with no line end gives its whole text; an empty file or
    // empty first line clears the field; 1250 bytes become text.
    const Case cases[] = {
        {"KKK\r\nCCC\r\n", "KKK"},
        {"KKK", "KKK"},
        {"KK K\nRRRR\n", "KK K"},
        {"", ""},
        {"\r\nKKK\r\n", ""},
        {"CC\xb9\r\n", "CCą"},  // 1250 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        writeFile(src / "m.if", c.bytes);
        // Reset before each case, so an empty result proves the read cleared the field.
        okno.txtFormat->setText("CCC DD MMRRRRggmmKKKOOO");
        wybierz("dlgOdczytFormatu", src / "m.if");
        QTest::mouseClick(okno.cmdOdczytajF, Qt::LeftButton);
        EXPECT_EQ(okno.txtFormat->text(), c.maska);
    }
}

TEST_F(ImportWindow, MaskFileErrorsAndEmptyMasks)
{
    // A blank mask is not saved: no dialog opens.
    for (const char* maska : {"", "    "}) {
        // An empty and an all-blank mask get the same information box.
        okno.txtFormat->setText(maska);
        seams.answer(seams::Answer::Ok);
        QTest::mouseClick(okno.cmdZapiszF, Qt::LeftButton);
        EXPECT_EQ(lastBox().text, "Brak definicji formatu. Zapis niemożliwy.");
        EXPECT_EQ(lastBox().icon, seams::Icon::Information);
    }
    EXPECT_TRUE(seams.dialogsOpened.isEmpty());

    // A missing file: the file-error box, the field keeps its text.
    okno.txtFormat->setText("CCC");
    wybierz("dlgOdczytFormatu", src / "brak.if");
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdOdczytajF, Qt::LeftButton);
    // startsWith because the message goes on past the part checked here.
    EXPECT_TRUE(lastBox().text.startsWith("Plik  nieistnieje")) << lastBox().text.toStdString();
    EXPECT_EQ(okno.txtFormat->text(), "CCC");

    // Saving into a folder that does not exist.
    wybierz("dlgZapisFormatu", src / "brak" / "m.if");
    seams.answer(seams::Answer::Ok);
    // A critical box, and the missing folder is not created.
    QTest::mouseClick(okno.cmdZapiszF, Qt::LeftButton);
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_FALSE(fs::exists(src / "brak"));

    // A cancelled dialog does nothing.
    seams.onDialog("dlgOdczytFormatu", [](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(okno.cmdOdczytajF, Qt::LeftButton);
    EXPECT_EQ(okno.txtFormat->text(), "CCC");
}

// ---- life cycle --------------------------------------------------------------

TEST_F(ImportWindow, ZamknijHidesAndTheTitleBarUnloadsTheControlsOnly)
{
    // Counts how often the window was shown; each Otworz call runs the handler once.
    int otwarcie = 0;
    // Each Otworz reaches this handler with the window, so the test acts inside the window's modal
    // run.
    seams.onDialog("frmImport", [&](QDialog& d) {
        auto& f = static_cast<frmImport&>(d);
        ++otwarcie;
        if (otwarcie == 1) {
            EXPECT_EQ(f.txtFormat->text(), kMaskaPoczatkowa);
            writeFile(src / "a.txt", linie(20));
            f.Laduj_Import(QString::fromStdString((src / "a.txt").string()));
            f.Pokaz_strone(f.Strona);
            QTest::mouseClick(f.cmdNaprzod, Qt::LeftButton);
            f.txtFormat->setText("KKK");
            f.show();
            // Zamknij only hides, so the second opening finds the same state.
            QTest::mouseClick(f.cmdZamknij, Qt::LeftButton);
            EXPECT_FALSE(f.isVisible());
        } else if (otwarcie == 2) {
            // Hidden, not unloaded: the same page and mask.
            EXPECT_EQ(f.txtFormat->text(), "KKK");
            EXPECT_EQ(f.lblStrona->text(), "Strona 2 z 2");
            EXPECT_EQ(podglad(f).size(), 7);
            f.show();
            f.close();
        } else {
            // Unloaded by the title bar: the controls start again, the lines stay.
            EXPECT_EQ(f.txtFormat->text(), kMaskaPoczatkowa);
            EXPECT_EQ(f.lblStrona->text(), "Strona");
            EXPECT_EQ(f.lstPodglad->count(), 0);
            EXPECT_EQ(f.Strona, 0);
            EXPECT_EQ(f.OstatniaStrona, 0);
            EXPECT_EQ(f.Linie.size(), 20u);
            // Paging again redraws from the kept lines: the label reads page 1 of 1 while the
            // first 13 lines are drawn.
            QTest::mouseClick(f.cmdNaprzod, Qt::LeftButton);
            EXPECT_EQ(f.lblStrona->text(), "Strona 1 z 1");
            EXPECT_EQ(podglad(f).front(), "linia 1");
            EXPECT_EQ(podglad(f).size(), 13);
        }
        // Rejected lets each Otworz return without further work.
        return int(QDialog::Rejected);
    });
    frmImport::Otworz();
    frmImport::Otworz();
    frmImport::Otworz();
    EXPECT_EQ(otwarcie, 3);
}

TEST_F(ImportWindow, TheMainWindowsImportButtonOpensTheWindow)
{
    OknoGlowne glowne;
    seams.onDialog("frmImport", [](QDialog&) { return int(QDialog::Rejected); });
    // The button opens the import window as a dialog, which the handler rejects at once.
    QTest::mouseClick(glowne.cmdImport, Qt::LeftButton);
    EXPECT_EQ(seams.dialogsOpened, QStringList{"frmImport"});
}

// ---- the import run through the libraries -------------------------------------

// A test clock whose wall clock moves on by a second with every second slept.
class ZegarTestowy : public platform::FakeClock {
public:
    // Only whole seconds move the wall clock: 1500 ms adds one second, 999 ms adds none.
    void sleepMs(uint32_t ms) override
    {
        FakeClock::sleepMs(ms);
        wall.second += static_cast<int>(ms / 1000);
    }
};

// One exported event of 8 bytes: a 4-byte minute, a 2-byte card, then type and reader bytes, as
// parsed in zdarzenia.
struct Zdarzenie {
    int32_t minuta;
    uint16_t karta;
    uint8_t typ;
    uint8_t czytnik;
    friend bool operator==(const Zdarzenie&, const Zdarzenie&) = default;
};

std::ostream& operator<<(std::ostream& os, const Zdarzenie& z)
{
    return os << "{" << z.minuta << ", " << z.karta << ", " << int(z.typ) << ", "
              << int(z.czytnik) << "}";
}

// minutesOf's result is dereferenced unchecked, so callers pass only valid moments.
int32_t minuta(int y, int mo, int d, int h, int mi)
{
    return static_cast<int32_t>(*velbase::time::minutesOf(y, mo, d, h, mi));
}

class ImportRun : public ImportWindow {
protected:
    void SetUp() override
    {
        ImportWindow::SetUp();
        // Loads the three libraries the run calls; the test stops if any fails to load.
        ASSERT_TRUE(testing_support::zaladowane(
            admin_test::binDir(), {libbind::Lib::Velbase, libbind::Lib::Velcomm, libbind::Lib::Velevedt}));
        // The folders of the store; ARCHIWUM is the import's to make.
        fs::create_directories(prog / "DANE" / "ODCZYTY");
        fs::create_directories(prog / "DANE" / "MISC");
        // The fixed wall clock gives the day folder 260305 and the first archive name 101507.DAT
        // used by archiwum() and the tests.
        zegar.wall = platform::LocalDateTime{2026, 3, 5, 10, 15, 7, 0, 4};
    }

    // The live events of one reader, through the event store library.
    std::vector<Zdarzenie> zdarzenia(int czytnik)
    {
        const std::string dane = (prog / "DANE").string();
        // Points the event library at DANE before exporting.
        EXPECT_EQ(libbind::SetDir(dane), 0);
        // Every card flag set and only the one reader's flag, so the export returns that reader's
        // events for all cards.
        std::array<uint8_t, 1000> karty;
        karty.fill(1);
        std::array<uint8_t, 251> czytniki{};
        czytniki[czytnik] = 1;
        const std::string plik = (src / "export.bin").string();
        EXPECT_EQ(libbind::ExportEvents(plik, 0, 0x3FFFFFF, karty.data(), czytniki.data(), nullptr), 0);
        const std::string bajty = readFile(plik);
        std::vector<Zdarzenie> wynik;
        // Only whole 8-byte records are read; memcpy takes the minute and card bytes in host
        // order.
        for (size_t i = 0; i + 8 <= bajty.size(); i += 8) {
            Zdarzenie z{};
            std::memcpy(&z.minuta, bajty.data() + i, 4);
            std::memcpy(&z.karta, bajty.data() + i + 4, 2);
            z.typ = static_cast<uint8_t>(bajty[i + 6]);
            z.czytnik = static_cast<uint8_t>(bajty[i + 7]);
            wynik.push_back(z);
        }
        return wynik;
    }

    fs::path archiwum(const std::string& nazwa) const
    {
        return prog / "DANE" / "ARCHIWUM" / "260305" / nazwa;
    }

    // ScopedClock installs zegar for the fixture's lifetime, so the window's sleeps and time reads
    // use it.
    ZegarTestowy zegar;
    platform::ScopedClock scoped{zegar};
};

TEST_F(ImportRun, MergesExactlyItsEventsAndKeepsEveryLineInTheArchive)
{
    // Two events of card 123, one of card 45, then a duplicate and an impossible date.
    zaladuj("007 05 0320261015123000\r\n"
            "007 05 0320261730123001\r\n"
            "007 04 0320260800045000\r\n"
            "007 05 0320261015123000\r\n"   // the same event again
            "007 30 0220260800045000\r\n"); // 30 February
    // One Ok for the success box, one for the skipped-lines box.
    seams.answer(seams::Answer::Ok);
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdKonwertuj, Qt::LeftButton);

    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Importowanie do bazy danych zakończone sukcesem!");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Information);
    EXPECT_EQ(seams.boxes[1].text, "Pominięto linie z nieprawidłową datą lub godziną: 1.");
    EXPECT_EQ(seams.boxes[1].icon, seams::Icon::Information);
    EXPECT_EQ(okno.prgBar->value(), 0);
    EXPECT_EQ(globalne().OstatniWynik, 0);

    // The archive keeps all five converted lines, duplicate and bad date included, each ending in
    // CR LF.
    EXPECT_EQ(readFile(archiwum("101507.DAT")), "007050320261015123000\r\n"
                                                "007050320261730123001\r\n"
                                                "007040320260800045000\r\n"
                                                "007050320261015123000\r\n"
                                                "007300220260800045000\r\n");
    // The store holds three events in time order: the duplicate merged and 30 February skipped;
    // the last three digits become the type.
    EXPECT_EQ(zdarzenia(7), (std::vector<Zdarzenie>{{minuta(2026, 3, 4, 8, 0), 45, 0, 7},
                                                    {minuta(2026, 3, 5, 10, 15), 123, 0, 7},
                                                    {minuta(2026, 3, 5, 17, 30), 123, 1, 7}}));
    // No sleep: the archive name was free.
    EXPECT_EQ(zegar.sleeps, 0u);
}

TEST_F(ImportRun, ASecondImportInTheSameSecondKeepsTheFirstArchiveFile)
{
    zaladuj("007 05 0320261015123000\r\n");
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdKonwertuj, Qt::LeftButton);
    ASSERT_TRUE(fs::exists(archiwum("101507.DAT")));

    // The second import comes in the same clock second, with an LF-only line.
    zaladuj("007 06 0320260700045002\n");
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdKonwertuj, Qt::LeftButton);

    // 101507 is taken, so the run sleeps once for 1000 ms, which ZegarTestowy turns into one
    // second, and writes 101508.
    EXPECT_EQ(readFile(archiwum("101507.DAT")), "007050320261015123000\r\n");
    EXPECT_EQ(readFile(archiwum("101508.DAT")), "007060320260700045002\r\n");
    EXPECT_EQ(zegar.sleeps, 1u);
    EXPECT_EQ(zegar.slept, 1000u);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(zdarzenia(7), (std::vector<Zdarzenie>{{minuta(2026, 3, 5, 10, 15), 123, 0, 7},
                                                    {minuta(2026, 3, 6, 7, 0), 45, 2, 7}}));
}

TEST_F(ImportRun, AnIgnoredBadLineMakesTheConversionRefuseTheWholeFile)
{
    // A mask ending in KK, with no type field.
    okno.txtFormat->setText("CCC DD MMRRRRggmmKK");
    zaladuj("007 05 0320261015AB\r\n007 05 032026101512\r\n");
    // Ignore lets the AB line through the conversion, then the whole file is refused before the
    // store.
    seams.answer(seams::Answer::Ignore);
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdKonwertuj, Qt::LeftButton);

    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Nieprawidłowe znaki w linii importu.");
    EXPECT_EQ(seams.boxes[1].text, "Błędne dane importu. Import do bazy danych wstrzymany.");
    EXPECT_EQ(globalne().OstatniWynik, 13);
    // The archive is still written: AB sits right-aligned in the card slot as 0AB and 12 becomes
    // 012, while the store gets no events.
    EXPECT_EQ(readFile(archiwum("101507.DAT")), "0070503202610150AB000\r\n"
                                                "007050320261015012000\r\n");
    EXPECT_TRUE(zdarzenia(7).empty());
}

TEST_F(ImportRun, AnArchiveFolderThatCannotBeEnteredEndsTheRun)
{
    // A plain file named ARCHIWUM takes the folder's place, so the run stops with a critical box
    // and writes no events.
    writeFile(prog / "DANE" / "ARCHIWUM", "not a folder");
    zaladuj("007 05 0320261015123000\r\n");
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdKonwertuj, Qt::LeftButton);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Brak dostępu do katalogu archiwum");
    EXPECT_EQ(lastBox().icon, seams::Icon::Critical);
    EXPECT_TRUE(zdarzenia(7).empty());
}

TEST_F(ImportRun, AnExistingDayFolderIsUsedAsItIs)
{
    // A lower-case archiwum with the day folder already exists; the run uses it instead of making
    // ARCHIWUM.
    fs::create_directories(prog / "DANE" / "archiwum" / "260305");
    writeFile(prog / "DANE" / "archiwum" / "260305" / "101507.dat", "kept");
    zaladuj("007 05 0320261015123000\r\n");
    seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdKonwertuj, Qt::LeftButton);
    EXPECT_EQ(readFile(prog / "DANE" / "archiwum" / "260305" / "101507.dat"), "kept");
    // The existing 101507.dat counts as taken though its case differs, so the new file is
    // 101508.DAT and the old content stays.
    EXPECT_EQ(readFile(prog / "DANE" / "archiwum" / "260305" / "101508.DAT"),
              "007050320261015123000\r\n");
    EXPECT_FALSE(fs::exists(prog / "DANE" / "ARCHIWUM"));
    EXPECT_EQ(zdarzenia(7).size(), 1u);
}


// What the run does with a file as a user's editor or another recorder
// leaves it: the events of one reader per file, in UTF-8 with a byte-order
// mark or in code page 1250.
struct PlikImportu {
    const char* nazwa;
    std::string bajty;
    // Box texts in order; one Ok is queued per entry.
    std::vector<std::string> komunikaty;
    std::string archiwum; // empty: no archive file is written
    // Events of reader 7 expected in the store afterwards.
    std::vector<Zdarzenie> czytnik7;
};

class ImportFiles : public ImportRun, public ::testing::WithParamInterface<PlikImportu> {};

TEST_P(ImportFiles, ImportOrRefusal)
{
    const PlikImportu& p = GetParam();
    zaladuj(p.bajty);
    // One Ok per expected box, so every box the run raises is answered.
    for (size_t i = 0; i < p.komunikaty.size(); ++i)
        seams.answer(seams::Answer::Ok);
    QTest::mouseClick(okno.cmdKonwertuj, Qt::LeftButton);

    std::vector<std::string> komunikaty;
    for (const auto& box : seams.boxes)
        komunikaty.push_back(box.text.toStdString());
    EXPECT_EQ(komunikaty, p.komunikaty);
    if (p.archiwum.empty()) {
        // A refused file leaves no archive folder and nothing under ODCZYTY.
        EXPECT_FALSE(fs::exists(prog / "DANE" / "ARCHIWUM"));
        EXPECT_TRUE(fs::is_empty(prog / "DANE" / "ODCZYTY"));
    } else {
        EXPECT_EQ(readFile(archiwum("101507.DAT")), p.archiwum);
    }
    EXPECT_EQ(zdarzenia(7), p.czytnik7);
}

const std::string kSukces = "Importowanie do bazy danych zakończone sukcesem!";

// Readers are listed in the order first met, such as 007, 008, 012; a byte-order mark before the
// first line is skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, ImportFiles,
    ::testing::Values(
        PlikImportu{"TwoReaders",
                    "007 05 0320261015123000\r\n"
                    "008 05 0320261016123000\r\n"
                    "007 05 0320261730123001\r\n"
                    "012 05 0320261730123001\r\n",
                    {"Plik importu zawiera zdarzenia kilku czytników: 007, 008, 012.\n"
                     "Jeden plik importu może zawierać zdarzenia tylko jednego czytnika. "
                     "Import do bazy danych wstrzymany."},
                    "",
                    {}},
        // A line of reader 000 after the first reader is another reader to
        // the conversion; before it, it names none.
        PlikImportu{"ReaderZeroAfterAReader",
                    "007 05 0320261015123000\n000 05 0320261016123000\n",
                    {"Plik importu zawiera zdarzenia kilku czytników: 007, 000.\n"
                     "Jeden plik importu może zawierać zdarzenia tylko jednego czytnika. "
                     "Import do bazy danych wstrzymany."},
                    "",
                    {}},
        PlikImportu{"ByteOrderMark",
                    "\xEF\xBB\xBF" "007 05 0320261015123000\n007 05 0320261730123001\n",
                    {kSukces},
                    "007050320261015123000\r\n007050320261730123001\r\n",
                    {{minuta(2026, 3, 5, 10, 15), 123, 0, 7},
                     {minuta(2026, 3, 5, 17, 30), 123, 1, 7}}},
        // "Łódź" in 1250 after the last mask column, "ż" in a skipped one.
        PlikImportu{"CodePage1250",
                    "007\xbf" "05 0320261015123000 \xa3\xf3\x64\x9f\r\n",
                    {kSukces},
                    "007050320261015123000\r\n",
                    {{minuta(2026, 3, 5, 10, 15), 123, 0, 7}}}),
    [](const ::testing::TestParamInfo<PlikImportu>& info) { return info.param.nazwa; });

} // namespace
