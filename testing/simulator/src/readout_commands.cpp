// Readout commands: a reader's event memory (11 clear, 12 all, 13 one day,
// 14 a period, 15 new events / mark as read) and the card memory at the
// internal reader (66). Each readout announces a stream of 3-byte records.
#include <algorithm>
#include <optional>
#include <tuple>

#include "reader_sim/commands.h"
#include "reader_sim/simulator.h"

namespace readersim {

namespace {

// The device's error number for a request it cannot make sense of.
constexpr uint8_t kBadRequest = 1;
// Length of the card stream when the card counter reads 0xFFFF.
constexpr size_t kWholeCard = 924;

// Days compare as (year, month, day) tuples, so ordering is chronological.
struct Day {
    int year = 2000, month = 1, day = 1;
    auto key() const { return std::tie(year, month, day); }
    bool operator==(const Day& o) const { return key() == o.key(); }
    bool operator<=(const Day& o) const { return key() <= o.key(); }
};

// A marker's first byte is 0x80 with the month in the low nibble. Event records built by
// eventRecord never set the top bit, so they never match.
bool isMarker(uint8_t b0) { return (b0 & 0xF0) == 0x80; }
// Inverse of dateMarker: byte 0 holds the month, byte 1 the day and byte 2 the year since 2000.
Day markerDay(const uint8_t* r) { return {2000 + (r[2] & 0x7F), r[0] & 0x0F, r[1] & 0x1F}; }

// The events of the days from..to, each run of one day behind its marker.
Bytes selectDays(const Bytes& memory, Day from, Day to)
{
    Bytes out;
    // Starts at 1 January 2000, so events stored before any marker count as that day.
    Day current;
    std::optional<Day> marked;
    // A trailing partial record of one or two bytes is never read.
    for (size_t i = 0; i + 3 <= memory.size(); i += 3) {
        const uint8_t* r = &memory[i];
        if (isMarker(r[0])) {
            current = markerDay(r);
            continue;
        }
        // Records with the top bit set that are not markers are skipped.
        if (r[0] & 0x80)
            continue;
        if (!(from <= current && current <= to))
            continue;
        // A marker is emitted only when the day changes. Two stored markers for 5.3.2001, each
        // followed by an event, yield one marker and two events.
        if (!marked || !(*marked == current)) {
            const Bytes m = dateMarker(current.day, current.month, current.year);
            out.insert(out.end(), m.begin(), m.end());
            marked = current;
        }
        out.insert(out.end(), r, r + 3);
    }
    return out;
}

// The records from the new-events mark on, behind the date in force there.
Bytes newEvents(const Device& d)
{
    // Rounds down to whole records: a memory of 10 bytes gives 9.
    const size_t whole = d.memory.size() / 3 * 3;
    // The mark is rounded down to a record boundary and clamped, so a mark of 7 becomes 6.
    const size_t mark = std::min(d.newEventsMark / 3 * 3, whole);
    Bytes out;
    // When the mark falls on an event, the nearest earlier marker is copied in front so the reader
    // knows the date. If no marker precedes it, the records start bare. A mark on a marker already
    // includes that marker.
    if (mark < whole && !isMarker(d.memory[mark])) {
        for (size_t i = mark; i >= 3; i -= 3) {
            if (isMarker(d.memory[i - 3])) {
                out.assign(d.memory.begin() + static_cast<long>(i - 3),
                           d.memory.begin() + static_cast<long>(i));
                break;
            }
        }
    }
    out.insert(out.end(), d.memory.begin() + static_cast<long>(mark), d.memory.end());
    return out;
}

Bytes lengthReply(uint32_t length, size_t size)
{
    // The length goes into the first three bytes, little-endian, and the rest is zero. For
    // example, length 6 with size 5 gives {6, 0, 0, 0, 0}.
    Bytes data(size, 0);
    data[0] = static_cast<uint8_t>(length);
    data[1] = static_cast<uint8_t>(length >> 8);
    data[2] = static_cast<uint8_t>(length >> 16);
    return data;
}

// Opens the stream and announces it.
Reply announce(Device& d, Bytes stream, size_t replySize)
{
    // A set announcedLength is reported instead of the stream's real size. Length zero opens no
    // stream, so a following block request gets the no-stream error.
    const auto length = d.announcedLength.value_or(static_cast<uint32_t>(stream.size()));
    if (length > 0)
        d.openStream(std::move(stream));
    return Reply::data(lengthReply(length, replySize));
}

// Reader addresses are 1 to 250. Command 66 answers only at 255.
bool isReader(const Device& d) { return d.address >= 1 && d.address <= 250; }

} // namespace

void registerReadoutCommands(ReaderSimulator& sim)
{
    sim.registerCommand(11, [](ReaderSimulator&, Device& d, const Request&) {
        if (!isReader(d))
            return Reply::none();
        d.memory.clear();
        // The mark is reset together with the memory, so new events count from the start again.
        d.newEventsMark = 0;
        return Reply::data({});
    });
    sim.registerCommand(12, [](ReaderSimulator&, Device& d, const Request&) {
        if (!isReader(d))
            return Reply::none();
        // The stream is a copy, so events added later do not change an open readout.
        return announce(d, d.memory, 5);
    });
    sim.registerCommand(13, [](ReaderSimulator&, Device& d, const Request& req) {
        if (!isReader(d))
            return Reply::none();
        if (req.payload.size() != 3)
            return Reply::deviceError(kBadRequest);
        // The payload order is day, month, year since 2000.
        const Day day{2000 + req.payload[2], req.payload[1], req.payload[0]};
        return announce(d, selectDays(d.memory, day, day), 5);
    });
    sim.registerCommand(14, [](ReaderSimulator&, Device& d, const Request& req) {
        if (!isReader(d))
            return Reply::none();
        if (req.payload.size() != 6)
            return Reply::deviceError(kBadRequest);
        const Day from{2000 + req.payload[2], req.payload[1], req.payload[0]};
        const Day to{2000 + req.payload[5], req.payload[4], req.payload[3]};
        return announce(d, selectDays(d.memory, from, to), 5);
    });
    sim.registerCommand(15, [](ReaderSimulator&, Device& d, const Request& req) {
        if (!isReader(d))
            return Reply::none();
        if (req.payload.size() != 1 || req.payload[0] > 1)
            return Reply::deviceError(kBadRequest);
        if (req.payload[0] == 1) {
            // Everything stored so far counts as read from now on.
            d.newEventsMark = d.memory.size();
            return Reply::data({});
        }
        return announce(d, newEvents(d), 8);
    });
    sim.registerCommand(66, [](ReaderSimulator&, Device& d, const Request&) {
        if (d.address != 255)
            return Reply::none();
        const uint16_t counter =
            d.cardCounter.value_or(static_cast<uint16_t>(d.cardMemory.size()));
        // 0xFFFF pads the card memory with 0xFF up to 924 bytes. Any other counter cuts or pads
        // the stream to exactly that many bytes.
        const size_t length = counter == 0xFFFF ? kWholeCard : counter;
        Bytes stream = d.cardMemory;
        stream.resize(length, 0xFF);  // unused memory holds no records
        if (length > 0)
            d.openStream(std::move(stream));
        // Two zero bytes, then the card number and the counter, each as little-endian 16 bits.
        return Reply::data({0, 0, static_cast<uint8_t>(d.cardNumber),
                            static_cast<uint8_t>(d.cardNumber >> 8),
                            static_cast<uint8_t>(counter), static_cast<uint8_t>(counter >> 8)});
    });
}

} // namespace readersim
