/*
 * Resolves paths under the configured data folder and holds small file helpers shared by the
 * admindata modules. Kontekst::dane turns sciezkaDanych into an absolute, normalised path and
 * appends katalogDanych, and wDanych places a relative name inside it. The detail helpers find
 * files by pattern, take the exclusive hold used before a whole-file replacement, parse digit
 * strings and read a file from its start.
 */
#include "admindata/kontekst.h"

#include "files/files.h"
#include "platform/cp1250.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "seams/seams_core.h"
#include "wewnetrzne.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace admindata {

// Backslashes become slashes so a root written with either separator resolves. An empty root means
// the current directory, and if absolute() fails the converted root is used as it is.
std::string Kontekst::dane() const
{
    std::string root = sciezkaDanych;
    for (char& c : root)
        if (c == '\\')
            c = '/';
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(root.empty() ? "." : root, ec);
    if (ec)
        abs = root;
    return platform::resolvePath(platform::joinPath(abs.lexically_normal().string(), katalogDanych));
}

std::string Kontekst::wDanych(std::string_view relative) const
{
    return platform::resolvePath(platform::joinPath(dane(), relative));
}

// Returns false when no reporter is set; otherwise it returns the reporter's answer, which callers
// use to decide whether to stop.
bool Kontekst::zglosBlad(int number, const std::string& fileName, bool show) const
{
    if (!raportujBlad)
        return false;
    return raportujBlad(number, fileName, std::string(), show);
}

namespace detail {

// With no file it returns true and leaves blokada closed. Otherwise it opens the file with no
// sharing and retries. A file gone meanwhile also yields true without a lock, so callers tell the
// cases apart by blokada.isOpen().
bool zablokujDoZamiany(const std::optional<std::string>& plik, platform::File& blokada,
                       platform::FileError& blad)
{
    blad = platform::FileError::None;
    if (!plik)
        return true;
    blokada = files::OtworzZPonowieniami(*plik, platform::Access::ReadWrite, platform::Share::None,
                                         platform::Disposition::OpenExisting, &blad, seams::pump);
    return blokada.isOpen() || blad == platform::FileError::NotFound;
}

bool jestKatalogiem(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool jestZwyklymPlikiem(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Only the first name that files::ZwyklePliki returns is used.
std::optional<std::string> pierwszyPlik(const std::string& dir, std::string_view pattern)
{
    const std::vector<std::string> names = files::ZwyklePliki(dir, pattern);
    if (names.empty())
        return std::nullopt;
    return platform::entryPath(dir, names.front());
}

// Accepts digits only: empty text or any other character gives nullopt. The value saturates at
// 99999, so "1234567" gives 99999, which keeps the arithmetic in range for text of any length.
std::optional<int> liczbaCyfr(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = std::min(99999, value * 10 + (c - '0'));
    }
    return value;
}

// Returns the directory's own spelling of an entry that platform::sameName matches, or the name
// joined as given when nothing matches.
std::string wKatalogu(const std::string& dir, std::string_view name)
{
    for (const std::string& entry : platform::findFiles(dir, "*"))
        if (platform::sameName(entry, name))
            return platform::entryPath(dir, entry);
    return platform::joinPath(dir, name);
}

// Rewinds first, so a file that was already read from is still read whole.
bool czytajCaly(platform::File& file, std::string& out)
{
    out.clear();
    return file.seek(0) && file.readAll(out);
}

} // namespace detail
} // namespace admindata
