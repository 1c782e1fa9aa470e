/*
 * Reads the event memory of a reader or of a card through the link's block stream, and writes each
 * decoded record as a line of a readout file. Each public read checks its arguments, puts its
 * request in the link's payload and follows a common path. That path is one Transact that
 * announces the stream and returns its length, then file creation, BeginStream, decoding of 3-byte
 * records, file close and EndStream. Date records set the date used by the event records that
 * follow them. The abort flag is cleared when a read starts and polled while progress is updated.
 */
#include "velcomm/readout.h"

#include "platform/cp1250.h"
#include "platform/paths.h"
#include "velcomm/readout_file.h"

namespace velcomm {

namespace {

// How one 3-byte record of a memory becomes a line.
enum class Memory { Reader, Card };

// A high nibble of 8 marks a date record; the decoder skips other records with bit 7 set.
bool isDateMarker(uint8_t b0) { return (b0 & 0xF0) == 0x80; }

// Decodes the stream announced by the last command into lines until it ends.
// `card` is the card's number for a card memory.
uint8_t writeReadoutLines(LinkHandle& link, readout::Writer& out, Progress& progress,
                          Memory memory, uint32_t card)
{
    // Kept across records, so each event takes the date of the last marker before it.
    readout::Line line;  // its date starts at 2000-01-01
    const uint32_t length = link.streamLength;
    progress.restart();
    // Whole records only: a trailing one or two bytes are never requested.
    while (length - link.streamPosition >= 3) {
        if (progress.due()) {
            // The product is 64-bit so it cannot overflow. Aborts are checked only when the bar is
            // due.
            progress.step(static_cast<int32_t>(uint64_t(link.streamPosition) * 100 / length));
            if (abortRequested())
                return kAborted;
        }
        uint8_t b[3];
        for (uint8_t& x : b) {
            const uint16_t v = NextStreamByte(link);
            if (isStreamError(v))
                return streamError(v);
            x = static_cast<uint8_t>(v);
        }
        // The month is in b0's low nibble, the day in b1's low five bits and the year offset in
        // b2. For example, {0x83, 0x15, 0x18} gives day 21, month 3, year 2024.
        if (isDateMarker(b[0])) {
            line.day = b[1] & 0x1F;
            line.month = b[0] & 0x0F;
            line.year = 2000 + (b[2] & 0x7F);
            continue;
        }
        if (b[0] & 0x80)
            continue;  // a record of another kind
        line.hour = b[0] & 0x1F;
        // For example, {0x2A, 0x7D, 0x10} gives hour 10, type 1, minute 31 and a 10-bit card
        // number of 272.
        if (memory == Memory::Reader) {
            line.reader = link.streamAddress;
            line.minute = (b[1] >> 2) & 0x3F;
            line.card = ((b[1] & 3u) << 8) | b[2];
            line.type = (b[0] >> 5) & 3;
        } else {
            // In a card record the reader number is b2, the minute is b1's low six bits, and b1's
            // top bit becomes bit 2 of the type.
            line.reader = b[2];
            line.minute = b[1] & 0x3F;
            line.card = card;
            line.type = ((b[0] >> 5) & 3u) | ((b[1] >> 7) << 2);
        }
        if (!out.write(line))
            return kFileError;
    }
    return kOk;
}

// Steps common to the readouts of a reader: the announcing command (its
// payload already in the link), the file, the stream, the end of the stream.
uint8_t readReader(LinkHandle& link, uint8_t address, uint8_t command, uint8_t payloadLength,
                   uint32_t replyLength, const std::string& path, const VelProgress* bar)
{
    link.replyTimeout = kDefaultReplyTimeout;
    link.streamAddress = address;
    clearAbort();
    Progress progress(bar);
    progress.start(100);

    // A failed announcement returns before any file exists or EndStream is sent.
    const uint8_t r = Transact(link, address, command, payloadLength, replyLength);
    if (r != kOk)
        return r;
    // The stream length is three bytes at the start of the reply data, low byte first. Zero
    // returns kNoData with no file and no EndStream.
    const uint32_t length = link.replyData(0) | (uint32_t(link.replyData(1)) << 8) |
                            (uint32_t(link.replyData(2)) << 16);
    if (length == 0)
        return kNoData;

    readout::Writer out;
    if (!out.create(path))
        return kFileError;
    BeginStream(link, address, length);
    const uint8_t written = writeReadoutLines(link, out, progress, Memory::Reader, 0);
    // The reply time is reset because ReadBlock raised it for each block. The file is closed and
    // the stream ended even after a failed or aborted decode, and the decode's error takes
    // precedence over EndStream's result.
    link.replyTimeout = kDefaultReplyTimeout;
    out.close();
    const uint8_t ended = EndStream(link, address);
    return written != kOk ? written : ended;
}

// Years go out as year - 2000 in one byte.
bool yearInRange(int32_t year) { return year >= 2000 && year <= 2099; }

} // namespace

uint8_t Read(LinkHandle* link, uint8_t address, const std::string& path, const VelProgress* bar)
{
    if (!link || address == kBroadcast)
        return kBadArgument;
    // The announcement's reply carries 5 data bytes.
    return readReader(*link, address, kCmdRead, 0, 5, path, bar);
}

uint8_t ReadDay(LinkHandle* link, uint8_t address, uint8_t day, uint8_t month, int32_t year,
                const std::string& path, const VelProgress* bar)
{
    if (!link || address == kBroadcast || !yearInRange(year))
        return kBadArgument;
    // Day and month are passed through unchecked.
    link->payload[0] = day;
    link->payload[1] = month;
    link->payload[2] = static_cast<uint8_t>(year - 2000);
    return readReader(*link, address, kCmdReadDay, 3, 5, path, bar);
}

uint8_t ReadPeriod(LinkHandle* link, uint8_t address, uint8_t day1, uint8_t month1, int32_t year1,
                   uint8_t day2, uint8_t month2, int32_t year2, const std::string& path,
                   const VelProgress* bar)
{
    if (!link || address == kBroadcast || !yearInRange(year1) || !yearInRange(year2))
        return kBadArgument;
    // The second date must not precede the first; equal dates are accepted.
    if (year2 < year1 || (year2 == year1 && month2 < month1) ||
        (year2 == year1 && month2 == month1 && day2 < day1))
        return kBadArgument;
    link->payload[0] = day1;
    link->payload[1] = month1;
    link->payload[2] = static_cast<uint8_t>(year1 - 2000);
    link->payload[3] = day2;
    link->payload[4] = month2;
    link->payload[5] = static_cast<uint8_t>(year2 - 2000);
    return readReader(*link, address, kCmdReadPeriod, 6, 5, path, bar);
}

uint8_t StartReadNew(LinkHandle* link, uint8_t address, const std::string& path,
                     const VelProgress* bar)
{
    if (!link || address == kBroadcast)
        return kBadArgument;
    // Payload 0 starts a read of new records, whose reply carries 8 data bytes. SetReadNew sends
    // the same command with 1 and expects no reply data.
    link->payload[0] = 0;
    return readReader(*link, address, kCmdReadNew, 1, 8, path, bar);
}

uint8_t SetReadNew(LinkHandle* link, uint8_t address)
{
    if (!link || address == kBroadcast)
        return kBadArgument;
    link->payload[0] = 1;
    link->replyTimeout = kDefaultReplyTimeout;
    return Transact(*link, address, kCmdReadNew, 1, 0);
}

uint8_t ClearData(LinkHandle* link, uint8_t address)
{
    if (!link || address == kBroadcast)
        return kBadArgument;
    // Each attempt waits kClearDataTimeout instead of the default.
    link->replyTimeout = kClearDataTimeout;
    return Transact(*link, address, kCmdClearData, 0, 0);
}

uint8_t ReadCard(LinkHandle* link, const std::string& path, const VelProgress* bar)
{
    if (!link)
        return kBadArgument;
    LinkHandle& l = *link;
    l.replyTimeout = kDefaultReplyTimeout;
    l.streamAddress = kInternalReader;
    clearAbort();
    Progress progress(bar);
    progress.start(100);

    const uint8_t r = Transact(l, kInternalReader, kCmdReadCard, 0, 6);
    if (r != kOk)
        return r;
    // Reply data bytes 2 and 3 give the card number and bytes 4 and 5 a record counter, each low
    // byte first.
    const uint32_t card = l.replyData(2) | (uint32_t(l.replyData(3)) << 8);
    const uint32_t counter = l.replyData(4) | (uint32_t(l.replyData(5)) << 8);
    // No card carries such a number, and it would not fit a line.
    if (card > 999)
        return kBadReply;
    if (counter == 0)
        return kNoData;
    // A counter of 0xFFFF reads the whole card memory. The records are still written, but a
    // successful decode then returns kCardCounterInvalid.
    const bool wholeMemory = counter == 0xFFFF;
    const uint32_t length = wholeMemory ? kWholeCardMemory : counter;

    readout::Writer out;
    if (!out.create(path))
        return kFileError;
    BeginStream(l, kInternalReader, length);
    const uint8_t written = writeReadoutLines(l, out, progress, Memory::Card, card);
    l.replyTimeout = kDefaultReplyTimeout;
    out.close();
    const uint8_t ended = EndStream(l, kInternalReader);
    if (written != kOk)
        return written;
    return wholeMemory ? kCardCounterInvalid : ended;
}

std::string fileSystemPath(const char* name)
{
    // A null name counts as empty. The name is converted from code page 1250 to UTF-8 before the
    // path is resolved.
    return platform::resolvePath(platform::cp1250ToUtf8(name ? name : ""));
}

} // namespace velcomm
