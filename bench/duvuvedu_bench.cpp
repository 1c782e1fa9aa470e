// The reporting program's two runs over the 999 employees of the one-year
// store, through its main window (offscreen) and the libraries it binds at
// run time:
//   "&Przelicz" for all 999 selected over the whole year, from the click to
//   the rebuilt list, beside the library's own group report of the same
//   cards, plans and period;
//   the batch of 999 attendance lists to an ASCII file for the last month,
//   beside the library's own personal reports of the same cards.
// Each iteration times both, so the two stand side by side on one machine
// state; the library's time is reported as "floor_ms" and the quotient as
// "ratio". The program folder (999 employee files, 20 RCP readers, the
// store's plans and events) is laid out once, outside the timing.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frm_lista_pracownikow.h"
// The work plan program has a header of the same name on the include path.
#include "../apps/duvuvedu/src/globalne.h"
#include "libbind/libbind.h"
#include "seams/drukowanie.h"
#include "seams/seams.h"
#include "support.h"
#include "textcode/textcode.h"

namespace bench {
namespace {

constexpr int kYears = 1;
constexpr const char* kPrzelicz = "Duvuvedu/Przelicz/999_cards_year_1y";
constexpr const char* kListy = "Duvuvedu/ListyObecnosci/999_cards_last_month_1y";

using Zegar = std::chrono::steady_clock;

double sekundy(Zegar::time_point od) { return std::chrono::duration<double>(Zegar::now() - od).count(); }

QtMessageHandler g_poprzedni = nullptr;

// The offscreen platform says at every shown window that it cannot size it
// to its contents; that line would bury the results.
void komunikatQt(QtMsgType typ, const QMessageLogContext& kontekst, const QString& tekst)
{
    if (tekst.contains("propagateSizeHints"))
        return;
    if (g_poprzedni)
        g_poprzedni(typ, kontekst, tekst);
    else
        std::fprintf(stderr, "%s\n", qPrintable(tekst));
}

// Widgets need an application object; the offscreen platform keeps the
// windows off any display. It lives until the process ends.
void aplikacja()
{
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        g_poprzedni = qInstallMessageHandler(komunikatQt);
        static int argc = 1;
        static char nazwa[] = "zelvaro_bench";
        static char* argv[] = {nazwa, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// The program folder: the three libraries, and DANE with a folder per RCP
// reader, one employee file per card (the card's plan from the generated
// company), the store's plans, and its events and presence file linked in.
fs::path folderProgramu()
{
    const fs::path prog = scratch() / "duvuvedu";
    const fs::path dane = prog / "DANE";
    const datagen::Model& m = model(kYears);
    for (const char* lib : {"libvelbase.so", "libvelrprt.so", "libvelevedt.so"}) {
        fs::create_directories(prog);
        fs::create_symlink(fs::path(ZELVARO_BENCH_BIN) / lib, prog / lib);
    }
    for (int r = 1; r <= m.params().readers; ++r) {
        const fs::path czytnik = dane / "CZYTNIKI" / ("czytnik." + textcode::NumerTrzycyfrowy(static_cast<int16_t>(r)));
        fs::create_directories(czytnik);
        std::ofstream(czytnik / "RCP.FLG").flush();
    }
    writeEmployeeFiles(m, dane / "PERSONEL", false);
    fs::create_directories(dane / "PLANY");
    for (int k = 1; k <= m.params().plans; ++k)
        fs::copy_file(store(kYears) / "PLANY" / datagen::Model::planFileName(k),
                      dane / "PLANY" / datagen::Model::planFileName(k));
    fs::create_directory_symlink(store(kYears) / "ODCZYTY", dane / "ODCZYTY");
    fs::create_directory_symlink(store(kYears) / "MISC", dane / "MISC");
    fs::create_directories(dane / "RAPORTY");
    return prog;
}

// The main window loaded on the program folder, with every box and dialog
// recorded (any of them fails the benchmark) and the ASCII file answered
// by a name in the scratch folder.
struct Program {
    fs::path prog;
    fs::path raport;
    seams::TestHooks hooks;
    seams::DrukowanieHooks druk;
    QString blad;
    std::unique_ptr<duvuvedu::frmListaPracownikow> okno;

    Program()
    {
        aplikacja();
        // The employee file names come through the base library.
        libbind::setDirectory(ZELVARO_BENCH_BIN);
        prog = folderProgramu();
        raport = prog / "Raport.txt";
        libbind::setDirectory(prog.string());
        hooks.programDir = QString::fromStdString(prog.string());
        hooks.printers = QStringList{"Biuro"};
        hooks.box = [this](const seams::BoxRecord& r) -> std::optional<seams::Answer> {
            blad = r.text;
            return seams::Answer::Ok;
        };
        hooks.dialog = [this](QDialog& d) -> std::optional<int> {
            blad = "dialog " + d.objectName();
            return 0;
        };
        hooks.unscripted = [this](const QString& what) { blad = what; };
        hooks.endProgram = [this](int) { blad = "end of program"; };
        seams::setTestHooks(&hooks);
        druk.zapiszPlik = [this](const seams::ZapisPliku&) -> std::optional<QString> {
            return QString::fromStdString(raport.string());
        };
        seams::setDrukowanieHooks(&druk);
        duvuvedu::wyczyscGlobalne();
        okno = std::make_unique<duvuvedu::frmListaPracownikow>();
        if (!okno->Form_Load() && blad.isEmpty())
            blad = "the start-up ended the program";
    }

    // Every employee selected, the period set.
    void przygotuj(QDate od, QDate do_)
    {
        okno->dtpOd->setDate(od);
        okno->dtpDo->setDate(do_);
        for (int16_t r = 1; r <= okno->liczbaWierszy(); ++r)
            okno->zaznacz(r, true);
    }

    // The store's plan of a card, its system path in the program folder.
    std::string plan(int card) const
    {
        return (prog / "DANE" / "PLANY" / datagen::Model::planFileName(model(kYears).planOf(card))).string();
    }
    std::string dane() const { return (prog / "DANE").string() + "/"; }
};

Program& program()
{
    static Program p;
    return p;
}

const libbind::VelbaseApi& vb() { return libbind::velbase(); }
const libbind::VelrprtApi& vr() { return libbind::velrprt(); }

int32_t polnoc(QDate d)
{
    return vb().ZGRB_DateToLong(d.year(), static_cast<uint8_t>(d.month()), static_cast<uint8_t>(d.day()), 0, 0);
}

// A plan's period from the day `od` to the day `do_`, aligned as the
// program aligns it; 0 or the library's code.
uint8_t okres(const std::string& plan, QDate od, QDate do_, int32_t& a, int32_t& b)
{
    a = polnoc(od);
    b = polnoc(do_);
    return libbind::AlignPlanRange(plan, &a, &b);
}

// The library's group report of every card over the period, each plan at
// its aligned period; 0 or the library's code.
uint8_t raportGrupowy(const Program& p, QDate od, QDate do_)
{
    const datagen::Model& m = model(kYears);
    std::array<uint8_t, 1000> karty{};
    for (int c = 1; c <= m.params().employees; ++c)
        karty[static_cast<size_t>(c)] = static_cast<uint8_t>(m.planOf(c));
    if (const int32_t r = libbind::SetDir(p.dane()))
        return static_cast<uint8_t>(r);
    ZGRR_PlanList lista = nullptr;
    uint8_t r = vr().ZGRR_CreatePlanList(&lista, karty.data());
    if (r != 0)
        return r;
    for (int k = 1; k <= m.params().plans && r == 0; ++k) {
        const std::string plan = (p.prog / "DANE" / "PLANY" / datagen::Model::planFileName(k)).string();
        int32_t a = 0, b = 0;
        r = okres(plan, od, do_, a, b);
        if (r == 0)
            r = libbind::AddPlan(lista, plan, a, b);
    }
    const std::string baza = (scratch() / "DUVUVEDU_GRUPA").string();
    if (r == 0)
        r = libbind::Report(baza, lista, duvuvedu::g().MaskaCzytnikow.data(), nullptr);
    vr().ZGRR_ClosePlanList(lista);
    return r;
}

// The library's personal report of every card over the period; 0 or the
// first code that is not.
uint8_t raportyOsobiste(const Program& p, QDate od, QDate do_)
{
    const datagen::Model& m = model(kYears);
    if (const int32_t r = libbind::SetDir(p.dane()))
        return static_cast<uint8_t>(r);
    const std::string baza = (scratch() / "DUVUVEDU_OSOBA").string();
    for (int c = 1; c <= m.params().employees; ++c) {
        const std::string plan = p.plan(c);
        int32_t a = 0, b = 0;
        uint8_t r = okres(plan, od, do_, a, b);
        if (r == 0)
            r = libbind::PersonalReport(baza, c, plan, a, b, duvuvedu::g().MaskaCzytnikow.data(), nullptr);
        if (r != 0)
            return r;
    }
    return 0;
}

// Runs the program's operation and the library's beside it, `iterations`
// times as the benchmark asks; the program's time is the iteration time.
void obok(benchmark::State& state, const std::function<QString()>& operacja,
          const std::function<uint8_t()>& biblioteka)
{
    Program& p = program();
    if (!p.blad.isEmpty()) {
        state.SkipWithError(p.blad.toStdString().c_str());
        return;
    }
    double programu = 0.0;
    double bibliotekiSuma = 0.0;
    for (auto _ : state) {
        const Zegar::time_point t0 = Zegar::now();
        const QString blad = operacja();
        const double t = sekundy(t0);
        if (!blad.isEmpty()) {
            state.SkipWithError(blad.toStdString().c_str());
            return;
        }
        const Zegar::time_point t1 = Zegar::now();
        const uint8_t r = biblioteka();
        bibliotekiSuma += sekundy(t1);
        if (r != 0) {
            failed(state, "the library", r);
            return;
        }
        programu += t;
        state.SetIterationTime(t);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = bibliotekiSuma / n * 1e3;
    state.counters["ratio"] = bibliotekiSuma > 0 ? programu / bibliotekiSuma : 0.0;
    state.counters["rows"] = p.okno->liczbaWierszy();
}

QString bladProgramu(const Program& p)
{
    if (!p.blad.isEmpty())
        return p.blad;
    if (duvuvedu::g().BladPrzeliczenia)
        return "the run did not reach its end";
    return QString();
}

void przelicz(benchmark::State& state)
{
    const QDate od(2023, 1, 1), do_(2023, 12, 31);
    Program& p = program();
    if (p.blad.isEmpty())
        p.przygotuj(od, do_);
    obok(
        state,
        [&p] {
            p.okno->cmdWyswietl->click();
            return bladProgramu(p);
        },
        [&p, od, do_] { return raportGrupowy(p, od, do_); });
}

void listy(benchmark::State& state)
{
    const QDate od(2023, 12, 1), do_(2023, 12, 31);
    Program& p = program();
    if (p.blad.isEmpty()) {
        p.przygotuj(od, do_);
        // The printer box on its last entry: the ASCII file.
        p.okno->cboDrukarka->setCurrentIndex(p.okno->cboDrukarka->count() - 1);
        p.okno->cboDrukarka_Click();
    }
    obok(
        state,
        [&p] {
            // The batch ends on the last row of the list.
            const QString ostatni = p.okno->ListRead(1, static_cast<int16_t>(p.okno->liczbaWierszy()));
            p.okno->cmdAutomatycznie->click();
            if (!p.blad.isEmpty())
                return p.blad;
            if (duvuvedu::g().NumerPracownika != ostatni)
                return "the batch stopped at " + duvuvedu::g().NumerPracownika;
            return QString();
        },
        [&p, od, do_] { return raportyOsobiste(p, od, do_); });
    state.counters["MB"] = static_cast<double>(fs::file_size(p.raport)) / 1e6;
}

// The best of the repetitions: on a shared machine noise only ever adds time.
double minimum(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark(kPrzelicz, przelicz)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(0.5)
        ->ComputeStatistics("min", minimum);
    // One batch is some seconds of each: one iteration a repetition.
    benchmark::RegisterBenchmark(kListy, listy)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->ComputeStatistics("min", minimum);
    return true;
}();

} // namespace
} // namespace bench
