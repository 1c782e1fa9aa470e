/*
 * Loads employee data from the PERSONEL data folder, and reader data from CZYTNIKI, into fixed
 * tables while moving an optional progress bar. The employee loader lists the folder once and
 * marks each card whose file name ends in "." and three digits. It then reads the name fields from
 * the first file listed for that card; the single-card reader instead filters a listing by the
 * card's extension. Both loaders check that the folder can be entered and then name files by full
 * path, and czytajPlik sends open and read failures to the file-error table. The reader loader
 * clears its table and lets detail::przegladajCzytniki fill it, moving the bar once per entry.
 */
#include "admindata/tabele.h"

#include "admindata/personel.h"
#include "admindata/plik_pracownika.h"
#include "files/files.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "seams/seams_core.h"
#include "textcode/textcode.h"
#include "wewnetrzne.h"

#include <algorithm>
#include <optional>

namespace admindata {
namespace {

// The card of a file name ending in "." and three digits.
std::optional<int> kartaPliku(std::string_view name)
{
    // "NOWAK.007" has its dot four from the end and gives 7; "ZZZ.1000" has '1' there and gives
    // none.
    if (name.size() < 4 || name[name.size() - 4] != '.')
        return std::nullopt;
    // liczbaCyfr takes digits only, so "AAA.TMP" gives none.
    return detail::liczbaCyfr(name.substr(name.size() - 3));
}

struct Pola {
    QString imie, nazwisko, plan, grupa;
};

// Reads one employee file, reporting an open or read failure through the
// file-error table with no file name.
std::optional<Pola> czytajPlik(const Kontekst& k, const std::string& path)
{
    platform::FileError e = platform::FileError::None;
    platform::File f = platform::File::openForReading(path, &e);
    std::string bytes;
    if (!f.isOpen() || !detail::czytajCaly(f, bytes)) {
        // When the file opened but reading failed, its own error is reported, with Io put in when
        // it says None, so a failed read never reports no error.
        if (f.isOpen())
            e = f.lastError() == platform::FileError::None ? platform::FileError::Io : f.lastError();
        k.zglosBlad(files::numerBleduPliku(e));
        return std::nullopt;
    }
    const EmployeeFile plik = czytajPlikPracownika(bytes).plik;
    Pola p;
    p.nazwisko = z1250(plik.surname);
    p.imie = z1250(plik.firstName);
    // The kBrakPlanu marker and a missing group both come out as empty strings.
    p.plan = plik.plan == kBrakPlanu ? QString() : z1250(plik.plan);
    p.grupa = plik.group ? z1250(*plik.group) : QString();
    return p;
}

// Keeps a running percentage, capped at 100, and shows it truncated to an int when a bar is given.
class Postep {
public:
    Postep(PasekWczytywania* pasek, double start) : pasek_(pasek), wartosc_(start) {}
    void naprzod(double krok)
    {
        // At 99.5 a step of 1 gives 100, not 100.5.
        wartosc_ = std::min(100.0, wartosc_ + krok);
        if (pasek_)
            pasek_->ustaw(static_cast<int>(wartosc_));
    }

private:
    PasekWczytywania* pasek_;
    double wartosc_;
};

} // namespace

// Returns 0, with the table untouched, when the folder cannot be entered, and -1 otherwise,
// including for an empty folder.
int16_t WczytajPracownikow(const Kontekst& k, EmployeeTable& tabela, PasekWczytywania* pasek)
{
    if (pasek)
        pasek->ustaw(0);
    const std::string dir = k.wDanych("PERSONEL");
    // Every file below is named by its full path: the folder is checked, not entered.
    if (!platform::canEnterDir(dir))
        return 0;
    // Flags are cleared only after the folder check, so an unusable folder leaves the old table;
    // entry 0 is not cleared here.
    for (int c = 1; c <= 999; ++c)
        tabela[static_cast<size_t>(c)].present = false;

    // One listing, in name order: the first file of each card is its file.
    std::array<std::string, 1000> plikKarty;
    size_t liczba = 0;
    for (const std::string& name : PlikiPracownikow(dir)) {
        ++liczba;
        if (auto karta = kartaPliku(platform::utf8ToCp1250(name)); karta && *karta <= 999) {
            tabela[static_cast<size_t>(*karta)].present = true;
            // A later file of the same card keeps the card present but is never read; listing
            // order decides which file counts.
            if (plikKarty[static_cast<size_t>(*karta)].empty())
                plikKarty[static_cast<size_t>(*karta)] = name;
        }
    }
    // With nothing listed the bar stays at 0 and no card is present.
    if (liczba == 0)
        return -1;

    Postep postep(pasek, 0);
    // The 50 points are shared over every listed file, counted with or without a card, but only
    // present cards advance the bar: 4 files holding 2 cards reach 25.
    const double krok = 50.0 / static_cast<double>(liczba);
    for (int c = 1; c <= 999; ++c) {
        EmployeeTableEntry& e = tabela[static_cast<size_t>(c)];
        if (e.present) {
            // A failed read leaves the entry's previous names in place, still marked present.
            if (auto p = czytajPlik(k, platform::entryPath(dir, plikKarty[static_cast<size_t>(c)]))) {
                e.imie = p->imie;
                e.nazwisko = p->nazwisko;
                e.plan = p->plan;
                e.grupa = p->grupa;
            }
            postep.naprzod(krok);
        }
        // Events are pumped at cards 10, 20 … 990, whether or not they are present.
        if (c % 10 == 0)
            seams::pump();
    }
    return -1;
}

// Returns -1 for the first file whose name gives exactly this card, and 0 for a card outside
// 0..999, a folder that cannot be entered, no match or a failed read.
int16_t CzytajPlikPracownika(const Kontekst& k, int16_t karta, QString& imie, QString& nazwisko,
                             QString& plan, QString& grupa)
{
    const std::string dir = k.wDanych("PERSONEL");
    // The file is named by its full path: the folder is checked, not entered.
    if (karta < 0 || karta > 999 || !platform::canEnterDir(dir))
        return 0;
    const std::string ext = "." + textcode::NumerTrzycyfrowy(karta);
    for (const std::string& name : PlikiPracownikow(dir, "*" + ext)) {
        // Each listed name is parsed again, so only one whose last four characters give this card
        // is taken.
        if (kartaPliku(platform::utf8ToCp1250(name)) != karta)
            continue;
        auto p = czytajPlik(k, platform::entryPath(dir, name));
        // A failed read of the matching file ends the search with 0, without trying later names.
        if (!p)
            return 0;
        imie = p->imie;
        nazwisko = p->nazwisko;
        plan = p->plan;
        grupa = p->grupa;
        return -1;
    }
    return 0;
}

// Every entry is reset first, so readers not found come out absent. The bar starts from its
// current value, continuing any earlier loading.
void WczytajCzytniki(const Kontekst& k, ReaderTable& tabela, PasekWczytywania* pasek)
{
    for (ReaderTableEntry& e : tabela)
        e = ReaderTableEntry{};
    const std::string dir = k.wDanych("CZYTNIKI");
    const size_t wpisy = platform::findFiles(dir, "*").size();
    // The divisor counts everything in the folder plus one, so it is never zero: 4 entries give 10
    // points each.
    const double krok = 50.0 / static_cast<double>(wpisy + 1);
    Postep postep(pasek, pasek ? pasek->wartosc() : 0);
    detail::przegladajCzytniki(
        k, 250,
        [&](int numer, ReaderEntry&& czytnik) {
            ReaderTableEntry& e = tabela[static_cast<size_t>(numer)];
            // Only the ReaderEntry part is replaced; present is set after it.
            static_cast<ReaderEntry&>(e) = std::move(czytnik);
            e.present = true;
        },
        [&](size_t j) {
            postep.naprzod(krok);
            // j counts from 1, so events are pumped at the 10th, 20th … entry.
            if (j % 10 == 0)
                seams::pump();
        });
}

} // namespace admindata
