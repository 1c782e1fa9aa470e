/*
 * Builds and parses frames on the test side, independently of the library's sender, so tests can
 * check sent frames byte for byte and script the device's replies. Escaping adds the CRC, the
 * stuffing and the C0 and C1 ends, while unescaping strips them but keeps the CRC.
 */
#include "fake_transport.h"

namespace velcomm_test {

int FakeLine::writesOfCommand(uint8_t command) const
{
    int n = 0;
    for (const auto& w : writes) {
        // Unescaped writes begin with address, length and command, so the command is index 2;
        // writes shorter than three bytes are not counted.
        const Bytes body = unescapeFrame(w);
        if (body.size() >= 3 && body[2] == command)
            ++n;
    }
    return n;
}

Bytes escapeFrame(const Bytes& body)
{
    uint16_t crc = 0;
    for (uint8_t b : body)
        crc = velcomm::Crc16Update(crc, b);
    Bytes full = body;
    // The CRC goes low byte first, matching the request examples in link_test.cpp.
    full.push_back(static_cast<uint8_t>(crc & 0xFF));
    full.push_back(static_cast<uint8_t>(crc >> 8));
    Bytes out{0xC0};
    for (uint8_t b : full) {
        // Each stuffed byte becomes 0x7D followed by the byte xor 0x20, so 0xC0 becomes 7D E0.
        if (b == 0x7D || b == 0xC0 || b == 0xC1) {
            out.push_back(0x7D);
            out.push_back(static_cast<uint8_t>(b ^ 0x20));
        } else {
            out.push_back(b);
        }
    }
    out.push_back(0xC1);
    return out;
}

Bytes unescapeFrame(const Bytes& frame)
{
    Bytes body;
    bool esc = false;
    for (size_t i = 0; i < frame.size(); ++i) {
        const uint8_t b = frame[i];
        // Ends are dropped wherever they occur, so a buffer holding several frames comes back as
        // their bodies run together.
        if (b == 0xC0 || b == 0xC1)
            continue;
        if (b == 0x7D) {
            esc = true;
            continue;
        }
        body.push_back(esc ? static_cast<uint8_t>(b ^ 0x20) : b);
        esc = false;
    }
    return body;
}

Bytes replyBody(uint8_t address, uint8_t command, const Bytes& data)
{
    // The length byte is data plus five (address, length, command and two CRC bytes), so one data
    // byte gives 6.
    Bytes b{address, static_cast<uint8_t>(data.size() + 5), static_cast<uint8_t>(0x80 | command)};
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes errorBody(uint8_t address, uint8_t command, uint8_t error)
{
    return {address, static_cast<uint8_t>(0x40 | 6), static_cast<uint8_t>(0x80 | command), error};
}

Bytes blockBody(uint8_t address, uint8_t block, const Bytes& data)
{
    // The total is stored low byte first: data plus address, block number, two total bytes and two
    // CRC bytes.
    const auto total = static_cast<uint16_t>(data.size() + 6);
    Bytes b{address, static_cast<uint8_t>(0x80 | block), static_cast<uint8_t>(total & 0xFF),
            static_cast<uint8_t>(total >> 8)};
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

} // namespace velcomm_test
