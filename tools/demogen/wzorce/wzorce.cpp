#include "wzorce.h"

#include "platform/paths.h"
#include "uklad/uklad.h"

#include <unistd.h>

namespace demogen::wzorce {
namespace {

// The reporting program's own default columns, so a new installation shows
// the same lists whether or not it opens these files.
bool ZapiszUkladDomyslny(const std::string& folder, std::string_view plik, uklad::TypListy typ,
                         std::ostream& err)
{
    const std::string path = platform::joinPath(folder, plik);
    // The layout writer keeps bytes beyond its record: start from nothing.
    ::unlink(path.c_str());
    if (uklad::ZapiszUklad(path, uklad::UkladDomyslny(typ)))
        return true;
    err << "Nie można zapisać pliku " << path << ".\n";
    return false;
}

} // namespace

bool ZapiszWzorce(const std::string& folder, std::ostream& err)
{
    bool ok = ZapiszUkladDomyslny(folder, uklad::kPlikDomyslnyObecnosci, uklad::TypListy::Obecnosci,
                                  err);
    ok = ZapiszUkladDomyslny(folder, uklad::kPlikDomyslnyPracownikow,
                             uklad::TypListy::Pracownikow, err) && ok;
    return ok;
}

} // namespace demogen::wzorce
