#pragma once
// The export program's record files, widget-free. Texts are code page 1250
// bytes. Every text field is fixed-width: filled with spaces (or cut) to its
// width, then coded by textcode::stringXor, so the fill stays plain spaces in
// the file. Decoded texts keep their fill; callers trim what they show.
//
// ExportDefinition, DANE/EKSPORTY/NNN.EXP, 3076 bytes, little-endian:
//   0     30   name
//   30    512  output path
//   542   30   format name
//   572   1998 card flags: 999 int16, value k for card k + 1 (-1 chosen, 0 not)
//   2570  502  reader flags: 251 int16, value r for reader r (0 = manual events)
//   3072  2    overwrite flag (int16: -1 overwrite, 0 append)
//   3074  2    manual-events flag (int16: -1 export events added by hand)
//
// ExportFormat, one record of DANE/EKSPORTY/FORMAT.DAT (records back to
// back, no header), 1282 bytes:
//   0     30   name
//   30    1000 definition ("XKONIECX" marks a deleted record)
//   1030  2    zero-fill flag (int16, any non-zero value is on)
//   1032  50   entry code, 1082 50 exit code, 1132 50 business exit code
//   1182  50   text for RCP readers, 1232 50 text for other readers
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exportfile {

// ---- export definitions ----------------------------------------------------

inline constexpr size_t kDefinitionSize = 3076;
inline constexpr size_t kNameWidth = 30;
inline constexpr size_t kPathWidth = 512;
inline constexpr size_t kFormatNameWidth = 30;
inline constexpr size_t kCardFlags = 999;   // cards 1..999
inline constexpr size_t kReaderFlags = 251; // readers 0..250

struct ExportDefinition {
    std::string name;        // decoded, as wide as stored (30 after a decode)
    std::string path;        // 512
    std::string formatName;  // 30
    std::array<int16_t, kCardFlags> cardFlags{};      // card c at c - 1
    std::array<int16_t, kReaderFlags> readerFlags{};  // reader r at r
    int16_t overwrite = 0;
    int16_t manualEvents = 0;

    bool operator==(const ExportDefinition&) const = default;
};

// The 3076 bytes of a definition (texts filled or cut to their widths).
std::string encodeDefinition(const ExportDefinition& definition);
// The definition of the first 3076 bytes; none when there are fewer.
std::optional<ExportDefinition> decodeDefinition(std::string_view bytes);

// ---- export formats --------------------------------------------------------

inline constexpr size_t kFormatSize = 1282;
inline constexpr size_t kFormatNameFieldWidth = 30;
inline constexpr size_t kFormatDefinitionWidth = 1000;
inline constexpr size_t kFormatTextWidth = 50;
inline constexpr std::string_view kDeletedMark = "XKONIECX";

struct ExportFormat {
    std::string name;          // 30
    std::string definition;    // 1000
    int16_t zeroFill = 0;      // 0 off, -1 on
    std::string entryCode;     // event type 0, 50
    std::string exitCode;      // type 1, 50
    std::string businessExitCode;  // type 2, 50
    std::string rcpReaderText;     // a reader in RCP mode, 50
    std::string otherReaderText;   // every other reader, 50

    bool operator==(const ExportFormat&) const = default;
};

std::string encodeFormat(const ExportFormat& format);
// The format of the first 1282 bytes; none when there are fewer.
std::optional<ExportFormat> decodeFormat(std::string_view bytes);
// Every whole record of a FORMAT.DAT content, in file order; a trailing part
// shorter than a record is left out.
std::vector<ExportFormat> decodeFormats(std::string_view content);

// A record is deleted when its definition, without its outer spaces and
// letter case aside, is the deletion mark.
bool isDeleted(const ExportFormat& format);

// ---- helpers ---------------------------------------------------------------

// The text filled with spaces or cut to `width`.
std::string fitField(std::string_view text, size_t width);
// Letters raised, the Polish and other code page 1250 letters included: the
// key of every comparison of names and marks "letter case aside".
std::string upper1250(std::string_view text);

} // namespace exportfile
