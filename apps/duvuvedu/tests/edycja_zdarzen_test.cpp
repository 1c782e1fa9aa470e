// The event editor: rows from event-list bytes, the add/delete/restore
// transitions, the save through the real event library on a generated data
// tree, and the locks held by another process.
#include "blokada/blokada.h"
#include "datagen/datagen.h"
#include "duvuvedu_fixture.h"
#include "drukuj_podglad.h"
#include "frm_edycja_zdarzenia.h"
#include "frm_grupy.h"
#include "frm_lista_obecnosci.h"
#include "frm_niezgodnosc.h"
#include "frm_progress.h"
#include "plany_raportu.h"
#include "platform/file.h"
#include "platform/le.h"
#include "progress/bar_progress.h"
#include "seams/drukowanie.h"
#include "testing/uklad_okna.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>

#include <map>
#include <optional>

namespace duvuvedu_test {
namespace {

using duvuvedu::frmDodajZdarzenie;
using duvuvedu::frmEdycjaZdarzenia;
using duvuvedu::g;

// One 8-byte event record: the minute as i32, then state, reader, type and a zero byte. In the
// expected rows, state 0 reads as live, 1 as "Usunięto" and 2 as "Dodano". Type 0 lands in the
// entry column, 1 in the exit column, and 2 in the exit column with "Sł.".
std::string rec(int32_t minute, uint8_t state, uint8_t reader, uint8_t type)
{
    std::string out;
    platform::putI32(out, minute);
    platform::putU8(out, state);
    platform::putU8(out, reader);
    platform::putU8(out, type);
    platform::putU8(out, 0);
    return out;
}

// The time defaults to midnight, so M(day) is a day's first minute and M(next day) − 1 the last
// minute of a period.
int32_t M(const char* date, const char* time = "00:00")
{
    return duvuvedu::DataCzasNaMinuty(QString::fromUtf8(date), QString::fromUtf8(time));
}

// Every row as "c1|c2|c3|c4|c5|c6#state", texts as stored.
std::vector<std::string> wiersze(const frmEdycjaZdarzenia& ed, bool zOpisem = true)
{
    std::vector<std::string> out;
    for (int r = 1; r <= ed.liczbaWierszy(); ++r) {
        const QTreeWidgetItem* it = ed.lstEdycjaZdarzen->topLevelItem(r - 1);
        QString s;
        for (int c = 0; c < (zOpisem ? 6 : 5); ++c)
            s += (c ? "|" : "") + it->text(c);
        s += "#" + QString::number(ed.stan(r));
        out.push_back(s.toStdString());
    }
    return out;
}

// Progress windows of the tests: a bar, and a record of what was shown.
class OknaTestowe : public duvuvedu::OknaPostepu {
public:
    // Counts the showings and hands over the bar's handle, through which the loading reports
    // progress.
    const VelProgress* pokazPostep(QWidget*) override
    {
        ++pokazania;
        return pasek.handle();
    }
    void zamknijPostep() override { ++zamkniecia; }
    // Records each wait text, which the save tests compare.
    void pokazCzekanie(const QString& text, QWidget*) override { teksty << text; }
    void ukryjCzekanie() override {}
    QProgressBar bar;
    // Declared after bar so the address it takes is of a built widget. Each step pumps the seams,
    // so scripted pump hooks run.
    progress::BarProgress pasek{&bar, [] { seams::pump(); }};
    int pokazania = 0;
    int zamkniecia = 0;
    QStringList teksty;
};

class EdycjaFixture : public DuvuveduFixture {
protected:
    // The base SetUp builds the program folder. The editor is created only after the globals it
    // reads are set.
    void SetUp() override
    {
        DuvuveduFixture::SetUp();
        auto& gl = g();
        gl.SciezkaDanych = progDir();
        gl.PrefiksTemp = progDir() + "/";
        gl.KatalogTemp = "Temp/";
        fs::create_directories(prog / "Temp");
        // The day names the rows' date suffixes come from, in the order the program indexes them.
        // The expected rows below depend on this table.
        gl.DniTygodnia = {"So", "Wt", "Pt", "Pn", "Cz", "N ", "Śr"};
        // Only readers 0 to 3 are enabled.
        gl.MaskaCzytnikow.fill(0);
        for (int r = 0; r <= 3; ++r)
            gl.MaskaCzytnikow[r] = 1;
        // The employee whose lock name the lock tests take and hold.
        gl.PlikPracownika = "KOWALSKI.001";
        seams.setUser("jan", "BIURO");
        ed = std::make_unique<frmEdycjaZdarzenia>();
        ed->Form_Load();
        // Set after Form_Load, so the progress windows are used only by later loading and saving.
        ed->oknaPostepu = &okna;
    }
    void TearDown() override
    {
        // The editor is destroyed before the write hook and the base state it may still use are
        // reset.
        ed.reset();
        platform::setWriteHook({});
        DuvuveduFixture::TearDown();
    }

    // The answer the add dialog gives: OK (with a new time and/or kind) or Cancel.
    struct Dialog {
        bool ok = true;
        std::optional<QTime> time;
        std::optional<int> kind;
    };
    void dialog(const Dialog& d)
    {
        // Casts to the add dialog, sets the given time and kind, presses OK or Anuluj, and returns
        // 1 or 0 as the dialog's result. Fields left empty keep the dialog's own values.
        seams.onDialog("frmDodajZdarzenie", [d](QDialog& w) {
            auto& dlg = static_cast<frmDodajZdarzenie&>(w);
            if (d.time)
                dlg.DTPGodzina->setTime(*d.time);
            if (d.kind)
                dlg.optZdarzenie[*d.kind]->setChecked(true);
            (d.ok ? dlg.cmdOK : dlg.cmdAnuluj)->click();
            return d.ok ? 1 : 0;
        });
    }
    // The current row decides where the new event goes, or which deleted row is restored.
    void dodaj(int row, const Dialog& d)
    {
        dialog(d);
        ed->BiezacyWiersz = row;
        ed->cmdDodaj_Click();
    }

    // Sorted names, empty when the folder does not exist, so listings compare stably.
    std::vector<std::string> pliki(const fs::path& dir) const
    {
        std::vector<std::string> out;
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir))
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // A name-to-bytes snapshot of the event store. Equal snapshots before and after prove nothing
    // was written.
    std::map<std::string, std::string> magazyn() const
    {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(prog / "DANE" / "ODCZYTY"))
            out[e.path().filename().string()] = testing_support::readFile(e.path());
        return out;
    }

    OknaTestowe okna;
    std::unique_ptr<frmEdycjaZdarzenia> ed;
};

// ---- rows from the event list ----------------------------------------------------

struct PrzypadekWierszy {
    const char* name;
    bool jedenDzien;
    std::vector<std::string> rekordy;
    // Pairs of minute and suspect code, in the order they are attached.
    std::vector<std::pair<int32_t, int32_t>> podejrzane;
    std::vector<std::string> oczekiwane;
};

// Single-day mode shows the day before and after. Empty days read "| ||| |". The two suspects at
// 08:00 go to the two 08:00 rows in order, code 1 to the first and code 3 to the second. The 12:00
// suspect matches no row and shows nothing.
TEST_F(EdycjaFixture, RowsFromEventListBytes)
{
    const std::vector<PrzypadekWierszy> cases = {
        {"empty period", false, {}, {},
         {"01-04-2024 Pn| ||| |#6", "02-04-2024 Wt| ||| |#6", "03-04-2024 Śr| ||| |#6",
          "04-04-2024 Cz| ||| |#6", "05-04-2024 Pt| ||| |#6", "06-04-2024 So| ||| |#6",
          "07-04-2024 N | ||| |#6"}},
        {"empty single day", true, {}, {},
         {"02-04-2024 Wt| ||| |#6", "03-04-2024 Śr| ||| |#6", "04-04-2024 Cz| ||| |#6"}},
        {"three empty days between", false,
         {rec(M("01-04-2024", "08:00"), 0, 1, 0), rec(M("05-04-2024", "16:00"), 2, 0, 1)}, {},
         {"01-04-2024 Pn|08:00||1||#4", "02-04-2024 Wt| ||| |#6", "03-04-2024 Śr| ||| |#6",
          "04-04-2024 Cz| ||| |#6", "05-04-2024 Pt||16:00|-|Dodano|#1", "06-04-2024 So| ||| |#6",
          "07-04-2024 N | ||| |#6"}},
        {"deleted, manual, live and a business exit", true,
         {rec(M("03-04-2024", "07:55"), 1, 3, 0), rec(M("03-04-2024", "12:00"), 2, 0, 2),
          rec(M("03-04-2024", "14:30"), 0, 2, 2)},
         {},
         {"02-04-2024 Wt| ||| |#6", "03-04-2024 Śr|07:55||3|Usunięto|#0", "03-04-2024 Śr||12:00Sł.|-|Dodano|#1",
          "03-04-2024 Śr||14:30Sł.|2||#4", "04-04-2024 Cz| ||| |#6"}},
        {"suspect events: two of one minute, one unmatched", true,
         {rec(M("03-04-2024", "08:00"), 0, 1, 0), rec(M("03-04-2024", "08:00"), 0, 2, 0),
          rec(M("03-04-2024", "16:00"), 0, 1, 1)},
         {{M("03-04-2024", "08:00"), 1}, {M("03-04-2024", "08:00"), 3}, {M("03-04-2024", "12:00"), 4}},
         {"02-04-2024 Wt| ||| |#6", "03-04-2024 Śr|08:00||1||Wielokrotne wejście.#4",
          "03-04-2024 Śr|08:00||2||Brak zdarzenia wejścia.#4", "03-04-2024 Śr||16:00|1||#4",
          "04-04-2024 Cz| ||| |#6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case, so the suspect lists do not build up across cases.
        ed->wejscie = {};
        ed->wejscie.JedenDzien = c.jedenDzien;
        if (c.jedenDzien) {
            ed->poczatekOkresu = M("02-04-2024");
            ed->koniecOkresu = M("05-04-2024") - 1;
        } else {
            ed->poczatekOkresu = M("01-04-2024");
            ed->koniecOkresu = M("08-04-2024") - 1;
            // Only the period mode runs its rows up to this last day.
            ed->wejscie.OstatniDzien = "07-04-2024";
        }
        for (auto [m, k] : c.podejrzane) {
            ed->wejscie.MinutyPodejrzanych.push_back(m);
            ed->wejscie.KodyPodejrzanych.push_back(k);
        }
        std::string bytes;
        for (const auto& r : c.rekordy)
            bytes += r;
        // Rows are compared after TagA runs on the built list.
        ed->zbudujWiersze(bytes);
        ed->TagA();
        EXPECT_EQ(wiersze(*ed), c.oczekiwane);
    }
}

TEST_F(EdycjaFixture, ColoursKindsAndTags)
{
    ed->wejscie.OstatniDzien = "07-04-2024";
    ed->poczatekOkresu = M("03-04-2024");
    ed->koniecOkresu = M("08-04-2024") - 1;
    // Arguments to kolor and pogrubiony are column, row. Rows 6 and 7 are the weekend.
    ed->zbudujWiersze(rec(M("03-04-2024", "07:55"), 1, 3, 0) + rec(M("03-04-2024", "12:00"), 2, 0, 2) +
                      rec(M("03-04-2024", "14:30"), 0, 2, 2));
    // Rows: 3 deleted, manual, live; 4, 5 empty; 6 Saturday; 7 Sunday.
    ASSERT_EQ(ed->liczbaWierszy(), 7);
    const QColor czarny(0, 0, 0), szary(204, 204, 204), zielony(30, 170, 30), czerwony(170, 30, 30);
    // Weekday dates are black, Saturday's green and Sunday's red.
    EXPECT_EQ(ed->kolor(1, 1), czarny);
    EXPECT_EQ(ed->kolor(1, 6), zielony);
    EXPECT_EQ(ed->kolor(1, 7), czerwony);
    EXPECT_FALSE(ed->pogrubiony(1, 7));
    // Deleted: time and reader grey bold; manual: green bold; live: plain.
    EXPECT_EQ(ed->kolor(2, 1), szary);
    EXPECT_TRUE(ed->pogrubiony(2, 1));
    EXPECT_EQ(ed->kolor(4, 1), szary);
    EXPECT_EQ(ed->kolor(3, 2), zielony);
    EXPECT_TRUE(ed->pogrubiony(4, 2));
    EXPECT_EQ(ed->kolor(3, 3), czarny);
    EXPECT_FALSE(ed->pogrubiony(3, 3));
    EXPECT_EQ(ed->minuta(1), M("03-04-2024", "07:55"));
    // A placeholder's minute is its day's midnight, and its type is 3.
    EXPECT_EQ(ed->minuta(4), M("04-04-2024"));
    EXPECT_EQ(ed->typZdarzenia(1), 0);
    EXPECT_EQ(ed->typZdarzenia(2), 2);
    EXPECT_EQ(ed->typZdarzenia(4), 3);
    // With "Sł." gone from the exit cell, the row now reads as type 1.
    ed->ListWrite(3, 3, "09:15");
    EXPECT_EQ(ed->typZdarzenia(3), 1);
}

TEST_F(EdycjaFixture, ListWriteAndEmptyDayRows)
{
    for (int i = 1; i <= 5; ++i)
        ed->ListWrite(1, i, QString("w%1").arg(i));
    ed->ListWrite(1, 3, "nowy");
    ASSERT_EQ(ed->liczbaWierszy(), 6);
    EXPECT_EQ(ed->ListRead(1, 3), "nowy");
    EXPECT_EQ(ed->ListRead(1, 4), "w3");
    // Other columns update in place, trimmed of spaces, and leave neighbouring rows empty.
    ed->ListWrite(2, 3, " 08:00 ");
    EXPECT_EQ(ed->ListRead(2, 3), "08:00");
    EXPECT_EQ(ed->ListRead(2, 2), "");
    EXPECT_EQ(ed->ListRead(2, 4), "");
    ed->ListCellColor(0, 0, 3, true);  // nothing

    // One of two rows of a day only goes; the only row leaves its empty day.
    ed->wejscie.JedenDzien = true;
    ed->poczatekOkresu = M("02-04-2024");
    ed->koniecOkresu = M("05-04-2024") - 1;
    ed->zbudujWiersze(rec(M("03-04-2024", "08:00"), 2, 0, 0) + rec(M("03-04-2024", "16:00"), 2, 0, 1));
    // The first call removes the 08:00 row because the day keeps another. The second call leaves
    // the only row as a placeholder, which holds a space in the exit column too.
    ed->WstawPusteZdarzenie(2);
    EXPECT_EQ(wiersze(*ed), (std::vector<std::string>{"02-04-2024 Wt| ||| |#6", "03-04-2024 Śr||16:00|-|Dodano|#1",
                                                      "04-04-2024 Cz| ||| |#6"}));
    ed->WstawPusteZdarzenie(2);
    EXPECT_EQ(wiersze(*ed), (std::vector<std::string>{"02-04-2024 Wt| ||| |#6", "03-04-2024 Śr| | || |#6",
                                                      "04-04-2024 Cz| ||| |#6"}));
    EXPECT_EQ(ed->minuta(2), M("03-04-2024"));
    // Row 0 and an empty list both read as an empty string.
    EXPECT_EQ(ed->ListRead(1, 0), "");
    ed->lstEdycjaZdarzen->clear();
    EXPECT_EQ(ed->ListRead(1, 1), "");
}

// ---- add, delete, restore ---------------------------------------------------------------

struct Akcja {
    enum Co { Usun, Dodaj };
    Akcja(Co c, int r, std::optional<QTime> t = std::nullopt, std::optional<int> k = std::nullopt, bool o = true)
        : co(c), row(r), time(t), kind(k), ok(o)
    {
    }
    Co co;
    int row;
    std::optional<QTime> time;
    std::optional<int> kind;
    bool ok;
};

struct Przejscie {
    const char* name;
    std::vector<Akcja> akcje;
    std::vector<std::string> oczekiwane;
    bool zmienione;
    const char* komunikat;  // the refusal box, or null
};

TEST_F(EdycjaFixture, AddDeleteRestoreTransitions)
{
    const std::string start = rec(M("02-04-2024", "08:00"), 0, 1, 0) + rec(M("02-04-2024", "10:00"), 1, 1, 1) +
                              rec(M("02-04-2024", "12:00"), 2, 0, 2) + rec(M("04-04-2024", "16:00"), 0, 1, 1);
    const std::string r1 = "02-04-2024 Wt|08:00||1|#4";
    const std::string r2 = "02-04-2024 Wt||10:00|1|Usunięto#0";
    const std::string r3 = "02-04-2024 Wt||12:00Sł.|-|Dodano#1";
    const std::string r4 = "03-04-2024 Śr| ||| #6";
    const std::string r5 = "04-04-2024 Cz||16:00|1|#4";
    const char* dup = "Wprowadzenie zdarzenia o podanym czasie niemożliwe.\rZdarzenie już istnieje.";
    const std::vector<Przejscie> cases = {
        {"delete live", {{Akcja::Usun, 1}}, {"02-04-2024 Wt|08:00||1|Usunięto#3", r2, r3, r4, r5}, true, nullptr},
        {"delete deleted", {{Akcja::Usun, 2}}, {r1, r2, r3, r4, r5}, false, nullptr},
        {"delete manual, the day keeps rows", {{Akcja::Usun, 3}}, {r1, r2, r4, r5}, true, nullptr},
        {"delete empty day", {{Akcja::Usun, 4}}, {r1, r2, r3, r4, r5}, true, nullptr},
        {"restore store-deleted", {{Akcja::Dodaj, 2}}, {r1, "02-04-2024 Wt||10:00|1|Przywrócono#5", r3, r4, r5}, true,
         nullptr},
        {"delete then restore", {{Akcja::Usun, 1}, {Akcja::Dodaj, 1}},
         {"02-04-2024 Wt|08:00||1|Przywrócono#4", r2, r3, r4, r5}, true, nullptr},
        {"restore then delete", {{Akcja::Dodaj, 2}, {Akcja::Usun, 2}},
         {r1, "02-04-2024 Wt||10:00|1|Usunięto#0", r3, r4, r5}, true, nullptr},
        {"unchanged on a live row", {{Akcja::Dodaj, 1}}, {r1, r2, r3, r4, r5}, true, dup},
        {"same minute, other kind", {{Akcja::Dodaj, 1, std::nullopt, 1}}, {r1, r2, r3, r4, r5}, true, dup},
        {"deleted rows never block", {{Akcja::Dodaj, 2, std::nullopt, 0}},
         {r1, "02-04-2024 Wt|10:00||-|Dodano#2", r2, r3, r4, r5}, true, nullptr},
        {"into time order", {{Akcja::Dodaj, 1, QTime(11, 0), 1}},
         {r1, r2, "02-04-2024 Wt||11:00|-|Dodano#2", r3, r4, r5}, true, nullptr},
        {"before the first row", {{Akcja::Dodaj, 3, QTime(7, 5), 0}},
         {"02-04-2024 Wt|07:05||-|Dodano#2", r1, r2, r3, r4, r5}, true, nullptr},
        {"on an empty day", {{Akcja::Dodaj, 4, QTime(9, 0), 0}},
         {r1, r2, r3, "03-04-2024 Śr|09:00||-|Dodano#7", r5}, true, nullptr},
        {"added business exit, then deleted", {{Akcja::Dodaj, 5, QTime(14, 30), 2}, {Akcja::Usun, 5}},
         {r1, r2, r3, r4, r5}, true, nullptr},
        {"manual deleted alone in its day", {{Akcja::Dodaj, 4, QTime(9, 0), 0}, {Akcja::Usun, 4}},
         {r1, r2, r3, "03-04-2024 Śr| | || #6", r5}, true, nullptr},
        {"cancel", {{Akcja::Dodaj, 1, QTime(9, 0), 0, false}}, {r1, r2, r3, r4, r5}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ed->wejscie = {};
        ed->wejscie.JedenDzien = true;
        ed->poczatekOkresu = M("02-04-2024");
        ed->koniecOkresu = M("05-04-2024") - 1;
        ed->zbudujWiersze(start);
        // Cleared after the rows are built, so the flag reflects only this case's actions.
        ed->ZmienioneZdarzenia = false;
        seams.boxes.clear();
        for (const auto& a : c.akcje) {
            if (a.co == Akcja::Usun) {
                ed->BiezacyWiersz = a.row;
                ed->cmdUsun_Click();
            } else {
                // Queues OK for the refusal box before the add that raises it.
                if (c.komunikat)
                    seams.answer(seams::Answer::Ok);
                dodaj(a.row, {a.ok, a.time, a.kind});
            }
        }
        EXPECT_EQ(wiersze(*ed, false), c.oczekiwane);
        EXPECT_EQ(ed->ZmienioneZdarzenia, c.zmienione);
        if (c.komunikat) {
            ASSERT_EQ(seams.boxes.size(), 1u);
            EXPECT_EQ(seams.boxes[0].text, QString::fromUtf8(c.komunikat));
            EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
        } else {
            EXPECT_TRUE(seams.boxes.empty());
        }
        // Whatever the actions, rows stay in non-decreasing minute order.
        for (int r = 2; r <= ed->liczbaWierszy(); ++r)
            EXPECT_LE(ed->minuta(r - 1), ed->minuta(r)) << r;
    }
}

TEST_F(EdycjaFixture, AddedRowsLookAndRestoredRowsTurnPlain)
{
    ed->wejscie.JedenDzien = true;
    ed->poczatekOkresu = M("06-04-2024");
    ed->koniecOkresu = M("09-04-2024") - 1;
    ed->zbudujWiersze(rec(M("07-04-2024", "10:00"), 1, 1, 1));
    dodaj(2, {});  // restore the Sunday's deleted exit
    // A restored row drops its deleted look: black and not bold.
    EXPECT_EQ(ed->kolor(3, 2), QColor(0, 0, 0));
    EXPECT_FALSE(ed->pogrubiony(3, 2));
    dodaj(1, {true, QTime(14, 30), 2});  // Saturday: business exit
    EXPECT_EQ(ed->ListRead(3, 1), "14:30Sł.");
    // Saturday's added exit is green in its date and time cells and bold in its reader cell. Its
    // state is 7 because it replaced the placeholder.
    EXPECT_EQ(ed->kolor(1, 1), QColor(30, 170, 30));
    EXPECT_EQ(ed->kolor(3, 1), QColor(30, 170, 30));
    EXPECT_TRUE(ed->pogrubiony(4, 1));
    EXPECT_EQ(ed->stan(1), 7);
    dodaj(2, {true, QTime(9, 0), 0});  // Sunday
    EXPECT_EQ(ed->kolor(1, 2), QColor(170, 30, 30));
    // The 09:00 entry goes before Sunday's 10:00, and the current row follows it to row 2.
    EXPECT_EQ(ed->BiezacyWiersz, 2);
}

TEST_F(EdycjaFixture, AdditionOutsideTheRangeIsRefusedBeforeAnyChange)
{
    // A period that starts in the middle of a day shows the whole day.
    ed->wejscie.OstatniDzien = "02-04-2024";
    ed->poczatekOkresu = M("02-04-2024", "06:00");
    ed->koniecOkresu = M("03-04-2024") - 1;
    ed->zbudujWiersze(rec(M("02-04-2024", "08:00"), 0, 1, 0));
    const auto przed = wiersze(*ed);
    seams.answer(seams::Answer::Ok);
    // 05:00 falls before the 06:00 start, so the add is refused with no row touched.
    dodaj(1, {true, QTime(5, 0), 0});
    EXPECT_EQ(wiersze(*ed), przed);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Wprowadzenie zdarzenia o podanym czasie niemożliwe.\rPodany czas leży poza "
                                   "okresem edycji zdarzeń.");
    // Adding into a list with no rows takes the attendance list's day.
    ed->lstEdycjaZdarzen->clear();
    ed->wejscie.wierszListy = "02-04-2024 Wt";
    // With no rows, the day comes from wierszListy.
    dodaj(1, {true, QTime(6, 30), 1});
    EXPECT_EQ(wiersze(*ed, false), std::vector<std::string>{"02-04-2024 Wt||06:30|-|Dodano#2"});
}

TEST_F(EdycjaFixture, PrinterBoxRemembersItsEntry)
{
    seams.setPrinters({"Laser", "Igla"});
    // Each pair is the remembered index and the expected selection. The two printers plus two
    // further entries make 4 items. Indexes 0 and 3 are kept, while 4 and 9 fall back to 0.
    for (auto [zapamietany, oczekiwany] : std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {4, 0}, {9, 0}}) {
        g().ust.drukarkaP = zapamietany;
        frmEdycjaZdarzenia e;
        e.Form_Load();
        EXPECT_EQ(e.cboDrukarka->count(), 4);
        EXPECT_EQ(e.cboDrukarka->currentIndex(), oczekiwany) << zapamietany;
    }
    ed->Form_Load();
    ed->cboDrukarka->setCurrentIndex(2);
    ed->cboDrukarka_Click();
    // Choosing entry 2 sets channel 1, and leaving stores the entry as the remembered printer.
    EXPECT_EQ(g().KanalWydruku, 1);
    ed->cmdWyjdz_Click();
    EXPECT_EQ(g().ust.drukarkaP, 2);
}

TEST_F(EdycjaFixture, DrukujPrintsTheLabelsAndRowsToTheChosenChannel)
{
    seams::DrukowanieHooks hooks;
    const fs::path plik = prog / "Raport.txt";
    hooks.zapiszPlik = [&plik](const seams::ZapisPliku&) -> std::optional<QString> {
        return QString::fromStdString(plik.string());
    };
    // The hooks are local, so they are cleared before the test's end, as is the singleton whose
    // callback captures bledy.
    seams::setDrukowanieHooks(&hooks);
    std::vector<int> bledy;
    duvuvedu::drukujPodglad().raportBledu = [&bledy](int n, const std::string&, const std::string&, bool) {
        bledy.push_back(n);
        return true;
    };
    ed->wejscie.JedenDzien = true;
    ed->poczatekOkresu = M("02-04-2024");
    ed->koniecOkresu = M("05-04-2024") - 1;
    ed->zbudujWiersze(rec(M("03-04-2024", "14:30"), 0, 2, 2));
    ed->lblOpis->setText("Lista zdarzeń w dniach :");
    ed->lblDzien->setText("02-04-2024 do 04-04-2024");
    ed->lblNrKarty->setText("12");
    ed->cboDrukarka->setCurrentIndex(ed->cboDrukarka->count() - 1);  // the ASCII file
    ed->cmdDrukuj->click();
    seams::setDrukowanieHooks(nullptr);
    duvuvedu::drukujPodglad() = duvuvedu::DrukujPodglad{};
    EXPECT_TRUE(bledy.empty());
    // The file holds CP1250, converted here so UTF-8 texts can be searched.
    const std::string text = platform::cp1250ToUtf8(testing_support::readFile(plik));
    EXPECT_NE(text.find("Lista zdarzeń w dniach :"), std::string::npos) << text;
    EXPECT_NE(text.find("02-04-2024 do 04-04-2024"), std::string::npos);
    EXPECT_NE(text.find("14:30Sł."), std::string::npos);
    EXPECT_NE(text.find("04-04-2024 Cz"), std::string::npos);
}

// ---- through the event library --------------------------------------------------------

class EdycjaMagazyn : public EdycjaFixture {
protected:
    void SetUp() override
    {
        EdycjaFixture::SetUp();
        ASSERT_TRUE(fs::exists(binDir() / "libvelevedt.so")) << (binDir() / "libvelevedt.so") << " is not built";
        // Two employees, two readers, ten days, with no manual events or deletion marks, so every
        // loaded row starts as live.
        datagen::Params p;
        p.employees = 2;
        p.readers = 2;
        p.days = 10;
        p.lastYear = 2024;
        p.plans = 1;
        p.manualEvents = false;
        p.deletionMarks = false;
        model = std::make_unique<datagen::Model>(p);
        datagen::writeTree(*model, prog / "DANE");
        // Card 1's passages over all days, in day order, for picking rows by minute.
        for (int32_t d = model->firstDay(); d <= model->lastDay(); ++d)
            for (const auto& ps : model->dayPassages(d))
                if (ps.card == 1)
                    karta1.push_back(ps);
    }
    // A fresh editor loaded for a card over 01-01..10-01-2024 (period) or
    // three days around `dzien`.
    bool laduj(int card, const char* dzien = nullptr)
    {
        ed = std::make_unique<frmEdycjaZdarzenia>();
        ed->Form_Load();
        ed->oknaPostepu = &okna;
        ed->wejscie.nrKarty = QString::number(card);
        ed->wejscie.RaportOd = M("01-01-2024");
        ed->wejscie.RaportDo = M("11-01-2024");
        ed->wejscie.OstatniDzien = "10-01-2024";
        if (dzien) {
            ed->wejscie.JedenDzien = true;
            ed->wejscie.WybranyDzien = dzien;
        }
        const bool ok = ed->LadujZdarzenia();
        // Cleared after loading, so each test starts from an unchanged editor.
        ed->ZmienioneZdarzenia = false;
        return ok;
    }
    // The first non-placeholder row at that minute, or 0 when there is none.
    int wiersz(int32_t minute) const
    {
        for (int r = 1; r <= ed->liczbaWierszy(); ++r)
            if (ed->minuta(r) == minute && ed->stan(r) != 6)
                return r;
        return 0;
    }
    // Only the store files ending in ".002", compared to see whether the marks changed.
    std::map<std::string, std::string> znaczniki() const
    {
        std::map<std::string, std::string> out;
        for (auto& [name, bytes] : magazyn())
            if (name.size() > 4 && name.substr(name.size() - 4) == ".002")
                out[name] = bytes;
        return out;
    }
    std::unique_ptr<datagen::Model> model;
    std::vector<datagen::Passage> karta1;
};

TEST_F(EdycjaMagazyn, ThreeManualEventsMakeThe24ByteAddFile)
{
    g().ust.delTemp = 1;
    // Card 5 has no events, so the ten days give ten placeholder rows.
    ASSERT_TRUE(laduj(5));
    EXPECT_TRUE(seams.boxes.empty());
    ASSERT_EQ(ed->liczbaWierszy(), 10);
    EXPECT_EQ(okna.pokazania, 1);
    EXPECT_EQ(okna.zamkniecia, 1);
    dodaj(2, {true, QTime(8, 0), 0});
    dodaj(2, {true, QTime(12, 0), 2});
    // After two adds into 02-01, row 3 still lies in that day, so 16:00 joins the same day.
    dodaj(3, {true, QTime(16, 0), 1});
    ed->cmdWyjdz_Click();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(ed->uchwytBlokady, 0);
    const std::string add = testing_support::readFile((ed->bazaZapisu + ".ADD").toStdString());
    std::string want;
    // The expected .ADD bytes hold one 8-byte record per event: the i32 minute, the type, and
    // three zero bytes, in time order, 24 bytes in all.
    for (auto [time, type] : std::vector<std::pair<const char*, int>>{{"08:00", 0}, {"12:00", 2}, {"16:00", 1}}) {
        platform::putI32(want, M("02-01-2024", time));
        want += std::string{static_cast<char>(type), 0, 0, 0};
    }
    EXPECT_EQ(add, want);
    EXPECT_EQ(testing_support::readFile((ed->bazaZapisu + ".DEL").toStdString()), "");
    EXPECT_EQ(okna.teksty, QStringList{"Trwa zapis zdarzeń dodanych"});
    // [DELTEMP] 1 keeps the loading's list too.
    EXPECT_TRUE(fs::exists((ed->bazaLadowania + ".EVL").toStdString()));

    ASSERT_TRUE(laduj(5));
    EXPECT_EQ(wiersze(*ed, false)[1], "02-01-2024 Wt|08:00||-|Dodano#1");
    EXPECT_EQ(wiersze(*ed, false)[2], "02-01-2024 Wt||12:00Sł.|-|Dodano#1");
    EXPECT_EQ(wiersze(*ed, false)[3], "02-01-2024 Wt||16:00|-|Dodano#1");
}

TEST_F(EdycjaMagazyn, DeleteSaveReloadThenRestoreTheOnlyMark)
{
    ASSERT_FALSE(karta1.empty());
    const auto& p = karta1.front();
    ASSERT_TRUE(laduj(1));
    // With the [DELTEMP] value left by the fresh globals, loading leaves no temporary files
    // behind.
    EXPECT_TRUE(pliki(prog / "Temp").empty());  // [DELTEMP] 2
    int r = wiersz(p.minute);
    ASSERT_GT(r, 0);
    EXPECT_EQ(ed->stan(r), 4);
    ed->BiezacyWiersz = r;
    ed->cmdUsun_Click();
    ed->cmdWyjdz_Click();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(pliki(prog / "Temp").empty());

    ASSERT_TRUE(laduj(1));
    r = wiersz(p.minute);
    // After the save and reload, the delete shows as a store-deleted row that keeps its reader.
    EXPECT_EQ(ed->ListRead(5, r), "Usunięto");
    EXPECT_EQ(ed->stan(r), 0);
    EXPECT_EQ(ed->ListRead(4, r).toInt(), p.reader);
    dodaj(r, {});
    EXPECT_EQ(ed->stan(r), 5);
    ed->cmdWyjdz_Click();
    EXPECT_TRUE(seams.boxes.empty());

    ASSERT_TRUE(laduj(1));
    r = wiersz(p.minute);
    // Restoring and saving removes the mark, so the row loads as live with an empty status.
    EXPECT_EQ(ed->stan(r), 4);
    EXPECT_EQ(ed->ListRead(5, r), "");
}

TEST_F(EdycjaMagazyn, AnAdditionWithNoMarkLoadedLeavesTheMarksAlone)
{
    const auto& p = karta1.front();
    ASSERT_TRUE(laduj(1));
    ed->BiezacyWiersz = wiersz(p.minute);
    ed->cmdUsun_Click();
    ed->cmdWyjdz_Click();
    const auto marks = znaczniki();
    ASSERT_FALSE(marks.empty());

    ASSERT_TRUE(laduj(1, "08-01-2024"));
    // The one-day load around 08-01 carries no mark, and adding there leaves the .002 files byte
    // for byte as they were.
    dodaj(2, {true, QTime(3, 17), 0});
    ed->cmdWyjdz_Click();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(znaczniki(), marks);
    ASSERT_TRUE(laduj(1));
    EXPECT_EQ(ed->stan(wiersz(p.minute)), 0);
    EXPECT_EQ(ed->ListRead(2, wiersz(M("08-01-2024", "03:17"))), "03:17");
}

TEST_F(EdycjaMagazyn, DeletingEveryManualEventLeavesNone)
{
    ASSERT_TRUE(laduj(2, "09-01-2024"));
    dodaj(1, {true, QTime(2, 10), 0});
    dodaj(1, {true, QTime(2, 20), 1});
    ed->cmdWyjdz_Click();
    ASSERT_TRUE(laduj(2));
    std::vector<int32_t> reczne;
    for (int r = 1; r <= ed->liczbaWierszy(); ++r)
        if (ed->stan(r) == 1)
            reczne.push_back(ed->minuta(r));
    ASSERT_EQ(reczne.size(), 2u);
    // Both manual events are deleted after a reload, so each comes from the store with state 1.
    for (int32_t m : reczne) {
        ed->BiezacyWiersz = wiersz(m);
        ed->cmdUsun_Click();
    }
    ed->cmdWyjdz_Click();
    EXPECT_TRUE(seams.boxes.empty());
    ASSERT_TRUE(laduj(2));
    for (int r = 1; r <= ed->liczbaWierszy(); ++r)
        EXPECT_NE(ed->stan(r), 1) << r;
}

TEST_F(EdycjaMagazyn, NoChangeNoSave)
{
    g().ust.delTemp = 1;
    // [DELTEMP] 1 keeps the loading's event list as the one file in Temp.
    ASSERT_TRUE(laduj(1));
    const auto before = pliki(prog / "Temp");
    ASSERT_EQ(before.size(), 1u);  // the .EVL
    ed->cmdWyjdz_Click();
    EXPECT_EQ(pliki(prog / "Temp"), before);
    EXPECT_EQ(ed->uchwytBlokady, 0);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(EdycjaMagazyn, AFailedAddFileWriteCallsNoLibrary)
{
    ASSERT_TRUE(laduj(1));
    dodaj(1, {true, QTime(0, 5), 0});
    const auto store = magazyn();
    // Every write fails with ENOSPC, so the add file cannot be written.
    platform::setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    seams.answer(seams::Answer::Ok);   // the file error
    seams.answer(seams::Answer::Yes);  // leave without saving
    ed->cmdWyjdz_Click();
    platform::setWriteHook({});
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
    EXPECT_EQ(seams.boxes[1].text, "Zmiany zdarzeń nie zostały zapisane.\rCzy zamknąć edycję bez zapisu zmian?");
    EXPECT_EQ(seams.boxes[1].buttons, seams::Buttons::YesNo);
    EXPECT_EQ(seams.boxes[1].icon, seams::Icon::Exclamation);
    // No wait text means saving stopped before the library step, and the store is untouched.
    EXPECT_TRUE(okna.teksty.isEmpty());
    EXPECT_EQ(magazyn(), store);
    EXPECT_EQ(ed->uchwytBlokady, 0);
}

TEST_F(EdycjaMagazyn, CancelDuringLoadingShowsNothingAndKeepsNoLock)
{
    // The store's files held by someone else make the library wait, pumping.
    std::vector<platform::File> held;
    // Opening with no sharing makes the library wait and pump while it loads.
    for (const auto& e : fs::directory_iterator(prog / "DANE" / "ODCZYTY"))
        held.push_back(platform::File::open(e.path().string(), platform::Access::Read, platform::Share::None,
                                            platform::Disposition::OpenExisting));
    // The program's own progress window: its Anuluj on the library's second pump.
    seams::WindowRegistry rejestr;
    duvuvedu::OknaPostepuProgramu programu(rejestr);
    // On the second pump, the program's own progress window gets its Anuluj clicked.
    seams.onPump = [&rejestr](int n) {
        if (n == 2)
            rejestr.get<duvuvedu::frmProgress>().cmdAnuluj->click();
    };
    ed->wejscie.nrKarty = "1";
    ed->wejscie.RaportOd = M("01-01-2024");
    ed->wejscie.RaportDo = M("11-01-2024");
    ed->wejscie.OstatniDzien = "10-01-2024";
    ed->oknaPostepu = &programu;
    EXPECT_FALSE(ed->LadujZdarzenia());
    seams.onPump = {};
    EXPECT_GE(seams.pumps, 2);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(ed->uchwytBlokady, 0);
    EXPECT_FALSE(rejestr.get<duvuvedu::frmProgress>().isVisible());
    ed->oknaPostepu = nullptr;
    EXPECT_TRUE(pliki(prog / "Temp").empty());
    held.clear();
    // Taking the employee lock now succeeds, which shows the cancelled load kept none. It is
    // released right after.
    const blokada::Wynik w = blokada::Zajmij("EnvEdit", "KOWALSKI.001");
    EXPECT_NE(w.uchwyt, -1);
    libbind::velbase().ZGRB_DeleteLock(w.uchwyt);
}

TEST_F(EdycjaMagazyn, EachWayOfLeavingSavesOnce)
{
    for (int sposob = 0; sposob < 3; ++sposob) {
        SCOPED_TRACE(sposob);
        ASSERT_TRUE(laduj(5));
        okna.teksty.clear();
        dodaj(2, {true, QTime(1, 10 + sposob), 0});
        // Round 0 presses Escape on the list, round 1 on a button, and round 2 closes the window.
        // Each round adds 01:10 plus its round number.
        if (sposob == 0)
            QTest::keyClick(ed->lstEdycjaZdarzen, Qt::Key_Escape);
        else if (sposob == 1)
            QTest::keyClick(ed->cmdDodaj, Qt::Key_Escape);
        else
            ed->close();
        // Leaving again after the first leaving saves nothing more, so one wait text is recorded
        // per round.
        ed->close();  // the title bar after leaving: nothing more
        ed->cmdWyjdz_Click();
        EXPECT_EQ(okna.teksty, QStringList{"Trwa zapis zdarzeń dodanych"});
        EXPECT_EQ(ed->uchwytBlokady, 0);
    }
    ASSERT_TRUE(laduj(5));
    EXPECT_EQ(ed->ListRead(2, 2), "01:10");
    EXPECT_EQ(ed->ListRead(2, 3), "01:11");
    EXPECT_EQ(ed->ListRead(2, 4), "01:12");
}

TEST_F(EdycjaMagazyn, KeysOfTheEditor)
{
    ASSERT_TRUE(laduj(1));
    const int r = wiersz(karta1.front().minute);
    ed->BiezacyWiersz = r;
    // Delete pressed on the print button still deletes the current row, and Insert on the list
    // restores it through the add dialog.
    QTest::keyClick(ed->cmdDrukuj, Qt::Key_Delete);
    EXPECT_EQ(ed->stan(r), 3);
    dialog({});
    QTest::keyClick(ed->lstEdycjaZdarzen, Qt::Key_Insert);
    EXPECT_EQ(ed->stan(r), 4);
    EXPECT_EQ(ed->ListRead(5, r), "Przywrócono");
}

TEST_F(EdycjaMagazyn, AMissingDataDirectoryStopsLoadingAndSaving)
{
    const QString root = g().SciezkaDanych;
    // A missing data root stops loading before any lock or progress window.
    g().SciezkaDanych = root + "/brak";
    seams.answer(seams::Answer::Ok);
    EXPECT_FALSE(laduj(1));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Nieprawidłowa ścieżka dostępu do danych");
    EXPECT_EQ(ed->uchwytBlokady, 0);
    EXPECT_EQ(okna.pokazania, 0);

    g().SciezkaDanych = root;
    ASSERT_TRUE(laduj(1));
    ed->BiezacyWiersz = wiersz(karta1.front().minute);
    ed->cmdUsun_Click();
    const auto store = magazyn();
    // The same missing root at save time gives the same message, then Yes leaves without writing.
    g().SciezkaDanych = root + "/brak";
    seams.boxes.clear();
    seams.answer(seams::Answer::Ok);
    seams.answer(seams::Answer::Yes);
    ed->cmdWyjdz_Click();
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[0].text, "Nieprawidłowa ścieżka dostępu do danych");
    EXPECT_EQ(seams.boxes[1].text, "Zmiany zdarzeń nie zostały zapisane.\rCzy zamknąć edycję bez zapisu zmian?");
    EXPECT_EQ(magazyn(), store);
    EXPECT_TRUE(pliki(prog / "Temp").empty());
    EXPECT_EQ(ed->uchwytBlokady, 0);
}

// ---- the attendance list's openers ---------------------------------------------------------

TEST_F(EdycjaMagazyn, TheAttendanceListOpensTheEditorForThePeriodOrOneDay)
{
    okno = std::make_unique<duvuvedu::frmListaPracownikow>();
    auto& lista = okno->okna.get<duvuvedu::frmListaObecnosci>();
    lista.lblNrKarty->setText("1");
    lista.lblImie->setText("Jan Kowalski");
    lista.lblGrupa->setText("Biuro");
    lista.lblOkres->setText("01-01-2024 - 10-01-2024");
    // Ten day rows, then a separator and two summary rows.
    int16_t r = 1;
    for (int d = 1; d <= 10; ++d, ++r)
        lista.ListWrite(1, r, QString("%1-01-2024 xx").arg(d, 2, 10, QChar('0')));
    for (const QString& t : {QString(90, '-'), QString("Średnia :"), QString("Suma :")})
        lista.ListWrite(1, r++, t);
    auto& gl = g();
    gl.RaportOd = M("01-01-2024");
    gl.RaportDo = M("11-01-2024");
    gl.OstatniDzien = "10-01-2024";
    // The second suspect, code 4, puts "Brak zdarzenia wyjścia." on the first passage's row.
    gl.MinutyPodejrzanych = {0, karta1.front().minute};
    gl.KodyPodejrzanych = {0, 4};

    struct Widok {
        QString opis, dzien, karta, imie, grupa, podejrzany;
        int wiersze;
        bool blokada;
    };
    std::vector<Widok> widoki;
    // Records what each opened editor shows and then leaves it. The lock must be held while the
    // editor is up, and the progress window hidden.
    seams.onDialog("frmEdycjaZdarzenia", [&](QDialog& d) {
        auto& e = static_cast<frmEdycjaZdarzenia&>(d);
        QString opis;
        for (int w = 1; w <= e.liczbaWierszy(); ++w)
            if (!e.ListRead(6, w).isEmpty())
                opis = e.ListRead(1, w).left(10) + " " + e.ListRead(6, w);
        widoki.push_back({e.lblOpis->text(), e.lblDzien->text(), e.lblNrKarty->text(), e.lblImie->text(),
                          e.lblGrupa->text(), opis, e.liczbaWierszy(), e.uchwytBlokady > 0});
        EXPECT_FALSE(okno->okna.get<duvuvedu::frmProgress>().isVisible());
        e.cmdWyjdz_Click();
        return 0;
    });
    lista.cmdEdytuj->click();
    // After leaving, the editor is unloaded again.
    EXPECT_FALSE(okno->okna.isLoaded<frmEdycjaZdarzenia>());
    // Row 3 (03-01) opens the days 02-01 to 04-01, and the tenth row by Return opens 09-01 to
    // 11-01.
    gl.WybranyWiersz = 3;
    lista.lstListaObecnosci_DblClick();
    lista.lstListaObecnosci->setCurrentItem(lista.lstListaObecnosci->topLevelItem(9));
    QTest::keyClick(lista.lstListaObecnosci, Qt::Key_Return);
    gl.WybranyWiersz = 11;  // the separator: nothing opens
    lista.lstListaObecnosci_DblClick();

    ASSERT_EQ(widoki.size(), 3u);
    const QString pierwszyDzien = duvuvedu::MinutyNaDate(karta1.front().minute);
    EXPECT_EQ(widoki[0].opis, "Lista zdarzeń za okres : ");
    EXPECT_EQ(widoki[0].dzien, "01-01-2024 - 10-01-2024");
    EXPECT_EQ(widoki[0].karta, "1");
    EXPECT_EQ(widoki[0].imie, "Jan Kowalski");
    EXPECT_EQ(widoki[0].grupa, "Biuro");
    EXPECT_EQ(widoki[0].podejrzany, pierwszyDzien + " Brak zdarzenia wyjścia.");
    EXPECT_TRUE(widoki[0].blokada);
    EXPECT_EQ(widoki[1].opis, "Lista zdarzeń w dniach :");
    EXPECT_EQ(widoki[1].dzien, "02-01-2024 do 04-01-2024");
    EXPECT_EQ(widoki[2].dzien, "09-01-2024 do 11-01-2024");
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(lista.isEnabled());
}

// ---- locks of another process ------------------------------------------------------------

class Posiadacz {
public:
    Posiadacz(const fs::path& dane, const QString& owner, const QString& name)
    {
        // Starts the lock-holding helper with the library folder, data folder, owner text, lock
        // kind and name. It answers "zajeta" once the lock is taken, within 30 s.
        p.start(LOCK_HOLDER, {QString::fromStdString(binDir().string()), QString::fromStdString(dane.string()), owner,
                              "EnvEdit", name});
        EXPECT_TRUE(p.waitForReadyRead(30000));
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), "zajeta");
    }
    ~Posiadacz() { zwolnij(); }
    // Closes the helper's input and waits up to 30 s for it to end. The destructor does the same,
    // so the lock goes with the object.
    void zwolnij()
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.closeWriteChannel();
        p.waitForFinished(30000);
    }
    QProcess p;
};

TEST_F(EdycjaMagazyn, AnEmployeeLockOfAnotherComputerRefusesTheEditor)
{
    Posiadacz inny(prog / "DANE", "operator z PC01", "KOWALSKI.001");
    seams.answer(seams::Answer::Ok);
    // Another process's employee lock refuses loading, and the box names its owner.
    EXPECT_FALSE(laduj(1));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, "Edycja zdarzeń pracownika jest zablokowana przez: operator z PC01.");
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Critical);
    EXPECT_EQ(ed->uchwytBlokady, 0);
    EXPECT_EQ(okna.pokazania, 0);
}

TEST_F(EdycjaMagazyn, TheGlobalLockRetriesWithTheCurrentHolderAndCancelWritesNothing)
{
    ASSERT_TRUE(laduj(1));
    ed->BiezacyWiersz = wiersz(karta1.front().minute);
    ed->cmdUsun_Click();
    const auto store = magazyn();

    auto pierwszy = std::make_unique<Posiadacz>(prog / "DANE", "operator z PC01", "GlobLock");
    std::unique_ptr<Posiadacz> drugi;
    // The original hook is kept so the wrapper still records and answers each box, and it is put
    // back at the end.
    auto box = seams.hooks().box;
    seams.hooks().box = [&](const seams::BoxRecord& r) {
        // While the first retry box is up, the lock changes hands.
        if (r.text.startsWith("Pliki") && !drugi) {
            pierwszy.reset();
            drugi = std::make_unique<Posiadacz>(prog / "DANE", "administrator systemu z KOMPUTER-KSIEGOWOSC",
                                                "GlobLock");
        }
        return box(r);
    };
    // The queue is Retry, then Cancel on the second lock box, then No to leaving unsaved.
    seams.answer(seams::Answer::Retry);
    seams.answer(seams::Answer::Cancel);
    seams.answer(seams::Answer::No);
    ed->cmdWyjdz_Click();
    ASSERT_EQ(seams.boxes.size(), 3u);
    EXPECT_EQ(seams.boxes[0].text,
              "Pliki zdarzeń zablokowane są w tym momencie przez: operator z PC01.\rCzy ponowić próbę zapisu?");
    EXPECT_EQ(seams.boxes[0].buttons, seams::Buttons::RetryCancel);
    EXPECT_EQ(seams.boxes[0].icon, seams::Icon::Exclamation);
    EXPECT_EQ(seams.boxes[1].text, "Pliki zdarzeń zablokowane są w tym momencie przez: administrator systemu z "
                                   "KOMPUTER-KSIEGOWOSC.\rCzy ponowić próbę zapisu?");
    EXPECT_EQ(magazyn(), store);
    // No: the editor stays with its rows, changes and lock.
    EXPECT_NE(ed->uchwytBlokady, 0);
    EXPECT_TRUE(ed->ZmienioneZdarzenia);
    EXPECT_EQ(ed->stan(wiersz(karta1.front().minute)), 3);

    seams.boxes.clear();
    seams.answer(seams::Answer::Cancel);
    seams.answer(seams::Answer::Yes);
    ed->cmdWyjdz_Click();
    // Cancel and then Yes leaves without saving, releasing the lock with the store unchanged.
    EXPECT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(ed->uchwytBlokady, 0);
    EXPECT_EQ(magazyn(), store);
    seams.hooks().box = box;
}

TEST_F(EdycjaMagazyn, DeclinedSaveShowsTheEditorAgainAndTheNextLeavingSaves)
{
    ASSERT_TRUE(laduj(1));
    const int32_t m = karta1.front().minute;
    auto inny = std::make_unique<Posiadacz>(prog / "DANE", "operator z PC01", "GlobLock");
    int pokazania = 0;
    seams.onDialog("frmEdycjaZdarzenia", [&](QDialog&) {
        ++pokazania;
        // The first showing deletes a row and declines to save, so the editor comes up again. In
        // the second showing the holder is gone and leaving saves.
        if (pokazania == 1) {
            ed->BiezacyWiersz = wiersz(m);
            ed->cmdUsun_Click();
            seams.answer(seams::Answer::Cancel);
            seams.answer(seams::Answer::No);
        } else {
            inny.reset();
        }
        ed->cmdWyjdz_Click();
        return 0;
    });
    ed->Pokaz();
    EXPECT_EQ(pokazania, 2);
    EXPECT_EQ(ed->uchwytBlokady, 0);
    ASSERT_TRUE(laduj(1));
    // The delete from the first showing reached the store.
    EXPECT_EQ(ed->stan(wiersz(m)), 0);
}

// ---- keyboard order ----------------------------------------------------------------

// Tab walks each of the program's dialogs as the screen reads, top to bottom
// and left to right, and comes back round.
TEST_F(EdycjaFixture, TabFollowsTheScreenInEachDialog)
{
    struct Przypadek {
        const char* okno;
        QWidget* w;
        QStringList lancuch;
    };
    frmDodajZdarzenie dodaj;
    duvuvedu::frmniezgodnosc niezgodnosc;
    duvuvedu::frmGrupy grupy;
    const std::vector<Przypadek> przypadki{
        {"frmEdycjaZdarzenia", ed.get(), {"lstEdycjaZdarzen", "cmdDodaj", "cmdUsun", "cboDrukarka", "cmdDrukuj", "cmdWyjdz"}},
        {"frmDodajZdarzenie", &dodaj, {"DTPGodzina", "optZdarzenie(0)", "cmdOK", "cmdAnuluj"}},
        {"frmniezgodnosc", &niezgodnosc, {"lstNiezgodnoosc", "cmdGeneruj", "cmdAnuluj"}},
        {"frmGrupy", &grupy, {"lstGrupy", "cmdUkryj", "cmdAnuluj"}},
    };
    // Each dialog is hidden after its check so no window stays shown.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.okno);
        EXPECT_TRUE(testing_support::lancuchTabJakEkran(*p.w, p.lancuch));
        p.w->hide();
    }
}

} // namespace
} // namespace duvuvedu_test
