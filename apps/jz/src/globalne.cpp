#include "globalne.h"

#include "komunikaty/komunikaty.h"
#include "textcode/qtext.h"

namespace jz {

JzGlobals& globalne()
{
    static JzGlobals g;
    return g;
}

void resetGlobalne()
{
    globalne().okna.unloadAll();
    globalne() = JzGlobals();
}

bool PokazBladPliku(int16_t number, const QString& fileName, const QString& secondText, bool show)
{
    return komunikaty::PokazBladPliku(globalne().ProgramTitle, komunikaty::kZablokowany, number, fileName,
                                      secondText, show);
}

int16_t PokazBladBiblioteki(uint8_t code, bool show)
{
    return komunikaty::PokazBladBiblioteki(globalne().ProgramTitle, code, show, komunikaty::Kod13::Ogolny);
}

files::ReporterBledu reporterBledu()
{
    return komunikaty::reporterPliku(globalne().ProgramTitle, komunikaty::kZablokowany);
}

admindata::Kontekst kontekst()
{
    admindata::Kontekst k;
    k.sciezkaDanych = globalne().sciezkaDanych.toStdString();
    k.katalogDanych = globalne().katalogDanych.toStdString();
    k.tytul = globalne().ProgramTitle;
    k.raportujBlad = reporterBledu();
    return k;
}

QString kluczGrupy(const QString& text) { return textcode::trimSpaces(text).toUpper(); }

void DopiszGrupyPracownikow(JzGlobals& g)
{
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
