#pragma once
// The group file DANE/GRP/GRP.DAT: an int32 name length (always 20), then
// 20-byte names coded by stringXor and filled with spaces on the right.
#include "admindata/kontekst.h"

#include <QString>
#include <vector>

namespace admindata {

enum class WynikGrup {
    Wczytano,       // the names were read
    BrakPliku,      // no file: no catalogue groups
    Nieprawidlowy,  // the header is not 20: "Nieprawidłowy plik grup." was shown
    Blad,           // the file exists but stays busy or cannot be read
};

// Replaces the table by the empty entry 0 followed by the file's names, in
// file order, without their outer spaces.
WynikGrup WczytajGrupy(const Kontekst& k, std::vector<QString>& tabela);

// Writes the names 1.. of the table (entry 0 is no group), skipping the
// empty ones, each cut to 20 characters. A table with no entry beyond 0
// deletes the file. The new content replaces the old file whole: until it is
// safely written the old file stays. Failures are reported in boxes; false
// then.
bool Zapisz(const Kontekst& k, const std::vector<QString>& tabela);

// The bytes of a group file for these names (entry 0 not written).
std::string plikGrup(const std::vector<QString>& tabela);

} // namespace admindata
