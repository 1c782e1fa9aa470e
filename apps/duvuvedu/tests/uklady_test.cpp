/*
 * Tests for report layout files, loaded at start from the file named in [RAPORTL] or [RAPORTO], or
 * picked in the file dialog that cmdTyp_Click opens. uklad builds a layout as a kind byte followed
 * by column codes, zero-padded to 27 bytes by default. The cases check which message box appears,
 * which setting names the file afterwards, the employee list's columns and headers, and position 1
 * of the attendance layout. Codes are read until the first 0 or a code above 26. A failed load
 * keeps the default 12-column list and the two employee rows.
 */
#include "duvuvedu_fixture.h"
#include "platform/file.h"

#include <QDir>
#include <QFileDialog>
#include <QTreeWidget>

namespace duvuvedu_test {
namespace {

using duvuvedu::g;
using testing_support::writeFile;

// StartL and StartO put the file in [RAPORTL] or [RAPORTO] before start, and Dialog starts with an
// empty INI, then picks the file through cmdTyp_Click.
enum class Tryb { StartL, StartO, Dialog };

// Byte 0 holds the kind, bytes 1 onward hold the codes, and the rest stay zero. Codes that do not
// fit are dropped, and size 0 yields an empty string. For example, uklad(0, {3, 4, 5, 16}, 5)
// gives the five bytes 0, 3, 4, 5, 16.
std::string uklad(uint8_t kind, std::vector<uint8_t> codes, size_t size = 27)
{
    std::string b(size, '\0');
    if (size > 0)
        b[0] = static_cast<char>(kind);
    for (size_t i = 0; i < codes.size() && i + 1 < size; ++i)
        b[i + 1] = static_cast<char>(codes[i]);
    return b;
}

// Codes 1 to 26, every code a layout may hold, since 27 already stops reading.
std::vector<uint8_t> wszystkie()
{
    std::vector<uint8_t> v;
    for (uint8_t k = 1; k <= 26; ++k)
        v.push_back(k);
    return v;
}

const QString kPrac = "Plik definicji raportu listy pracowników jest nieprawidłowy.";
const QString kObec = "Plik definicji raportu listy obecności jest nieprawidłowy.";

class Uklady : public DuvuveduFixture {
protected:
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        pracownik("NOWAK.007", plikPracownika("Nowak", "Jan", {{100, 7}}, "Hala"));
        pracownik("ADAMSKI.003", plikPracownika("Adamski", "Zenon", {{100, 3}}));
    }
    // Layout files live in DANE/RAPORTY under the program folder.
    std::string raport(const std::string& name) const { return (prog.path() / "DANE" / "RAPORTY" / name).string(); }
    QStringList naglowki() const
    {
        QStringList out;
        for (int c = 0; c < okno->lstListaPracownikow->columnCount(); ++c)
            out << okno->lstListaPracownikow->headerItem()->text(c);
        return out;
    }
};

// Column counts follow the codes read. All zeros leaves the 3 fixed columns, all 26 codes give 29,
// and four codes give 7. A 27 or a 0 after code 3 stops reading, giving 4. A wrong kind byte or
// plain text brings the matching message and the default 12 columns, and the setting then does not
// name the file.
TEST_F(Uklady, FileBytesExtensionAndModeDecideMessageSettingsAndColumns)
{
    const QStringList domyslne = {"Numer", "Nazwisko", "Imię", "Nrm.", "Przep.", "Zalicz.", "Rz.zal.", "S.wy",
                                  "Spz.", "P.wy.", "Nad.", "Grupa"};
    struct Case {
        const char* name;
        std::string bytes;
        Tryb tryb;
        QString message;     // empty: no box
        bool raportL;        // [RAPORTL] names the file afterwards
        bool raportO;        // [RAPORTO] names the file afterwards
        int kolumny;         // columns of the employee list
        uint8_t obecnosc1;   // position 1 of the attendance layout
    };
    std::string tekst = "To nie jest plik ukladu raportu.";
    const Case cases[] = {
        {"ZERA.lp", uklad(0, {}), Tryb::StartL, "", true, false, 3, 1},
        {"PELNY.lp", uklad(0, wszystkie()), Tryb::StartL, "", true, false, 29, 1},
        {"KROTKI.LP", uklad(0, {3, 4, 5, 16}, 5), Tryb::StartL, "", true, false, 7, 1},
        {"K27.lp", uklad(0, {3, 27, 4}), Tryb::StartL, "", true, false, 4, 1},
        {"LUKA.lp", uklad(0, {3, 0, 4}), Tryb::StartL, "", true, false, 4, 1},
        {"TEKST.lp", tekst, Tryb::StartL, kPrac, false, false, 12, 1},
        {"RODZAJ.lp", uklad(1, {3}), Tryb::StartL, kPrac, false, false, 12, 1},
        {"OBEC.lo", uklad(1, {2, 5}), Tryb::StartL, "", true, true, 12, 2},
        {"OBEC.lo", uklad(1, {2, 5}), Tryb::StartO, "", false, true, 12, 2},
        {"TEKST.lo", tekst, Tryb::StartO, kObec + "\rZostanie załadowana domyślna definicja raportu", false, false,
         12, 1},
        {"PRAC.lo", uklad(0, {3}), Tryb::StartO, "", false, true, 4, 1},
        {"PRAC.lp", uklad(0, {3}), Tryb::StartO, "", true, true, 4, 1},
        {"X.dat", uklad(0, {3}), Tryb::Dialog, "Nieprawidłowe rozszeżenie pliku\rIstnieje podejrzenie, że plik jest "
                                                "nieprawidłowy", false, false, 12, 1},
        {"TEKST.lp", tekst, Tryb::Dialog, "Plik definicji raportu jest nieprawidłowy.", false, false, 12, 1},
        {"PRAC.lo", uklad(0, {3}), Tryb::Dialog, kObec, false, false, 12, 1},
        {"OBEC.lp", uklad(1, {3}), Tryb::Dialog, kPrac, true, false, 12, 1},
        {"NOWY.lp", uklad(0, {22, 3}), Tryb::Dialog, "", true, false, 5, 1},
        {"OBEC.lo", uklad(1, {24, 23}), Tryb::Dialog, "", false, true, 12, 24},
    };
    for (const Case& c : cases) {
        // Names repeat between cases (OBEC.lo three times), so the mode is added to tell them
        // apart in failure output.
        const std::string trace = std::string(c.name) + " " + std::to_string(int(c.tryb));
        // Globals and window are reset so each case starts from its own INI only.
        duvuvedu::wyczyscGlobalne();
        okno.reset();
        writeFile(raport(c.name), c.bytes);
        std::string ini;
        if (c.tryb == Tryb::StartL)
            ini = "[RAPORTL]=" + raport(c.name) + "\r\n";
        if (c.tryb == Tryb::StartO)
            ini = "[RAPORTO]=" + raport(c.name) + "\r\n";
        // The INI is written even when empty, so a Dialog case never starts with a layout left by
        // an earlier case.
        writeFile(prog / "DUVUVEDU.INI", ini);
        seams.boxes.clear();
        // The reply is queued only for a box shown during start. Dialog cases queue theirs just
        // before the click.
        if (c.tryb != Tryb::Dialog && !c.message.isEmpty())
            seams.answer(seams::Answer::Ok);
        ASSERT_TRUE(uruchom()) << trace;
        if (c.tryb == Tryb::Dialog) {
            ASSERT_TRUE(seams.boxes.empty()) << trace;
            const QString path = QString::fromStdString(raport(c.name));
            // The hook answers the dialog named cmmPlik without showing it, selecting the case's
            // file and accepting.
            seams.onDialog("cmmPlik", [path](QDialog& d) {
                static_cast<QFileDialog&>(d).selectFile(path);
                return int(QDialog::Accepted);
            });
            if (!c.message.isEmpty())
                seams.answer(seams::Answer::Ok);
            okno->cmdTyp_Click();
            // Loading through the button sets UkladZPrzycisku, which the start path is not checked
            // for.
            EXPECT_TRUE(g().UkladZPrzycisku);
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(seams.boxes.empty()) << trace;
        } else {
            ASSERT_EQ(seams.boxes.size(), 1u) << trace;
            EXPECT_EQ(seams.boxes[0].text, c.message) << trace;
            EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical) << trace;
        }
        const QString path = QString::fromStdString(raport(c.name));
        EXPECT_EQ(g().ust.raportL == path, c.raportL) << trace;
        EXPECT_EQ(g().ust.raportO == path, c.raportO) << trace;
        EXPECT_EQ(okno->liczbaKolumn(), c.kolumny) << trace;
        // The temp column count must agree with the visible list after every kind of load or
        // failure.
        EXPECT_EQ(okno->liczbaKolumnTemp(), c.kolumny) << trace;
        EXPECT_EQ(g().UkladListyObecnosci[1], c.obecnosc1) << trace;
        EXPECT_EQ(okno->liczbaWierszy(), 2) << trace;
        // Header texts are only compared for the default layout, whose 12 names are listed above.
        if (c.kolumny == 12) {
            EXPECT_EQ(naglowki(), domyslne) << trace;
        }
        // Each file is removed after its case, so the folder never holds files left from earlier
        // cases.
        fs::remove(raport(c.name));
    }
}

// Layouts named as the layout editor saves them: a dot inside the name, or
// another layout's extension before the layout's own one. The dialog lists
// them under its first filter and the extension gives the list type; a name
// that ends in no layout extension is neither listed nor loaded.
TEST_F(Uklady, NamesWithDotsAreListedAndLoadedByTheirLastExtension)
{
    // The window is started once, and every pick below goes through the same running window.
    ASSERT_TRUE(uruchom());
    struct Case {
        const char* name;
        std::string bytes;
        bool listed;
        QString message;  // empty: applied, no box
        bool raportL, raportO;
    } cases[] = {
        {"lista 12.2026.lp", uklad(0, {22, 3}), true, "", true, false},
        {"x.lo.lp", uklad(0, {3}), true, "", true, false},
        {"y.lp.lo", uklad(1, {24, 23}), true, "", false, true},
        {"lista 12.2026", uklad(0, {22, 3}), false,
         "Nieprawidłowe rozszeżenie pliku\rIstnieje podejrzenie, że plik jest nieprawidłowy", false, false},
    };
    // All files are written before any dialog opens, so each listing sees every name.
    for (const Case& c : cases)
        writeFile(raport(c.name), c.bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seams.boxes.clear();
        const QString path = QString::fromStdString(raport(c.name));
        QStringList widoczne;
        seams.onDialog("cmmPlik", [&](QDialog& d) {
            auto& f = static_cast<QFileDialog&>(d);
            // The first filter's patterns are taken from after its last "(" with the closing ")"
            // cut off. The folder is then listed with them the way the dialog would.
            const QString wzorce = f.nameFilters().value(0).section('(', -1).chopped(1);
            widoczne = f.directory().entryList(wzorce.split(' '), QDir::Files);
            f.selectFile(path);
            return int(QDialog::Accepted);
        });
        if (!c.message.isEmpty())
            seams.answer(seams::Answer::Ok);
        okno->cmdTyp_Click();
        EXPECT_EQ(widoczne.contains(c.name), c.listed);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(seams.boxes.empty());
        } else {
            ASSERT_EQ(seams.boxes.size(), 1u);
            EXPECT_EQ(seams.boxes[0].text, c.message);
        }
        EXPECT_EQ(g().ust.raportL == path, c.raportL);
        EXPECT_EQ(g().ust.raportO == path, c.raportO);
    }
}

// A.lp stops at its 27, and then the full layout B is loaded. C keeps only code 19, since reading
// stops at 27, so the list ends with 4 columns and positions 2 to 27 are all 0, with nothing of B
// left.
TEST_F(Uklady, LayoutsStopAtTheFirstZeroOrCodeAbove26)
{
    writeFile(raport("A.lp"), uklad(0, {3, 4, 27, 5, 6}));
    writeFile(prog / "DUVUVEDU.INI", "[RAPORTL]=" + raport("A.lp") + "\r\n");
    ASSERT_TRUE(uruchom());
    // A longer layout before, then one with 27 in the middle: nothing after it stays.
    writeFile(raport("B.lp"), uklad(0, wszystkie()));
    writeFile(raport("C.lp"), uklad(0, {19, 27, 3, 4}));
    for (const char* f : {"B.lp", "C.lp"}) {
        const QString path = QString::fromStdString(raport(f));
        seams.onDialog("cmmPlik", [path](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(path);
            return int(QDialog::Accepted);
        });
        okno->cmdTyp_Click();
    }
    EXPECT_EQ(naglowki(), QStringList({"Numer", "Nazwisko", "Imię", "Nrm."}));
    for (int p = 2; p <= 27; ++p)
        EXPECT_EQ(g().UkladListyPracownikow[p], 0) << p;
}

// A cancelled dialog shows nothing. A selected name with no file behind it brings an exclamation
// box, and the default 12 columns stay.
TEST_F(Uklady, DialogCancelledOrNamingNoFile)
{
    ASSERT_TRUE(uruchom());
    seams.onDialog("cmmPlik", [](QDialog&) { return int(QDialog::Rejected); });
    okno->cmdTyp_Click();
    EXPECT_TRUE(seams.boxes.empty());
    const QString brak = QString::fromStdString(raport("BRAK.lp"));
    seams.onDialog("cmmPlik", [brak](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(brak);
        return int(QDialog::Accepted);
    });
    seams.answer(seams::Answer::Ok);
    okno->cmdTyp_Click();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Nieprawidłowa nazwa pliku");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Exclamation);
    EXPECT_EQ(okno->liczbaKolumn(), 12);
}

// After the layout with the single code 22 is applied, the list is sorted again by the stored
// column 2. The group "Hala" then shows in the new fourth column of Nowak's row.
TEST_F(Uklady, AfterALayoutChangeTheListIsSortedByTheStoredColumn)
{
    writeFile(prog / "DUVUVEDU.INI", "[SORTL]=2\r\n");
    ASSERT_TRUE(uruchom());
    writeFile(raport("N.lp"), uklad(0, {22}));
    const QString path = QString::fromStdString(raport("N.lp"));
    seams.onDialog("cmmPlik", [path](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(path);
        return int(QDialog::Accepted);
    });
    okno->cmdTyp_Click();
    EXPECT_EQ(okno->ListRead(1, 1), "007");  // Jan before Zenon
    EXPECT_EQ(okno->ListRead(4, 1), "Hala");
    EXPECT_EQ(okno->kolor(1, 1), duvuvedu::kSzary);
}

// The file is held open with Share::None so start cannot read it. The setting still names it, and
// the list falls back to the default 12 columns.
TEST_F(Uklady, AnUnreadableLayoutLeavesTheSettingAndTheDefaultList)
{
    writeFile(raport("Z.lp"), uklad(0, {3}));
    writeFile(prog / "DUVUVEDU.INI", "[RAPORTL]=" + raport("Z.lp") + "\r\n");
    platform::File lock = platform::File::open(raport("Z.lp"), platform::Access::ReadWrite, platform::Share::None,
                                               platform::Disposition::OpenExisting);
    ASSERT_TRUE(lock.isOpen());
    seams.answer(seams::Answer::Ok);
    ASSERT_TRUE(uruchom());
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text,
              "Odmowa dostępu. Plik jest zablokowany w tym momencie przez inny program.\r");
    EXPECT_EQ(g().ust.raportL, QString::fromStdString(raport("Z.lp")));
    EXPECT_EQ(okno->liczbaKolumn(), 12);
    EXPECT_EQ(okno->liczbaWierszy(), 2);
}

} // namespace
} // namespace duvuvedu_test
