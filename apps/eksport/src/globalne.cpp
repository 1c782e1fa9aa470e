/*
 * Keeps the program-wide state as one function-local static EksportGlobals, built on the first
 * call to globalne() and replaced wholesale by noweWartosci. The constructor sets the title and
 * message choices, and seeds TabelaFormatow with one deleted placeholder so the table is never
 * empty. The file also gives the exports folder and a retrying open that adds the program's own
 * lock message.
 */
#include "globalne.h"

#include "files/files.h"
#include "komunikaty/komunikaty.h"

namespace eksport {

EksportGlobals::EksportGlobals()
{
    TytulProgramu = "Vororiv";
    // A file held by another program reads "zablokowany" without "w tym
    // momencie"; library code 13 reads as any unknown code (nothing is
    // imported here).
    tekst70 = komunikaty::kZablokowany;
    kod13 = komunikaty::Kod13::Ogolny;
    exportfile::ExportFormat placeholder;
    // Marked deleted, so ZnajdzZywyFormat skips the placeholder while ZnajdzFormat can still
    // return it.
    placeholder.definition = std::string(exportfile::kDeletedMark);
    TabelaFormatow.push_back(placeholder);
}

EksportGlobals& globalne()
{
    static EksportGlobals g;
    return g;
}

// A freshly constructed value replaces every field, the placeholder format included.
void noweWartosci() { globalne() = EksportGlobals(); }

std::string katalogEksportow() { return globalne().kontekstDanych().wDanych("EKSPORTY"); }

platform::File otworzZPonowieniami(const std::string& path, platform::Access access,
                                   platform::Share share, platform::Disposition disposition,
                                   platform::FileError* error)
{
    platform::FileError e = platform::FileError::None;
    platform::File f = files::OtworzZPonowieniami(path, access, share, disposition, &e, seams::pump);
    // The lock message appears only for a sharing violation after the retries; other failures are
    // shown nothing here, and are only reported through error.
    if (!f.isOpen() && e == platform::FileError::SharingViolation)
        globalne().Komunikat("Dane eksporu są zablokowane przez inny program.\r"
                             "Poczekaj chwilę i powtórz operację.");
    if (error)
        *error = e;
    return f;
}

} // namespace eksport
