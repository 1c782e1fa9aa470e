/*
 * Builds one set of program-wide values on first use, and the data-folder path from them.
 */
#include "globalne.h"

#include "platform/paths.h"

namespace wolnik {

WolnikGlobals::WolnikGlobals()
{
    TytulProgramu = "Edytor dni wolnych";
    tekst70 = komunikaty::kZablokowanyWTymMomencie;
}

WolnikGlobals& globalne()
{
    static WolnikGlobals g;
    return g;
}

// Assigning a freshly built object restores every field, the title included.
void resetGlobalne() { globalne() = WolnikGlobals{}; }

std::string sciezkaKataloguDanych(const powloka::Kontekst& k)
{
    return platform::resolvePath(platform::joinPath(k.SciezkaDanych.toStdString(), k.KatalogDanych.toStdString()));
}

} // namespace wolnik
