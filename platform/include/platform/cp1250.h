#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Windows code page 1250, the 8-bit encoding of every data file, settings
// file and library text. The five undefined bytes (0x81 0x83 0x88 0x90 0x98)
// map to U+FFFD; characters without a 1250 byte map back to '?'.
char32_t cp1250ToUnicode(uint8_t byte);
// The 1250 byte of a character, or -1 when it has none.
int unicodeToCp1250(char32_t ch);

// Text conversions at the boundary between 1250 bytes and UTF-8.
std::string cp1250ToUtf8(std::string_view bytes);
std::string utf8ToCp1250(std::string_view utf8);
// Whether a UTF-8 text comes back whole from its 1250 bytes: false for
// invalid UTF-8 and for a character the code page lacks (it would be '?').
bool fitsCp1250(std::string_view utf8);

} // namespace platform
