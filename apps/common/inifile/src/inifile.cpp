#include "inifile/inifile.h"

#include "platform/cp1250.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "textcode/textcode.h"

#include <cstdint>

namespace inifile {

std::vector<std::string> splitItems(std::string_view content)
{
    std::vector<std::string> items;
    size_t i = 0;
    const size_t n = content.size();
    auto atLineEnd = [&](size_t k) { return content[k] == '\r' || content[k] == '\n'; };
    auto skipLineEnd = [&](size_t& k) {
        if (content[k] == '\r' && k + 1 < n && content[k + 1] == '\n')
            k += 2;
        else
            k += 1;
    };
    do {
        while (i < n && content[i] == ' ')
            ++i;
        std::string item;
        if (i < n && content[i] == '"') {
            size_t close = content.find('"', i + 1);
            size_t stop = close == std::string_view::npos ? n : close;
            // A quoted item ends at its quote; a line end inside it ends it too.
            size_t k = i + 1;
            while (k < stop && !atLineEnd(k))
                ++k;
            item.assign(content.substr(i + 1, k - i - 1));
            i = k < stop ? k : (close == std::string_view::npos ? n : close + 1);
            while (i < n && content[i] != ',' && !atLineEnd(i))
                ++i;
        } else {
            size_t k = i;
            while (k < n && content[k] != ',' && !atLineEnd(k))
                ++k;
            item.assign(content.substr(i, k - i));
            i = k;
        }
        items.push_back(std::move(item));
        if (i < n) {
            if (content[i] == ',')
                ++i;
            else
                skipLineEnd(i);
        }
    } while (i < n);
    return items;
}

std::optional<Setting> parseSetting(std::string_view item)
{
    std::string t = textcode::trimSpaces(item);
    if (t.empty() || t[0] != '[')
        return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    Setting s;
    s.key = t.substr(0, close + 1);
    size_t valueStart = close + 2;
    if (valueStart < t.size())
        s.value = textcode::trimSpaces(std::string_view(t).substr(valueStart));
    return s;
}

std::vector<Setting> readSettings(std::string_view content)
{
    std::vector<Setting> settings;
    for (const std::string& item : splitItems(content))
        if (auto s = parseSetting(item))
            settings.push_back(std::move(*s));
    return settings;
}

namespace {

// True when `bytes` hold a character beyond ASCII and read as UTF-8 from
// start to end (shortest forms only, no surrogates): what a Linux editor
// writes. Text in code page 1250 with Polish letters practically never does.
bool toUtf8ZLiterami(std::string_view bytes)
{
    bool pozaAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        pozaAscii = true;
        size_t dalsze;
        uint8_t min = 0x80, max = 0xBF; // the allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            dalsze = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            dalsze = 2;
            if (b == 0xE0)
                min = 0xA0;
            else if (b == 0xED)
                max = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            dalsze = 3;
            if (b == 0xF0)
                min = 0x90;
            else if (b == 0xF4)
                max = 0x8F;
        } else {
            return false;
        }
        if (bytes.size() - i <= dalsze)
            return false;
        for (size_t k = 1; k <= dalsze; ++k) {
            const auto c = static_cast<uint8_t>(bytes[i + k]);
            if (c < (k == 1 ? min : 0x80) || c > (k == 1 ? max : 0xBF))
                return false;
        }
        i += dalsze + 1;
    }
    return pozaAscii;
}

} // namespace

std::optional<std::string> sciezkaDanych(std::string_view content, RegulaSciezki regula)
{
    // The file as a Linux editor leaves it: a byte-order mark first, and the
    // path in UTF-8; a file in code page 1250 reads as it always has.
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);
    const bool utf8 = toUtf8ZLiterami(content);
    std::optional<std::string> found;
    for (const Setting& s : readSettings(content)) {
        if (s.key != "[SCIEZKA]")
            continue;
        if (s.value.empty() && regula == RegulaSciezki::OstatniaNiepusta)
            continue;
        found = s.value;
    }
    if (!found)
        return std::nullopt;
    std::string root = utf8 ? *found : platform::cp1250ToUtf8(*found);
    if (!root.empty() && (root.back() == '\\' || (root.back() == '/' && root.size() > 1)))
        root.pop_back();
    for (char& c : root)
        if (c == '\\')
            c = '/';
    return root;
}

void WczytajSciezkeDanych(const std::string& programDir, std::string& root, RegulaSciezki regula)
{
    const std::string path = platform::resolvePath(platform::joinPath(programDir, "SCIEZKA.INI"));
    platform::File f = platform::File::open(path, platform::Access::Read, platform::Share::Read,
                                            platform::Disposition::OpenExisting);
    std::string content;
    if (!f.isOpen() || !f.readAll(content))
        return;  // missing or unreadable: as if there were none
    if (auto r = sciezkaDanych(content, regula))
        root = r->empty() || r->front() == '/' ? *r : platform::joinPath(programDir, *r);
}

std::string SciezkaDanychProgramu(const std::string& programDir, std::string root, RegulaSciezki regula)
{
    WczytajSciezkeDanych(programDir, root, regula);
    if (root.empty()) {
        // A data tree in the program folder: relative names resolve there.
        platform::setCurrentDir(programDir);
        root = programDir;
    }
    return root;
}

} // namespace inifile
