/*
 * Turns one reader's table of pending rights into reader commands, and reads and writes the
 * UPRAW.DAT text. PlanZapisuUprawnien works on a copy of the pending table: it first takes runs of
 * consecutive cards out as card groups, then sweeps what is left into select groups.
 * CzytajPlikUprawnien and TrescPlikuUprawnien are the file's two directions, and the writer emits
 * each card's effective right, the pending one over the reader's.
 */
#include "uprawnienia_czytnika.h"

namespace admin {

QString TekstUprawnienia(uint8_t prawo)
{
    if (prawo == kBrak)
        return QStringLiteral("brak");
    if (prawo == kKlawiatura)
        return QStringLiteral("klawiatura");
    return QStringLiteral("karta");
}

std::vector<PolecenieUprawnien> PlanZapisuUprawnien(const TabelaUprawnien& zmiany)
{
    std::vector<PolecenieUprawnien> plan;
    // A copy, so that cards sent in a card group are marked kBezZmiany and the select pass below
    // skips them.
    TabelaUprawnien pozostale = zmiany;
    auto wyslijGrupe = [&](int start, int ile) {
        PolecenieUprawnien p;
        p.grupa = true;
        for (int c = start; c < start + ile; ++c) {
            p.karty.push_back(c);
            p.prawa.push_back(pozostale[static_cast<size_t>(c - 1)]);
            pozostale[static_cast<size_t>(c - 1)] = kBezZmiany;
        }
        plan.push_back(std::move(p));
    };

    // Runs of consecutive pending cards.
    int s = 0;
    int n = 0;
    for (int i = 1; i <= 999; ++i) {
        // Any value below kBezZmiany counts as pending, kBrak (0) included, so a removed right is
        // sent too.
        if (pozostale[static_cast<size_t>(i - 1)] < kBezZmiany) {
            ++n;
            if (s == 0)
                s = i;
            // A run of 16 is sent at once and counting restarts at the next card; e.g. cards 1..20
            // pending then 21 not: group 1..16, and 17..20 is a run of 4 that stays for the select
            // pass.
            if (n == 16) {
                wyslijGrupe(s, n);
                n = 0;
                s = 0;
            }
        } else {
            // A run ended by a card that is not pending is sent only with at least 6 cards; a run
            // reaching card 999 never gets here, because the loop ends first.
            if (n >= 6)
                wyslijGrupe(s, n);
            n = 0;
            s = 0;
        }
    }

    // Whatever is left, six at a time.
    PolecenieUprawnien wybor;
    for (int i = 1; i <= 999; ++i) {
        const uint8_t z = pozostale[static_cast<size_t>(i - 1)];
        if (z >= kBezZmiany)
            continue;
        wybor.karty.push_back(i);
        wybor.prawa.push_back(z);
        // Six cards fill one select command; the fresh wybor starts with grupa false again.
        if (wybor.karty.size() == 6) {
            plan.push_back(wybor);
            wybor = {};
        }
    }
    // A last partial select group of one to five cards.
    if (!wybor.karty.empty())
        plan.push_back(wybor);
    return plan;
}

namespace {

bool cyfry(std::string_view t)
{
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    // Empty text does not count as digits.
    return !t.empty();
}

int liczba(std::string_view t)
{
    int v = 0;
    // Called only on three characters cyfry has accepted, so the value stays within 0..999.
    for (char c : t)
        v = v * 10 + (c - '0');
    return v;
}

// One delimited field: leading spaces skipped, quotes around it dropped,
// trailing spaces ignored.
std::string_view oczysc(std::string_view f)
{
    while (!f.empty() && f.front() == ' ')
        f.remove_prefix(1);
    // Tabs are trimmed only at the end; a leading tab stays and makes the field invalid.
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t'))
        f.remove_suffix(1);
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"')
        f = f.substr(1, f.size() - 2);
    return f;
}

} // namespace

std::optional<TabelaUprawnien> CzytajPlikUprawnien(std::string_view zawartosc)
{
    TabelaUprawnien prawa{};
    size_t pos = 0;
    // The <= lets a last field with no separator after it be read; after a final separator, one
    // empty pass moves pos past the end.
    while (pos <= zawartosc.size()) {
        size_t koniec = zawartosc.find_first_of(",\r\n", pos);
        if (koniec == std::string_view::npos)
            koniec = zawartosc.size();
        const std::string_view pole = oczysc(zawartosc.substr(pos, koniec - pos));
        pos = koniec + 1;
        if (pole.empty())
            continue;
        // E.g. "012#003" gives card 12 with right 3; "12#3" fails the length test and the whole
        // file is rejected.
        if (pole.size() != 7 || pole[3] != '#' || !cyfry(pole.substr(0, 3)) || !cyfry(pole.substr(4, 3)))
            return std::nullopt;
        const int karta = liczba(pole.substr(0, 3));
        const int prawo = liczba(pole.substr(4, 3));
        if (karta < 1 || (prawo != kKarta && prawo != kKlawiatura))
            return std::nullopt;
        // A card listed twice keeps the right of its last line.
        prawa[static_cast<size_t>(karta - 1)] = static_cast<uint8_t>(prawo);
    }
    return prawa;
}

std::string TrescPlikuUprawnien(const std::vector<int>& karty, const TabelaUprawnien& czytnika,
                                const TabelaUprawnien& zmiany)
{
    auto trzy = [](int n) {
        std::string t = std::to_string(n);
        // Called only for cards 1..999 and rights 1 or 3, so the padding never goes negative.
        return std::string(3 - t.size(), '0') + t;
    };
    std::string out;
    for (int karta : karty) {
        if (karta < 1 || karta > 999)
            continue;
        const uint8_t r = EfektywneUprawnienie(czytnika, zmiany, karta);
        // Cards whose right is 0 or any other value get no line, and CzytajPlikUprawnien reads
        // them back as 0.
        if (r == kKarta || r == kKlawiatura)
            out += trzy(karta) + "#" + trzy(r) + "\r\n";
    }
    return out;
}

} // namespace admin
