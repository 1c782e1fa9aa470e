/*
 * Tests the settings reader from raw content: splitting it into items, parsing one item into a key
 * and a value, and reading all settings in file order. It also tests finding the data root under
 * both rules, from text and from a sciezka.ini file in a folder. Most tests are tables of input
 * and expected output checked in a loop, with the input streamed into each failure message.
 */
#include "inifile/inifile.h"
#include "testing/temp_tree.h"

#include <filesystem>

#include <gtest/gtest.h>

using namespace inifile;

namespace {

TEST(SplitItems, CommasAndLineEndsEndItems)
{
    using V = std::vector<std::string>;
    // Commas and CR, LF or CRLF end an item, and a final line end adds no empty item, but a blank
    // line between items does. A quote at an item's start keeps commas inside, drops the rest up
    // to the next comma, and ends at the line end when never closed. Empty input still gives one
    // empty item.
    const std::pair<std::string, V> cases[] = {
        {"", V{""}},
        {"a", V{"a"}},
        {"a,b\r\nc", V{"a", "b", "c"}},
        {"a\nb\rc\r\n", V{"a", "b", "c"}},
        {"  [X]= 1 ,rest", V{"[X]= 1 ", "rest"}},
        {"\"q, r\" tail,next", V{"q, r", "next"}},
        {"\"open\r\nnext", V{"open", "next"}},
        {"#comment\r\n\r\n[A]=1", V{"#comment", "", "[A]=1"}},
    };
    for (const auto& [content, expected] : cases)
        EXPECT_EQ(splitItems(content), expected) << content;
}

TEST(ParseSetting, KeyUpToFirstBracketSeparatorSkippedUnseen)
{
    struct Case {
        const char* item;
        bool isSetting;
        const char* key;
        const char* value;
    };
    // The key runs from a leading '[' to the first ']', and the one character after it is dropped
    // whatever it is, so [A]B]=x gives the value ]=x. Spaces around the value are cut, but its
    // leading zeros are kept. An item that does not start with '[' after its blanks, or has no
    // ']', is no setting.
    const Case cases[] = {
        {"[COM]=3", true, "[COM]", "3"},
        {"  [COM]=  03  ", true, "[COM]", "03"},
        {"[COM]:7", true, "[COM]", "7"},
        {"[COM]", true, "[COM]", ""},
        {"[COM]=", true, "[COM]", ""},
        {"[A]B]=x", true, "[A]", "]=x"},
        {"[NOCLOSE=1", false, "", ""},
        {"#[COM]=1", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        auto s = parseSetting(c.item);
        ASSERT_EQ(s.has_value(), c.isSetting) << c.item;
        if (s) {
            EXPECT_EQ(s->key, c.key) << c.item;
            EXPECT_EQ(s->value, c.value) << c.item;
        }
    }
}

TEST(ReadSettings, KeepsFileOrderAndCutsValuesAtCommas)
{
    // The comma ends the first value at /dane/a, the comment line and the item b give no settings,
    // and a key keeps its letter case.
    auto s = readSettings("#X\r\n[SCIEZKA]=/dane/a,b\r\n[com]=1\r\n[SCIEZKA]=\"/q\"\r\n");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].key, "[SCIEZKA]");
    EXPECT_EQ(s[0].value, "/dane/a");
    EXPECT_EQ(s[1].key, "[com]");
    EXPECT_EQ(s[2].value, "\"/q\"");  // the quote is not at the item's start
}

} // namespace

namespace sciezka {

using testing_support::TempDir;
using testing_support::writeFile;

// The data-root lines as the small programs read them (the last non-empty
// value wins) and as the administrator program reads them (the last line).
TEST(SciezkaDanych, LastNonEmptyValueOrLastLine)
{
    using R = std::optional<std::string>;
    struct Case {
        const char* content;
        R niepusta;
        R linia;
    };
    // Backslashes become slashes and a trailing separator is dropped, except for a lone /. The key
    // match is case sensitive and a comma cuts the value. A blank or missing value is an empty
    // root for OstatniaLinia but is skipped by OstatniaNiepusta, so /a followed by an empty line
    // gives /a or the empty string.
    const Case cases[] = {
        {"[SCIEZKA]=D:\\RCP\\\r\n", "D:/RCP", "D:/RCP"},
        {"[SCIEZKA]=D:\\RCP\r\n", "D:/RCP", "D:/RCP"},
        {"[SCIEZKA]=   /srv/rcp   \r\n", "/srv/rcp", "/srv/rcp"},
        {"[SCIEZKA]=/srv/rcp/\r\n", "/srv/rcp", "/srv/rcp"},
        {"[SCIEZKA]=/\r\n", "/", "/"},
        {"[sciezka]=D:\\RCP\r\n", std::nullopt, std::nullopt},
        {"[SCIEZKA]=D:\\Dane,2024\r\n", "D:/Dane", "D:/Dane"},
        {"[SCIEZKA]=\r\n", std::nullopt, ""},
        {"[SCIEZKA]\r\n", std::nullopt, ""},
        {"[SCIEZKA]=    \r\n", std::nullopt, ""},
        {"[SCIEZKA]=C:\\A\r\n[SCIEZKA]=C:\\B\r\n", "C:/B", "C:/B"},
        {"[SCIEZKA]=/a\r\n[SCIEZKA]=\r\n", "/a", ""},
        {"#[SCIEZKA]=/x\r\n[INNY]=/y\r\n", std::nullopt, std::nullopt},
        {"[SCIEZKA]=/dane/\xB3\xF3" "d\x9F\r\n", "/dane/\xC5\x82\xC3\xB3" "d\xC5\xBA", "/dane/\xC5\x82\xC3\xB3" "d\xC5\xBA"},
        // The same path as a Linux editor writes it: UTF-8, with or without
        // a byte-order mark, LF line ends.
        {"[SCIEZKA]=/dane/\xC5\x82\xC3\xB3" "d\xC5\xBA\n", "/dane/\xC5\x82\xC3\xB3" "d\xC5\xBA", "/dane/\xC5\x82\xC3\xB3" "d\xC5\xBA"},
        {"\xEF\xBB\xBF[SCIEZKA]=/dane/\xC5\x82\xC3\xB3" "d\xC5\xBA\n", "/dane/\xC5\x82\xC3\xB3" "d\xC5\xBA", "/dane/\xC5\x82\xC3\xB3" "d\xC5\xBA"},
        {"\xEF\xBB\xBF[SCIEZKA]=/srv/rcp\n", "/srv/rcp", "/srv/rcp"},
        // One byte that is no UTF-8 makes the whole file code page 1250.
        {"#\xB3\r\n[SCIEZKA]=/dane/\xC5\x82\r\n", "/dane/\xC4\xB9\xE2\x80\x9A", "/dane/\xC4\xB9\xE2\x80\x9A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sciezkaDanych(c.content, RegulaSciezki::OstatniaNiepusta), c.niepusta) << c.content;
        EXPECT_EQ(sciezkaDanych(c.content, RegulaSciezki::OstatniaLinia), c.linia) << c.content;
    }
}

TEST(WczytajSciezkeDanych, FileOfAnyCaseSetsTheRootElseLeavesIt)
{
    TempDir dir;
    std::string root = "poprzednia";
    WczytajSciezkeDanych(dir.path().string(), root);  // no file
    EXPECT_EQ(root, "poprzednia");

    // The lower-case file name is found as well. Under the default rule the empty last line is
    // skipped and the root becomes /a, while OstatniaLinia below takes that empty line.
    writeFile(dir / "sciezka.ini", "#dane\r\n[SCIEZKA]=/a\r\n[SCIEZKA]=\r\n");
    WczytajSciezkeDanych(dir.path().string(), root);
    EXPECT_EQ(root, "/a");

    root = "poprzednia";
    WczytajSciezkeDanych(dir.path().string(), root, RegulaSciezki::OstatniaLinia);
    EXPECT_EQ(root, "");

    // Relative to the program folder, whatever the current folder is.
    writeFile(dir / "sciezka.ini", "[SCIEZKA]=dane\\rcp\r\n");
    // A relative value, with its backslash turned into a separator, is joined to the folder passed
    // in rather than to the current folder.
    WczytajSciezkeDanych(dir.path().string(), root);
    EXPECT_EQ(root, (dir / "dane" / "rcp").string());
}

// No root named anywhere: the program folder, made current.
TEST(SciezkaDanychProgramu, TheProgramFolderWhenNoRootIsNamed)
{
    TempDir dir;
    // The current folder is saved and restored at the end, because the call with an empty root
    // changes it.
    const auto poprzedni = std::filesystem::current_path();
    EXPECT_EQ(SciezkaDanychProgramu(dir.path().string(), "/ustawiona"), "/ustawiona");
    EXPECT_EQ(std::filesystem::current_path(), poprzedni);
    EXPECT_EQ(SciezkaDanychProgramu(dir.path().string(), ""), dir.path().string());
    // The folder is compared in canonical form, as the current path is reported resolved.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path()));
    std::filesystem::current_path(poprzedni);
}

TEST(WczytajSciezkeDanych, UnreadableFileCountsAsMissing)
{
    TempDir dir;
    // A folder stands under the upper-case file name, so the read fails and the earlier root is
    // kept.
    std::filesystem::create_directory(dir / "SCIEZKA.INI");  // no file to read
    std::string root = "poprzednia";
    WczytajSciezkeDanych(dir.path().string(), root);
    EXPECT_EQ(root, "poprzednia");
}

} // namespace sciezka
