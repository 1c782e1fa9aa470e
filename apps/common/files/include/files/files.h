#pragma once
#include "platform/file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Paths are UTF-8; "\" is accepted as a separator and folders and names are
// found without regard to letter case.
namespace files {

// The programs' file-error numbers: 52 bad file name, 53 file not found,
// 55 file already open, 57 device I/O error, 61 disk full, 68 device
// unavailable, 70 held by another program, 71 disk not ready, 75 path or file
// access error, 76 path not found. Every errno but 0 has a number (an error
// nobody foresaw is 75, never a success). For ENOENT, `path` tells a missing
// file (53) from a missing folder on its way (76).
int numerBleduPliku(int err, const std::string& path = {});
int numerBleduPliku(platform::FileError e);

// Reads the whole file at `path` under a shared lock (one a writer's
// exclusive lock refuses). 0, or the number of the error that stopped it.
int CzytajCalyPlik(const std::string& path, std::string& content);

// A program's settings file (its .INI in the program folder), read and
// written whole. Reading: Brak when no file is there, Jest with the whole
// content read under a shared lock, Blad with the error number in `numer`.
enum class OdczytUstawien { Brak, Jest, Blad };
OdczytUstawien CzytajPlikUstawien(const std::string& path, std::string& content, int& numer);
// Writing: the file, when it is there, is held exclusively while the new
// content replaces it by a temporary file and a rename, so a failed write
// leaves the old settings whole. 0, or the number of the error.
int ZapiszPlikUstawien(const std::string& path, std::string_view content);

// Reports a file error and says whether it was one of the table's; the
// program's own message table (its texts, its title). `show` false: no box.
using ReporterBledu =
    std::function<bool(int number, const std::string& fileName, const std::string& secondText,
                       bool show)>;

// The ordinary files of the folder `dir` (no folders, no hidden dot-files, no
// temporaries of a save in progress) whose names match `pattern`, in the
// order of their name bytes. A name is the entry's own bytes, which need not
// be UTF-8: it is joined to the folder with platform::entryPath, never read
// as a path or a pattern. A missing or unreadable folder lists nothing.
std::vector<std::string> ZwyklePliki(const std::string& dir, std::string_view pattern = "*");

// True when an ordinary file (not a folder, not a hidden dot-file) matches
// `path`; the last component may hold the wildcards ? and *.
bool PlikIstnieje(const std::string& path);

// For a name read from inside a data file or typed (a plan name): the entry
// of `dir` that is an ordinary file of exactly that name, letter case aside,
// the one spelled exactly as asked first. Wildcards are plain characters; a
// name with a path separator, ".", ".." or nothing has no entry.
std::optional<std::string> WpisPliku(const std::string& dir, const std::string& name);

// True when WpisPliku finds an entry.
bool PlikIstniejeDoslownie(const std::string& dir, const std::string& name);

enum class BrakPliku { Blad, Usuniety };

// Deletes a file; a relative name against the current directory. The last
// component may hold the wildcards ? and *: every ordinary file it matches is
// deleted, the first failure is the one reported, and a pattern matching no
// file is the missing file (53) of BrakPliku::Blad. On failure
// the error goes to `report(number, fileName, "", show)`; false when the table
// knew the number. `brak` = Usuniety makes a missing file count as deleted
// (true, no report), as the plan editor's and the reporting program's copies
// do; the administrator program reports it.
bool UsunPlik(const std::string& fileName, bool show, const ReporterBledu& report,
              BrakPliku brak = BrakPliku::Blad);
// Deletes the entry `name` of the folder `dir` that a folder listing gave:
// the name is taken byte for byte as one component (no wildcard, no
// separator, no other letter case), so only that file can go. A name that
// cannot be an entry's (empty, ".", "..", holding '/') is the bad file name
// (52). Reports like UsunPlik, with `name` as the file name.
bool UsunPlikWKatalogu(const std::string& dir, const std::string& name, bool show,
                       const ReporterBledu& report);
// Removes an empty folder, reporting like UsunPlik (a folder that still holds
// anything is the access error 75).
bool UsunKatalog(const std::string& directory, bool show, const ReporterBledu& report);
// Removes the empty folder `name` of the folder `dir` that a folder listing
// gave, the name taken as UsunPlikWKatalogu takes it; reports like UsunKatalog.
bool UsunKatalogWKatalogu(const std::string& dir, const std::string& name, bool show,
                          const ReporterBledu& report);

// ---- byte-level primitives over a file held exclusively ---------------------
//
// Positions and sizes are 32-bit, values little-endian. The file is held
// under an exclusive lock from OtworzPlik to ZamknijPlik; nothing is written
// to it in place: the writes are staged and ZamknijPlik commits them whole by
// a temporary file and rename, after checking that the path still names the
// file it locked. When the commit fails the old file stays byte for byte.

// Dispositions of the programs: 1 create new, 2 create always, 3 open
// existing (what every caller passes), 4 open always. -1 when the open fails
// (missing, held by anyone, ...).
int32_t OtworzPlik(const std::string& path, int32_t disposition = 3);
// The open with the rewriters' retries of the entry `name` of the folder
// `dir` that a folder listing gave: up to 6 attempts after any failure, a
// second apart and calling `pump` (when given) after each wait, as
// OtworzZPonowieniami does. The name is one component, byte for byte (no
// other letter case, a backslash in it no separator); -1 for a name that
// cannot be an entry's.
int32_t OtworzPlikWKatalogu(const std::string& dir, const std::string& name,
                            const std::function<void()>& pump = {});
// Opens as platform::File::open does; a file another program holds (a
// sharing violation) is tried again: `proby` attempts in all, waiting 1000 ms
// on the system clock between two of them and calling `pompa` (when given)
// after each wait. Any other error ends it at once. `blad` receives the last
// attempt's error.
platform::File OtworzZPonowieniami(const std::string& path, platform::Access access,
                                   platform::Share share, platform::Disposition disposition,
                                   platform::FileError* blad = nullptr,
                                   const std::function<void()>& pompa = {}, int proby = 6);
// Commits the staged writes (when any) and closes. False when the commit
// failed (the old file is then unchanged) or the handle is unknown.
bool ZamknijPlik(int32_t handle);
// Closes without writing anything.
void PorzucPlik(int32_t handle);

// Reads at the current position and advances; what cannot be read is 0.
uint8_t CzytajBajt(int32_t handle);
int16_t CzytajInteger(int32_t handle);
int32_t CzytajLong(int32_t handle);
// Writes at the current position (the file grows as needed) and advances.
void ZapiszBajt(int32_t handle, int32_t value);
void ZapiszInteger(int32_t handle, int32_t value);
void ZapiszLong(int32_t handle, int32_t value);
// Moves the position; returns the new position.
uint32_t UstawPozycje(int32_t handle, uint32_t position);
// The size; the position is 0 afterwards.
uint32_t RozmiarPliku(int32_t handle);
uint32_t PozycjaPliku(int32_t handle);
// Cuts the file at the current position.
bool UstawKoniecPliku(int32_t handle);

} // namespace files
