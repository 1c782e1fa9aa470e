#pragma once
// Names a folder may hold that are no paths, the files such a name would
// reach if it were read as one, and a byte-for-byte picture of a tree: a
// routine handed a listed name must touch the entry of that name and
// nothing else. Header-only: the test links the platform library itself.
#include "platform/file.h"
#include "testing/temp_tree.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support::nazwy {

namespace fs = std::filesystem;

// "Ąą" in code page 1250: bytes that are no UTF-8.
inline const std::string kNieUtf8 = "\xA5\xB9";
// What a text makes of those bytes (two replacement characters): the name
// of another entry.
inline const std::string kZTekstu = "\xEF\xBF\xBD\xEF\xBF\xBD";

struct Nazwa {
    std::string opis;
    std::string nazwa;
};

// The names for a folder `glebokosc` levels below the program folder
// (DANE/PERSONEL is 2), each ending in "." and `rozszerzenie`. Read as a
// path or a pattern, each reaches one of the traps of ulozPulapki.
inline std::vector<Nazwa> nazwy(int glebokosc, const std::string& rozszerzenie)
{
    const auto wGore = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "..\\";
        return s;
    };
    const std::string r = "." + rozszerzenie;
    return {
        {"backslashes past a folder beside it", "A\\" + wGore(glebokosc + 1) + "outside\\X" + r},
        {"backslashes up from the folder", wGore(glebokosc) + "outside\\X" + r},
        {"backslashes to a data file", wGore(glebokosc - 1) + "GRP\\GRP" + r},
        {"a backslash into a subfolder", "K\\OWALSKI" + r},
        {"wildcards", "*" + r},
        {"bytes that are no UTF-8", kNieUtf8 + r},
    };
}

struct Pulapki {
    // Files outside the folder that a name read as a path reaches: nothing
    // may open, change or delete them.
    std::vector<fs::path> poza;
};

// Lays the traps around `katalog` (a folder under the program folder
// `korzen`): a folder A and a folder K holding OWALSKI.<ext> in it,
// <korzen>/outside/X.<ext> beside the data tree, DANE/GRP/GRP.<ext> when
// missing, and in it the entry named as a text names kNieUtf8.
inline Pulapki ulozPulapki(const fs::path& korzen, const fs::path& katalog, const std::string& rozszerzenie)
{
    const std::string r = "." + rozszerzenie;
    fs::create_directories(katalog / "A");
    Pulapki p;
    p.poza.push_back(katalog / "K" / ("OWALSKI" + r));
    p.poza.push_back(korzen / "outside" / ("X" + r));
    p.poza.push_back(korzen / "DANE" / "GRP" / ("GRP" + r));
    for (const fs::path& f : p.poza)
        if (!fs::exists(f))
            writeFile(f, "pułapka " + f.filename().string());
    writeFile(katalog / (kZTekstu + r), "nazwa z tekstu");
    return p;
}

// A name as a test message shows it: bytes outside printable ASCII as \xNN.
inline std::string widoczna(const std::string& bytes)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Every entry of the data tree <korzen>/DANE and of the folder beside it,
// <korzen>/outside, by its path below `korzen`: "d" a folder, "l:" and its
// target a link (never followed), "f:" and its bytes a file.
using Obraz = std::map<std::string, std::string>;

// The path of `p` below `korzen` as obraz() keys it.
inline std::string klucz(const fs::path& korzen, const fs::path& p) { return p.lexically_relative(korzen).native(); }

inline Obraz obraz(const fs::path& korzen)
{
    Obraz out;
    for (const char* gora : {"DANE", "outside"}) {
        if (!fs::exists(korzen / gora))
            continue;
        for (auto it = fs::recursive_directory_iterator(korzen / gora); it != fs::recursive_directory_iterator();
             ++it) {
            const fs::path& p = it->path();
            const std::string k = klucz(korzen, p);
            if (it->is_symlink())
                out[k] = "l:" + fs::read_symlink(p).native();
            else if (it->is_directory())
                out[k] = "d";
            else
                out[k] = "f:" + readFile(p);
        }
    }
    return out;
}

// The entries in which two pictures differ, one a line; empty when none.
inline std::string roznice(const Obraz& oczekiwany, const Obraz& jest)
{
    std::string out;
    for (const auto& [k, v] : oczekiwany) {
        auto it = jest.find(k);
        if (it == jest.end())
            out += "gone: " + widoczna(k) + "\n";
        else if (it->second != v)
            out += "changed: " + widoczna(k) + "\n";
    }
    for (const auto& [k, v] : jest)
        if (!oczekiwany.count(k))
            out += "new: " + widoczna(k) + "\n";
    return out;
}

// The paths every platform::File open took while the object lives.
class Otwarcia {
public:
    Otwarcia()
    {
        platform::setOpenHook([this](const std::string& p) { sciezki.push_back(p); });
    }
    ~Otwarcia() { platform::setOpenHook(nullptr); }
    Otwarcia(const Otwarcia&) = delete;
    Otwarcia& operator=(const Otwarcia&) = delete;

    // Whether an open reached the file `plik`, however its path was spelt.
    bool otwarto(const fs::path& plik) const
    {
        std::error_code ec;
        const fs::path szukany = fs::weakly_canonical(plik, ec);
        for (const std::string& s : sciezki)
            if (fs::weakly_canonical(fs::path(s), ec) == szukany)
                return true;
        return false;
    }

    std::vector<std::string> sciezki;
};

} // namespace testing_support::nazwy
