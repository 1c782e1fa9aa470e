// The work plan program's employee list over 999 employee files, one per
// card of the generated company, and the assignment of a plan to all of
// them. The load's floor reads the same files whole; the assignment's floor
// rewrites each of them whole through a temporary file and a rename.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libbind/libbind.h"
#include "globalne.h"
#include "pracownicy.h"
#include "przydziel.h"
#include "seams/seams.h"
#include "support.h"

namespace bench {
namespace {

constexpr int kYears = 1;

class Lista : public grafikon::ListaPracownikow {
public:
    void wyczysc() override { wiersze.clear(); }
    int liczbaWierszy() const override { return static_cast<int>(wiersze.size()); }
    void dodajWiersz(int w, const QString& t) override
    {
        std::vector<QString> nowy(5);
        nowy[0] = t;
        wiersze.insert(wiersze.begin() + std::min(w - 1, liczbaWierszy()), std::move(nowy));
    }
    QString tekst(int w, int k) const override { return wiersze.at(static_cast<size_t>(w - 1)).at(static_cast<size_t>(k - 1)); }
    void ustawTekst(int w, int k, const QString& t) override { wiersze.at(static_cast<size_t>(w - 1)).at(static_cast<size_t>(k - 1)) = t; }
    bool zaznaczony(int) const override { return true; }
    void ustawWlaczona(bool) override {}
    std::vector<std::vector<QString>> wiersze;
};

class Pasek : public grafikon::PasekPostepu, public grafikon::OknoPostepu {
public:
    void ustaw(int) override {}
    void pokaz() override {}
    void ukryj() override {}
};

// The data root with DANE/PERSONEL holding one file per card, named as the
// administrator program names them, with the card's plan.
const fs::path& korzen()
{
    static const fs::path root = [] {
        const fs::path r = scratch() / "grafikon";
        writeEmployeeFiles(model(kYears), r / "DANE" / "PERSONEL", true);
        return r;
    }();
    return root;
}

std::vector<fs::path> pliki()
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(korzen() / "DANE" / "PERSONEL"))
        out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// No window: the pump does nothing and a box would be a fault.
struct Cisza {
    Cisza()
    {
        // The loader makes its file-name stems through the base library.
        libbind::setDirectory(ZELVARO_BENCH_BIN);
        hooks.pump = [] {};
        hooks.box = [this](const seams::BoxRecord& r) -> std::optional<seams::Answer> {
            tekst = r.text;
            return seams::Answer::No;
        };
        hooks.endProgram = [this](int) { tekst = "end"; };
        seams::setTestHooks(&hooks);
        auto& g = grafikon::globalne();
        g.SciezkaDanych = QString::fromStdString(korzen().string());
        g.listaPracownikow = &lista;
    }
    ~Cisza() { seams::setTestHooks(nullptr); }
    seams::TestHooks hooks;
    QString tekst;
    Lista lista;
    Pasek pasek;
};

void wczytaj(benchmark::State& state)
{
    Cisza c;
    for (auto _ : state) {
        grafikon::globalne().NapotkaneNumery = {};
        if (!grafikon::WczytajPracownikow(c.pasek) || !c.tekst.isEmpty()) {
            state.SkipWithError(c.tekst.toStdString().c_str());
            return;
        }
    }
    state.counters["rows"] = c.lista.liczbaWierszy();
}

void przydziel(benchmark::State& state)
{
    Cisza c;
    grafikon::globalne().NapotkaneNumery = {};
    if (!grafikon::WczytajPracownikow(c.pasek)) {
        state.SkipWithError("load failed");
        return;
    }
    grafikon::ZaznaczonePozycje();
    bool nocna = false;
    for (auto _ : state) {
        nocna = !nocna;
        grafikon::PrzydzielPlan(nocna ? "NOCNA" : "RANO", c.pasek);
        if (!c.tekst.isEmpty()) {
            state.SkipWithError(c.tekst.toStdString().c_str());
            return;
        }
    }
}

// Each file read whole, written whole to a temporary file and renamed over
// it.
void przepiszWszystkie(benchmark::State& state)
{
    const std::vector<fs::path> files = pliki();
    for (auto _ : state) {
        for (const fs::path& p : files) {
            std::ifstream in(p, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            const fs::path tmp = p.string() + ".tmp";
            std::FILE* f = std::fopen(tmp.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fflush(f);
            ::fsync(fileno(f));
            std::fclose(f);
            fs::rename(tmp, p);
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
}

const bool registered = [] {
    registerPair("Grafikon/WczytajPracownikow/999", wczytaj, pliki);
    benchmark::RegisterBenchmark("Grafikon/PrzydzielPlan/999", przydziel)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5);
    benchmark::RegisterBenchmark("Grafikon/PrzydzielPlan/999/floor", przepiszWszystkie)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5);
    return true;
}();

} // namespace
} // namespace bench
