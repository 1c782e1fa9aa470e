#include "globalne.h"

#include "komunikaty/komunikaty.h"
#include "seams/seams_core.h"

#include <memory>

namespace duvuvedu {
namespace {

std::unique_ptr<Globalne>& instancja()
{
    static std::unique_ptr<Globalne> g = std::make_unique<Globalne>();
    return g;
}

} // namespace

Globalne::Globalne()
{
    TytulProgramu = kTytulProgramu;
    // The program's wording of a file held by another program; library
    // results keep the shared rules (code 13 has no text of its own, a code
    // without a text shows even when not asked to).
    tekst70 = komunikaty::kZablokowanyWTymMomencie;
    kod13 = komunikaty::Kod13::Ogolny;
    bibliotekaTylkoNaZadanie = false;
}

Globalne& g() { return *instancja(); }

void wyczyscGlobalne() { instancja() = std::make_unique<Globalne>(); }

void zakonczProgram(int code)
{
    g().koniecProgramu = true;
    seams::endProgram(code);
}

bool zakonczZKomunikatem(const QString& text)
{
    g().Komunikat(text);
    zakonczProgram(1);
    return false;
}

bool zakonczony() { return g().koniecProgramu || seams::ended(); }

QString Globalne::katalogTemp() const { return PrefiksTemp + KatalogTemp; }

} // namespace duvuvedu
