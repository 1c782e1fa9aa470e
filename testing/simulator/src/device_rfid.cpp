// A reader's RFID table by card (0..999) and office table by slot (0..255),
// commands 96..106. Range reads open a stream of 5 bytes per entry.
#include <algorithm>

#include "reader_sim/commands.h"
#include "reader_sim/devices.h"

namespace readersim::devices_detail {

namespace {

// Copies the five RFID bytes that start at offset k. The fixed payload sizes (7 with a card, 6
// with a slot) make sure they are all there.
Rfid rfidAt(const Bytes& p, size_t k)
{
    Rfid r{};
    std::copy(p.begin() + static_cast<long>(k), p.begin() + static_cast<long>(k + 5), r.begin());
    return r;
}

// Concatenates entries first..last inclusive, five bytes each. For example, entries 3..5 give 15
// bytes.
template <size_t N>
Bytes range(const std::array<Rfid, N>& table, size_t first, size_t last)
{
    Bytes out;
    for (size_t i = first; i <= last; ++i)
        out.insert(out.end(), table[i].begin(), table[i].end());
    return out;
}

} // namespace

void registerRfidDevice(ReaderSimulator& sim, const StatesPtr& st)
{
    // The payload is the card in two bytes, then its five RFID bytes.
    onReader(sim, st, 96, 7, [](ReaderSettings& r, const Bytes& p, Device&) {
        if (word(p, 0) >= kCards)
            return malformed();
        r.cardRfid[word(p, 0)] = rfidAt(p, 2);
        return ok();
    });
    onReader(sim, st, 97, 2, [](ReaderSettings& r, const Bytes& p, Device&) {
        if (word(p, 0) >= kCards)
            return malformed();
        const Rfid& v = r.cardRfid[word(p, 0)];
        return Reply::data(Bytes(v.begin(), v.end()));
    });
    onReader(sim, st, 98, 2, [](ReaderSettings& r, const Bytes& p, Device&) {
        if (word(p, 0) >= kCards)
            return malformed();
        // Clearing resets the entry to a value-initialised Rfid.
        r.cardRfid[word(p, 0)] = Rfid{};
        return ok();
    });
    onReader(sim, st, 99, 4, [](ReaderSettings& r, const Bytes& p, Device& d) {
        const uint16_t first = word(p, 0), last = word(p, 2);
        // The range is inclusive, so first equal to last names one card. A reversed range is
        // refused.
        if (last < first || last >= kCards)
            return malformed();
        // Like command 10, the reply is only an acknowledgement, and the entries follow as a
        // stream.
        d.openStream(range(r.cardRfid, first, last));
        return ok();
    });
    onReader(sim, st, 100, 4, [](ReaderSettings& r, const Bytes& p, Device&) {
        const uint16_t first = word(p, 0), last = word(p, 2);
        if (last < first || last >= kCards)
            return malformed();
        std::fill(r.cardRfid.begin() + first, r.cardRfid.begin() + last + 1, Rfid{});
        return ok();
    });
    onReader(sim, st, 101, 6, [](ReaderSettings& r, const Bytes& p, Device&) {
        // The slot is a single byte, so the handler does no range check of its own.
        r.officeRfid[p[0]] = rfidAt(p, 1);
        return ok();
    });
    onReader(sim, st, 102, 1, [](ReaderSettings& r, const Bytes& p, Device&) {
        const Rfid& v = r.officeRfid[p[0]];
        return Reply::data(Bytes(v.begin(), v.end()));
    });
    onReader(sim, st, 103, 1, [](ReaderSettings& r, const Bytes& p, Device&) {
        r.officeRfid[p[0]] = Rfid{};
        return ok();
    });
    onReader(sim, st, 104, 2, [](ReaderSettings& r, const Bytes& p, Device& d) {
        // Equal bounds name one slot, and reversed bounds are refused before any stream opens.
        if (p[1] < p[0])
            return malformed();
        d.openStream(range(r.officeRfid, p[0], p[1]));
        return ok();
    });
    onReader(sim, st, 105, 2, [](ReaderSettings& r, const Bytes& p, Device&) {
        if (p[1] < p[0])
            return malformed();
        // Both ends are included, so slots 4..6 clear three entries.
        std::fill(r.officeRfid.begin() + p[0], r.officeRfid.begin() + p[1] + 1, Rfid{});
        return ok();
    });
    onReader(sim, st, 106, 7, [](ReaderSettings& r, const Bytes& p, Device&) {
        // The whole seven-byte payload is only logged, in the order received. Neither table is
        // changed.
        r.officeBitClears.push_back(p);
        return ok();
    });
}

} // namespace readersim::devices_detail
