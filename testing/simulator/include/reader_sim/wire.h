// The line format as the devices see it: frames, byte stuffing, the CRC and
// the memory records. Written independently of the communication library so
// that a fault shared by both cannot pass unseen.
#pragma once
#include <cstdint>
#include <vector>

namespace readersim {

using Bytes = std::vector<uint8_t>;

// The line's 16-bit check, updated one body byte at a time from 0.
uint16_t crcStep(uint16_t crc, uint8_t byte);
uint16_t crcOf(const Bytes& bytes);

// A whole frame for the line: 0xC0, the body with its CRC appended (low byte
// first), stuffed, and 0xC1.
Bytes encodeFrame(const Bytes& bodyWithoutCrc);
// Stuffs an already complete body (CRC included) between 0xC0 and 0xC1.
Bytes wrapBody(const Bytes& bodyWithCrc);
// Appends the CRC.
Bytes withCrc(Bytes body);

// Reply bodies (without the CRC).
Bytes replyBody(uint8_t address, uint8_t command, const Bytes& data);
Bytes errorBody(uint8_t address, uint8_t command, uint8_t error);
Bytes blockBody(uint8_t address, uint8_t block, const Bytes& data);

// Records of a reader's event memory (3 bytes each).
Bytes dateMarker(int day, int month, int year);
Bytes eventRecord(int hour, int minute, int card, int type);
// A record of a card's memory: type 0..7, the reader where it happened.
Bytes cardEventRecord(int hour, int minute, int type, int reader);

} // namespace readersim
