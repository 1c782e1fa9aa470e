#include "odczyty.h"

#include "blokada/blokada.h"
#include "czas.h"
#include "edytor.h"
#include "globalne.h"
#include "seams/seams_core.h"

#include <files/files.h>
#include <planfile/old_plan.h>
#include <planfile/plan_file.h>
#include <platform/cp1250.h>
#include <platform/file.h>
#include <platform/le.h>
#include <platform/paths.h>

#include <QStringList>
#include <optional>
#include <string>

namespace grafikon {

namespace {

constexpr char kCR = '\r';
constexpr int64_t kNajkrotszyPlan = 104;
constexpr int kPierwszaSekcja = 20;
constexpr int kBlok = 88;  // scheduleLength .. lastDay

const QString kZlaSciezka = QStringLiteral("Nieprawidłowa ścieżka dostępu do planu pracy.");

int32_t ustawKatalog(const QString& katalog) { return libbind::SetDir(katalog.toStdString()); }

std::string sciezkaPlanu(const QString& nazwa)
{
    return platform::resolvePath((katalogPlanow(globalne()) + nazwa + ".PLN").toStdString());
}

// The file's bytes, or the file-error number of a failed open or read.
struct Zawartosc {
    std::string bajty;
    int blad = 0;
};

Zawartosc wczytaj(const std::string& sciezka)
{
    Zawartosc z;
    platform::FileError e = platform::FileError::None;
    platform::File f = platform::File::openForReading(sciezka, &e);
    if (!f.isOpen() || !f.readAll(z.bajty)) {
        z.bajty.clear();
        const int n = files::numerBleduPliku(f.isOpen() ? f.lastError() : e);
        z.blad = n == 0 ? 57 : n;
    }
    return z;
}

int32_t i32(const std::string& b, size_t at) { return platform::getI32(b.data() + at); }
int16_t i16(const std::string& b, size_t at) { return platform::getI16(b.data() + at); }

bool uszkodzony(int32_t entryOffset, size_t dlugosc, int32_t pierwszy, int32_t ostatni)
{
    return static_cast<int64_t>(entryOffset) > static_cast<int64_t>(dlugosc) || pierwszy < 0 ||
           ostatni > planfile::kMaxDay || ostatni < pierwszy;
}

// The header of a current-format file: the first section and the 88-byte block.
struct Naglowek {
    int32_t entryOffset = 0;
    int32_t normCorrection = 0;
    int32_t formatMark = 0;
    planfile::ScheduleTable tabela{};
    uint8_t flagi = 0;
    int32_t pierwszyDzien = 0;
    int32_t ostatniDzien = 0;
};

// Nothing for a file too short for it, or whose entries would start past
// its end or whose day range is outside the plan days or reversed.
std::optional<Naglowek> naglowek(const std::string& b)
{
    if (b.size() < static_cast<size_t>(kPierwszaSekcja + kBlok))
        return std::nullopt;
    Naglowek n;
    n.entryOffset = i32(b, 0);
    n.normCorrection = i32(b, 16);
    n.formatMark = i32(b, 24);
    for (size_t r = 0; r < 5; ++r)
        for (size_t c = 0; c < 7; ++c)
            n.tabela[r][c] = i16(b, 28 + 14 * r + 2 * c);
    n.flagi = static_cast<uint8_t>(b[99]);
    n.pierwszyDzien = i32(b, 100);
    n.ostatniDzien = i32(b, 104);
    if (uszkodzony(n.entryOffset, b.size(), n.pierwszyDzien, n.ostatniDzien))
        return std::nullopt;
    return n;
}

// The header of an older-format file, sound as naglowek() requires.
std::optional<planfile::OldPlanHeader> staryNaglowek(const std::string& b)
{
    std::optional<planfile::OldPlanHeader> n = planfile::decodeOldPlanHeader(b);
    if (n && uszkodzony(i32(b, 0), b.size(), n->firstDay, n->lastDay))
        return std::nullopt;
    return n;
}

// The kind a plan's flag byte gives: its bit 0 alone.
TypPlanu typZFlag(uint8_t flagi) { return (flagi & 1) != 0 ? TypPlanu::Harmonogramowy : TypPlanu::BezPlanuPracy; }

// Lock steps of every reader. False after a refusal (already shown).
bool zablokuj(const QString& nazwa)
{
    GrafikonGlobals& g = globalne();
    g.edytor->Blokuj_Przyciski(true);
    ustawKatalog(katalogDanych(g));
    if (seams::userName().trimmed().isEmpty())
        return true;  // no user name: the plan is opened without a lock
    const blokada::Wynik w = blokada::Zajmij("PlnEdit", (nazwa + ".PLN").toStdString());
    const ZgrLockHandle h = w.uchwyt;
    g.BlokadaPlanu = h;
    g.WynikBlokady = h;
    if (h != -1)
        return true;
    const QString& kto = w.posiadacz;
    if (kto.isEmpty())
        g.Komunikat("Edycja planu pracy niemożliwa. Nie można utworzyć pliku blokady planu pracy.");
    else
        g.Komunikat("Plan pracy: " + nazwa + " jest zablokowana przez: " + kto + "." + kCR +
                    "Edycja planu pracy niemożliwa.");
    g.BlokadaPlanu = 0;
    g.WynikBlokady = -1;
    return false;
}

// The file of a schedule plan reader: present, long enough, readable.
std::optional<std::string> plikHarmonogramowy(const QString& nazwa)
{
    // One returned object throughout: GCC 12 warns falsely when a string whose
    // length it has just compared is moved into a second one.
    std::optional<std::string> plik;
    const std::string sciezka = sciezkaPlanu(nazwa);
    if (!files::PlikIstniejeDoslownie(katalogPlanow(globalne()).toStdString(), (nazwa + ".PLN").toStdString()))
        return plik;
    Zawartosc z = wczytaj(sciezka);
    if (z.blad != 0) {
        globalne().PokazBladPliku(static_cast<int16_t>(z.blad), nazwa + ".PLN", QString(), true);
        return plik;
    }
    plik = std::move(z.bajty);
    if (static_cast<int64_t>(plik->size()) < kNajkrotszyPlan)
        plik.reset();
    return plik;
}

// The plan folder for a schedule plan reader; its failure is shown.
bool katalogPlanowDostepny(bool najpierwProgram)
{
    if (najpierwProgram)
        ustawKatalog(seams::programDir());
    else
        ustawKatalog(katalogPlanow(globalne()));
    if (ustawKatalog(katalogPlanow(globalne())) != 0) {
        globalne().Komunikat(kZlaSciezka);
        globalne().edytor->pokazOstatniPlan();
        return false;
    }
    return true;
}

struct Harmonogramy {
    int liczba = 7;  // day schedules in the file: 7, or 4 in the older format
    planfile::ScheduleTable tabela{};
};

// Fills the editor from a schedule plan read and checked.
void wypelnijHarmonogramowy(int32_t pierwszy, std::vector<int32_t> dni, const Harmonogramy& h)
{
    GrafikonGlobals& g = globalne();
    EdytorPlanu* e = g.edytor;
    g.PierwszyDzienTablicy = pierwszy;
    g.TablicaDni = std::move(dni);
    const int32_t ostatni = pierwszy + static_cast<int32_t>(g.TablicaDni.size()) - 1;
    const QDate od = dataDnia(pierwszy);
    const QDate doDnia = dataDnia(ostatni);
    e->ustawZakres(Zakres::NowyPlan, od, doDnia);

    auto wpisz = [e](Pole p, int i, int32_t v, bool pusteDlaMinusJeden) {
        e->ustawTekst(p, i, pusteDlaMinusJeden && v == -1 ? QString() : CzasBezZer(v));
        e->utrataFokusu(p, i);
    };
    for (int i = 0; i < h.liczba; ++i) {
        const auto c = static_cast<size_t>(i);
        wpisz(Pole::Od, i, h.tabela[planfile::kRowWorkFrom][c], true);
        wpisz(Pole::Do, i, h.tabela[planfile::kRowWorkTo][c], true);
        const int32_t p = h.tabela[planfile::kRowBreakFrom][c];
        const int32_t q = h.tabela[planfile::kRowBreakTo][c];
        if (p == q) {
            e->ustawTekst(Pole::PrzeOd, i, QString());
            e->utrataFokusu(Pole::PrzeOd, i);
            e->ustawTekst(Pole::PrzeDo, i, QString());
            e->utrataFokusu(Pole::PrzeDo, i);
        } else {
            wpisz(Pole::PrzeOd, i, p, false);
            wpisz(Pole::PrzeDo, i, q, false);
        }
    }
    for (int i = 0; i <= 3; ++i)
        wpisz(Pole::Pozostale, i, h.tabela[planfile::kRowWindows][static_cast<size_t>(i)], true);

    g.HarmonogramyWczytane = true;
    e->ustawEtykietyZakresu(od.toString("dd-MM-yyyy"), doDnia.toString("dd-MM-yyyy"));
    e->ustawMiesiac(od);
    e->ustawWlaczony(true);
    e->ustawMiesiac(od);
    e->Blokuj_Przyciski(false);
    e->cmdMiesiac_Click(255);
    e->ustawEtykieteMiesiaca(nazwaMiesiaca(od));
    g.ZmianyNiezapisane = false;
    g.TablicaDniGotowa = true;
    e->Blokuj_Przyciski(false);
}

// The per-day schedule bytes at `od`, each at most `najwyzszy`.
std::optional<std::vector<int32_t>> dniPlanu(const std::string& b, size_t od, int32_t pierwszy, int32_t ostatni,
                                             int najwyzszy)
{
    const auto liczba = static_cast<size_t>(ostatni - pierwszy + 1);
    if (b.size() < od || b.size() - od < liczba)
        return std::nullopt;
    std::vector<int32_t> dni(liczba);
    for (size_t k = 0; k < liczba; ++k) {
        const auto v = static_cast<uint8_t>(b[od + k]);
        if (v > najwyzszy)
            return std::nullopt;
        dni[k] = v;
    }
    return dni;
}

// The range of a presence plan through the base library (nothing shown).
bool zakresBezPlanu(const QString& nazwa)
{
    GrafikonGlobals& g = globalne();
    ustawKatalog(katalogPlanow(g));
    int32_t pierwszy = 0;
    int32_t ostatni = -1;
    g.WynikBiblioteki =
        libbind::GetPlanRange((katalogPlanow(g) + nazwa + ".PLN").toStdString(), &pierwszy, &ostatni);
    if (g.PokazBladBiblioteki(g.WynikBiblioteki, false))
        return false;
    g.edytor->ustawZakres(Zakres::Edytor, dataDnia(pierwszy / 1440), dataDnia(ostatni / 1440));
    return true;
}

std::optional<std::string> plikBezPlanu(const QString& nazwa)
{
    Zawartosc z = wczytaj(sciezkaPlanu(nazwa));
    if (z.blad != 0) {
        globalne().PokazBladPliku(static_cast<int16_t>(z.blad), nazwa, QString(), false);
        return std::nullopt;
    }
    return std::move(z.bajty);
}

// The daily norm a presence plan's header gives: its correction plus a whole
// day, worked out in 64 bits so that no stored value can overflow. A norm
// outside one day (0..1440 minutes) is a damaged header.
std::optional<int32_t> normaDzienna(int32_t normCorrection)
{
    const int64_t norma = int64_t{normCorrection} + 1440;
    if (norma < 0 || norma > 1440)
        return std::nullopt;
    return static_cast<int32_t>(norma);
}

// Weekday cells, norm and start of day of a presence plan.
void wypelnijBezPlanu(const std::array<uint8_t, 7>& tagi, int32_t norma, int32_t poczatekDoby, bool dniWolne)
{
    GrafikonGlobals& g = globalne();
    EdytorPlanu* e = g.edytor;
    for (int w = 0; w < 7; ++w) {
        const uint8_t t = tagi[static_cast<size_t>(w)];
        const int kolor = t == 2 ? 1 : 0;
        for (int k = w; k < 42; k += 7)
            e->ustawDzien(k, QString::number(t), kolor);
    }
    g.DniWolneWlaczone = dniWolne;
    e->ustawWartosc(Pole::Norma, 0, QString::number(norma));
    e->ustawTekst(Pole::Norma, 0, MinutyNaGodzine(norma));
    e->utrataFokusu(Pole::Norma, 0);
    // A norm of a whole day shows as "00:00", which the field would store as
    // 0: while the text is untouched the norm stays 1440.
    if (norma == 1440 && e->tekst(Pole::Norma, 0) == MinutyNaGodzine(norma))
        e->ustawWartosc(Pole::Norma, 0, QString::number(norma));
    e->ustawWartosc(Pole::StartDnia, 0, QString::number(poczatekDoby));
    e->ustawTekst(Pole::StartDnia, 0, MinutyNaGodzine(poczatekDoby));
    e->utrataFokusu(Pole::StartDnia, 0);
    e->Blokuj_Przyciski(false);
    g.ZmianyNiezapisane = false;
}

} // namespace

void WczytajListePlanow()
{
    GrafikonGlobals& g = globalne();
    EdytorPlanu* e = g.edytor;
    ustawKatalog(seams::programDir());
    if (ustawKatalog(katalogPlanow(g)) != 0) {
        g.Komunikat("Brak dostepu do plików planu pracy.");
        seams::endProgram(1);
        return;
    }
    QStringList nazwy;
    // A plan's name goes into the employee files and its lock in code page
    // 1250: a file whose name that code page cannot hold whole (or that is
    // no UTF-8 at all) is no plan.
    for (const std::string& plik : files::ZwyklePliki(katalogPlanow(g).toStdString(), "*.PLN")) {
        const std::string rdzen = plik.substr(0, plik.size() - 4);
        if (platform::fitsCp1250(rdzen))
            nazwy << QString::fromStdString(rdzen);
    }
    if (!nazwy.isEmpty()) {
        e->wyczyscListePlanow();
        for (const QString& n : nazwy)
            e->dodajPlan(n);
    }
    e->dodajBrakPlanu(kBrakPlanu);
    e->pokazOstatniPlan();
}

std::optional<std::string> PlikPlanu(const QString& nazwa)
{
    return files::WpisPliku(katalogPlanow(globalne()).toStdString(), (nazwa + ".PLN").toStdString());
}

std::optional<TypPlanu> SprawdzTypPlanu(const QString& nazwa)
{
    GrafikonGlobals& g = globalne();
    ustawKatalog(seams::programDir());
    if (ustawKatalog(katalogPlanow(g)) != 0) {
        g.Komunikat(kZlaSciezka);
        g.edytor->pokazOstatniPlan();
        return std::nullopt;
    }
    Zawartosc z;
    if (!files::PlikIstniejeDoslownie(katalogPlanow(g).toStdString(), (nazwa + ".PLN").toStdString()))
        z.blad = 53;
    else
        z = wczytaj(sciezkaPlanu(nazwa));
    if (z.blad != 0) {
        g.PokazBladPliku(static_cast<int16_t>(z.blad), nazwa, QString(), true);
        g.edytor->pokazOstatniPlan();
        return std::nullopt;
    }
    // A short file is not refused here: what is missing reads as zero and
    // the readers make the real checks.
    std::string b = std::move(z.bajty);
    b.resize(std::max<size_t>(b.size(), kPierwszaSekcja + kBlok), '\0');
    const int32_t znak = std::abs(i32(b, 24));
    if (znak == 84 || znak == 88) {
        g.NowyFormat = true;
        return typZFlag(static_cast<uint8_t>(b[99]));
    }
    g.NowyFormat = false;
    return typZFlag(static_cast<uint8_t>(b[planfile::kOldHeaderOffset + 45]));
}

bool OtworzPlanHarmonogramowy(const QString& nazwa)
{
    if (!zablokuj(nazwa))
        return false;
    if (!katalogPlanowDostepny(true))
        return false;
    const std::optional<std::string> plik = plikHarmonogramowy(nazwa);
    if (!plik)
        return false;
    const std::string& b = *plik;
    const std::optional<Naglowek> n = naglowek(b);
    if (!n)
        return false;
    const size_t dni = std::abs(n->formatMark) == 88 ? 112 : 108;
    auto tablica = dniPlanu(b, dni, n->pierwszyDzien, n->ostatniDzien, 6);
    if (!tablica)
        return false;
    Harmonogramy h;
    h.tabela = n->tabela;
    wypelnijHarmonogramowy(n->pierwszyDzien, std::move(*tablica), h);
    return true;
}

bool OtworzPlanHarmonogramowyStary(const QString& nazwa)
{
    if (!zablokuj(nazwa))
        return false;
    if (!katalogPlanowDostepny(false))
        return false;
    const std::optional<std::string> plik = plikHarmonogramowy(nazwa);
    if (!plik)
        return false;
    const std::string& b = *plik;
    const std::optional<planfile::OldPlanHeader> n = staryNaglowek(b);
    if (!n)
        return false;
    auto tablica = dniPlanu(b, planfile::kOldPerDayOffset, n->firstDay, n->lastDay, planfile::kOldFreeSchedule);
    if (!tablica)
        return false;
    Harmonogramy h;
    h.liczba = 4;
    for (size_t i = 0; i < 4; ++i) {
        h.tabela[planfile::kRowWorkFrom][i] = n->workFrom[i];
        h.tabela[planfile::kRowWorkTo][i] = n->workTo[i];
        h.tabela[planfile::kRowBreakFrom][i] = n->breakFrom[i];
        h.tabela[planfile::kRowBreakTo][i] = n->breakTo[i];
        h.tabela[planfile::kRowWindows][i] = n->windows[i];
    }
    wypelnijHarmonogramowy(n->firstDay, std::move(*tablica), h);
    return true;
}

bool OtworzPlanBezPlanuPracy(const QString& nazwa)
{
    GrafikonGlobals& g = globalne();
    g.DniWolneWlaczone = false;
    ustawKatalog(seams::programDir());
    ustawKatalog(katalogDanych(g));
    if (!zablokuj(nazwa))
        return false;
    if (!zakresBezPlanu(nazwa))
        return false;
    const std::optional<std::string> plik = plikBezPlanu(nazwa);
    if (!plik)
        return false;
    const std::string& b = *plik;
    const std::optional<Naglowek> n = naglowek(b);
    if (!n)
        return false;
    const bool zPoczatkiem = std::abs(n->formatMark) == 88;
    const size_t flagi = zPoczatkiem ? 112 : 108;
    if (b.size() < flagi + 7)
        return false;
    const std::optional<int32_t> norma = normaDzienna(n->normCorrection);
    if (!norma)
        return false;
    std::array<uint8_t, 7> tagi{};
    for (size_t w = 0; w < 7; ++w)
        tagi[w] = static_cast<uint8_t>(b[flagi + w]);
    wypelnijBezPlanu(tagi, *norma, zPoczatkiem ? i32(b, 108) : 0, (n->flagi & 2) != 0);
    return true;
}

bool OtworzPlanBezPlanuPracyStary(const QString& nazwa)
{
    GrafikonGlobals& g = globalne();
    g.DniWolneWlaczone = false;
    ustawKatalog(katalogDanych(g));
    if (!zablokuj(nazwa))
        return false;
    if (!zakresBezPlanu(nazwa))
        return false;
    const std::optional<std::string> plik = plikBezPlanu(nazwa);
    if (!plik)
        return false;
    const std::string& b = *plik;
    const std::optional<planfile::OldPlanHeader> n = staryNaglowek(b);
    if (!n)
        return false;
    const size_t flagi = planfile::kOldPerDayOffset;
    if (b.size() < flagi + 7)
        return false;
    const std::optional<int32_t> norma = normaDzienna(i32(b, 16));
    if (!norma)
        return false;
    std::array<uint8_t, 7> tagi{};
    for (size_t w = 0; w < 7; ++w)
        tagi[w] = static_cast<uint8_t>(b[flagi + w]) == planfile::kOldDayOff ? 1 : 2;
    wypelnijBezPlanu(tagi, *norma, 0, n->daysOffIncluded());
    return true;
}

} // namespace grafikon
