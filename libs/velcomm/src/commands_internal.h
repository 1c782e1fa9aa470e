// What the device command families share: argument checks, the payload,
// the reply time and the transaction.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "velcomm/link.h"

namespace velcomm::commands {

inline bool yearInRange(int32_t year) { return year >= 2000 && year <= 2099; }
inline uint8_t yearByte(int32_t year) { return static_cast<uint8_t>(year - 2000); }
inline uint8_t lo(uint32_t v) { return static_cast<uint8_t>(v & 0xFF); }
inline uint8_t hi(uint32_t v) { return static_cast<uint8_t>((v >> 8) & 0xFF); }

// Copies the payload into the link, sets the reply time and runs the
// transaction; the reply data must be exactly `replyLength` bytes.
inline uint8_t transact(LinkHandle& link, uint8_t address, uint8_t command,
                        std::initializer_list<uint8_t> payload, uint32_t replyTimeout,
                        uint32_t replyLength = 0)
{
    uint8_t n = 0;
    for (uint8_t b : payload)
        link.payload[n++] = b;
    link.replyTimeout = replyTimeout;
    return Transact(link, address, command, n, replyLength);
}

// Same, with a payload already written into the link.
inline uint8_t transactPrepared(LinkHandle& link, uint8_t address, uint8_t command,
                                uint8_t payloadLength, uint32_t replyTimeout,
                                uint32_t replyLength = 0)
{
    link.replyTimeout = replyTimeout;
    return Transact(link, address, command, payloadLength, replyLength);
}

inline uint16_t replyWord(const LinkHandle& link, size_t k)
{
    return static_cast<uint16_t>(link.replyData(k) | (link.replyData(k + 1) << 8));
}

} // namespace velcomm::commands
