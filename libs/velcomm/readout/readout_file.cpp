/*
 * Formats, parses and checks the fixed 23-byte readout lines, and streams them to and from files.
 * formatLine and parseLine walk the same eight field widths, so a line that Writer writes parses
 * back to an equal Line. storableMinute and checkSize apply the store's limits to a parsed line
 * and to a file size. Reader fixes the line count from the size at open, then buffers the file in
 * 64 KiB chunks and hands out one line per next() until that count is reached.
 */
#include "velcomm/readout_file.h"

#include <array>

#include "velbase/minute_time.h"

namespace velcomm::readout {

namespace {

// Field widths in line order (reader, day, month, year, hour, minute, card, type); they sum to
// kDigits, 21.
constexpr std::array<unsigned, 8> kWidths = {3, 2, 2, 4, 2, 2, 3, 3};

bool isBlank(char c)
{
    // The blanks of isspace in the C locale, tested directly so that parsing does not depend on
    // the current locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr size_t kReadChunk = 64 * 1024;

} // namespace

bool formatLine(const Line& line, char out[kLineSize])
{
    const std::array<uint32_t, 8> values = {line.reader, line.day,    line.month, line.year,
                                            line.hour,   line.minute, line.card,  line.type};
    size_t pos = 0;
    for (size_t f = 0; f < values.size(); ++f) {
        uint32_t v = values[f];
        const unsigned w = kWidths[f];
        for (unsigned i = 0; i < w; ++i) {
            // Digits are written right to left, which zero-pads each field: day 5 in width 2
            // becomes "05".
            out[pos + w - 1 - i] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        // Example: card 1234 in width 3 leaves "234" in out with v = 1, so the result is false and
        // out is left partly written.
        if (v != 0)
            return false;  // more digits than the field holds
        pos += w;
    }
    out[kDigits] = '\r';
    out[kDigits + 1] = '\n';
    return true;
}

std::optional<std::string> formatLine(const Line& line)
{
    std::string s(kLineSize, '\0');
    if (!formatLine(line, s.data()))
        return std::nullopt;
    return s;
}

std::optional<Line> parseLine(std::string_view bytes)
{
    // Only the 21 digit bytes are examined, so whatever stands in bytes 21 and 22 never matters.
    if (bytes.size() > kDigits)
        bytes = bytes.substr(0, kDigits);
    std::array<uint32_t, 8> values{};
    size_t pos = 0;
    for (size_t f = 0; f < values.size(); ++f) {
        while (pos < bytes.size() && isBlank(bytes[pos]))
            ++pos;
        uint32_t v = 0;
        unsigned digits = 0;
        // A field stops at its width even when more digits follow, so a line with no blanks is
        // split by position alone.
        while (digits < kWidths[f] && pos < bytes.size() && isDigit(bytes[pos])) {
            v = v * 10 + static_cast<uint32_t>(bytes[pos] - '0');
            ++pos;
            ++digits;
        }
        // A field with no digit at its place, such as a letter or the end of the bytes, makes the
        // whole line bad; " 5" still reads as 5.
        if (digits == 0)
            return std::nullopt;
        values[f] = v;
    }
    return Line{values[0], values[1], values[2], values[3],
                values[4], values[5], values[6], values[7]};
}

std::optional<int32_t> storableMinute(const Line& line)
{
    const auto m = velbase::time::minutesOf(line.year, static_cast<int>(line.month),
                                            static_cast<int>(line.day),
                                            static_cast<int>(line.hour),
                                            static_cast<int>(line.minute));
    // A moment minutesOf cannot place gives no value, and minutes below 1 or above kMinute26Max
    // are refused as well.
    if (!m || *m < 1 || *m > velbase::time::kMinute26Max)
        return std::nullopt;
    return static_cast<int32_t>(*m);
}

uint8_t checkSize(uint64_t size)
{
    if (size == 0)
        return 12;
    // Example: 46 bytes are two lines and pass, while 47 bytes give 13.
    if (size % kLineSize != 0)
        return 13;
    return 0;
}

bool Writer::create(const std::string& path, platform::FileError* error)
{
    // The count is reset before opening, so it restarts even when the create fails.
    lines_ = 0;
    file_ = platform::File::open(path, platform::Access::Write, platform::Share::None,
                                 platform::Disposition::CreateNew, error);
    return file_.isOpen();
}

bool Writer::write(const Line& line)
{
    char bytes[kLineSize];
    if (!formatLine(line, bytes))
        return true;  // a line that cannot be written in 23 bytes is left out
    // A closed writer fails every line that fits; a failed or short write leaves lines_ unchanged.
    if (!file_.isOpen() || !file_.write(bytes, kLineSize))
        return false;
    ++lines_;
    return true;
}

uint8_t Reader::open(const std::string& path, platform::FileError* error)
{
    // State is cleared first, so after a failed open next() sees zero lines and returns End.
    lines_ = read_ = 0;
    buffer_.clear();
    bufferPos_ = 0;
    file_ = platform::File::open(path, platform::Access::Read, platform::Share::Read,
                                 platform::Disposition::OpenExisting, error);
    if (!file_.isOpen())
        return 1;
    const int64_t size = file_.size();
    if (size < 0)
        return 1;
    const uint8_t r = checkSize(static_cast<uint64_t>(size));
    if (r != 0)
        return r;
    lines_ = lineCount(static_cast<uint64_t>(size));
    return 0;
}

Reader::Next Reader::next(Line& out)
{
    // Lines past the count fixed at open are never read, even if the file has grown since.
    if (read_ >= lines_)
        return Next::End;
    if (buffer_.size() - bufferPos_ < kLineSize) {
        // Bytes of a partial line are moved to the front before refilling, so a line split across
        // two chunks comes out whole.
        buffer_.erase(0, bufferPos_);
        bufferPos_ = 0;
        while (buffer_.size() < kLineSize) {
            const size_t have = buffer_.size();
            buffer_.resize(have + kReadChunk);
            const int64_t got = file_.isOpen() ? file_.read(buffer_.data() + have, kReadChunk) : -1;
            buffer_.resize(have + (got > 0 ? static_cast<size_t>(got) : 0));
            if (got <= 0)
                break;
        }
        // Short leaves read_ unchanged and keeps the gathered bytes, so a later call tries the
        // read again.
        if (buffer_.size() < kLineSize)
            return Next::Short;
    }
    const std::string_view line(buffer_.data() + bufferPos_, kLineSize);
    bufferPos_ += kLineSize;
    // A bad line is still consumed and counted, so the next call moves on to the following line.
    ++read_;
    const auto parsed = parseLine(line);
    if (!parsed)
        return Next::Bad;
    out = *parsed;
    return Next::Line;
}

} // namespace velcomm::readout
