#pragma once
// The report engine's records as the program reads them: 28 signed 32-bit
// little-endian fields, and the field each layout element shows.
#include <QString>
#include <array>
#include <cstdint>
#include <string>

namespace platform {
class File;
}

namespace duvuvedu {

inline constexpr int kRekordRaportu = 112;
inline constexpr int kRekordPodejrzanych = 12;
inline constexpr uint8_t kKodGrupy = 22;
inline constexpr uint8_t kKodEdycji = 25;

using RekordRaportu = std::array<int32_t, 28>;

// The record from 112 bytes.
RekordRaportu dekodujRekord(const char* bytes);
// Reads the next whole record; false at the end of the file (a part of a
// record left over counts as the end).
bool czytajRekord(platform::File& f, RekordRaportu& out);
// The field of an element code: c + 2 for 1..21, c + 1 for 23..26, -1 for
// the group and anything else.
int poleElementu(uint8_t code);
// The "Edt." marker of a field value: "+" added, the dash deleted, the
// plus-minus both (ZnakiEdycji), "" neither.
QString ZnakEdycji(int32_t value);

} // namespace duvuvedu
