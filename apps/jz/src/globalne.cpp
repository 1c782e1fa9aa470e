/*
 * Keeps one program-wide values object and builds the group table on it. globalne() hands out a
 * single function-local instance, and noweWartosci() assigns fresh values into that same object,
 * so references taken earlier stay valid and see the new values. DopiszGrupyPracownikow first
 * appends the group names the table lacks, then gives every card its group index.
 */
#include "globalne.h"

#include "komunikaty/komunikaty.h"
#include "textcode/qtext.h"

namespace jz {

JzGlobals::JzGlobals()
{
    TytulProgramu = "Raderuri zuzuvuz";
    // A file held by another program reads "zablokowany" without "w tym
    // momencie"; library code 13 reads as any unknown code (nothing is
    // imported here).
    tekst70 = komunikaty::kZablokowany;
    kod13 = komunikaty::Kod13::Ogolny;
}

JzGlobals& globalne()
{
    static JzGlobals g;
    return g;
}

void noweWartosci() { globalne() = JzGlobals(); }

QString kluczGrupy(const QString& text) { return textcode::trimSpaces(text).toUpper(); }

void DopiszGrupyPracownikow(JzGlobals& g)
{
    // Names compare by kluczGrupy. An empty name maps to entry 0, a match to its position, and no
    // match to -1. For example, with {no group, "BIURO"}, " biuro " gives 1.
    auto indeks = [&g](const QString& grupa) -> int16_t {
        const QString klucz = kluczGrupy(grupa);
        if (klucz.isEmpty())
            return 0;
        for (size_t k = 1; k < g.TabelaGrup.size(); ++k)
            if (kluczGrupy(g.TabelaGrup[k]) == klucz)
                return static_cast<int16_t>(k);
        return -1;
    };
    for (size_t c = 1; c < g.pracownicy.size(); ++c) {
        const admindata::EmployeeTableEntry& p = g.pracownicy[c];
        if (p.present && indeks(p.grupa) < 0)
            g.TabelaGrup.push_back(textcode::trimSpaces(p.grupa));
    }
    g.WyborGrup.assign(g.TabelaGrup.size(), true);
    for (size_t c = 0; c < g.pracownicy.size(); ++c)
        g.indeksGrupy[c] = g.pracownicy[c].present ? std::max<int16_t>(indeks(g.pracownicy[c].grupa), 0) : 0;
}

} // namespace jz
