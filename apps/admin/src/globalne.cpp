#include "globalne.h"

#include <memory>

namespace admin {
namespace {
std::unique_ptr<AdminGlobals>& instance()
{
    static std::unique_ptr<AdminGlobals> g = std::make_unique<AdminGlobals>();
    return g;
}
} // namespace

AdminGlobals::AdminGlobals()
{
    TytulProgramu = kNazwaProgramu;
    kod13 = komunikaty::Kod13::Import;
    // Every file-error and library-error report clears the pending file error.
    poZgloszeniu = [] { globalne().bladPliku = 0; };
    ZmianyUprawnien.fill(10);
}

AdminGlobals& globalne() { return *instance(); }

void noweWartosci() { instance() = std::make_unique<AdminGlobals>(); }

} // namespace admin
