/*
 * Manages the export definitions in the exports folder, the NNN.EXP files. A new definition gets
 * the lowest free number and is saved through a temporary file that is moved into place without
 * replacing anything. Reading goes through the retrying open and exportfile's decoder.
 * ListaEksportow reads every definition into the shared current definition and fills the main
 * window's list, tagging each row with its file name for later lookups.
 */
#include "eksporty.h"

#include "formaty.h"
#include "globalne.h"
#include "listy/listy.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "textcode/textcode.h"

#include <QTreeWidget>
#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace eksport {
namespace {

bool jestKatalogiem(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool jestPlikiem(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The definition files of the folder (ordinary files only), sorted by their
// name bytes.
std::vector<std::string> plikiDefinicji(const std::string& dir)
{
    std::vector<std::string> out;
    // findFiles may also return folders matching *.EXP; only regular files are kept.
    for (std::string& name : platform::findFiles(dir, "*.EXP"))
        if (jestPlikiem(platform::entryPath(dir, name)))
            out.push_back(std::move(name));
    return out;
}

// A definition file's name as the program gives it: three digits and ".EXP".
bool nazwaDefinicji(std::string_view name)
{
    const auto cyfra = [](char c) { return c >= '0' && c <= '9'; };
    // Exactly three digits and an upper-case ".EXP" match. "042.EXP" passes, while "42.EXP" and
    // "042.exp" do not.
    return name.size() == 7 && std::all_of(name.begin(), name.begin() + 3, cyfra) && name.substr(3) == ".EXP";
}

} // namespace

QString PierwszyWolnyNumer()
{
    const std::string dir = katalogEksportow();
    // A missing folder gives empty, the same answer as all 1000 numbers taken.
    if (!jestKatalogiem(dir))
        return {};
    std::set<std::string> zajete;
    for (const std::string& name : platform::findFiles(dir, "*.EXP"))
        zajete.insert(platform::foldName(name));
    // Tries 000, 001 and so on in order. With 000.EXP and 001.EXP present, the answer is "002".
    for (int16_t n = 0; n <= 999; ++n) {
        const std::string name = textcode::NumerTrzycyfrowy(n) + ".EXP";
        if (!zajete.count(platform::foldName(name)))
            return QString::fromStdString(textcode::NumerTrzycyfrowy(n));
    }
    return {};
}

bool CzytajEksport(const std::string& plik, exportfile::ExportDefinition& d)
{
    const std::string path = platform::entryPath(katalogEksportow(), plik);
    if (path.empty())
        return false;
    platform::FileError error = platform::FileError::None;
    platform::File f = otworzZPonowieniami(path, platform::Access::Read, platform::Share::Read,
                                           platform::Disposition::OpenExisting, &error);
    std::string bytes;
    if (!f.isOpen() || !f.readAll(bytes))
        return false;
    // On a decode failure `d` is left untouched.
    auto decoded = exportfile::decodeDefinition(bytes);
    if (!decoded)
        return false;
    d = std::move(*decoded);
    return true;
}

QString ZapiszEksport(const exportfile::ExportDefinition& d)
{
    QString numer = PierwszyWolnyNumer();
    if (numer.isEmpty())
        return {};
    const std::string dir = katalogEksportow();
    std::string temp;
    if (!platform::writeTempFor(platform::joinPath(dir, numer.toStdString() + ".EXP"),
                                exportfile::encodeDefinition(d), temp))
        return {};
    // The number is settled only by the move, so a save that never ended may
    // have meant any number: its temporary goes once stale, whichever it was.
    // No lock guards new definitions: a younger one may be another program's.
    platform::removeLeftovers(dir, nazwaDefinicji, platform::Leftovers::Stale, temp);
    // Each attempt recomputes the target from `numer`. The loop ends on a successful move, on any
    // error other than Exists, or when no number is left. In both failing cases the temporary file
    // is deleted.
    for (;;) {
        platform::FileError error = platform::FileError::None;
        const std::string target = platform::joinPath(dir, numer.toStdString() + ".EXP");
        if (platform::moveNoReplace(temp, target, &error))
            return numer;
        // Taken meanwhile by another program: the next free number.
        if (error != platform::FileError::Exists || (numer = PierwszyWolnyNumer()).isEmpty()) {
            ::unlink(temp.c_str());
            return {};
        }
    }
}

void ListaEksportow()
{
    EksportGlobals& g = globalne();
    const std::string dir = katalogEksportow();
    if (!jestKatalogiem(dir))
        return;
    const std::vector<std::string> pliki = plikiDefinicji(dir);
    for (const std::string& name : pliki) {
        QString nazwa = QString::fromStdString(name);
        QString format;
        // Reading goes into the shared BiezacyEksport, so after the listing it holds the last
        // readable file's definition.
        if (CzytajEksport(name, g.BiezacyEksport)) {
            nazwa = admindata::z1250(textcode::trimSpaces(g.BiezacyEksport.name));
            const QString formatEksportu = admindata::z1250(textcode::trimSpaces(g.BiezacyEksport.formatName));
            // The format column stays empty when no format of that name is in the table.
            if (ZnajdzFormat(formatEksportu) >= 0)
                format = formatEksportu;
        }
        listy::WpiszDoListy(1, 1, nazwa, kListaEksportow);
        listy::WpiszDoListy(2, 1, format, kListaEksportow);
        // Tags the row with the file name so PlikWiersza can find the definition file later.
        listy::UstawPlikWiersza(listy::WierszListy(1, kListaEksportow), name);
    }
}

void CzyscTablice()
{
    EksportGlobals& g = globalne();
    // Only the flags are cleared; the other fields of the definition stay.
    g.BiezacyEksport.cardFlags.fill(0);
    g.BiezacyEksport.readerFlags.fill(0);
}

} // namespace eksport
