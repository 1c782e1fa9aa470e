#include "inifile/inifile.h"

#include <gtest/gtest.h>

using namespace inifile;

namespace {

TEST(SplitItems, CommasAndLineEndsEndItems)
{
    using V = std::vector<std::string>;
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
    auto s = readSettings("#X\r\n[SCIEZKA]=/dane/a,b\r\n[com]=1\r\n[SCIEZKA]=\"/q\"\r\n");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].key, "[SCIEZKA]");
    EXPECT_EQ(s[0].value, "/dane/a");
    EXPECT_EQ(s[1].key, "[com]");
    EXPECT_EQ(s[2].value, "\"/q\"");  // the quote is not at the item's start
}

} // namespace
