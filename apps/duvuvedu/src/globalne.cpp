#include "globalne.h"

#include "seams/seams.h"

#include <memory>

namespace duvuvedu {
namespace {

std::unique_ptr<Globalne>& instancja()
{
    static std::unique_ptr<Globalne> g = std::make_unique<Globalne>();
    return g;
}

} // namespace

Globalne& g() { return *instancja(); }

void wyczyscGlobalne() { instancja() = std::make_unique<Globalne>(); }

void zakonczProgram(int code)
{
    g().koniecProgramu = true;
    seams::endProgram(code);
}

bool zakonczony() { return g().koniecProgramu || seams::ended(); }

QString Globalne::katalogTemp() const { return PrefiksTemp + KatalogTemp; }

} // namespace duvuvedu
