/*
 * Implements the reader store and two helpers: finding a reader's folder in any letter case,
 * scanning CZYTNIKI, creating, renumbering and deleting readers, switching the RCP flag file, the
 * digit key filter and the scan for card numbers claimed twice. The shared scan
 * `detail::przegladajCzytniki` feeds `WczytajListeCzytnikow`, which gives it no limit and no
 * per-entry callback. Creation and renumbering accept only numbers 1..250 whose folder does not
 * exist yet. File errors go through `k.zglosBlad`. NAZWA.DAT is written through `rewriteFile`, so
 * a failed write leaves the old name file.
 */
#include "admindata/czytniki.h"

#include "admindata/personel.h"
#include "files/files.h"
#include "inifile/inifile.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "seams/seams_core.h"
#include "textcode/textcode.h"
#include "wewnetrzne.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace admindata {
namespace {

constexpr const char* kNazwa = "NAZWA.DAT";
constexpr const char* kFlaga = "RCP.FLG";
constexpr std::string_view kLiniaFlagi = "Czytnik RCP\r\n";

std::string katalogCzytnikow(const Kontekst& k) { return k.wDanych("CZYTNIKI"); }

std::string nazwaKatalogu(int16_t numer) { return "Czytnik." + textcode::NumerTrzycyfrowy(numer); }

// The existing folder (or other entry) of the reader, any letter case.
std::optional<std::string> znajdzKatalog(const Kontekst& k, int16_t numer)
{
    // Numbers outside 1..999 find nothing. Inside that range a number above 250 can still match a
    // folder that is already on disk.
    if (numer < 1 || numer > 999)
        return std::nullopt;
    const std::string dir = katalogCzytnikow(k);
    const std::string name = nazwaKatalogu(numer);
    // The search pattern is confirmed by `sameName`, and the first matching entry wins.
    for (const std::string& entry : platform::findFiles(dir, name))
        if (platform::sameName(entry, name))
            return platform::entryPath(dir, entry);
    return std::nullopt;
}

// Pads or cuts to `width`: "7" at width 3 gives "7  ", and a 35-character name at width 30 loses
// its last 5.
std::string dopelnij(std::string text, size_t width)
{
    if (text.size() > width)
        text.resize(width);
    text.append(width - text.size(), ' ');
    return text;
}

// A missing or unreadable file, or one with no items, gives an empty text, which the caller pads
// to 30 spaces.
std::string pierwszaPozycja(const std::string& path)
{
    platform::File f = platform::File::open(path, platform::Access::Read, platform::Share::Read,
                                            platform::Disposition::OpenExisting);
    std::string content;
    if (!f.isOpen() || !detail::czytajCaly(f, content))
        return {};
    auto items = inifile::splitItems(content);
    return items.empty() ? std::string() : items.front();
}

// Writes the name file whole (a failed write leaves the old one).
platform::FileError zapiszNazwe(const std::string& dir, const QString& nazwa)
{
    platform::FileError e = platform::FileError::None;
    // The name is stored as code page 1250 bytes ending in CRLF.
    platform::rewriteFile(detail::wKatalogu(dir, kNazwa), do1250(nazwa) + "\r\n", &e);
    return e;
}

} // namespace

void FiltrujCyfry(int16_t& kod)
{
    // 13 is Enter, 8 is Backspace and 9 is Tab.
    if (kod == 13 || kod == 8 || kod == 9 || (kod >= '0' && kod <= '9'))
        return;
    kod = 0;
}

namespace detail {

// Looks at "czytnik.*" entries up to `limit` and passes each well-formed one to `czytnik`.
// `poWpisie`, when set, receives the running count after every entry looked at, including skipped
// and questioned ones. Returns false only when the folder cannot be entered.
bool przegladajCzytniki(const Kontekst& k, size_t limit,
                        const std::function<void(int numer, ReaderEntry&& czytnik)>& czytnik,
                        const std::function<void(size_t j)>& poWpisie)
{
    const std::string dir = katalogCzytnikow(k);
    // Every entry below is named by its full path: the folder is checked,
    // not entered.
    if (!platform::canEnterDir(dir))
        return false;
    size_t j = 0;
    for (const std::string& entry : platform::findFiles(dir, "czytnik.*")) {
        // The limit counts entries looked at, not readers found.
        if (j >= limit)
            break;
        ++j;
        const std::string name1250 = platform::utf8ToCp1250(entry);
        // The length is taken in code page 1250 bytes: 8 for "czytnik." and three for the number,
        // so "Czytnik.007" yields 7.
        auto numer = name1250.size() == 11 ? liczbaCyfr(std::string_view(name1250).substr(8))
                                           : std::nullopt;
        if (name1250.size() != 11) {
            // Another length is no reader folder of this system: passed over.
        } else if (!numer || *numer < 1 || *numer > 250) {
            // Any answer other than No leads to the deletion.
            auto answer = seams::messageBox(
                QStringLiteral("Wykryto nieprawidłową nazwę katalogu: ") + QString::fromStdString(entry) +
                    "\r" + QStringLiteral("Czy usunąć katalog?"),
                seams::Buttons::YesNo, seams::Icon::Exclamation, k.tytul);
            // The entry as it is listed: a backslash in its name is no separator.
            if (answer != seams::Answer::No)
                files::UsunKatalogWKatalogu(dir, entry, true, k.raportujBlad);
        } else {
            const std::string path = platform::entryPath(dir, entry);
            ReaderEntry e;
            // The number is written without leading zeros: 7 becomes "7  ".
            e.numer = QString::fromStdString(dopelnij(std::to_string(*numer), 3));
            e.nazwa = z1250(dopelnij(pierwszaPozycja(wKatalogu(path, kNazwa)), 30));
            platform::File flag = platform::File::open(wKatalogu(path, kFlaga), platform::Access::Read,
                                                       platform::Share::Read,
                                                       platform::Disposition::OpenExisting);
            // The flag counts as present when the file opens for reading.
            e.rcp = flag.isOpen() ? QStringLiteral("Tak") : QStringLiteral("Nie");
            czytnik(*numer, std::move(e));
        }
        if (poWpisie)
            poWpisie(j);
    }
    return true;
}

} // namespace detail

int16_t WczytajListeCzytnikow(const Kontekst& k, std::vector<ReaderEntry>& lista)
{
    // Element 0 is a placeholder, so the i-th reader found sits at index i.
    lista.assign(1, ReaderEntry{});
    int16_t count = 0;
    detail::przegladajCzytniki(
        k, SIZE_MAX,
        [&](int, ReaderEntry&& e) {
            lista.push_back(std::move(e));
            ++count;
        },
        {});
    return count;
}

bool JestKatalogCzytnika(const Kontekst& k, int16_t numer) { return znajdzKatalog(k, numer).has_value(); }

bool DodajCzytnik(const Kontekst& k, int16_t numer, const QString& nazwa, bool rcp)
{
    // The existence check comes before the range check. An existing number always gets the
    // message, while an unused number outside 1..250 returns false without one.
    if (JestKatalogCzytnika(k, numer)) {
        seams::messageBox(QStringLiteral("Czytnik o numerze ") + QString::number(numer) +
                              QStringLiteral(" już istnieje."),
                          seams::Buttons::Ok, seams::Icon::Exclamation, k.tytul);
        return false;
    }
    if (numer < 1 || numer > 250)
        return false;
    const std::string dir = platform::joinPath(katalogCzytnikow(k), nazwaKatalogu(numer));
    // A mkdir failure, including a folder that appeared since the check, is mapped from errno to a
    // table number.
    if (::mkdir(dir.c_str(), 0777) != 0) {
        k.zglosBlad(files::numerBleduPliku(errno, dir));
        return false;
    }
    if (auto e = zapiszNazwe(dir, nazwa); e != platform::FileError::None) {
        k.zglosBlad(files::numerBleduPliku(e));
        return false;
    }
    // Errors writing the flag are not checked; the reader still counts as added.
    if (rcp)
        platform::rewriteFile(platform::joinPath(dir, kFlaga), kLiniaFlagi);
    return true;
}

bool UsunKatalogCzytnika(const Kontekst& k, int16_t numer)
{
    auto dir = znajdzKatalog(k, numer);
    if (!dir)
        return false;
    // Each file goes as the entry it is listed as: a name that climbs with
    // backslashes deletes nothing outside the folder.
    const auto bezZgloszen = [](int, const std::string&, const std::string&, bool) { return false; };
    // Subfolders are left in place, so a folder that holds any survives `rmdir` and the result is
    // false.
    for (const std::string& name : platform::findFiles(*dir, "*")) {
        if (!detail::jestKatalogiem(platform::entryPath(*dir, name)))
            files::UsunPlikWKatalogu(*dir, name, false, bezZgloszen);
    }
    ::rmdir(dir->c_str());
    // The result comes from looking for the folder again, not from what `rmdir` returned.
    return !JestKatalogCzytnika(k, numer);
}

bool ZmienCzytnik(const Kontekst& k, int16_t stary, int16_t nowy, const QString& nazwa)
{
    auto dir = znajdzKatalog(k, stary);
    // The three-digit folder names are compared rather than the numbers.
    if (nazwaKatalogu(stary) != nazwaKatalogu(nowy)) {
        if (nowy < 1 || nowy > 250 || JestKatalogCzytnika(k, nowy))
            return false;
        if (!dir) {
            // A missing old folder is reported as table error 76, naming the folder.
            k.zglosBlad(76, nazwaKatalogu(stary));
            return false;
        }
        const std::string target = platform::joinPath(katalogCzytnikow(k), nazwaKatalogu(nowy));
        platform::FileError e = platform::FileError::None;
        // The move refuses to overwrite a target that appeared after the existence check.
        if (!platform::moveNoReplace(*dir, target, &e)) {
            k.zglosBlad(files::numerBleduPliku(e));
            return false;
        }
        // Any name rewrite below then goes into the renamed folder.
        dir = target;
    }
    // An empty `nazwa` keeps the existing NAZWA.DAT.
    if (!nazwa.isEmpty()) {
        if (!dir) {
            k.zglosBlad(76, nazwaKatalogu(stary));
            return false;
        }
        if (auto e = zapiszNazwe(*dir, nazwa); e != platform::FileError::None) {
            k.zglosBlad(files::numerBleduPliku(e));
            return false;
        }
    }
    return true;
}

void UstawFlageRCP(const Kontekst& k, uint8_t numer, bool flaga)
{
    auto dir = znajdzKatalog(k, numer);
    // Entering the folder is the check that it can be read, and leaves it current for the flag's bare name below.
    if (!dir || !platform::setCurrentDir(*dir))
        return;
    const std::string path = detail::wKatalogu(*dir, kFlaga);
    if (flaga) {
        // An existing flag file is left as it is, and errors creating one are not reported.
        if (!detail::jestZwyklymPlikiem(path))
            platform::rewriteFile(path, kLiniaFlagi);
        return;
    }
    // A reader without the flag has nothing to clear (no "file missing" box).
    // Named bare: the reader's folder is current, and a message names the file.
    if (detail::jestZwyklymPlikiem(path))
        files::UsunPlik(path.substr(path.rfind('/') + 1), true, k.raportujBlad);
}

void ZnajdzPowtorzoneNumery(const Kontekst& k, std::array<bool, 999>& RepeatedCardTable)
{
    RepeatedCardTable.fill(false);
    // `seen` records a card's first claim, and every later claim sets its repeated flag: files
    // A.012 and B.012 set index 11.
    std::array<bool, 999> seen{};
    const std::string dir = k.wDanych("PERSONEL");
    // The files are listed, not opened: the folder is checked, not entered.
    if (!platform::canEnterDir(dir))
        return;
    for (const std::string& name : PlikiPracownikow(dir)) {
        const size_t dot = name.find('.');
        if (dot != std::string::npos) {
            // The extension is the text after the first dot: "KOWALSKI.012" gives 12.
            auto n = detail::liczbaCyfr(std::string_view(name).substr(dot + 1));
            if (n && *n >= 1 && *n <= 999) {
                if (seen[*n - 1])
                    RepeatedCardTable[*n - 1] = true;
                else
                    seen[*n - 1] = true;
            }
        }
        // The pump runs for every file listed, including those without a usable extension.
        seams::pump();
    }
}

} // namespace admindata
