/*
 * Tests printing of the employee and attendance lists on three channels. These are a port, whose
 * output an environment variable sends to a file, an ASCII file chosen through the save hook, and
 * a printer surface. The Wydruk fixture installs a fake clock, combo boxes with the three channel
 * names and the port window bound to the globals. Its DrukowanieList callbacks read from Tabela
 * and record checks, file questions and error reports. Expected text is built in UTF-8 with Linia
 * and turned into code page 1250 before comparing.
 */
#include "drukuj_liste.h"
#include "duvuvedu_fixture.h"
#include "globalne.h"
#include "pozostale.h"
#include "seams/drukowanie.h"
#include "testing/biblioteki.h"
#include "wydruk/frm_wybor_drukarki.h"
#include "wydruk/powierzchnie.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>
#include <cerrno>
#include <set>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;
using testing_support::readFile;
using testing_support::writeFile;

// The setup bytes the port writes before each list; a declined check leaves nothing else in the
// port output.
const std::string kKody("\x1b\x40\x1b\x30\x1b\x50\x1b\x70\x30\x1b\x0f", 11);
// The note line that ends an employee list and the printed-on line of an attendance list.
const char* kNotka = "Wydruk programu Duvuvedu - system RCP firmy Morvela";

// One expected line of a text channel (UTF-8): texts placed at 1-based
// columns, blanks between them.
struct Linia {
    std::string s;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes: "Żaneta" is 7 bytes and
    // 6 characters.
    static int znakow(const std::string& t)
    {
        int n = 0;
        for (unsigned char c : t)
            n += (c & 0xC0) != 0x80;
        return n;
    }
    // Pads with blanks up to column - 1 characters; text already past that column is appended with
    // no blank.
    Linia& at(int kolumna, const std::string& utf8)
    {
        if (znakow(s) < kolumna - 1)
            s += std::string(static_cast<size_t>(kolumna - 1 - znakow(s)), ' ');
        s += utf8;
        return *this;
    }
    Linia& kropki(int od, int doKolumny)
    {
        // Puts dots on every second column, both ends included: kropki(14, 38) places 13 dots on
        // 14, 16, ..., 38.
        for (int k = od; k <= doKolumny; k += 2)
            at(k, ".");
        return *this;
    }
};

// Each string becomes one line ended by CR LF; puste_ gives n empty ones.
std::string linie(std::initializer_list<std::string> l)
{
    std::string out;
    for (const std::string& x : l)
        out += x + "\r\n";
    return out;
}
std::string puste_(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "\r\n";
    return out;
}

// An environment variable for the life of a test.
class Env {
public:
    // An empty value unsets the variable, which leaves that port without a file. The destructor
    // unsets it and does not restore an earlier value.
    Env(const char* name, const std::string& value) : name_(name)
    {
        if (value.empty())
            ::unsetenv(name);
        else
            ::setenv(name, value.c_str(), 1);
    }
    ~Env() { ::unsetenv(name_); }

private:
    const char* name_;
};

// A list window as the printout sees it.
struct Tabela {
    std::vector<QStringList> wiersze;
    std::set<int> zaznaczone;  // rows from 1
    std::set<int> pogrubione;  // rows whose flag cell is bold
    int kolumn = 0;
    QString okres, karta, imie, grupa;
    // How many times the printout asked to mark the selected employees.
    int zaznaczPracownikow = 0;

    // Rows and columns are read from 1. A column past a row's end reads as empty, and cells are
    // trimmed. Only kolumnaFlagi can be bold. Marking clears WybraneKarty, then sets -1 at the
    // card in column 1 minus 1 of each selected row.
    duvuvedu::ZrodloListy zrodlo(QComboBox* cbo, int kolumnaFlagi)
    {
        duvuvedu::ZrodloListy z;
        z.cboDrukarka = cbo;
        z.wierszy = [this] { return static_cast<int>(wiersze.size()); };
        z.kolumn = [this] { return kolumn; };
        z.ListRead = [this](int k, int w) {
            const QStringList& r = wiersze[static_cast<size_t>(w - 1)];
            return k <= r.size() ? r[k - 1].trimmed() : QString();
        };
        z.pogrubiony = [this, kolumnaFlagi](int k, int w) { return k == kolumnaFlagi && pogrubione.count(w); };
        z.zaznaczony = [this](int w) { return zaznaczone.count(w) > 0; };
        z.ZaznaczWybranychPracownikow = [this] {
            ++zaznaczPracownikow;
            g().WybraneKarty.fill(0);
            for (int w : zaznaczone)
                g().WybraneKarty[static_cast<size_t>(wiersze[static_cast<size_t>(w - 1)][0].toInt() - 1)] = -1;
        };
        z.lblOkres = [this] { return okres; };
        z.lblNrKarty = [this] { return karta; };
        z.lblImie = [this] { return imie; };
        z.lblGrupa = [this] { return grupa; };
        return z;
    }
};

// One raportBledu call: the error number, the file path and the extra text.
struct Zgloszenie {
    int numer;
    std::string plik, tekst;
};

class Wydruk : public ::testing::Test {
protected:
    void SetUp() override
    {
        duvuvedu::wyczyscGlobalne();
        // The previous clock is kept so that TearDown can put it back.
        previousClock_ = platform::setClock(&zegar);
        zegar.wall.year = 2026;
        zegar.wall.month = 12;
        zegar.wall.day = 12;
        Globalne_();
        // Index 0 is the printer, 1 the port and 2 the ASCII file; kanal picks among these.
        for (QComboBox* c : {&cboPracownikow, &cboObecnosci}) {
            c->addItems({"Drukarka biurowa", "Drukuj w trybie tekstowym, bezpośrednio do portu",
                         "Drukuj do pliku ASCII"});
        }
        // The port window is bound to the globals before its settings are applied, so a standard
        // chosen in it lands in g().
        port.Powiaz({&g().NazwaPortu, &g().NumerPortu, &g().StandardOgonkow, &g().ust.inny,
                     &g().RodzajWydruku});
        port.ZastosujUstawienia();
        duvuvedu::DrukowanieList& d = duvuvedu::drukowanieList();
        d.listaPracownikow = pracownicy.zrodlo(&cboPracownikow, 5);
        d.listaObecnosci = obecnosci.zrodlo(&cboObecnosci, 3);
        // Counts checks; setting zgoda to false makes the check refuse.
        d.SprawdzListe = [this] {
            ++sprawdzen;
            return zgoda;
        };
        d.raportBledu = [this](int n, const std::string& p, const std::string& t, bool) {
            bledy.push_back({n, p, t});
            return true;
        };
        d.oknoPortu = [this]() -> wydruk::frmWyborDrukarki& { return port; };
        // Records each file question and answers with plikZDialogu; an empty optional stands for a
        // cancelled dialog.
        hooks.zapiszPlik = [this](const seams::ZapisPliku& z) -> std::optional<QString> {
            ++pytanOPlik;
            zapis = z;
            return plikZDialogu;
        };
        seams::setDrukowanieHooks(&hooks);
        plik = dir / "Raport.txt";
        plikZDialogu = QString::fromStdString(plik.string());
        g().SciezkaDanych = QString::fromStdString(dir.path().string());
    }
    void TearDown() override
    {
        // Every hook and factory is removed and DrukowanieList is reset, so no callback into a
        // destroyed fixture survives.
        seams::setDrukowanieHooks(nullptr);
        wydruk::ustawFabrykePowierzchni(nullptr);
        wydruk::ustawHakZapisu(nullptr);
        duvuvedu::drukowanieList() = duvuvedu::DrukowanieList{};
        platform::setClock(previousClock_);
        duvuvedu::wyczyscGlobalne();
    }
    void Globalne_()
    {
        duvuvedu::UstawKolumnyDomyslne();
        g().UkladListyPracownikow.fill(0);
        g().UkladListyObecnosci.fill(0);
        g().TytulProgramu = "Duvuvedu";
    }
    // Answers the port window: print (or cancel) after choosing a standard.
    void portOdpowie(bool drukuj, int standard = 0)
    {
        seams.onDialog("frmWyborDrukarki", [this, drukuj, standard](QDialog& d) {
            ++pokazanPortu;
            // The standard is clicked before print or cancel, so a cancelled window still changes
            // it. The dialog returns whatever result the click left.
            port.optFont[standard]->click();
            (drukuj ? port.cmdDrukuj : port.cmdAnuluj)->click();
            return d.result();
        });
    }
    // Anything other than 0 or 1 selects the ASCII file.
    void kanal(QComboBox& c, int k) { c.setCurrentIndex(k == 0 ? 0 : (k == 1 ? 1 : 2)); }

    testing_support::TempDir dir;
    seams::ScriptedSeams seams;
    seams::DrukowanieHooks hooks;
    platform::FakeClock zegar;
    platform::Clock* previousClock_ = nullptr;
    QComboBox cboPracownikow, cboObecnosci;
    wydruk::frmWyborDrukarki port;
    Tabela pracownicy, obecnosci;
    std::vector<Zgloszenie> bledy;
    seams::ZapisPliku zapis;
    std::optional<QString> plikZDialogu;
    fs::path plik;
    int pytanOPlik = 0;
    int pokazanPortu = 0;
    int sprawdzen = 0;
    bool zgoda = true;
};

// ---- the employee list --------------------------------------------------------

class ListaPracownikow : public Wydruk {
protected:
    // Layout positions 1 and 2 make list columns 4 and 5.
    void SetUp() override
    {
        Wydruk::SetUp();
        g().UkladListyPracownikow[1] = 1;  // "We."
        g().UkladListyPracownikow[2] = 2;  // "Wy."
        pracownicy.kolumn = 5;
        pracownicy.okres = "01-12-2026 - 31-12-2026";
        pracownicy.wiersze = {{"1", "Nowak", "Jan", "8:00", "16:00"},
                              {"5", "Zieliński", "Piotr", "7:00", "15:00"},
                              {"12", "Kowalska-Wiśniewska", "Żaneta", "9:15", "17:45"}};
        // Row 2 is not selected and so is not printed; row 3 is bold and gets " !" after its
        // number.
        pracownicy.zaznaczone = {1, 3};
        pracownicy.pogrubione = {3};
    }
    // The list as the text channels print it.
    std::string oczekiwana(int odstep = 9) const
    {
        // w1 + odstep is always 56, where the first value field starts. Each field is odstep wide,
        // with its value right-aligned. With 9, "8:00" starts at 61 and "16:00" at 69; with 60,
        // the fields cover 56..115 and 116..175.
        const int w1 = 56 - odstep;
        auto wart = [&](Linia l, const char* a, const char* b) {
            l.at(w1 + odstep + (odstep - static_cast<int>(strlen(a))), a);
            l.at(w1 + 2 * odstep + (odstep - static_cast<int>(strlen(b))), b);
            return l.s;
        };
        return platform::utf8ToCp1250(
            linie({Linia().at(1, "Lista pracowników za okres : 01-12-2026 - 31-12-2026").s})
               + puste_(4)
               + linie({wart(Linia().at(1, "Numer").at(8, "Nazwisko").at(40, "Imię"), "We.", "Wy.")})
               + puste_(2)
               + linie({wart(Linia().at(2, "1").at(8, "Nowak").kropki(14, 38).at(40, "Jan").kropki(44, 54),
                             "8:00", "16:00"),
                        wart(Linia()
                                 .at(2, "12 !")
                                 .at(8, "Kowalska-Wiśniewska")
                                 .kropki(28, 38)
                                 .at(40, "Żaneta")
                                 .kropki(46, 54),
                             "9:15", "17:45")})
               + puste_(4) + linie({kNotka}) + puste_(4));
    }
};

TEST_F(ListaPracownikow, FileByteForByte)
{
    // The old content must be replaced, not appended to.
    writeFile(plik, "stary raport\r\n");
    kanal(cboPracownikow, 2);
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaPracownikow);
    EXPECT_EQ(readFile(plik), oczekiwana());
    EXPECT_EQ(sprawdzen, 1);
    EXPECT_EQ(pytanOPlik, 1);
    EXPECT_EQ(zapis.nazwa, "Raport.txt");
    EXPECT_EQ(zapis.katalog, g().SciezkaDanych);
    EXPECT_EQ(g().PlikWydruku, plikZDialogu);
    // Two rows are printed: the selected ones.
    EXPECT_EQ(duvuvedu::drukowanieList().stan().drukowanych, 2);
    EXPECT_TRUE(bledy.empty());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(ListaPracownikow, WideColumnsStartAt56)
{
    g().ust.odstep = 60;
    kanal(cboPracownikow, 2);
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaPracownikow);
    EXPECT_EQ(readFile(plik), oczekiwana(60));
}

TEST_F(ListaPracownikow, PortRecodesAndStartsWithTheSetUpCodes)
{
    // The recoding needs the named library loaded from binDir().
    ASSERT_TRUE(testing_support::zaladowane(binDir(), {libbind::Lib::Velbase}));
    Env lpt1("ZELVARO_LPT1", (dir / "lpt").string());
    kanal(cboPracownikow, 1);
    portOdpowie(true, 4);  // letters without diacritics
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaPracownikow);
    std::string bez = oczekiwana();
    // Each of these letters is one byte in code page 1250, so one byte is replaced by one plain
    // letter.
    for (auto [z, na] : {std::pair<std::string, std::string>{"ó", "o"}, {"ę", "e"}, {"ń", "n"},
                         {"ś", "s"}, {"Ż", "Z"}})
        for (size_t p; (p = bez.find(platform::utf8ToCp1250(z))) != std::string::npos;)
            bez.replace(p, 1, na);
    EXPECT_EQ(readFile(dir / "lpt"), kKody + bez);
    EXPECT_EQ(pokazanPortu, 1);
    EXPECT_EQ(g().StandardOgonkow, 4);
}

TEST_F(ListaPracownikow, DecliningCheckPrintsNothingAndClosesThePort)
{
    Env lpt1("ZELVARO_LPT1", (dir / "lpt").string());
    zgoda = false;
    kanal(cboPracownikow, 1);
    portOdpowie(true);
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaPracownikow);
    EXPECT_EQ(readFile(dir / "lpt"), kKody);  // opened and set up before the check
    // The file channel also stops at the refused check, before asking for a file.
    kanal(cboPracownikow, 2);
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaPracownikow);
    EXPECT_EQ(pytanOPlik, 0);
    EXPECT_FALSE(fs::exists(plik));
}

// ---- the attendance list ------------------------------------------------------

class WydrukListyObecnosci : public Wydruk {
protected:
    void SetUp() override
    {
        Wydruk::SetUp();
        // The group's blanks are trimmed in the header, which reads "Grupa : Biuro".
        obecnosci.okres = "01-12-2026 - 02-12-2026";
        obecnosci.karta = "7";
        obecnosci.imie = "Jan Nowak";
        obecnosci.grupa = "  Biuro  ";
        uklad(2);
        obecnosci.pogrubione = {2, 3, 4, 5};  // the last three rows never get the mark
    }
    // `n` slots: codes 1..n; day rows with values "v<day>.<slot>".
    void uklad(int n)
    {
        // Slot i holds code i, so titles come from NazwyKolumn[i]. Rows are two days, an empty
        // row, the sum and the average. Each value is the row's first two characters, a dot and
        // the slot, such as "01.2" or "Su.1".
        g().UkladListyObecnosci.fill(0);
        for (int i = 1; i <= n; ++i)
            g().UkladListyObecnosci[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        obecnosci.kolumn = 1 + n;
        obecnosci.wiersze.clear();
        for (const QString& dzien : {QString("01-12-2026 Wt"), QString("02-12-2026 Śr"), QString(),
                                     QString("Suma :"), QString("Średnia :")}) {
            QStringList w{dzien};
            for (int i = 1; i <= n; ++i)
                w << (dzien.isEmpty() ? QString() : QString("%1.%2").arg(dzien.left(2).trimmed()).arg(i));
            obecnosci.wiersze.push_back(w);
        }
    }
    std::string naglowek() const
    {
        // The card number starts at column 56 of the title line.
        return linie({Linia()
                          .at(1, "Lista obecności za okres : 01-12-2026 - 02-12-2026")
                          .at(56, "dla pracownika o numerze karty : 7")
                          .s,
                      "", "Imię i nazwisko : Jan Nowak", "Grupa : Biuro", "", ""});
    }
    // Titles or values of `n` slots from column 16, `naLinie` a line.
    static std::vector<std::string> kolumny(Linia l, int n, int naLinie,
                                            const std::function<std::string(int)>& tekst)
    {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) {
            if (i > 1 && (i - 1) % naLinie == 0) {
                out.push_back(l.s);
                l = Linia();
            }
            const std::string t = tekst(i);
            // Slot i takes field (i - 1) % naLinie of 9 columns from column 16 and ends on that
            // field's last column. So slot 1, "01.1", starts at 21, and slot 10 of a nine-slot
            // line opens a new line in the same place.
            const int c = 16 + ((i - 1) % naLinie) * 9;
            l.at(c + 9 - Linia::znakow(t), t);
        }
        out.push_back(l.s);
        return out;
    }
    std::string cialo(int n, int naLinie, const std::string& lamanie) const
    {
        auto zlacz = [&](const std::vector<std::string>& v) {
            std::string out;
            for (size_t i = 0; i < v.size(); ++i)
                out += v[i] + (i + 1 < v.size() ? lamanie : "\r\n");
            return out;
        };
        auto tytul = [](int i) { return duvuvedu::g().NazwyKolumn[static_cast<size_t>(i)].toStdString(); };
        std::string out = zlacz(kolumny(Linia().at(1, "Data"), n, naLinie, tytul)) + puste_(2);
        const char* dni[] = {"01-12-2026 Wt", "02-12-2026 Śr !", "", "Suma :", "Średnia :"};
        const char* prefiks[] = {"01", "02", "", "Su", "Śr"};
        for (int r = 0; r < 5; ++r) {
            std::string p = prefiks[r];
            out += zlacz(kolumny(Linia().at(1, dni[r]), n, naLinie, [&](int i) {
                return p.empty() ? std::string() : p + "." + std::to_string(i);
            }));
        }
        return out;
    }
    std::string zakonczenie(bool podpis) const
    {
        if (!podpis)
            return puste_(5);
        // With signatures, the end holds a 90-dash rule, the remarks heading, signature captions
        // and underscores at columns 1 and 60, and the line with the fake clock's day and the
        // note.
        return puste_(3)
               + linie({std::string(90, '-'), "Uwagi dotyczące rozliczenia czasu pracy:"})
               + puste_(10)
               + linie({Linia().at(1, "Podpis pracownika").at(60, "Podpis osoby upoważnionej").s})
               + puste_(2)
               + linie({Linia().at(1, std::string(23, '_')).at(60, std::string(23, '_')).s})
               + puste_(5)
               + linie({"Wydrukowano : 12-12-2026" + std::string(14, ' ') + kNotka}) + puste_(2);
    }
    static std::string cp(const std::string& s) { return platform::utf8ToCp1250(s); }
};

TEST_F(WydrukListyObecnosci, FileWithAndWithoutSignatures)
{
    kanal(cboObecnosci, 2);
    for (int podpis : {1, 0}) {
        // Each run replaces the file, so it holds only the last list.
        g().ust.podpis = podpis;
        duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
        EXPECT_EQ(readFile(plik), cp(naglowek()) + cp(cialo(2, 9, "")) + cp(zakonczenie(podpis == 1)))
            << podpis;
    }
    EXPECT_EQ(sprawdzen, 0);  // no check before an attendance list
}

// Twelve columns: nine and three on the port (CR CR LF between), one line in the file.
TEST_F(WydrukListyObecnosci, TwelveColumnsBreakOnThePortOnly)
{
    Env lpt1("ZELVARO_LPT1", (dir / "lpt").string());
    uklad(12);
    g().ust.podpis = 0;
    kanal(cboObecnosci, 2);
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    EXPECT_EQ(readFile(plik), cp(naglowek()) + cp(cialo(12, 12, "")) + cp(zakonczenie(false)));
    kanal(cboObecnosci, 1);
    portOdpowie(true);
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    EXPECT_EQ(readFile(dir / "lpt"), kKody + cp(naglowek()) + cp(cialo(12, 9, "\r\r\n")) + cp(zakonczenie(false)));
}

TEST_F(WydrukListyObecnosci, AutomaticRunToTheFileAsksOnceAndKeepsAllThree)
{
    writeFile(plik, "stary raport\r\n");
    g().ust.podpis = 0;
    kanal(cboPracownikow, 2);  // an automatic run takes the main window's box
    kanal(cboObecnosci, 0);
    g().DrukAutomatyczny = true;
    // A cleared PlikWydruku makes the first run ask. That run replaces the old content, and the
    // later two reuse the answer and append.
    g().PlikWydruku.clear();
    for (int i = 0; i < 3; ++i)
        duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    const std::string jedna = cp(naglowek()) + cp(cialo(2, 9, "")) + cp(zakonczenie(false));
    EXPECT_EQ(readFile(plik), jedna + jedna + jedna);
    EXPECT_EQ(pytanOPlik, 1);
}

TEST_F(WydrukListyObecnosci, AutomaticRunToThePortAsksOnceAndSetsUpEachList)
{
    Env lpt1("ZELVARO_LPT1", (dir / "lpt").string());
    g().ust.podpis = 0;
    kanal(cboPracownikow, 1);
    g().DrukAutomatyczny = true;
    g().PlikWydruku.clear();
    portOdpowie(true);
    for (int i = 0; i < 3; ++i)
        duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    const std::string jedna = kKody + cp(naglowek()) + cp(cialo(2, 9, "")) + cp(zakonczenie(false));
    EXPECT_EQ(readFile(dir / "lpt"), jedna + jedna + jedna);
    EXPECT_EQ(pokazanPortu, 1);
    // After a port run, PlikWydruku holds this marker instead of a path.
    EXPECT_EQ(g().PlikWydruku, "wybrano drukarke");
}

TEST_F(WydrukListyObecnosci, CancelledWindowsPrintNothingAndShowNothing)
{
    Env lpt1("ZELVARO_LPT1", (dir / "lpt").string());
    kanal(cboObecnosci, 1);
    portOdpowie(false, 3);
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    EXPECT_FALSE(fs::exists(dir / "lpt"));
    EXPECT_EQ(g().StandardOgonkow, 3);  // a cancelled standard stays chosen
    EXPECT_TRUE(g().PlikWydruku.isEmpty());

    kanal(cboObecnosci, 2);
    // An empty optional is the cancelled file dialog: no file, no error report and no box.
    plikZDialogu.reset();
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    EXPECT_FALSE(fs::exists(plik));
    EXPECT_TRUE(bledy.empty());
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(WydrukListyObecnosci, OpenErrorsOfPortsAndFiles)
{
    Env lpt1("ZELVARO_LPT1", (dir / "lpt").string());
    Env lpt2("ZELVARO_LPT2", "");
    kanal(cboObecnosci, 1);
    portOdpowie(true);
    port.optLPT[3]->click();
    port.txtLpt->setText("PRN");
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    EXPECT_EQ(readFile(dir / "lpt").substr(0, kKody.size()), kKody);  // PRN is LPT1

    // Only where /dev/lp1 is absent, LPT2, which has no file, fails with report 68, the port text
    // and an empty path. No file named LPT2 appears in the working directory.
    if (!fs::exists("/dev/lp1")) {
        port.txtLpt->setText("LPT2");
        duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
        ASSERT_EQ(bledy.size(), 1u);
        EXPECT_EQ(bledy[0].numer, 68);
        EXPECT_EQ(bledy[0].plik, "");
        EXPECT_EQ(bledy[0].tekst, "Błąd zapisu do urządzenia :LPT2");
        EXPECT_FALSE(fs::exists(fs::current_path() / "LPT2"));
    }

    bledy.clear();
    kanal(cboObecnosci, 2);
    // A file in a missing folder fails to open, giving report 76 with the full path and no text.
    plikZDialogu = QString::fromStdString((dir / "brak" / "Raport.txt").string());
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(bledy[0].numer, 76);
    EXPECT_EQ(bledy[0].plik, plikZDialogu->toStdString());
    EXPECT_EQ(bledy[0].tekst, "");
}

TEST_F(WydrukListyObecnosci, AFailedWriteStopsTheRunWithTheFileError)
{
    kanal(cboObecnosci, 2);
    int zapisow = 0;
    // Every write after the twentieth fails with ENOSPC, which reaches raportBledu as file error
    // 61.
    wydruk::ustawHakZapisu([&](std::string_view) { return ++zapisow > 20 ? ENOSPC : 0; });
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    wydruk::ustawHakZapisu(nullptr);
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(bledy[0].numer, 61);
    EXPECT_EQ(bledy[0].plik, plik.string());
    EXPECT_LT(zapisow, 30);  // the run stopped at the failed row
    EXPECT_EQ(readFile(plik).find("Uwagi"), std::string::npos);
}

// ---- the printer --------------------------------------------------------------

class NaDrukarce : public WydrukListyObecnosci {
protected:
    void SetUp() override
    {
        WydrukListyObecnosci::SetUp();
        // The factory records the printer name and the font and draws into zapis_, which keeps the
        // pages of 40 lines.
        wydruk::ustawFabrykePowierzchni([this](const QString& nazwa, const QString& czcionka) {
            drukarka = nazwa;
            this->czcionka = czcionka;
            return std::make_unique<wydruk::PowierzchniaPosrednia>(zapis_);
        });
    }
    // The footers of page n.
    QStringList stopki(int n) const { return zapis_.linie(n).filter("Wydrukowano"); }
    wydruk::PowierzchniaZapisujaca zapis_{40, 80};
    QString drukarka, czcionka;
};

TEST_F(NaDrukarce, EmployeeListBreaksAtLMinus6WithOneFooterAPage)
{
    g().UkladListyPracownikow[1] = 1;
    pracownicy.kolumn = 4;
    pracownicy.okres = "grudzień";
    // All 60 rows are selected, so all are printed.
    for (int i = 1; i <= 60; ++i) {
        pracownicy.wiersze.push_back({QString::number(i), "Nowak", "Jan", "8:00"});
        pracownicy.zaznaczone.insert(i);
    }
    cboPracownikow.setCurrentIndex(0);
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaPracownikow);
    EXPECT_EQ(drukarka, "Drukarka biurowa");
    EXPECT_EQ(czcionka, "Courier New CE");
    // head 9 lines; a page is full once the counter passes 40 - 6: 26 rows a page
    ASSERT_EQ(zapis_.numerStrony(), 3);
    const int wierszyNaStronie[] = {26, 26, 8};
    for (int s = 1; s <= 3; ++s) {
        const QStringList l = zapis_.linie(s);
        EXPECT_EQ(l.filter(QRegularExpression("^ \\d+ +Nowak")).size(), wierszyNaStronie[s - 1]) << s;
        ASSERT_EQ(stopki(s).size(), 1) << s;
        EXPECT_TRUE(stopki(s)[0].endsWith(QString("Strona %1 z 3").arg(s)));
        EXPECT_TRUE(l[0].startsWith("Lista pracowników za okres : grudzień"));
    }
    // The surface is finished once for the whole run.
    EXPECT_EQ(zapis_.zakonczen, 1);
}

TEST_F(NaDrukarce, ClosingBlockWithoutRoomGoesToANewPage)
{
    // 5 rows bring the counter to 14: the block fits (40 - 18 = 22)
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    ASSERT_EQ(zapis_.numerStrony(), 1);
    EXPECT_EQ(stopki(1).size(), 1);
    EXPECT_TRUE(stopki(1)[0].endsWith("Strona 1 z 1"));

    // 14 rows: counter 23 > 22
    for (int i = 0; i < 9; ++i)
        obecnosci.wiersze.insert(obecnosci.wiersze.begin(), QStringList{"03-12-2026 Cz", "a", "b"});
    // Pages from the first run are dropped, so the second run's pages are counted on their own.
    zapis_.strony.clear();
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    ASSERT_EQ(zapis_.numerStrony(), 2);
    const QStringList p2 = zapis_.linie(2);
    EXPECT_TRUE(p2[0].startsWith("Lista obecności za okres"));
    EXPECT_TRUE(p2.filter(QRegularExpression("^Data")).isEmpty());  // header block only
    EXPECT_FALSE(p2.filter("Uwagi dotyczące rozliczenia czasu pracy:").isEmpty());
    EXPECT_TRUE(zapis_.linie(1).filter("Uwagi").isEmpty());
    ASSERT_EQ(stopki(1).size(), 1);
    ASSERT_EQ(stopki(2).size(), 1);
    EXPECT_TRUE(stopki(1)[0].endsWith("Strona 1 z 2"));
    EXPECT_TRUE(stopki(2)[0].endsWith("Strona 2 z 2"));
}

TEST_F(NaDrukarce, AFailingPrinterTestPrintsNothing)
{
    // The surface refuses at its test, so one box is shown, the surface is still finished once and
    // no page is drawn.
    zapis_.odmowa = true;
    seams.answer(seams::Answer::Ok);
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaObecnosci);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text,
              "Błąd drukarki. Wydruk anulowany.\rSprawdź czy urządzenie jest poprawnie skonfigurowane.");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
    EXPECT_EQ(seams.boxes[0].title, "Duvuvedu");
    EXPECT_EQ(zapis_.zakonczen, 1);
    EXPECT_TRUE(zapis_.strony.empty());
}

TEST_F(Wydruk, PdfSmoke)
{
    const QString pdf = QString::fromStdString((dir / "lista.pdf").string());
    // A real QPrinter writes a PDF, and its pages are counted only as a range. A blank or newline
    // after "Page" keeps "/Type /Pages" out of the count.
    hooks.drukarka = [&](const QString&) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    };
    g().UkladListyPracownikow[1] = 1;
    pracownicy.kolumn = 4;
    for (int i = 1; i <= 120; ++i) {
        pracownicy.wiersze.push_back({QString::number(i), "Nowak", "Jan", "8:00"});
        pracownicy.zaznaczone.insert(i);
    }
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaPracownikow);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    const auto stron = b.count("/Type /Page\n") + b.count("/Type /Page ");
    EXPECT_GE(stron, 2);
    EXPECT_LE(stron, 4);
}

} // namespace
} // namespace duvuvedu_test

namespace duvuvedu_test {
namespace {

// The port recodes with the table the port window chose; the file keeps code page 1250.
TEST_F(ListaPracownikow, RecodingTablesOnThePortNotInTheFile)
{
    ASSERT_TRUE(testing_support::zaladowane(binDir(), {libbind::Lib::Velbase}));
    pracownicy.okres = "śąż";
    struct Case {
        int tabela;
        std::string okres;  // ś ą ż
    };
    // Tables 1 to 3 give each letter the byte listed in its case, and table 4 gives plain letters.
    // The file run afterwards keeps code page 1250 bytes, and the last standard, 4, stays set.
    for (const Case& c : {Case{1, "\xb6\xb1\xbf"}, Case{2, "\x98\xa5\xbe"}, Case{3, "\x9e\x86\xa7"},
                          Case{4, "saz"}}) {
        Env lpt1("ZELVARO_LPT1", (dir / ("lpt" + std::to_string(c.tabela))).string());
        kanal(cboPracownikow, 1);
        portOdpowie(true, c.tabela);
        duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaPracownikow);
        const std::string t = readFile(dir / ("lpt" + std::to_string(c.tabela)));
        const size_t p = t.find(" za okres : ");
        ASSERT_NE(p, std::string::npos);
        // 12 is the length of " za okres : ".
        EXPECT_EQ(t.substr(p + 12, 3), c.okres) << c.tabela;
    }
    kanal(cboPracownikow, 2);
    duvuvedu::drukowanieList().DrukujListe(duvuvedu::kListaPracownikow);
    const std::string t = readFile(plik);
    EXPECT_EQ(t.substr(t.find(" za okres : ") + 12, 3), "\x9c\xb9\xbf");
    EXPECT_EQ(g().StandardOgonkow, 4);
}

} // namespace
} // namespace duvuvedu_test
