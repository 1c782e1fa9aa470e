#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Texts here are 8-bit code page 1250 bytes, as the data files hold them.
namespace textcode {

// The one scramble byte of the whole system: group names, day-off
// descriptions, export formats and definitions, and the name fields of the
// employee files are coded with it. Files written with another value cannot
// be read.
inline constexpr uint8_t kScrambleByte = 0x98;

// Codes (and, applied again, decodes) a text: every byte but the space is
// XORed with the scramble byte; spaces stay spaces. Same length.
std::string stringXor(std::string_view text);

// The employee-file coding of one text field: every byte, spaces included,
// XORed with the scramble byte, then a terminating 0 byte.
std::string codeField(std::string_view text);

// Reads one coded field from `data` at `pos`: bytes up to (not including)
// the first 0 byte, or to the end of the data, each XORed back. `pos` is left
// after the terminator (or at the end).
std::string decodeField(std::string_view data, size_t& pos);

// The text without the spaces at both ends. Only the space counts: tabs,
// line ends and other blanks stay, as the data files and fields carry them.
std::string trimSpaces(std::string_view text);

// The decimal number with zeros before it up to `width` characters, a longer
// number whole: the bytes of zeroPadded (textcode/qtext.h) for the modules
// that hold their texts as std::string.
std::string padWithZeros(int number, int width);

// A number as three digits: "00" before one digit, "0" before two, the
// number alone with three, the empty text from four characters on.
std::string NumerTrzycyfrowy(int16_t number);

} // namespace textcode
