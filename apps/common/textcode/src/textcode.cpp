/*
 * Byte helpers for code page 1250 texts: XOR scrambling with kScrambleByte, field coding with a
 * zero terminator, trimming of spaces, and zero padding. Each helper returns a new string;
 * decodeField also moves the caller's position forward.
 */
#include "textcode/textcode.h"

namespace textcode {

std::string stringXor(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c != ' ')
            c = static_cast<char>(static_cast<uint8_t>(c) ^ kScrambleByte);
    return out;
}

std::string codeField(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 1);
    for (char c : text)
        out.push_back(static_cast<char>(static_cast<uint8_t>(c) ^ kScrambleByte));
    // The terminator is what decodeField stops at; a text byte equal to kScrambleByte also codes
    // to 0 and ends the field early on reading.
    out.push_back('\0');
    return out;
}

std::string decodeField(std::string_view data, size_t& pos)
{
    std::string out;
    while (pos < data.size()) {
        // pos moves past the byte before the test, so a terminator is consumed and the next call
        // starts at the following field.
        auto b = static_cast<uint8_t>(data[pos++]);
        if (b == 0)
            break;
        out.push_back(static_cast<char>(b ^ kScrambleByte));
    }
    return out;
}

std::string trimSpaces(std::string_view text)
{
    const size_t b = text.find_first_not_of(' ');
    // Covers both the empty text and a text of spaces only.
    if (b == std::string_view::npos)
        return {};
    const size_t e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

std::string padWithZeros(int number, int width)
{
    std::string digits = std::to_string(number);
    // Zeros go before any minus sign, so -5 at width 3 becomes "0-5"; a zero or negative width
    // leaves the digits as they are.
    if (width > 0 && digits.size() < static_cast<size_t>(width))
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}

std::string NumerTrzycyfrowy(int16_t number)
{
    std::string digits = std::to_string(number);
    // This counts characters, not digits: -5 is "-5" and becomes "0-5", -42 stays "-42", and 1000
    // gives the empty text.
    switch (digits.size()) {
    case 1:
        return "00" + digits;
    case 2:
        return "0" + digits;
    case 3:
        return digits;
    default:
        return {};
    }
}

} // namespace textcode
