#pragma once
// The reporting program's message tables: its file errors and the service
// libraries' result codes, in critical boxes titled with the program's title.
#include <QString>
#include <cstdint>
#include <string>

namespace duvuvedu {

// File-error numbers 52 53 55 57 61 68 70 71 75 76: true (a box when
// `show`); any other number: false, no box.
bool PokazBladPliku(int16_t number, const QString& fileName, const QString& extra, bool show);
// Library result: false for 0, true for any other; the box when `show`,
// except 63 (never) and codes without a text of their own (always).
bool PokazBladBiblioteki(uint8_t code, bool show);

// The reporter the shared file helpers take.
bool reporterBleduPliku(int number, const std::string& fileName, const std::string& extra, bool show);

} // namespace duvuvedu
