/*
 * Maps file errors to the programs' error numbers and provides the file operations built on them:
 * whole-file reads, settings files saved by a temporary file and a rename, folder listings that
 * keep each entry's name byte for byte, and deletions that report through a caller's
 * ReporterBledu. The byte primitives keep a table from integer handles to OpenFile entries.
 * OtworzPlik locks a file and copies it whole into memory, and the read and write calls work on
 * that copy at its position. ZamknijPlik commits the copy before closing, and only when a write or
 * truncation marked it dirty. Both retrying opens share one loop, zPonowieniami.
 */
#include "files/files.h"

#include "platform/clock.h"
#include "platform/paths.h"

#include <cerrno>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

// Every backslash becomes '/', so "DANE\GRP.DAT" becomes "DANE/GRP.DAT". Only whole paths pass
// through here; listed entry names go through entryPath instead, where a backslash stays a plain
// character.
std::string slashes(std::string p)
{
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

// Both this test and isRegular follow symbolic links and give false when stat fails, so a missing
// path is neither a folder nor an ordinary file.
bool isDirectory(const std::string& p)
{
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegular(const std::string& p)
{
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Folder and last component of a path (folder "." for a bare name).
std::pair<std::string, std::string> splitPath(const std::string& path)
{
    std::string p = slashes(path);
    size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return {".", p};
    // "PLANY\A.PLN" gives {"PLANY", "A.PLN"}, "/A.PLN" gives {"/", "A.PLN"}, and "PLANY/" gives an
    // empty name, which PlikIstnieje treats as no file.
    return {slash == 0 ? "/" : p.substr(0, slash), p.substr(slash + 1)};
}

} // namespace

int numerBleduPliku(int err, const std::string& path)
{
    switch (err) {
    case 0:
        return 0;
    case ENOENT:
        // Only with a path can the two cases be told apart. When the folder part does not resolve
        // to a folder, the missing piece is on the way (76), e.g. ".../brak/plik.dat" with no
        // "brak". Otherwise the file itself is missing (53).
        if (!path.empty()) {
            auto [dir, name] = splitPath(path);
            if (!isDirectory(platform::resolvePath(dir)))
                return 76;
        }
        return 53;
    case ENOTDIR:
        return 76;
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL:
        return 52;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
        return 70;
    case EIO:
        return 57;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 61;
    case ENODEV:
    case ENXIO:
        return 68;
    case ENOMEDIUM:
        return 71;
    default:
        // EACCES, EPERM, EROFS, EEXIST, ENOTEMPTY, EISDIR, ELOOP and anything
        // unforeseen: an access error, never a success.
        return 75;
    }
}

int numerBleduPliku(platform::FileError e)
{
    using platform::FileError;
    switch (e) {
    case FileError::None: return 0;
    case FileError::NotFound: return 53;
    case FileError::PathNotFound: return 76;
    case FileError::SharingViolation: return 70;
    case FileError::DiskFull: return 61;
    case FileError::Io: return 57;
    case FileError::BadName: return 52;
    case FileError::Exists:
    case FileError::AccessDenied:
    case FileError::Other: return 75;
    }
    // A value outside the listed enumerators still maps to the access error, never to 0.
    return 75;
}

int CzytajCalyPlik(const std::string& path, std::string& content)
{
    platform::FileError error = platform::FileError::None;
    platform::File f = platform::File::openForReading(path, &error);
    if (!f.isOpen())
        return numerBleduPliku(error);
    // A failed read that left no error is counted as Io (57), so a failure never maps to 0.
    if (!f.readAll(content))
        return numerBleduPliku(f.lastError() == platform::FileError::None ? platform::FileError::Io : f.lastError());
    return 0;
}

OdczytUstawien CzytajPlikUstawien(const std::string& path, std::string& content, int& numer)
{
    // When Brak is returned, numer and content are left untouched.
    if (!PlikIstnieje(path))
        return OdczytUstawien::Brak;
    numer = CzytajCalyPlik(path, content);
    return numer == 0 ? OdczytUstawien::Jest : OdczytUstawien::Blad;
}

int ZapiszPlikUstawien(const std::string& path, std::string_view content)
{
    platform::FileError error = platform::FileError::None;
    platform::File lock;
    // An existing file is held with write access and no sharing while it is replaced. A reader's
    // hold therefore makes this open fail (70) and nothing is written. A missing file has nothing
    // to hold, and error stays None.
    if (PlikIstnieje(path))
        lock = platform::File::open(path, platform::Access::Write, platform::Share::None,
                                    platform::Disposition::OpenExisting, &error);
    // The rewrite runs only when the hold succeeded or was not needed. The leftovers argument
    // passed to rewriteFile depends on whether this call holds the file: Any with the hold, Stale
    // without.
    if (error == platform::FileError::None)
        platform::rewriteFile(path, content, &error,
                              lock.isOpen() ? platform::Leftovers::Any : platform::Leftovers::Stale);
    return error == platform::FileError::None ? 0 : numerBleduPliku(error);
}

std::vector<std::string> ZwyklePliki(const std::string& dir, std::string_view pattern)
{
    const std::string folder = platform::resolvePath(dir);
    std::vector<std::string> out;
    // resolvePath finds the folder regardless of letter case. Names starting with '.' are skipped
    // before any stat, and each remaining name is checked through entryPath, so a backslash inside
    // an entry name is never taken as a separator.
    for (std::string& name : platform::findFiles(folder, pattern)) {
        if (name.empty() || name[0] == '.')
            continue;
        if (isRegular(platform::entryPath(folder, name)))
            out.push_back(std::move(name));
    }
    return out;
}

bool PlikIstnieje(const std::string& path)
{
    auto [dir, pattern] = splitPath(path);
    // An empty last component, as in a path ending in a separator, is never a file.
    return !pattern.empty() && !ZwyklePliki(dir, pattern).empty();
}

std::optional<std::string> WpisPliku(const std::string& dir, const std::string& name)
{
    // Names that could reach outside dir are refused before any listing is made.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos)
        return std::nullopt;
    std::optional<std::string> found;
    // Listing order decides among case variants. An exact spelling returns at once; otherwise the
    // first sameName match is kept. So with PLAN.PLN and Plan.PLN present, "plan.pln" gives
    // PLAN.PLN, which comes first in byte order.
    for (std::string& entry : ZwyklePliki(dir)) {
        if (entry == name)
            return entry;
        if (!found && platform::sameName(entry, name))
            found = std::move(entry);
    }
    return found;
}

bool PlikIstniejeDoslownie(const std::string& dir, const std::string& name)
{
    return WpisPliku(dir, name).has_value();
}

bool UsunPlik(const std::string& fileName, bool show, const ReporterBledu& report, BrakPliku brak)
{
    auto [dir, pattern] = splitPath(fileName);
    // Only the last component is searched for wildcards; a ? or * in a folder part goes to the
    // literal branch below.
    if (pattern.find_first_of("?*") != std::string::npos) {
        // Every ordinary file the pattern names; the first failure is reported.
        // Each listed name is that entry alone: a backslash in it is no
        // separator, so nothing outside the folder can go.
        const std::string folder = platform::resolvePath(dir);
        int number = 0;
        bool any = false;
        for (const std::string& name : ZwyklePliki(folder, pattern)) {
            const std::string path = platform::entryPath(folder, name);
            any = true;
            if (::unlink(path.c_str()) != 0 && number == 0)
                number = numerBleduPliku(errno, path);
        }
        // any counts listed matches, not deletions. A pattern whose every unlink failed therefore
        // reports the first failure, not 53.
        if (!any)
            number = brak == BrakPliku::Usuniety ? 0 : 53;
        // A nonzero number that the reporter does not know returns true, the same as a success.
        return number == 0 || !report(number, fileName, std::string(), show);
    }
    // resolvePath lets a name that differs only in letter case reach the existing file. The
    // resolved path lets numerBleduPliku tell 53 from 76.
    const std::string resolved = platform::resolvePath(fileName);
    if (::unlink(resolved.c_str()) == 0)
        return true;
    const int number = numerBleduPliku(errno, resolved);
    if (number == 53 && brak == BrakPliku::Usuniety)
        return true;
    return !report(number, fileName, std::string(), show);
}

bool UsunPlikWKatalogu(const std::string& dir, const std::string& name, bool show,
                       const ReporterBledu& report)
{
    const std::string path = platform::entryPath(platform::resolvePath(dir), name);
    // The number stays 52 when entryPath gives an empty path, that is, for a name that cannot be
    // an entry's.
    int number = 52;
    if (!path.empty()) {
        if (::unlink(path.c_str()) == 0)
            return true;
        number = numerBleduPliku(errno, path);
    }
    return !report(number, name, std::string(), show);
}

namespace {

bool usunKatalog(const std::string& path, const std::string& shown, bool show, const ReporterBledu& report)
{
    if (::rmdir(path.c_str()) == 0)
        return true;
    int err = errno;
    // A missing folder is reported as 76, not 53. A folder that still holds something gives
    // ENOTEMPTY, which numerBleduPliku maps to 75.
    int number = err == ENOENT ? 76 : numerBleduPliku(err, path);
    return !report(number, shown, std::string(), show);
}

} // namespace

bool UsunKatalog(const std::string& directory, bool show, const ReporterBledu& report)
{
    return usunKatalog(platform::resolvePath(directory), directory, show, report);
}

bool UsunKatalogWKatalogu(const std::string& dir, const std::string& name, bool show,
                          const ReporterBledu& report)
{
    const std::string path = platform::entryPath(platform::resolvePath(dir), name);
    // An empty path from entryPath means the name cannot be an entry's, so it is the bad file name
    // without any rmdir.
    if (path.empty())
        return !report(52, name, std::string(), show);
    return usunKatalog(path, name, show, report);
}

// ---- primitives --------------------------------------------------------------

namespace {

// One held file. content is the whole file, copied at open and changed only in memory. position
// may pass the end. dirty is set by any write or truncation and alone decides whether ZamknijPlik
// commits.
struct OpenFile {
    platform::File file;
    std::string content;  // the staged content of the whole file
    uint32_t position = 0;
    bool dirty = false;
};

std::map<int32_t, OpenFile>& openFiles()
{
    // A function-local static, so the table exists on first use whatever order static objects are
    // initialised in.
    static std::map<int32_t, OpenFile> table;
    return table;
}

// Handles count up from 1 and are never handed out twice in a run, so a closed handle stays
// unknown; -1 is the failure value.
int32_t g_nextHandle = 1;

OpenFile* find(int32_t handle)
{
    auto it = openFiles().find(handle);
    return it == openFiles().end() ? nullptr : &it->second;
}

uint32_t readLe(int32_t handle, int bytes)
{
    OpenFile* f = find(handle);
    if (!f)
        return 0;
    uint32_t v = 0;
    // Reaching the end stops the loop and leaves the higher bytes 0, and the position advances
    // only over bytes actually read. For example, with bytes AA BB left, a four-byte read gives
    // 0xBBAA and moves the position by 2.
    for (int i = 0; i < bytes; ++i) {
        if (f->position >= f->content.size())
            break;
        v |= static_cast<uint32_t>(static_cast<uint8_t>(f->content[f->position++])) << (8 * i);
    }
    return v;
}

void writeLe(int32_t handle, uint32_t value, int bytes)
{
    OpenFile* f = find(handle);
    if (!f)
        return;
    // The copy grows with zero bytes up to the end of the write, so a write after UstawPozycje
    // past the end zero-fills the gap. Only the low `bytes` bytes of value are kept:
    // ZapiszBajt(0x1FF) writes 0xFF.
    size_t end = static_cast<size_t>(f->position) + static_cast<size_t>(bytes);
    if (end > f->content.size())
        f->content.resize(end, '\0');
    for (int i = 0; i < bytes; ++i)
        f->content[f->position++] = static_cast<char>((value >> (8 * i)) & 0xFF);
    f->dirty = true;
}

} // namespace

namespace {

// The primitives' open of a path taken as it is.
int32_t otworz(const std::string& path, int32_t disposition)
{
    platform::Disposition disp;
    // Any disposition outside 1 to 4 fails with -1 without touching the file.
    switch (disposition) {
    case 1: disp = platform::Disposition::CreateNew; break;
    case 2: disp = platform::Disposition::CreateAlways; break;
    case 3: disp = platform::Disposition::OpenExisting; break;
    case 4: disp = platform::Disposition::OpenAlways; break;
    default: return -1;
    }
    // ReadWrite access with Share::None is the exclusive hold kept until ZamknijPlik or
    // PorzucPlik. A second OtworzPlik of the same file fails while it lasts.
    platform::File file = platform::File::open(path, platform::Access::ReadWrite, platform::Share::None, disp);
    if (!file.isOpen())
        return -1;
    OpenFile of;
    // The whole content is read from offset 0 into the copy; if the read fails, no handle is
    // issued.
    if (!file.seek(0) || !file.readAll(of.content))
        return -1;
    of.file = std::move(file);
    const int32_t handle = g_nextHandle++;
    openFiles().emplace(handle, std::move(of));
    return handle;
}

} // namespace

int32_t OtworzPlik(const std::string& path, int32_t disposition)
{
    return otworz(platform::resolvePath(path), disposition);
}

namespace {

// Tries `sprobuj` up to `proby` times, a second apart, calling `pompa` after
// each wait. `sprobuj` gives its result and whether that ends the tries (it
// went through, or failed in a way that waiting cannot mend).
template <class Sprobuj>
auto zPonowieniami(int proby, const std::function<void()>& pompa, Sprobuj&& sprobuj)
{
    // With proby 6 this makes six attempts and five waits of 1000 ms, with pompa running after
    // each wait. A proby of 1 or less makes exactly one attempt. The last attempt's result is
    // returned whether or not it ended the loop.
    for (int proba = 1;; ++proba) {
        auto [wynik, koniec] = sprobuj();
        if (koniec || proba >= proby)
            return std::move(wynik);
        platform::sleepMs(1000);
        if (pompa)
            pompa();
    }
}

} // namespace

int32_t OtworzPlikWKatalogu(const std::string& dir, const std::string& name, const std::function<void()>& pump)
{
    const std::string path = platform::entryPath(platform::resolvePath(dir), name);
    if (path.empty())
        return -1;
    // Every failure is retried, a missing entry included, so a name that is not there costs five
    // one-second waits. Disposition 3 only opens an existing file.
    return zPonowieniami(6, pump, [&] {
        const int32_t h = otworz(path, 3);
        return std::pair{h, h >= 0};
    });
}

platform::File OtworzZPonowieniami(const std::string& path, platform::Access access,
                                   platform::Share share, platform::Disposition disposition,
                                   platform::FileError* blad, const std::function<void()>& pompa,
                                   int proby)
{
    platform::FileError e = platform::FileError::None;
    platform::File f = zPonowieniami(proby, pompa, [&] {
        platform::File proba = platform::File::open(path, access, share, disposition, &e);
        // Only a sharing violation lets the loop wait and try again. e is overwritten by each
        // attempt, so blad receives the last attempt's error, which is None on success.
        const bool koniec = proba.isOpen() || e != platform::FileError::SharingViolation;
        return std::pair{std::move(proba), koniec};
    });
    if (blad)
        *blad = e;
    return f;
}

bool ZamknijPlik(int32_t handle)
{
    auto it = openFiles().find(handle);
    if (it == openFiles().end())
        return false;
    // The entry leaves the table before the commit, so the handle is unknown afterwards whether
    // the commit succeeds or fails.
    OpenFile f = std::move(it->second);
    openFiles().erase(it);
    bool ok = true;
    // If the path now names another file, for example one put there by a rename, nothing is
    // written and false comes back. The hold is released only after the rewrite, on the next line.
    if (f.dirty)
        ok = f.file.stillAtPath() && platform::rewriteFile(f.file.path(), f.content, nullptr, platform::Leftovers::Any);
    f.file.close();
    return ok;
}

// Erasing the entry drops the staged content without writing it.
void PorzucPlik(int32_t handle) { openFiles().erase(handle); }

uint8_t CzytajBajt(int32_t handle) { return static_cast<uint8_t>(readLe(handle, 1)); }
int16_t CzytajInteger(int32_t handle) { return static_cast<int16_t>(readLe(handle, 2)); }
int32_t CzytajLong(int32_t handle) { return static_cast<int32_t>(readLe(handle, 4)); }

void ZapiszBajt(int32_t handle, int32_t value) { writeLe(handle, static_cast<uint32_t>(value), 1); }
void ZapiszInteger(int32_t handle, int32_t value) { writeLe(handle, static_cast<uint32_t>(value), 2); }
void ZapiszLong(int32_t handle, int32_t value) { writeLe(handle, static_cast<uint32_t>(value), 4); }

uint32_t UstawPozycje(int32_t handle, uint32_t position)
{
    OpenFile* f = find(handle);
    if (!f)
        return 0;
    // No bound is checked. After a position past the end, reads give 0 and writes zero-fill up to
    // it.
    f->position = position;
    return position;
}

uint32_t RozmiarPliku(int32_t handle)
{
    OpenFile* f = find(handle);
    if (!f)
        return 0;
    // The size returned is that of the in-memory copy, so staged growth and truncation are
    // included.
    f->position = 0;
    return static_cast<uint32_t>(f->content.size());
}

uint32_t PozycjaPliku(int32_t handle)
{
    OpenFile* f = find(handle);
    return f ? f->position : 0;
}

bool UstawKoniecPliku(int32_t handle)
{
    OpenFile* f = find(handle);
    if (!f)
        return false;
    // A position past the end lengthens the copy with zero bytes instead of cutting it.
    f->content.resize(f->position, '\0');
    f->dirty = true;
    return true;
}

} // namespace files
