// The default files as the build leaves them in TEMP of the program folder:
// byte for byte, and read back by the readers of the programs that use them.
#include "wzorce.h"

#include "testing/temp_tree.h"
#include "exportfile/exportfile.h"
#include "uklad/uklad.h"
#include "textcode/textcode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// ZELVARO_BIN_DIR, when set, takes the place of the compiled-in ZELVARO_TEST_BIN; in both cases
// the files are read from its TEMP subfolder.
fs::path tempFolder()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return (env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN)) / "TEMP";
}

// size zero bytes with head copied over the start, for example withZeros("ab", 4) gives "ab\0\0";
// a head longer than size makes the result head's length.
std::string withZeros(std::string_view head, size_t size)
{
    std::string bytes(size, '\0');
    bytes.replace(0, head.size(), head);
    return bytes;
}

// A text field as the export files hold it: blank-filled to its width, every
// byte but the blank XORed with 0x98.
std::string coded(std::string text, size_t width)
{
    // Example: coded("1", 3) turns '1' (0x31) into 0xa9 and keeps the two padding blanks, giving
    // "\xa9  ".
    text.resize(width, ' ');
    for (char& c : text)
        if (c != ' ')
            c = static_cast<char>(static_cast<uint8_t>(c) ^ 0x98);
    return text;
}

// "Domyślny" and "Eksport domyślny" in code page 1250.
const std::string kFormatName = "Domy\x9clny";
const std::string kExportName = "Eksport domy\x9clny";
const std::string kDefinition = "KKK$;$RRRR$-$MM$-$DD$ $gg$:$mm$;$O";

} // namespace

TEST(DefaultLayouts, AreTheReportingProgramsDefaultColumns)
{
    struct Layout {
        const char* file;
        std::string bytes;
        uklad::TypListy type;
        std::vector<uint8_t> codes;
    };
    // The first head begins with a zero byte, so it needs the string_view length; the second has
    // no zero and can be a plain literal.
    const std::vector<Layout> layouts = {
        {"LISTA_PR.LP", withZeros(std::string_view("\x00\x13\x03\x04\x05\x08\x09\x0a\x10\x16", 10), 27),
         uklad::TypListy::Pracownikow, {19, 3, 4, 5, 8, 9, 10, 16, 22}},
        {"LISTA_OB.LO", withZeros("\x01\x01\x02\x03\x05\x08\x09\x0a\x0c\x10", 27),
         uklad::TypListy::Obecnosci, {1, 2, 3, 5, 8, 9, 10, 12, 16}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.file);
        const fs::path path = tempFolder() / l.file;
        EXPECT_EQ(readFile(path), l.bytes);

        // Besides the bytes, the layout must be read back as valid by the uklad reader, with the
        // right list type and columns, each allowed for that type.
        const uklad::OdczytUkladu read = uklad::CzytajUklad(path.string());
        EXPECT_TRUE(uklad::UkladPoprawny(read));
        EXPECT_EQ(uklad::TypUkladu(read.bajty), l.type);
        EXPECT_EQ(uklad::KodyKolumn(read.bajty), l.codes);
        for (uint8_t code : l.codes)
            EXPECT_TRUE(uklad::ElementDozwolony(code, l.type)) << int(code);
    }
}

TEST(DefaultFiles, ARebuildReplacesEarlierFilesWhole)
{
    TempDir dir;
    const char* const names[] = {"LISTA_PR.LP", "LISTA_OB.LO", "000.EXP", "FORMAT.DAT"};
    for (const char* name : names)
        writeFile(dir / name, std::string(4000, '\x7f'));
    std::ostringstream err;
    ASSERT_TRUE(demogen::wzorce::ZapiszWzorce(dir.path().string(), err)) << err.str();
    for (const char* name : names)
        EXPECT_EQ(readFile(dir / name), readFile(tempFolder() / name)) << name;

    std::ostringstream missing;
    // A folder that does not exist must give false and at least some text on err.
    EXPECT_FALSE(demogen::wzorce::ZapiszWzorce((dir / "brak").string(), missing));
    EXPECT_FALSE(missing.str().empty());
}

TEST(DefaultExportFiles, HoldTheirFieldsAtTheirOffsets)
{
    // Name 30, path 512 and format name 30 give 572 coded bytes; everything after them up to 3076
    // is zero.
    std::string definition = coded(kExportName, 30) + coded("", 512) + coded(kFormatName, 30);
    definition.resize(3076, '\0'); // every card and reader flag, overwrite and manual events 0
    EXPECT_EQ(readFile(tempFolder() / "000.EXP"), definition);

    // 30 + 1000 + 2 + 5 × 50 = 1282 bytes; the two 0xff bytes are -1 in two bytes, the zeroFill
    // value the default format is given.
    const std::string format = coded(kFormatName, 30) + coded(kDefinition, 1000) + "\xff\xff" +
                               coded("1", 50) + coded("2", 50) + coded("3", 50) +
                               coded("RCP", 50) + coded("KD", 50);
    ASSERT_EQ(format.size(), 1282u);
    EXPECT_EQ(readFile(tempFolder() / "FORMAT.DAT"), format);
}

TEST(DefaultExportFiles, ReadBackAsTheExportProgramReadsThem)
{
    const std::vector<exportfile::ExportFormat> formats =
        exportfile::decodeFormats(readFile(tempFolder() / "FORMAT.DAT"));
    ASSERT_EQ(formats.size(), 1u);
    const exportfile::ExportFormat& f = formats[0];
    EXPECT_FALSE(exportfile::isDeleted(f));
    EXPECT_EQ(textcode::trimSpaces(f.name), kFormatName);
    EXPECT_EQ(textcode::trimSpaces(f.definition), kDefinition);
    // The zero-fill flag is only checked as non-zero, not as a particular value.
    EXPECT_NE(f.zeroFill, 0);
    EXPECT_EQ(textcode::trimSpaces(f.entryCode), "1");
    EXPECT_EQ(textcode::trimSpaces(f.exitCode), "2");
    EXPECT_EQ(textcode::trimSpaces(f.businessExitCode), "3");
    EXPECT_EQ(textcode::trimSpaces(f.rcpReaderText), "RCP");
    EXPECT_EQ(textcode::trimSpaces(f.otherReaderText), "KD");

    const std::optional<exportfile::ExportDefinition> d =
        exportfile::decodeDefinition(readFile(tempFolder() / "000.EXP"));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(textcode::trimSpaces(d->name), kExportName);
    EXPECT_EQ(textcode::trimSpaces(d->path), "");
    // The definition names the format as the run looks it up: trimmed, case aside.
    EXPECT_EQ(exportfile::upper1250(textcode::trimSpaces(d->formatName)),
              exportfile::upper1250(textcode::trimSpaces(f.name)));
    // Every card and reader flag is zero.
    for (int16_t flag : d->cardFlags)
        ASSERT_EQ(flag, 0);
    for (int16_t flag : d->readerFlags)
        ASSERT_EQ(flag, 0);
    EXPECT_EQ(d->overwrite, 0);
    EXPECT_EQ(d->manualEvents, 0);
}
