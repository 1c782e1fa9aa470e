/*
 * Encodes and decodes the fixed-size definition and format records. Each text goes through
 * fitField and then textcode::stringXor, and each number is written as an int16 by
 * platform::putI16 and read back by LeReader. Decoding reads the fields from a LeReader over
 * exactly the first record-size bytes, in the same order encoding writes them, so a decoded record
 * encodes back to the same bytes. decodeFormats cuts FORMAT.DAT content into whole records, and
 * isDeleted compares the trimmed, upper-cased definition with the deletion mark.
 */
#include "exportfile/exportfile.h"

#include "platform/le.h"
#include "textcode/textcode.h"

namespace exportfile {
namespace {

// The text is fitted before it is coded, so each field takes exactly width bytes.
void putText(std::string& out, std::string_view text, size_t width)
{
    out += textcode::stringXor(fitField(text, width));
}

std::string getText(platform::LeReader& in, size_t width)
{
    // Returns the field as wide as stored, fill included; nothing is trimmed here.
    return textcode::stringXor(in.bytes(width));
}

} // namespace

std::string fitField(std::string_view text, size_t width)
{
    // Cuts a longer text and pads a shorter one: "abc" at width 5 becomes "abc  ", and "abcdef" at
    // width 3 becomes "abc". out is never longer than width, so the subtraction below cannot wrap.
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.append(width - out.size(), ' ');
    return out;
}

std::string upper1250(std::string_view text)
{
    std::string out(text);
    for (char& ch : out) {
        const auto c = static_cast<uint8_t>(ch);
        uint8_t u = c;
        // ASCII a..z move down by 0x20, so 'a' (0x61) becomes 'A' (0x41).
        if (c >= 'a' && c <= 'z')
            u = static_cast<uint8_t>(c - 0x20);
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            u = static_cast<uint8_t>(c - 0x20);
        else if (c == 0x9A || (c >= 0x9C && c <= 0x9F))
            u = static_cast<uint8_t>(c - 0x10);  // š ś ť ž ź
        else if (c == 0xB3)
            u = 0xA3;  // ł
        else if (c == 0xB9)
            u = 0xA5;  // ą
        else if (c == 0xBE)
            u = 0xBC;  // ľ
        else if (c == 0xBF)
            u = 0xAF;  // ż
        ch = static_cast<char>(u);
    }
    return out;
}

std::string encodeDefinition(const ExportDefinition& d)
{
    std::string out;
    out.reserve(kDefinitionSize);
    putText(out, d.name, kNameWidth);
    putText(out, d.path, kPathWidth);
    putText(out, d.formatName, kFormatNameWidth);
    // 999 card flags and then 251 reader flags at 2 bytes each, 1998 + 502 bytes. With 30 + 512 +
    // 30 for the texts and 2 + 2 for the last two flags, the record comes to 3076.
    for (int16_t v : d.cardFlags)
        platform::putI16(out, v);
    for (int16_t v : d.readerFlags)
        platform::putI16(out, v);
    platform::putI16(out, d.overwrite);
    platform::putI16(out, d.manualEvents);
    return out;
}

std::optional<ExportDefinition> decodeDefinition(std::string_view bytes)
{
    // Fewer bytes give none, and bytes beyond the record are ignored.
    if (bytes.size() < kDefinitionSize)
        return std::nullopt;
    platform::LeReader in(bytes.substr(0, kDefinitionSize));
    ExportDefinition d;
    d.name = getText(in, kNameWidth);
    d.path = getText(in, kPathWidth);
    d.formatName = getText(in, kFormatNameWidth);
    for (int16_t& v : d.cardFlags)
        v = in.i16();
    for (int16_t& v : d.readerFlags)
        v = in.i16();
    d.overwrite = in.i16();
    d.manualEvents = in.i16();
    return d;
}

std::string encodeFormat(const ExportFormat& f)
{
    std::string out;
    out.reserve(kFormatSize);
    putText(out, f.name, kFormatNameFieldWidth);
    putText(out, f.definition, kFormatDefinitionWidth);
    platform::putI16(out, f.zeroFill);
    // The five texts are written in this order; decodeFormat reads them in the same order.
    for (const std::string* t : {&f.entryCode, &f.exitCode, &f.businessExitCode, &f.rcpReaderText,
                                 &f.otherReaderText})
        putText(out, *t, kFormatTextWidth);
    return out;
}

std::optional<ExportFormat> decodeFormat(std::string_view bytes)
{
    if (bytes.size() < kFormatSize)
        return std::nullopt;
    platform::LeReader in(bytes.substr(0, kFormatSize));
    ExportFormat f;
    f.name = getText(in, kFormatNameFieldWidth);
    f.definition = getText(in, kFormatDefinitionWidth);
    f.zeroFill = in.i16();
    for (std::string* t : {&f.entryCode, &f.exitCode, &f.businessExitCode, &f.rcpReaderText,
                           &f.otherReaderText})
        *t = getText(in, kFormatTextWidth);
    return f;
}

std::vector<ExportFormat> decodeFormats(std::string_view content)
{
    std::vector<ExportFormat> out;
    // at advances only while a whole record remains, so content.size() - at never wraps. For
    // example, 1281 bytes give 0 records, and 3 × 1282 + 100 bytes give 3.
    for (size_t at = 0; content.size() - at >= kFormatSize; at += kFormatSize)
        out.push_back(*decodeFormat(content.substr(at, kFormatSize)));
    return out;
}

bool isDeleted(const ExportFormat& format)
{
    // Trimming matters because a decoded definition carries its fill: "xkoniecx   " becomes
    // "XKONIECX" and matches.
    return upper1250(textcode::trimSpaces(format.definition)) == kDeletedMark;
}

} // namespace exportfile
