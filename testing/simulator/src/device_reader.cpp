// A reader's clock, door, card rights, state, address, system number,
// configuration and status (commands 1..10, 16..31), and a reader standing
// in for the internal reader (32).
#include "reader_sim/commands.h"
#include "reader_sim/devices.h"

namespace readersim::devices_detail {

// Most commands use onReader with a fixed payload size. Commands 9 and 29 take payloads of varying
// length, so they go through `on` and check the reader address themselves.
void registerReaderDevice(ReaderSimulator& sim, const StatesPtr& st)
{
    // As on the time standard, the payload runs second, minute, hour, and the check gets it hour
    // first.
    onReader(sim, st, 1, 3, [](ReaderSettings& r, const Bytes& p, Device&) {
        if (!validTime(p[2], p[1], p[0]))
            return Reply::deviceError(deverr::BadTime);
        r.second = p[0];
        r.minute = p[1];
        r.hour = p[2];
        return ok();
    });
    onReader(sim, st, 2, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        return Reply::data({r.second, r.minute, r.hour});
    });
    onReader(sim, st, 3, 3, [](ReaderSettings& r, const Bytes& p, Device&) {
        if (!validDate(p[0], p[1], p[2]))
            return Reply::deviceError(deverr::BadDate);
        r.day = p[0];
        r.month = p[1];
        r.year = p[2];
        return ok();
    });
    onReader(sim, st, 4, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        return Reply::data({r.day, r.month, r.year});
    });
    onReader(sim, st, 5, 1, [](ReaderSettings& r, const Bytes& p, Device&) {
        // Opening keeps the value sent with it. Command 6 closes the door, and so does a reset
        // (30).
        r.doorOpen = true;
        r.doorOpenValue = p[0];
        return ok();
    });
    onReader(sim, st, 6, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        r.doorOpen = false;
        return ok();
    });
    onReader(sim, st, 7, 3, [](ReaderSettings& r, const Bytes& p, Device&) {
        // The card comes from the first two payload bytes and must be below kCards. The right is
        // the third byte.
        const uint16_t card = word(p, 0);
        if (card >= kCards)
            return malformed();
        r.rights[card] = p[2];
        return ok();
    });
    onReader(sim, st, 8, 2, [](ReaderSettings& r, const Bytes& p, Device&) {
        const uint16_t card = word(p, 0);
        if (card >= kCards)
            return malformed();
        return Reply::data({r.rights[card]});
    });
    // 9: first card (2), count, then count rights.
    on(sim, st, 9, [](ReaderSimulator&, Device& d, DeviceState& s, States&, const Request& req) {
        const Bytes& p = req.payload;
        if (!isReader(d.address))
            return Reply::none();
        // The count is p[2], from 1 to 16, and exactly that many rights must follow. For example,
        // first card 10 with count 4 needs a 7-byte payload and sets cards 10..13.
        if (p.size() < 3 || p[2] < 1 || p[2] > 16 || p.size() != 3u + p[2])
            return malformed();
        const uint16_t first = word(p, 0);
        // The whole range is checked before anything is written, so a range that runs past the end
        // changes no rights.
        if (first + p[2] > kCards)
            return malformed();
        for (size_t i = 0; i < p[2]; ++i)
            s.reader.rights[first + i] = p[3 + i];
        return ok();
    });
    // 10: the rights of count cards from first, as a stream.
    onReader(sim, st, 10, 4, [](ReaderSettings& r, const Bytes& p, Device& d) {
        const uint16_t first = word(p, 0);
        const uint16_t count = word(p, 2);
        // The count must be at least 1, and first plus count may equal kCards but not exceed it.
        if (count < 1 || first + count > kCards)
            return malformed();
        // The reply is only an acknowledgement. The rights themselves go out through the stream
        // opened on the device.
        d.openStream(Bytes(r.rights.begin() + first, r.rights.begin() + first + count));
        return ok();
    });
    onReader(sim, st, 16, 0, [](ReaderSettings& r, const Bytes&, Device& d) {
        // The memory in use is the byte size of the event memory, sent in three bytes, low byte
        // first. For example, 300 events make 900 bytes, sent as 0x84, 0x03, 0x00.
        const auto used = static_cast<uint32_t>(d.memory.size());
        return Reply::data({r.errorFlags, r.config, r.memoryKb, static_cast<uint8_t>(used),
                            static_cast<uint8_t>(used >> 8), static_cast<uint8_t>(used >> 16),
                            r.day, r.month, r.year, static_cast<uint8_t>(r.systemNumber),
                            static_cast<uint8_t>(r.systemNumber >> 8), r.doorTime,
                            r.firmwareMinor, r.firmwareMajor});
    });
    onReader(sim, st, 17, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        r.on = false;
        return ok();
    });
    onReader(sim, st, 18, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        r.on = true;
        return ok();
    });
    onReader(sim, st, 19, 1, [](ReaderSettings& r, const Bytes& p, Device&) {
        // The new address must itself be a reader address. It is only noted in newAddress, and the
        // device stays at its current address.
        if (!isReader(p[0]))
            return malformed();
        r.newAddress = p[0];
        return ok();
    });
    onReader(sim, st, 20, 2, [](ReaderSettings& r, const Bytes& p, Device&) {
        r.systemNumber = word(p, 0);
        return ok();
    });
    onReader(sim, st, 21, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        return Reply::data({static_cast<uint8_t>(r.systemNumber),
                            static_cast<uint8_t>(r.systemNumber >> 8)});
    });
    onReader(sim, st, 22, 1, [](ReaderSettings& r, const Bytes& p, Device&) {
        r.config = p[0];
        return ok();
    });
    onReader(sim, st, 23, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        return Reply::data({r.config});
    });
    onReader(sim, st, 24, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        r.active = true;
        return ok();
    });
    onReader(sim, st, 25, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        r.active = false;
        return ok();
    });
    onReader(sim, st, 26, 1, [](ReaderSettings& r, const Bytes& p, Device&) {
        r.doorTime = p[0];
        return ok();
    });
    onReader(sim, st, 27, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        return Reply::data({r.doorTime});
    });
    onReader(sim, st, 28, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        r.rights.fill(0);
        return ok();
    });
    // 29: up to six (card, right) triples; all or nothing.
    on(sim, st, 29, [](ReaderSimulator&, Device& d, DeviceState& s, States&, const Request& req) {
        const Bytes& p = req.payload;
        if (!isReader(d.address))
            return Reply::none();
        // The payload must hold one to six whole triples of card (2 bytes) and right (1 byte).
        if (p.empty() || p.size() > 18 || p.size() % 3 != 0)
            return malformed();
        // Every card is checked in a first pass and written in a second, so one bad card leaves
        // all rights as they were.
        for (size_t i = 0; i < p.size(); i += 3)
            if (word(p, i) >= kCards)
                return malformed();
        for (size_t i = 0; i < p.size(); i += 3)
            s.reader.rights[word(p, i)] = p[i + 2];
        return ok();
    });
    onReader(sim, st, 30, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        // A reset is counted and closes the door. The rights and clock are kept.
        ++r.resets;
        r.doorOpen = false;
        return ok();
    });
    onReader(sim, st, 31, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        // Only the configuration, door time and system number go back to their defaults. Rights,
        // clock and tables are left alone.
        const ReaderSettings defaults;
        r.config = defaults.config;
        r.doorTime = defaults.doorTime;
        r.systemNumber = defaults.systemNumber;
        return ok();
    });
    onReader(sim, st, 32, 0, [](ReaderSettings& r, const Bytes&, Device&) {
        // This flag stays set until command 33 to the internal reader clears it on every device.
        r.emulatesInternal = true;
        return ok();
    });
}

} // namespace readersim::devices_detail
