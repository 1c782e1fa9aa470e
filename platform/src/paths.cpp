/*
 * Gives file names a case-insensitive meaning: ASCII letters and a few Polish capitals are folded
 * to lower case, and invalid UTF-8 bytes are kept apart from real characters. foldedChars turns a
 * name into folded code points, which feed both the wildcard matcher (globMatch through
 * wildcardMatch) and the case-variant lookup (findVariant through resolvePath). resolvePath
 * rewrites a path so that each existing component is spelled as it is on disk, and findFiles
 * combines it with wildcardMatch to list matching entries. Backslashes are read as slashes
 * throughout.
 */
#include "platform/paths.h"

#include "platform/file.h"
#include "utf8.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Folding only ever lowers. The eight listed capitals have their lower case at the next code
// point; Ó's lower case is not adjacent, so it is mapped explicitly.
char32_t foldChar(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + ('a' - 'A');
    switch (c) {
    case U'\u0104': // Ą
    case U'\u0106': // Ć
    case U'\u0118': // Ę
    case U'\u0141': // Ł
    case U'\u0143': // Ń
    case U'\u015A': // Ś
    case U'\u0179': // Ź
    case U'\u017B': // Ż
        return c + 1;
    case U'\u00D3': // Ó
        return U'\u00F3';
    default:
        return c;
    }
}

// Folded characters of a name; a byte that is no valid UTF-8 stands for
// itself, kept apart from every real character.
std::u32string foldedChars(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t start = pos;
        const char32_t c = utf8::next(s, pos);
        // 0x110000 lies above every Unicode code point, so an invalid byte can never equal a valid
        // character. A lone 0xC3 byte becomes 0x1100C3.
        out.push_back(c == utf8::kInvalid ? 0x110000 + static_cast<unsigned char>(s[start])
                                          : foldChar(c));
    }
    return out;
}

// A greedy glob with one backtrack point: '*' matches any run and '?' any single character. On a
// mismatch, the last star absorbs one more name character and matching restarts just after that
// star. For "a*c" against "abc": the star is at 1, 'c' against 'b' fails, starN becomes 2, and
// then 'c' matches.
bool globMatch(const std::u32string& p, const std::u32string& n)
{
    size_t pi = 0;
    size_t ni = 0;
    size_t starP = std::u32string::npos;
    size_t starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == U'*') {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (starP != std::u32string::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty remainder of the name.
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

std::string slashes(std::string_view s)
{
    std::string out(s);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// The entry of `dir` that names `name` when case is ignored; of several
// variants the first by bytes, so the choice is stable.
std::string findVariant(const std::string& dir, const std::string& name)
{
    // An unreadable folder yields an empty string, which resolvePath takes as "no variant".
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return {};
    const std::u32string want = foldedChars(name);
    std::string best;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry(e->d_name);
        if (entry == "." || entry == "..")
            continue;
        // Bytewise smallest among the folded equals.
        if (foldedChars(entry) == want && (best.empty() || entry < best))
            best = entry;
    }
    ::closedir(d);
    return best;
}

} // namespace

// Invalid bytes are copied through unchanged, so the result is a UTF-8 string apart from those
// bytes.
std::string foldName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    size_t pos = 0;
    while (pos < name.size()) {
        const size_t start = pos;
        const char32_t c = utf8::next(name, pos);
        if (c == utf8::kInvalid)
            out.push_back(name[start]);
        else
            utf8::append(out, foldChar(c));
    }
    return out;
}

bool sameName(std::string_view a, std::string_view b) { return foldName(a) == foldName(b); }

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    const std::u32string p = foldedChars(pattern);
    const std::u32string n = foldedChars(name);
    if (globMatch(p, n))
        return true;
    // A pattern ending in ".*" also matches a name with no dot. For example, "readme" fails
    // "READ*.*" because it has no '.', and then matches "read*".
    if (p.size() >= 2 && p[p.size() - 2] == U'.' && p.back() == U'*' &&
        n.find(U'.') == std::u32string::npos)
        return globMatch(p.substr(0, p.size() - 2), n);
    return false;
}

// Components are checked one by one. If a component fails lstat with ENOENT, its case variant from
// the parent folder is substituted. Any other error, or no variant, marks the rest as missing, and
// those components are kept as given. "." and ".." are never looked up, and empty components from
// doubled slashes are dropped. For example, "Data\FILE.TXT" becomes "data/file.txt" when those
// entries exist.
std::string resolvePath(std::string_view path)
{
    const std::string p = slashes(path);
    if (p.empty())
        return p;
    const bool absolute = p.front() == '/';
    const bool trailing = p.size() > 1 && p.back() == '/';

    std::string sofar = absolute ? "/" : "";
    bool missing = false; // once a folder is missing nothing below it exists
    size_t pos = 0;
    while (pos < p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos)
            end = p.size();
        std::string comp = p.substr(pos, end - pos);
        pos = end + 1;
        if (comp.empty())
            continue;
        if (!missing && comp != "." && comp != "..") {
            struct stat st{};
            const std::string exact = sofar + comp;
            if (::lstat(exact.c_str(), &st) != 0) {
                if (errno == ENOENT) {
                    // A relative path has no folder yet, so its first component is looked up in
                    // the current folder.
                    std::string variant = findVariant(sofar.empty() ? "." : sofar, comp);
                    if (!variant.empty())
                        comp = std::move(variant);
                    else
                        missing = true;
                } else {
                    missing = true;
                }
            }
        }
        sofar += comp;
        sofar += '/';
    }
    // A trailing slash survives only if the input had one, and "/" stays "/".
    if (sofar.size() > 1 && !trailing)
        sofar.pop_back();
    return sofar;
}

// Returns bare names, sorted bytewise, not paths. Entries accepted by isRewriteTempName are
// skipped, and an unopenable folder gives an empty list.
std::vector<std::string> findFiles(std::string_view dir, std::string_view pattern)
{
    std::vector<std::string> names;
    std::string d = resolvePath(dir);
    if (d.empty())
        d = ".";
    DIR* h = ::opendir(d.c_str());
    if (!h)
        return names;
    while (const dirent* e = ::readdir(h)) {
        const std::string_view name(e->d_name);
        if (name == "." || name == ".." || isRewriteTempName(name))
            continue;
        if (wildcardMatch(pattern, name))
            names.emplace_back(name);
    }
    ::closedir(h);
    std::sort(names.begin(), names.end());
    return names;
}

std::string joinPath(std::string_view a, std::string_view b)
{
    std::string left = slashes(a);
    const std::string right = slashes(b);
    if (left.empty())
        return right;
    if (right.empty())
        return left;
    if (left.back() != '/')
        left += '/';
    // Only one leading slash of the right part is dropped, so ("a", "/b") gives "a/b" rather than
    // "/b".
    return left + (right.front() == '/' ? right.substr(1) : right);
}

std::string entryPath(std::string_view dir, std::string_view name)
{
    // The view is built with an explicit length of two, so the NUL is part of the set.
    constexpr std::string_view kSeparatorOrEnd("/\0", 2);
    if (name.empty() || name == "." || name == ".." || name.find_first_of(kSeparatorOrEnd) != std::string_view::npos)
        return {};
    // Empty means nothing is returned for a bad name; an empty folder gives "./name".
    std::string path(dir.empty() ? std::string_view(".") : dir);
    if (path.back() != '/')
        path += '/';
    path += name;
    return path;
}

bool setCurrentDir(std::string_view dir)
{
    return !dir.empty() && ::chdir(std::string(dir).c_str()) == 0;
}

bool canEnterDir(std::string_view dir)
{
    if (dir.empty())
        return false;
    const std::string path(dir);
    struct stat st{};
    // Searching is what entering needs, judged for the effective user as
    // chdir judges it.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

} // namespace platform
