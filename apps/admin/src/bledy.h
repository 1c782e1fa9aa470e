#pragma once
// The administrator program's message tables: results of reader commands,
// results of the other library functions, and the program's file errors.
// Every box: stop icon, OK, the program title.
#include <QString>
#include <cstdint>
#include <string>

namespace admin {

// Reader result: 0 for code 0 (nothing shown), else one box and 1.
uint8_t PokazBladKomunikacji(uint8_t code, uint8_t reader);
// Reader result as text only (empty for 0 and codes without a text).
QString PokazBladKomunikacjiCzytnika(uint8_t code, uint8_t reader);
// File-error numbers 52 53 55 57 61 68 70 71 75 76: true (box when `show`);
// any other number: false, no box. Clears the pending file error.
bool PokazBladPliku(int16_t number, const QString& fileName, const QString& secondText, bool show);
// Library result: 0 (False) for 0, -1 (True) for any other; the box when
// `show`, except 63 (never) and codes without a text of their own (always).
// Clears the pending file error.
int16_t PokazBladBiblioteki(uint8_t code, bool show);

// The reporter that the shared file helpers take.
bool reporterBleduPliku(int number, const std::string& fileName, const std::string& secondText,
                        bool show);

} // namespace admin
