// "&Drukuj" on the main window: the passage list shown goes to the channel
// the printer box names, through the port window bound to the program's
// port values; and the hidden game opened by typing into the employee list.
#include "rejestr_okien.h"
#include "jz_fixture.h"
#include "jz_wydruk/drukuj_raport.h"
#include "podlacz_wydruk.h"
#include "seams/drukowanie.h"
#include "wydruk/frm_wybor_drukarki.h"
#include "wydruk/powierzchnie.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace jz_test;

// The 11 bytes that the port output for ogonki table 2 is expected to begin with.
const std::string kKody("\x1b\x40\x1b\x30\x1b\x50\x1b\x70\x30\x1b\x0f", 11);

// The fixed passage rows, with cells in the list's column order. lista repeats them when more rows
// are asked for.
const std::vector<QStringList> kWiersze = {
    {"01-12-2026 Wt", "001", "Wejście główne budynku", "07:58", "", "001", "Nowak", "Jan"},
    {"01-12-2026 Wt", "002", "Brama", "", "07:45Sł.", "012", "Wójcik", "Zofia"},
    {"06-12-2026 N ", "003", "Magazyn", "10:00", "", "123", "Żak", "Łucja"},
};

// What a port window does when it opens.
enum class Port { Zamknij, Anuluj, Drukuj };

// Runs the main window with the file-save and port dialogs answered by the test. Each save request
// is recorded in zapisy and answered with plikDoZapisu, where nullopt acts as a cancelled dialog.
class Drukuj : public JzFixture {
protected:
    Drukuj()
    {
        hooks.zapiszPlik = [this](const seams::ZapisPliku& z) -> std::optional<QString> {
            zapisy.push_back(z);
            return plikDoZapisu;
        };
        seams::setDrukowanieHooks(&hooks);
        fs::create_directories(tmp.path() / "wyjscie");
    }
    ~Drukuj() override
    {
        // Both hooks are cleared so that no later test meets this fixture's answers or a surface
        // factory that a test installed.
        seams::setDrukowanieHooks(nullptr);
        wydruk::ustawFabrykePowierzchni(nullptr);
    }

    // The main window after its start-up with these printers, showing a
    // passage list of `wierszy` rows (the fixed rows, repeated).
    jz::frmRoot& lista(const QStringList& drukarki = {"A", "B", "C"}, int wierszy = 3)
    {
        // The printers go in before the start-up fills the box. With A, B and C, positions 0 to 2
        // are printers, 3 is the port and 4 is the file. With no printers, 0 is the port and 1 the
        // file.
        seams.setPrinters(drukarki);
        jz::frmRoot& w = uruchom();
        for (int i = 0; i < wierszy; ++i)
            w.lstRaport->addTopLevelItem(new QTreeWidgetItem(kWiersze[static_cast<size_t>(i) % kWiersze.size()]));
        w.lblOkres->setText("01-12-2026 do 06-12-2026");
        return w;
    }
    void drukuj(int pozycja)
    {
        okno->cboDrukarka->setCurrentIndex(pozycja);
        okno->cmdDrukuj->click();
    }
    // The port window's next opening: the options to click, the port to
    // type (none: leave the box), then how it is left.
    void portOtworzy(Port jak, int lpt = -1, int standard = -1, std::optional<QString> wpisz = std::nullopt)
    {
        // The handler counts each opening and works the options in this order: standard, port,
        // typed name, then the button. Port::Zamknij clicks nothing and hands back the dialog's
        // result as it stands.
        seams.onDialog("frmWyborDrukarki", [=, this](QDialog& d) {
            ++oknaPortu;
            EXPECT_EQ(d.windowTitle(), "Duvuvedu - wybór portu");
            if (standard >= 0)
                d.findChild<QRadioButton*>(QString("optFont(%1)").arg(standard))->click();
            if (lpt >= 0)
                d.findChild<QRadioButton*>(QString("optLPT(%1)").arg(lpt))->click();
            if (wpisz)
                d.findChild<QLineEdit*>("txtLpt")->setText(*wpisz);
            if (jak == Port::Drukuj)
                d.findChild<QPushButton*>("cmdDrukuj")->click();
            else if (jak == Port::Anuluj)
                d.findChild<QPushButton*>("cmdAnuluj")->click();
            return d.result();
        });
    }

    // The printout module's own output for the rows the window shows, run
    // apart from the window: to a file, or to a port in `tabela`.
    std::string wzorzec(bool port, uint8_t tabela = 0)
    {
        // Both routes end in this one file: the port window's other port names it, and the save
        // hook is pointed at it for the file route.
        const fs::path cel = tmp.path() / "wzorzec.txt";
        QComboBox cbo;
        cbo.addItems({"Drukuj w trybie tekstowym, bezpośrednio do portu", "Drukuj do pliku ASCII"});
        cbo.setCurrentIndex(port ? 0 : 1);
        // numer 3 selects the other port, whose name, inny, is the target file.
        uint8_t kanal = 0, numer = 3, standard = tabela;
        QString nazwa, inny = QString::fromStdString(cel.string());
        const QString sciezka = progDir();
        const QString czcionka = "Courier New CE";
        wydruk::frmWyborDrukarki oknoPortu;
        oknoPortu.Powiaz({&nazwa, &numer, &standard, &inny, &kanal});
        oknoPortu.ZastosujUstawienia();
        jz::DrukowanieRaportu d;
        QTreeWidget* l = okno->lstRaport;
        d.zrodlo.cboDrukarka = &cbo;
        d.zrodlo.lblRaport = [] { return QString("Raport JZ za okres :"); };
        d.zrodlo.lblOkres = [] { return QString("01-12-2026 do 06-12-2026"); };
        d.zrodlo.wierszy = [l] { return l->topLevelItemCount(); };
        d.zrodlo.CzytajZListy = [l](int k, int w) { return l->topLevelItem(w - 1)->text(k - 1); };
        d.ustawienia = {&kanal, &nazwa, &standard, &sciezka, &czcionka, "Raderuri zuzuvuz"};
        d.oknoPortu = [&oknoPortu]() -> wydruk::frmWyborDrukarki& { return oknoPortu; };
        d.raportBledu = [](int n, const std::string&, const std::string& t, bool) {
            ADD_FAILURE() << n << " " << t;
            return true;
        };
        const std::optional<QString> plik = plikDoZapisu;
        plikDoZapisu = QString::fromStdString(cel.string());
        portOtworzy(Port::Drukuj);
        d.DrukujRaport();
        // The caller's save answer is put back, and this run's records and port-window count are
        // cleared. The test then counts only the window's own printout.
        plikDoZapisu = plik;
        zapisy.clear();
        oknaPortu = 0;
        const std::string wynik = readFile(cel);
        fs::remove(cel);
        EXPECT_FALSE(wynik.empty());
        return wynik;
    }

    fs::path wyjscie(const std::string& nazwa) const { return tmp.path() / "wyjscie" / nazwa; }
    QString q(const fs::path& p) const { return QString::fromStdString(p.string()); }

    seams::DrukowanieHooks hooks;
    std::optional<QString> plikDoZapisu;
    std::vector<seams::ZapisPliku> zapisy;
    int oknaPortu = 0;
};

TEST_F(Drukuj, TheFileChannelReplacesTheFileWithTheListShown)
{
    jz::frmRoot& w = lista();
    // A 5000-byte file is already there, so the contents match the module's output only if it is
    // replaced, not appended to.
    const fs::path plik = prog.path() / "RAPORTY.TXT" / "Raport_obecności.txt";
    writeFile(plik, std::string(5000, 'x'));
    const std::string oczekiwany = wzorzec(false);
    plikDoZapisu = q(plik);
    // With three printers, position 4 is the file entry.
    drukuj(4);
    EXPECT_EQ(readFile(plik), oczekiwany);
    // rfind at position 0 checks that the output starts with the heading line.
    EXPECT_EQ(oczekiwany.rfind(cp("Raport JZ za okres :  01-12-2026 do 06-12-2026\r\n"), 0), 0u);
    // The reader's name is cut to its first 16 characters, followed by a blank.
    EXPECT_NE(oczekiwany.find(cp("Wejście główne b ")), std::string::npos);
    ASSERT_EQ(zapisy.size(), 1u);
    EXPECT_EQ(zapisy[0].nazwa, "Raport_obecności.txt");
    // Canonical paths are compared so that links in the temporary folder do not matter.
    EXPECT_EQ(QDir(zapisy[0].katalog).canonicalPath(), QDir(q(prog.path() / "RAPORTY.TXT")).canonicalPath());
    EXPECT_EQ(jz::globalne().KanalWydruku, 2);
    EXPECT_EQ(oknaPortu, 0);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(w.lstRaport->topLevelItemCount(), 3);
}

TEST_F(Drukuj, ThePortSettingsOfTheWindowGoToJzIniAndComeBackAtTheNextStart)
{
    lista();
    const fs::path port = wyjscie("port");
    const std::string oczekiwany = wzorzec(true, 2);
    ASSERT_EQ(oczekiwany.substr(0, kKody.size()), kKody);
    // "Inny" typed with blanks around it.
    portOtworzy(Port::Drukuj, 3, 2, "  " + q(port) + "  ");
    // With three printers, position 3 is the port entry.
    drukuj(3);
    EXPECT_EQ(oknaPortu, 1);
    EXPECT_EQ(readFile(port), oczekiwany);
    const jz::JzGlobals& g = jz::globalne();
    EXPECT_EQ(g.KanalWydruku, 1);
    EXPECT_EQ(g.WyborPortu, 3);
    EXPECT_EQ(g.StandardOgonkow, 2);
    EXPECT_EQ(g.NazwaPortu, q(port));
    EXPECT_TRUE(seams.boxes.empty());

    // Closing with Yes writes JZ.INI.
    seams.answer(seams::Answer::Yes);
    okno->cmdZamknij->click();
    const std::string zapis = readFile(ini());
    // [DRUKARKA] holds the box position, 3, and [INNY] holds the typed name with its blanks
    // trimmed.
    EXPECT_NE(zapis.find("[DRUKARKA]=3\r\n\r\n#WYBRANY PORT LPT\r\n[LPT]=3\r\n[INNY]=" + port.string() + "\r\n"),
              std::string::npos)
        << zapis;
    EXPECT_NE(zapis.find("[OGONKI]= 2 \r\n"), std::string::npos);
    // The file is exactly the 19 lines that trescPlikuINI lays out.
    EXPECT_EQ(std::count(zapis.begin(), zapis.end(), '\n'), 19);

    // The next run: the port window holds the same choice before it is shown.
    okno.reset();
    // The next start-up begins from fresh values and no loaded window, so every choice checked
    // below must come back from JZ.INI.
    jz::resetGlobalne();
    instancja::Zwolnij("JZ");
    seams.boxes.clear();
    lista();
    // The start-up has already loaded the port window, so this returns it hidden and bound.
    wydruk::frmWyborDrukarki& okienko = jz::OknoPortu();
    EXPECT_FALSE(okienko.isVisible());
    EXPECT_TRUE(okienko.optLPT[3]->isChecked());
    EXPECT_TRUE(okienko.txtLpt->isEnabled());
    EXPECT_EQ(okienko.txtLpt->text(), q(port));
    EXPECT_TRUE(okienko.optFont[2]->isChecked());
    EXPECT_EQ(jz::globalne().NazwaPortu, q(port));
    EXPECT_EQ(okno->cboDrukarka->currentIndex(), 3);
    // Old contents show that the port is overwritten.
    writeFile(port, "stare");
    // No option is clicked, so the choice read back from JZ.INI is what prints.
    portOtworzy(Port::Drukuj);
    okno->cmdDrukuj->click();
    EXPECT_EQ(readFile(port), oczekiwany);
    EXPECT_FALSE(okienko.isVisible());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Drukuj, APrinterPortGoesToItsStandIn)
{
    const fs::path lpt = wyjscie("lpt2");
    // LPT2, option index 1, is routed to a file through this environment variable, which is
    // removed again before the checks.
    setenv("ZELVARO_LPT2", lpt.c_str(), 1);
    lista();
    const std::string oczekiwany = wzorzec(true, 0);
    portOtworzy(Port::Drukuj, 1);
    drukuj(3);
    unsetenv("ZELVARO_LPT2");
    // The port name kept is the lower-case device name, not the file it was routed to.
    EXPECT_EQ(jz::globalne().NazwaPortu, "lpt2");
    EXPECT_EQ(readFile(lpt), oczekiwany);
    EXPECT_TRUE(seams.boxes.empty());
}

// The printout's own tests hold the channel of each entry; here the box as
// the program fills it without a printer, and the channel the program keeps.
TEST_F(Drukuj, WithoutAPrinterTheBoxHoldsTheTwoEntriesAndACancelPrintsNothing)
{
    // Each case gives the box position to print from, how the port window is left, the port
    // windows and saves expected, and the channel kept. Channel 3 means the port window was
    // cancelled.
    struct Przypadek {
        const char* nazwa;
        QStringList drukarki;
        int pozycja;
        Port port;
        int okien, zapisow;
        uint8_t kanal;
    } przypadki[] = {
        {"no printer, the port window closed", {}, 0, Port::Zamknij, 1, 0, 3},
        {"no printer, the save dialog cancelled", {}, 1, Port::Drukuj, 0, 1, 2},
    };
    int wydrukow = 0;
    wydruk::PowierzchniaZapisujaca zapis(60);
    // Counting the surfaces made shows that no printer printout starts in either case.
    wydruk::ustawFabrykePowierzchni([&](const QString&, const QString&) {
        ++wydrukow;
        return std::make_unique<wydruk::PowierzchniaPosrednia>(zapis);
    });
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        jz::resetGlobalne();
        instancja::Zwolnij("JZ");
        lista(p.drukarki);
        zapisy.clear();
        oknaPortu = 0;
        // In the second case the port window never opens, so its handler goes unused.
        portOtworzy(p.port, 0);
        drukuj(p.pozycja);
        EXPECT_EQ(oknaPortu, p.okien);
        EXPECT_EQ(static_cast<int>(zapisy.size()), p.zapisow);
        EXPECT_EQ(jz::globalne().KanalWydruku, p.kanal);
        okno.reset();
    }
    EXPECT_EQ(wydrukow, 0);
    // Neither the output folder nor the report folder receives a file.
    EXPECT_TRUE(fs::is_empty(tmp.path() / "wyjscie"));
    EXPECT_FALSE(fs::exists(prog.path() / "RAPORTY.TXT" / "Raport_obecności.txt"));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(Drukuj, APortThatCannotBeOpenedShowsTheFileError)
{
    lista();
    // The folder "nie ma" does not exist, so the port cannot be opened.
    const fs::path zly = tmp.path() / "nie ma" / "port";
    portOtworzy(Port::Drukuj, 3, -1, " " + q(zly));
    // Ok answers the file error box.
    seams.answer(seams::Answer::Ok);
    drukuj(3);
    ASSERT_EQ(seams.boxes.size(), 1u);
    // The message shows the typed name without its leading blank.
    EXPECT_TRUE(lastBox().text.contains("Błąd zapisu do urządzenia :" + q(zly))) << lastBox().text.toStdString();
    EXPECT_EQ(lastBox().title, "Raderuri zuzuvuz");
    EXPECT_FALSE(fs::exists(zly));
}

// The paging is the printout's own; here the printer the box names, the
// font of JZ.INI, the rows and period of the window, and the program's title
// on the printer error box.
TEST_F(Drukuj, ThePrinterOfTheBoxPrintsTheListShownInTheFontOfJzIni)
{
    // JZ.INI holds only the font, so every other setting keeps its start value.
    writeFile(ini(), "[CZCIONKA]=Lucida Console\r\n");
    QStringList drukarki;
    wydruk::PowierzchniaZapisujaca zapis(60);
    // The factory records the printer and font that each printout asks for.
    wydruk::ustawFabrykePowierzchni([&](const QString& nazwa, const QString& czcionka) {
        drukarki << nazwa + "/" + czcionka;
        return std::make_unique<wydruk::PowierzchniaPosrednia>(zapis);
    });
    lista({"A", "B", "C"}, 3);
    // Position 1 is printer B.
    drukuj(1);
    ASSERT_EQ(zapis.numerStrony(), 1);
    const QStringList linie = zapis.linie(1);
    EXPECT_TRUE(linie[0].startsWith("Raport JZ za okres :  01-12-2026 do 06-12-2026"));
    // Each of the three rows begins with a blank and its date.
    EXPECT_EQ(linie.filter(QRegularExpression("^ \\d\\d-12-2026")).size(), 3);
    const QStringList stopki = linie.filter("Wydrukowano : 12-12-2026");
    ASSERT_EQ(stopki.size(), 1);
    EXPECT_TRUE(stopki[0].endsWith("Strona 1 z 1")) << stopki[0].toStdString();
    okno.reset();
    EXPECT_EQ(drukarki, QStringList{"B/Lucida Console"});
    EXPECT_TRUE(seams.boxes.empty());

    // A printer that cannot print: the box, and nothing printed.
    jz::resetGlobalne();
    instancja::Zwolnij("JZ");
    lista();
    zapis.strony.clear();
    // The surface refuses to print, so the run must show one box and leave no page.
    zapis.odmowa = true;
    seams.answer(seams::Answer::Ok);
    drukuj(0);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().title, "Raderuri zuzuvuz");
    EXPECT_TRUE(zapis.strony.empty());
}

TEST_F(Drukuj, TheWordTypedIntoTheEmployeeListOpensTheGame)
{
    pracownik(1, "Nowak", "Jan");
    pracownik(2, "Zając", "Ewa");
    jz::frmRoot& w = uruchom();
    int gier = 0;
    seams.onDialog("frmTMP", [&](QDialog& d) {
        ++gier;
        EXPECT_EQ(d.windowTitle(), "Form1");
        EXPECT_EQ(d.parentWidget(), &w);
        return 0;
    });
    auto pisz = [&](QWidget* gdzie, const char* tekst) { QTest::keyClicks(gdzie, tekst); };

    seams.answer(seams::Answer::Ok);
    // Typing the word opens the game dialog once, parented to the main window, and shows one Ok
    // box titled with the application's name.
    pisz(w.lstPracownicy, "pirowent");
    ASSERT_EQ(gier, 1);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "Arcanoid enabled");
    EXPECT_EQ(lastBox().title, "JZ");
    EXPECT_EQ(lastBox().buttons, seams::Buttons::Ok);
    EXPECT_EQ(lastBox().icon, seams::Icon::None);

    // Enter pressed in the list empties the buffer: the character before
    // the word no longer keeps it from matching.
    pisz(w.lstPracownicy, "x");
    QTest::keyClick(w.lstPracownicy, Qt::Key_Return);
    seams.answer(seams::Answer::Ok);
    pisz(w.lstPracownicy, "pirowent");
    EXPECT_EQ(gier, 2);

    // The reader list does not listen.
    pisz(w.lstCzytniki, "pirowent");
    EXPECT_EQ(gier, 2);
    EXPECT_EQ(seams.boxes.size(), 2u);
}

} // namespace
