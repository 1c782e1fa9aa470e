// The default files as the build leaves them in TEMP of the program folder:
// byte for byte, and read back by the readers of the programs that use them.
#include "wzorce.h"

#include "testing/temp_tree.h"
#include "uklad/uklad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

fs::path tempFolder()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return (env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN)) / "TEMP";
}

std::string withZeros(std::string head, size_t size)
{
    head.resize(size, '\0');
    return head;
}

} // namespace

TEST(DefaultLayouts, AreTheReportingProgramsDefaultColumns)
{
    struct Layout {
        const char* file;
        std::string bytes;
        uklad::TypListy type;
        std::vector<uint8_t> codes;
    };
    const std::vector<Layout> layouts = {
        {"LISTA_PR.LP", withZeros(std::string("\x00\x13\x03\x04\x05\x08\x09\x0a\x10\x16", 10), 27),
         uklad::TypListy::Pracownikow, {19, 3, 4, 5, 8, 9, 10, 16, 22}},
        {"LISTA_OB.LO", withZeros("\x01\x01\x02\x03\x05\x08\x09\x0a\x0c\x10", 27),
         uklad::TypListy::Obecnosci, {1, 2, 3, 5, 8, 9, 10, 12, 16}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.file);
        const fs::path path = tempFolder() / l.file;
        EXPECT_EQ(readFile(path), l.bytes);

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
    for (const char* name : {"LISTA_PR.LP", "LISTA_OB.LO"})
        writeFile(dir / name, std::string(40, '\x7f'));
    std::ostringstream err;
    ASSERT_TRUE(demogen::wzorce::ZapiszWzorce(dir.path().string(), err)) << err.str();
    for (const char* name : {"LISTA_PR.LP", "LISTA_OB.LO"})
        EXPECT_EQ(readFile(dir / name), readFile(tempFolder() / name)) << name;

    std::ostringstream missing;
    EXPECT_FALSE(demogen::wzorce::ZapiszWzorce((dir / "brak").string(), missing));
    EXPECT_FALSE(missing.str().empty());
}
