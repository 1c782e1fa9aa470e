#pragma once
// The work plan program's message tables and the reset of its schedule
// fields. Every box: stop icon, OK, the program's title.
#include <QString>
#include <cstdint>
#include <string>

namespace grafikon {

// File-error numbers 52 53 55 57 61 68 70 71 75 76: true (the box when
// `show`); any other number: false, no box.
bool PokazBladPliku(int16_t number, const QString& fileName, const QString& secondText, bool show);
// The reporter that the shared file helpers take.
bool reporterBleduPliku(int number, const std::string& fileName, const std::string& secondText,
                        bool show);

// Library result: false for 0; true for any other code, with its box when
// `show`, except 63 (aborted by the user), which never shows one.
bool PokazBladBiblioteki(uint8_t code, bool show);

// Empties the schedule fields txtOd, txtdo, txtPrzeOd, txtPrzeDo (0..6) and
// txtPozostale (0..3), their stored values becoming "-1".
void WyczyscHarmonogramy();

// A box titled with the program's title.
void komunikatKrytyczny(const QString& tekst);

} // namespace grafikon
