#pragma once
// The administrator program's message tables for results of reader commands
// (the file errors and the other library results are the program context's).
// Every box: stop icon, OK, the program title.
#include <QString>
#include <cstdint>

namespace admin {

// Reader result: false for code 0 (nothing shown), else one box and true.
bool PokazBladKomunikacji(uint8_t code, uint8_t reader);
// Reader result as text only (empty for 0 and codes without a text).
QString PokazBladKomunikacjiCzytnika(uint8_t code, uint8_t reader);
} // namespace admin
