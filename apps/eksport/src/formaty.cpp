/*
 * Loads FORMAT.DAT into the shared format table and finds formats in it by name. Before any read
 * the table is reset to one placeholder entry, so it is never empty. The load state moves from
 * BrakPliku to Nieudane to Wczytano as the checks pass. ZnajdzFormat compares trimmed, upper-cased
 * code page 1250 names. ZnajdzZywyFormat defers to the run's own lookup.
 */
#include "formaty.h"

#include "globalne.h"
#include "przebieg/przebieg.h"
#include "platform/paths.h"
#include "textcode/textcode.h"

#include <sys/stat.h>

namespace eksport {
namespace {

// Files smaller than this count as no file at all and leave the state at BrakPliku.
constexpr int64_t kNajmniejszyPlik = 230;
constexpr const char* kBladOtwarcia = "Błąd otwarcia pliku formatów.\r"
                                      "Poczekaj chwilę i uruchom program ponownie.";

void tylkoZaslepka()
{
    EksportGlobals& g = globalne();
    g.TabelaFormatow.assign(1, exportfile::ExportFormat{});
    // The placeholder carries the deleted mark and an empty name, which ZnajdzFormat never
    // matches.
    g.TabelaFormatow[0].definition = std::string(exportfile::kDeletedMark);
}

std::string klucz(const QString& nazwa)
{
    return exportfile::upper1250(textcode::trimSpaces(admindata::do1250(nazwa)));
}

} // namespace

void WczytajFormaty()
{
    EksportGlobals& g = globalne();
    tylkoZaslepka();
    g.wczytanieFormatow = WczytanieFormatow::BrakPliku;

    const std::string path = platform::resolvePath(platform::joinPath(katalogEksportow(), "FORMAT.DAT"));
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kNajmniejszyPlik)
        return;

    g.wczytanieFormatow = WczytanieFormatow::Nieudane;
    platform::FileError error = platform::FileError::None;
    platform::File f = otworzZPonowieniami(path, platform::Access::Read, platform::Share::Read,
                                           platform::Disposition::OpenExisting, &error);
    if (!f.isOpen()) {
        // A sharing violation shows no message here. Any other open error shows the message only
        // when PokazBladPliku returns true.
        if (error != platform::FileError::SharingViolation &&
            g.PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(error)), "", "", false))
            g.Komunikat(kBladOtwarcia);
        return;
    }
    std::string content;
    if (!f.readAll(content)) {
        g.Komunikat(kBladOtwarcia);
        return;
    }
    std::vector<exportfile::ExportFormat> formaty = exportfile::decodeFormats(content);
    // A decode that yields nothing keeps the placeholder, yet the state still becomes Wczytano.
    if (!formaty.empty())
        g.TabelaFormatow = std::move(formaty);
    g.wczytanieFormatow = WczytanieFormatow::Wczytano;
}

int16_t ZnajdzFormat(const QString& nazwa)
{
    const std::string k = klucz(nazwa);
    if (k.empty())
        return -1;  // the placeholder's empty name names no format
    const auto& t = globalne().TabelaFormatow;
    // The first entry whose trimmed, upper-cased name matches wins, so a duplicate name later in
    // the table is never found.
    for (size_t i = 0; i < t.size(); ++i)
        if (exportfile::upper1250(textcode::trimSpaces(t[i].name)) == k)
            return static_cast<int16_t>(i);
    return -1;
}

int16_t ZnajdzZywyFormat(const QString& nazwa)
{
    // The same lookup a run makes, so the editor accepts exactly the formats
    // a run will find.
    const auto& t = globalne().TabelaFormatow;
    const exportfile::ExportFormat* f = przebieg::znajdzFormatUruchomienia(t, admindata::do1250(nazwa));
    // The index is the pointer's offset from the table's start, or -1 when the run finds no
    // format.
    return f ? static_cast<int16_t>(f - t.data()) : int16_t(-1);
}

} // namespace eksport
