// The readout file: the exchange format between the readers (and the import
// of event text files) and the event store. Lines of exactly 23 bytes: 21
// ASCII digits in eight zero-padded fields, then CR LF:
//
//   offset 0  width 3  reader      offset 11 width 2  hour
//   offset 3  width 2  day         offset 13 width 2  minute
//   offset 5  width 2  month       offset 15 width 3  card
//   offset 7  width 4  year        offset 18 width 3  event type
//
// Every reader and writer of the format goes through this one module.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace velcomm::readout {

inline constexpr size_t kLineSize = 23;
inline constexpr size_t kDigits = 21;

struct Line {
    uint32_t reader = 0;
    uint32_t day = 1;
    uint32_t month = 1;
    uint32_t year = 2000;
    uint32_t hour = 0;
    uint32_t minute = 0;
    uint32_t card = 0;
    uint32_t type = 0;  // as written; see eventType()
    friend bool operator==(const Line&, const Line&) = default;
};

// The 23 bytes of a line, or false when a field does not fit its width (a
// card above 999, for instance): such a line is never written.
bool formatLine(const Line& line, char out[kLineSize]);
std::optional<std::string> formatLine(const Line& line);

// Parses the first 21 bytes of a line as eight unsigned decimal numbers, each
// of at most its field's width: blanks before a number are skipped, a number
// ends at its width or at the first non-digit. The CR LF bytes are not
// examined. std::nullopt when fewer than eight numbers parse (a bad line).
// `bytes` shorter than 21 is parsed as far as it goes.
std::optional<Line> parseLine(std::string_view bytes);

// The event type as every reader of the format takes it: modulo 4, 3 as 2.
inline uint8_t eventType(uint32_t written)
{
    const auto t = static_cast<uint8_t>(written & 3);
    return t == 3 ? 2 : t;
}

// The minute (velbase minute time) of a line's moment when the event store
// can hold it: a valid calendar moment within 1 .. 0x3FFFFFF, that is from
// 2000-01-01 00:01 on. Anything else (an impossible date, an hour above 23, a
// year outside 2000 .. 2127) is no event of the store: the conversion keeps
// such lines out of it, and whoever writes a readout for conversion can tell
// in advance which lines will be skipped.
std::optional<int32_t> storableMinute(const Line& line);
inline bool isStorableMoment(const Line& line) { return storableMinute(line).has_value(); }

// Checks a readout file's size: 0 when usable, 12 when empty, 13 when not a
// whole number of lines.
uint8_t checkSize(uint64_t size);
inline uint64_t lineCount(uint64_t size) { return size / kLineSize; }

// Writes lines into a new readout file (create-new, not shared): the file
// must not exist yet. Each line goes to the file as it is added.
class Writer {
public:
    // The path is a file-system path (UTF-8). False when the file cannot be
    // created, also when it exists.
    bool create(const std::string& path, platform::FileError* error = nullptr);
    // False when the line was written short (or could not be written). A line
    // whose fields do not fit is skipped: true, nothing written.
    bool write(const Line& line);
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }
    uint64_t linesWritten() const { return lines_; }

private:
    platform::File file_;
    uint64_t lines_ = 0;
};

// Reads a readout file line by line (shared for reading, existing only).
class Reader {
public:
    enum class Next {
        Line,   // a line parsed into `out`
        Bad,    // 23 bytes came but fewer than eight numbers parsed
        Short,  // fewer than 23 bytes came (a read failed or the file shrank)
        End,    // all lines of the size found at open were read
    };

    // 0 when open and sized; 1 when the file cannot be opened or sized; 12
    // when it is empty; 13 when its size is not a whole number of lines.
    uint8_t open(const std::string& path, platform::FileError* error = nullptr);
    uint64_t lines() const { return lines_; }
    Next next(Line& out);
    void close() { file_.close(); }

private:
    platform::File file_;
    uint64_t lines_ = 0;
    uint64_t read_ = 0;
    std::string buffer_;
    size_t bufferPos_ = 0;
};

} // namespace velcomm::readout
