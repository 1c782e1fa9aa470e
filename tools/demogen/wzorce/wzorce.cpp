#include "wzorce.h"

#include "exportfile/exportfile.h"
#include "platform/cp1250.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "textcode/textcode.h"
#include "uklad/uklad.h"

#include <unistd.h>

namespace demogen::wzorce {
namespace {

// The one format a new installation has: card, date and time, operation.
// Card 7 entering on 5 March 2004 at 08:03 gives "007;2004-03-05 08:03;1".
exportfile::ExportFormat FormatDomyslny()
{
    exportfile::ExportFormat f;
    f.name = platform::utf8ToCp1250("Domyślny");
    f.definition = "KKK$;$RRRR$-$MM$-$DD$ $gg$:$mm$;$O";
    f.zeroFill = -1;
    f.entryCode = "1";
    f.exitCode = "2";
    f.businessExitCode = "3";
    f.rcpReaderText = "RCP";
    f.otherReaderText = "KD";
    return f;
}

// The first export: every card, readers 1 to 250 (no flag set), events added
// by hand left out, appended to a file the export program asks for, since no
// output path is set.
exportfile::ExportDefinition EksportDomyslny()
{
    exportfile::ExportDefinition d;
    d.name = platform::utf8ToCp1250("Eksport domyślny");
    d.path = "";
    d.formatName = FormatDomyslny().name;
    d.overwrite = 0;
    d.manualEvents = 0;
    return d;
}

bool Zapisz(const std::string& path, std::string_view bytes, std::ostream& err)
{
    if (platform::rewriteFile(path, bytes))
        return true;
    err << "Nie można zapisać pliku " << path << ".\n";
    return false;
}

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
    ok = Zapisz(platform::joinPath(folder, textcode::NumerTrzycyfrowy(0) + ".EXP"),
                exportfile::encodeDefinition(EksportDomyslny()), err) && ok;
    ok = Zapisz(platform::joinPath(folder, "FORMAT.DAT"), exportfile::encodeFormat(FormatDomyslny()),
                err) && ok;
    return ok;
}

} // namespace demogen::wzorce
