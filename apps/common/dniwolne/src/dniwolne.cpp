/*
 * Builds, encodes and checks fixed-size day-off records, and reads and saves the whole days-off
 * file under the shared data lock. Zbuduj turns text into a record whose description is trimmed,
 * cut to the field, encoded and space-padded, and Opis reverses this. Koduj and Dekoduj map a
 * record to and from bytes at fixed offsets. CzytajDniWolne and ZapiszDniWolne each take the lock
 * through ZablokujDniWolne and hold it, via Blokada, until they return, so every file access and
 * the optional copy of a damaged file (KopiaStarego) happen while the lock is held. Failures reach
 * the user through seams message boxes or the caller's file-error reporter.
 */
#include "dniwolne/dniwolne.h"

#include "blokada/blokada.h"
#include "platform/cp1250.h"
#include "platform/file.h"
#include "platform/le.h"
#include "platform/paths.h"
#include "seams/seams_core.h"
#include "textcode/textcode.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dniwolne {
namespace {

// The description bytes trimmed and decoded (code page 1250).
std::string opisJawny(const DzienWolny& d)
{
    // Zbuduj appends its padding as plain spaces after encoding, so the trim must come before
    // decoding. The result is still code page 1250 bytes, which Opis converts.
    return textcode::stringXor(textcode::trimSpaces(std::string_view(d.opis.data(), d.opis.size())));
}

void krytyczny(const QString& tytul, const QString& tekst)
{
    seams::messageBox(tekst, seams::Buttons::Ok, seams::Icon::Critical, tytul);
}

// Gives the lock back on every way out.
class Blokada {
public:
    // Takes ownership of a handle from ZablokujDniWolne. A value of -1 means no lock was taken,
    // and nothing is released.
    explicit Blokada(ZgrLockHandle h) : h_(h) {}
    ~Blokada()
    {
        if (h_ != -1)
            libbind::velbase().ZGRB_DeleteLock(h_);
    }
    // Not copyable, so the handle is deleted exactly once.
    Blokada(const Blokada&) = delete;
    Blokada& operator=(const Blokada&) = delete;
    bool wziety() const { return h_ != -1; }

private:
    ZgrLockHandle h_;
};

// The kept copy of a damaged file; taken back unless the save completes.
class KopiaStarego {
public:
    KopiaStarego() = default;
    KopiaStarego(const KopiaStarego&) = delete;
    KopiaStarego& operator=(const KopiaStarego&) = delete;
    ~KopiaStarego() { cofnij(); }

    // Copies `path` under the first free name; false when no copy was made.
    bool utworz(const std::string& path)
    {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        // Names are tried from 1 upward. If WOLNE_USZKODZONY_1.DAT exists in any letter case, the
        // copy becomes WOLNE_USZKODZONY_2.DAT. An Exists failure means the name was taken between
        // the check and the copy, so the next number is tried; any other failure ends the search.
        for (int n = 1; n <= 9999; ++n) {
            const std::string cel = platform::joinPath(folder, NazwaKopiiUszkodzonego(n));
            struct stat st{};
            if (::lstat(platform::resolvePath(cel).c_str(), &st) == 0)
                continue;  // taken, in this or another letter case
            platform::FileError error = platform::FileError::None;
            if (platform::copyFileNoReplace(path, cel, &error, platform::Leftovers::Any)) {
                sciezka_ = cel;
                return true;
            }
            if (error != platform::FileError::Exists)
                return false;
        }
        return false;
    }
    // Removes the owned copy, if any. Error paths and the destructor both call it, so a save that
    // does not complete leaves no copy behind.
    void cofnij()
    {
        if (!sciezka_.empty())
            ::unlink(sciezka_.c_str());
        sciezka_.clear();
    }
    // The copy stays; its path (empty when none was made).
    std::string zatrzymaj() { return std::exchange(sciezka_, std::string()); }

private:
    // Empty when no copy is owned.
    std::string sciezka_;
};

} // namespace

// The text is trimmed and converted to code page 1250 before the cut, so the limit counts encoded
// bytes. "  " plus 80 characters plus "  " fills the field exactly, while 80 characters plus "XYZ"
// loses "XYZ". Only the cut text is encoded, and padding follows it. cykl is 1 for yearly days and
// 0 otherwise.
DzienWolny Zbuduj(int32_t data, const QString& opis, bool roczny)
{
    DzienWolny d;
    d.data = data;
    std::string bytes = platform::utf8ToCp1250(textcode::trimSpaces(opis.toStdString()));
    if (bytes.size() > kDlugoscOpisu)
        bytes.resize(kDlugoscOpisu);
    bytes = textcode::stringXor(bytes);
    bytes.resize(kDlugoscOpisu, ' ');
    std::copy(bytes.begin(), bytes.end(), d.opis.begin());
    d.cykl = roczny ? 1 : 0;
    return d;
}

QString Opis(const DzienWolny& dzien)
{
    return QString::fromStdString(platform::cp1250ToUtf8(textcode::trimSpaces(opisJawny(dzien))));
}

// Fields go in the order Dekoduj reads them: data at 0, description at 4, cykl at 84, three
// reserved bytes at 85 to 87, and a reserved 32-bit value at 88. With an 80-byte description that
// makes 92 bytes. Reserved fields are written as held, so a decoded record keeps them when saved
// again.
std::string Koduj(const DzienWolny& d)
{
    std::string out;
    out.reserve(kRozmiarRekordu);
    platform::putI32(out, d.data);
    out.append(d.opis.data(), d.opis.size());
    platform::putU8(out, d.cykl);
    platform::putU8(out, d.zarezerwowane1);
    platform::putU8(out, d.zarezerwowane2);
    platform::putU8(out, d.zarezerwowane3);
    platform::putI32(out, d.zarezerwowane4);
    return out;
}

// Expects at least a whole record of bytes and checks nothing; CzytajDniWolne passes only whole
// records.
DzienWolny Dekoduj(std::string_view b)
{
    DzienWolny d;
    d.data = platform::getI32(b.data());
    std::copy(b.begin() + 4, b.begin() + 4 + kDlugoscOpisu, d.opis.begin());
    d.cykl = platform::getU8(b.data() + 84);
    d.zarezerwowane1 = platform::getU8(b.data() + 85);
    d.zarezerwowane2 = platform::getU8(b.data() + 86);
    d.zarezerwowane3 = platform::getU8(b.data() + 87);
    d.zarezerwowane4 = platform::getI32(b.data() + 88);
    return d;
}

// Rejects a negative date, such as -1440, or a description that is empty after trimming, such as
// one of only spaces.
bool SprawdzRekord(const DzienWolny& dzien)
{
    if (dzien.data < 0)
        return false;
    return !textcode::trimSpaces(opisJawny(dzien)).empty();
}

std::string SciezkaPliku(const std::string& katalogDanych)
{
    return platform::resolvePath(platform::joinPath(katalogDanych, "PLANY/WOLNE.DAT"));
}

// Points the library at the data directory before taking the lock. On failure it shows a critical
// box and returns -1. The box has a generic text when no holder is known, otherwise it names the
// holder. The caller owns a returned handle and must delete it, as Blokada does.
ZgrLockHandle ZablokujDniWolne(const QString& tytul, const std::string& katalogDanych)
{
    libbind::SetDir(katalogDanych);
    const blokada::Wynik lock = blokada::Zajmij("EditFree", "FreeDays");
    if (lock.uchwyt != -1)
        return lock.uchwyt;
    if (lock.posiadacz.isEmpty())
        krytyczny(tytul, "Blokada danych niemożliwa.");
    else
        krytyczny(tytul, "Zapis danych niemożliwy.Dostęp do danych zablokowany przez: " +
                             lock.posiadacz + ".\rPoczekaj aż zostanie zwolniony i spróbuj ponownie.");
    return -1;
}

// Returns Odmowa when the lock is refused, BrakPliku when there is no file, BladOtwarcia after the
// caller's reporter ran, and otherwise Odczytano. Records are decoded until the first invalid one,
// which sets bledny; earlier records are kept. For a good record, then a -1440 record, then a good
// one, one day is returned.
Odczyt CzytajDniWolne(const QString& tytul, const std::string& katalogDanych,
                      const files::ReporterBledu& pokazBladPliku)
{
    Odczyt odczyt;
    Blokada blokada(ZablokujDniWolne(tytul, katalogDanych));
    if (!blokada.wziety()) {
        odczyt.wynik = WynikOdczytu::Odmowa;
        return odczyt;
    }
    const std::string path = SciezkaPliku(katalogDanych);
    if (!files::PlikIstnieje(path)) {
        odczyt.wynik = WynikOdczytu::BrakPliku;
        return odczyt;
    }
    std::string content;
    if (const int blad = files::CzytajCalyPlik(path, content)) {
        pokazBladPliku(blad, "WOLNE.DAT", "Anulowano odczyt pliku dni wolnych.", true);
        odczyt.wynik = WynikOdczytu::BladOtwarcia;
        return odczyt;
    }
    odczyt.wynik = WynikOdczytu::Odczytano;
    for (size_t pos = 0; pos + kRozmiarRekordu <= content.size(); pos += kRozmiarRekordu) {
        const DzienWolny d = Dekoduj(std::string_view(content).substr(pos, kRozmiarRekordu));
        if (!SprawdzRekord(d)) {
            krytyczny(tytul, "Błędny plik. Odczyt danych dni wolnych anulowany.");
            odczyt.bledny = true;
            break;
        }
        odczyt.dni.push_back(d);
    }
    // Set even after a break. 100 bytes give one record and uciety, with 8 bytes left over.
    odczyt.uciety = content.size() % kRozmiarRekordu != 0;
    return odczyt;
}

std::string NazwaKopiiUszkodzonego(int n) { return "WOLNE_USZKODZONY_" + std::to_string(n) + ".DAT"; }

// Steps run in this order: lock, optional copy, exclusive open of the old file, then removal or
// rewrite. Blokada is declared first, so it is destroyed last: the old file is closed and an
// unkept copy is removed while the lock is still held. kopia is cleared up front so every failure
// leaves it empty.
WynikZapisu ZapiszDniWolne(const QString& tytul, const std::string& katalogDanych,
                           const std::vector<DzienWolny>& dni,
                           const files::ReporterBledu& pokazBladPliku, bool zachowajStary,
                           std::string* kopia)
{
    if (kopia)
        kopia->clear();
    Blokada blokada(ZablokujDniWolne(tytul, katalogDanych));
    if (!blokada.wziety())
        return WynikZapisu::Odmowa;
    const std::string path = SciezkaPliku(katalogDanych);

    // A damaged file's records after the bad one are in no list: a copy of
    // it stays beside it before it goes.
    KopiaStarego zachowana;
    auto brakDostepu = [&] {
        zachowana.cofnij();
        krytyczny(tytul, "Nieudana próba dostępu do pliku dni wolnych.");
        return WynikZapisu::BrakDostepu;
    };
    // The save completed: the copy stays, whether or not the caller asks where.
    auto zatrzymajKopie = [&] {
        std::string k = zachowana.zatrzymaj();
        if (kopia)
            *kopia = std::move(k);
    };
    // The copy is made only when asked for and when the file exists. Failing to make it stops the
    // save before the file is touched.
    if (zachowajStary && files::PlikIstnieje(path) && !zachowana.utworz(path))
        return brakDostepu();

    // The old file stays ours until its successor is in place.
    platform::File stary;
    if (files::PlikIstnieje(path)) {
        platform::FileError error = platform::FileError::None;
        stary = platform::File::open(path, platform::Access::Write, platform::Share::None,
                                     platform::Disposition::OpenExisting, &error);
        // NotFound is tolerated: the file vanished between the check and the open, and the save
        // continues as if there were none.
        if (!stary.isOpen() && error != platform::FileError::NotFound)
            return brakDostepu();
    }

    if (dni.empty()) {
        // The file is removed only when the old file was opened, and ENOENT counts as success. An
        // empty list with no file is therefore Zapisano.
        if (stary.isOpen() && ::unlink(path.c_str()) != 0 && errno != ENOENT)
            return brakDostepu();
        zatrzymajKopie();
        return WynikZapisu::Zapisano;
    }

    std::string content;
    content.reserve(dni.size() * kRozmiarRekordu);
    for (const DzienWolny& d : dni)
        content += Koduj(d);
    platform::FileError error = platform::FileError::None;
    // Under the data lock every save of the file takes: a temporary of it
    // found now is a leftover of a save that never ended.
    if (!platform::rewriteFile(path, content, &error, platform::Leftovers::Any)) {
        // Guarantees the reporter a nonzero error number even when rewriteFile failed without
        // setting one.
        if (error == platform::FileError::None)
            error = platform::FileError::Io;
        zachowana.cofnij();
        pokazBladPliku(files::numerBleduPliku(error), "", "", true);
        return WynikZapisu::BladZapisu;
    }
    zatrzymajKopie();
    return WynikZapisu::Zapisano;
}

} // namespace dniwolne
