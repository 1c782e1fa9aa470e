#pragma once
// The calendar of days off, DANE/PLANY/WOLNE.DAT: records of 92 bytes one
// after another, no header, little-endian:
//    0  int32  date: MinuteTime of 00:00 of the day (0 = 01-01-2000)
//    4  80     description, code page 1250, trimmed, coded by stringXor,
//              cut after 80 bytes and padded with spaces
//   84  uint8  yearly: 1 recurs every year on that day and month (readers
//              take any non-zero value as yearly), 0 that date only
//   85  3 x uint8, 88 int32: reserved, written 0, ignored
// A missing file and an empty one both mean no days off. Every read and
// write runs under the data lock EditFree/FreeDays, held only for that read
// or write.
#include "files/files.h"
#include "libbind/libbind.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dniwolne {

inline constexpr size_t kRozmiarRekordu = 92;
inline constexpr size_t kDlugoscOpisu = 80;

struct DzienWolny {
    int32_t data = 0;
    std::array<char, kDlugoscOpisu> opis{};  // as stored: coded, padded
    uint8_t cykl = 0;
    uint8_t zarezerwowane1 = 0;
    uint8_t zarezerwowane2 = 0;
    uint8_t zarezerwowane3 = 0;
    int32_t zarezerwowane4 = 0;

    bool roczny() const { return cykl != 0; }
};

// A record for a day: the description (UTF-8) trimmed, turned into code page
// 1250, cut after 80 bytes, coded and padded; yearly as 1 or 0; reserved 0.
DzienWolny Zbuduj(int32_t data, const QString& opis, bool roczny);
// The description decoded, without the spaces at both ends, as UTF-8.
QString Opis(const DzienWolny& dzien);

// The 92 bytes of a record, field by field.
std::string Koduj(const DzienWolny& dzien);
// A record from 92 bytes (`bytes` must hold at least that many).
DzienWolny Dekoduj(std::string_view bytes);

// Whether a reader loads the record: a date of 0 or more and a description
// that is not empty once decoded and trimmed.
bool SprawdzRekord(const DzienWolny& dzien);

// The path of WOLNE.DAT under `katalogDanych` (<data root>/DANE), folders and
// name found without regard to letter case.
std::string SciezkaPliku(const std::string& katalogDanych);

// Takes the data lock: makes `katalogDanych` current (ZGRB_SetDir) and
// takes EditFree/FreeDays under "user z computer". Refused: one critical box
// titled `tytul`, "Zapis danych niemożliwy.Dostęp do danych zablokowany
// przez: " + holder + "." CR "Poczekaj aż zostanie zwolniony i spróbuj
// ponownie." or, with no holder text, "Blokada danych niemożliwa.", and -1.
// The caller releases a taken lock with ZGRB_DeleteLock.
ZgrLockHandle ZablokujDniWolne(const QString& tytul, const std::string& katalogDanych);

enum class WynikOdczytu {
    Odmowa,       // the lock was refused (its box shown); nothing read
    BrakPliku,    // no WOLNE.DAT: no days off, nothing shown
    BladOtwarcia, // the file could not be opened (the file-error box shown)
    Odczytano,    // read; `dni` holds the records accepted
};

struct Odczyt {
    WynikOdczytu wynik = WynikOdczytu::BrakPliku;
    std::vector<DzienWolny> dni;  // in file order, up to the first bad record
    bool bledny = false;          // a bad record ended the reading (its box shown)
    bool uciety = false;          // the file ends inside a record (that part ignored, nothing shown)

    // The list holds less than the file: a save keeps a copy of the old file.
    bool uszkodzony() const { return bledny || uciety; }
};

// Reads WOLNE.DAT under the lock. An open error goes to `pokazBladPliku`
// with "WOLNE.DAT" and "Anulowano odczyt pliku dni wolnych." (shown); a
// record SprawdzRekord refuses ends the reading with the critical box
// "Błędny plik. Odczyt danych dni wolnych anulowany." (title `tytul`),
// keeping the records before it; a trailing part of a record is ignored
// without a box (`uciety`). The lock is released on every way out.
Odczyt CzytajDniWolne(const QString& tytul, const std::string& katalogDanych,
                      const files::ReporterBledu& pokazBladPliku);

enum class WynikZapisu {
    Odmowa,       // the lock was refused (its box shown); nothing written
    BrakDostepu,  // the old file could not be held ("Nieudana próba dostępu do pliku dni wolnych.")
    BladZapisu,   // the new content was not written or not put in place (file-error box, empty texts)
    Zapisano,     // the file holds the days (or, for none, is gone)
};

// Writes the days, in order, as WOLNE.DAT under the lock. The old file (any
// letter case) is held exclusively meanwhile and replaced whole through a
// temporary file and rename, so it is never lost: on any failure it stays
// byte for byte. No days: the file is removed under the same hold. The
// lock is released on every way out. Shows no success message.
//
// `zachowajStary`: the old file read as damaged or cut inside a record
// (Odczyt::uszkodzony), so the list holds less than the file. Before it is
// replaced or removed, a copy of it is kept in the same folder as
// WOLNE_USZKODZONY_<n>.DAT, n the first number whose name (any letter case)
// is free, so an earlier kept copy is never replaced; its path goes to
// `kopia` (left empty when there was no old file). A copy that cannot be
// made stops the save as an old file that cannot be held does ("Nieudana
// próba dostępu do pliku dni wolnych."); a save that fails later takes its
// copy back, since the old file stays.
WynikZapisu ZapiszDniWolne(const QString& tytul, const std::string& katalogDanych,
                           const std::vector<DzienWolny>& dni,
                           const files::ReporterBledu& pokazBladPliku,
                           bool zachowajStary = false, std::string* kopia = nullptr);

// The name of the n-th kept copy of a damaged WOLNE.DAT.
std::string NazwaKopiiUszkodzonego(int n);

} // namespace dniwolne
