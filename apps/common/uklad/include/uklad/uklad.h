#pragma once
#include "uklad/elementy.h"

#include <platform/file.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The report layout file: exactly 27 bytes, no header. Byte 0 is the list
// type (0 employee list, 1 attendance list), bytes 1..26 the element codes of
// the columns after the fixed leading ones, left to right, 0 = no column.
namespace uklad {

inline constexpr int kRozmiarUkladu = 27;
inline constexpr int kMaksKolumn = kRozmiarUkladu - 1;

using UkladRaportu = std::array<uint8_t, kRozmiarUkladu>;

// Builds the record from the list type and the texts of all displayed columns,
// the fixed leading ones included: each column after them gets the code of
// its text with leading and trailing spaces removed (0 when the text is no
// short name). Columns beyond the 26th are not stored.
UkladRaportu ZbudujUklad(TypListy typ, const std::vector<std::string>& kolumny);

// The non-zero codes of bytes 1..26 in file order (a 0 is skipped wherever
// it stands).
std::vector<uint8_t> KodyKolumn(const UkladRaportu& uklad);

// Type byte 0 is the employee list; any other value the attendance list.
TypListy TypUkladu(const UkladRaportu& uklad);

struct OdczytUkladu {
    bool ok = false;          // false: the file could not be opened or read
    platform::FileError blad = platform::FileError::None;
    int przeczytane = 0;      // bytes the file gave, 0..27
    UkladRaportu bajty{};     // the bytes read; those the file lacks are 0
};

// Reads the first 27 bytes of the file (bytes after them are ignored) and
// says how many there were.
OdczytUkladu CzytajUklad(const std::string& path);

// The layout editor's rule: a file of at least 27 bytes whose first 27 bytes
// are all at most 26. A shorter file is damaged.
bool UkladPoprawny(const OdczytUkladu& odczyt);

// Writes the 27 bytes at the start of the file, creating it when missing and
// never truncating it: a longer file keeps its bytes after the 27th. False
// when the file cannot be opened or the write fails.
bool ZapiszUklad(const std::string& path, const UkladRaportu& uklad,
                 platform::FileError* blad = nullptr);

// The layouts a new installation receives in DANE/RAPORTY.
inline constexpr std::string_view kPlikDomyslnyPracownikow = "LISTA_PR.LP";
inline constexpr std::string_view kPlikDomyslnyObecnosci = "LISTA_OB.LO";
UkladRaportu UkladDomyslny(TypListy typ);

} // namespace uklad
