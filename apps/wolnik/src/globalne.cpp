#include "globalne.h"

#include "platform/paths.h"

namespace wolnik {

WolnikGlobals& globalne()
{
    static WolnikGlobals g;
    return g;
}

void resetGlobalne() { globalne() = WolnikGlobals{}; }

std::string sciezkaKataloguDanych()
{
    const WolnikGlobals& g = globalne();
    return platform::resolvePath(
        platform::joinPath(g.sciezkaDanych.toStdString(), g.katalogDanych.toStdString()));
}

} // namespace wolnik
