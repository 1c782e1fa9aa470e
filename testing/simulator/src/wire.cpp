/*
 * Encodes the bus's bytes. A 16-bit CRC is stepped byte by byte and appended low byte first.
 * Bodies are framed between 0xC0 and 0xC1 with 0x7D escapes. Reply, error and block bodies and the
 * 3-byte memory records each have a builder. Builders return bodies without CRC; encodeFrame
 * appends the CRC and then frames the result.
 */
#include "reader_sim/wire.h"

#include <cstddef>

namespace readersim {

uint16_t crcStep(uint16_t crc, uint8_t byte)
{
    // d = low byte of (crc ^ byte); t = d ^ (d << 4), twelve bits wide.
    unsigned d = (crc ^ byte) & 0xFFu;
    unsigned t = (d ^ (d << 4)) & 0xFFFu;
    unsigned next = (t & 0xFFu) << 8;
    next ^= t << 3;
    next ^= t >> 4;
    next ^= static_cast<unsigned>(crc) >> 8;
    return static_cast<uint16_t>(next & 0xFFFFu);
}

uint16_t crcOf(const Bytes& bytes)
{
    uint16_t c = 0;
    for (uint8_t b : bytes)
        c = crcStep(c, b);
    return c;
}

Bytes withCrc(Bytes body)
{
    const uint16_t c = crcOf(body);
    // onFrame accepts a body whose CRC over all bytes, these two included, comes out zero.
    body.push_back(static_cast<uint8_t>(c));
    body.push_back(static_cast<uint8_t>(c >> 8));
    return body;
}

Bytes wrapBody(const Bytes& body)
{
    Bytes out;
    // The worst case escapes every byte, plus the two delimiters.
    out.reserve(body.size() * 2 + 2);
    out.push_back(0xC0);
    for (uint8_t b : body) {
        switch (b) {
        case 0x7D:
        case 0xC0:
        case 0xC1:
            out.push_back(0x7D);
            // For example, 0xC1 is sent as 0x7D 0xE1.
            out.push_back(static_cast<uint8_t>(b ^ 0x20));
            break;
        default:
            out.push_back(b);
        }
    }
    out.push_back(0xC1);
    return out;
}

Bytes encodeFrame(const Bytes& body) { return wrapBody(withCrc(body)); }

Bytes replyBody(uint8_t address, uint8_t command, const Bytes& data)
{
    // The length byte counts the three header bytes, the data and the two CRC bytes in 6 bits. The
    // command gets the top bit. Data {0x21} with command 23 gives 0x06, 0x97.
    Bytes b = {address, static_cast<uint8_t>((5 + data.size()) & 0x3F),
               static_cast<uint8_t>(0x80 | command)};
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes errorBody(uint8_t address, uint8_t command, uint8_t error)
{
    return {address, 0x46, static_cast<uint8_t>(0x80 | command), error};
}

Bytes blockBody(uint8_t address, uint8_t block, const Bytes& data)
{
    // The total counts four header bytes, the data and two CRC bytes, stored little-endian in
    // bytes 2 and 3.
    const size_t total = data.size() + 6;
    Bytes b = {address, static_cast<uint8_t>(0x80 | (block & 0x7F)),
               static_cast<uint8_t>(total & 0xFF), static_cast<uint8_t>((total >> 8) & 0xFF)};
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes dateMarker(int day, int month, int year)
{
    // 5.3.2001 gives 0x83, 0x05, 0x01.
    return {static_cast<uint8_t>(0x80 | (month & 0x0F)), static_cast<uint8_t>(day & 0x1F),
            static_cast<uint8_t>((year - 2000) & 0x7F)};
}

Bytes eventRecord(int hour, int minute, int card, int type)
{
    // Type goes in bits 5 and 6 and the hour in bits 0 to 4. The minute goes in the top six bits
    // of byte 1 above the card's two high bits. 23:59, card 999, type 2 gives 0x57, 0xEF, 0xE7.
    return {static_cast<uint8_t>(((type & 3) << 5) | (hour & 0x1F)),
            static_cast<uint8_t>(((minute & 0x3F) << 2) | ((card >> 8) & 3)),
            static_cast<uint8_t>(card & 0xFF)};
}

Bytes cardEventRecord(int hour, int minute, int type, int reader)
{
    return {static_cast<uint8_t>(((type & 3) << 5) | (hour & 0x1F)),
            static_cast<uint8_t>(((type >> 2) & 1) << 7 | (minute & 0x3F)),
            static_cast<uint8_t>(reader & 0xFF)};
}

} // namespace readersim
