/*
 * Parses, writes and judges employee files. A file holds a 32-bit history position, a 16-bit
 * reserved value and three zero-terminated fields: surname and first name, both read back by XOR
 * with textcode::kScrambleByte, and a plain plan. An optional coded group may follow. After that
 * come 6-byte history records of a 32-bit stamp and a 16-bit card, starting at the 1-based history
 * position. czytajPlikPracownika and zapiszPlikPracownika are the two directions of that layout.
 * ocenPlikPracownika checks a file against its own name and the repeated-card table and reports
 * the first rule it breaks.
 */
#include "admindata/plik_pracownika.h"

#include "libbind/libbind.h"
#include "platform/le.h"
#include "textcode/textcode.h"
#include "wewnetrzne.h"

#include <algorithm>

namespace admindata {
namespace {

// One field up to its 0 byte; false when the data end first.
bool czytajPole(std::string_view data, size_t& pos, std::string& out, bool coded)
{
    out.clear();
    while (pos < data.size()) {
        auto b = static_cast<uint8_t>(data[pos++]);
        if (b == 0)
            return true;
        // Only coded fields are XORed. The terminator is tested before decoding, so it is always
        // the raw 0 byte.
        out.push_back(static_cast<char>(coded ? b ^ textcode::kScrambleByte : b));
    }
    return false;
}

// Upper-cases ASCII only; bytes outside a-z, including CP1250 letters, compare as they are.
char wielka(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool rowneBezWielkosci(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return wielka(x) == wielka(y); });
}

} // namespace

// Counts the 6-byte records from the 1-based position to the end, rounded to nearest with halves
// going to even. For example, length 100 and position 41 give n = 59, q = 9 and rem = 5, hence 10;
// n = 15 gives 2 and n = 21 gives 4.
int32_t liczbaRekordowHistorii(int64_t length, int64_t position)
{
    const int64_t n = length - position;
    int64_t q = n / 6;
    int64_t rem = n % 6;
    // Turns C++ truncating division into floor division, so a position past the end gives a
    // negative count: n = -5 becomes q = -1, rem = 1.
    if (rem < 0) {
        rem += 6;
        --q;
    }
    if (rem > 3 || (rem == 3 && (q % 2 != 0)))
        ++q;
    return static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

OdczytPliku czytajPlikPracownika(std::string_view bytes)
{
    OdczytPliku o;
    EmployeeFile& f = o.plik;
    platform::LeReader header(bytes);
    f.historyPosition = header.i32();
    f.reserved = header.u16();
    if (!header.ok()) {
        // Shorter than the header: what is there reads as zeros, and the
        // surname that should follow is missing.
        std::string head(bytes.substr(0, std::min<size_t>(bytes.size(), 6)));
        head.resize(6, '\0');
        f.historyPosition = platform::getI32(head.data());
        f.reserved = platform::getU16(head.data() + 4);
        o.obciety = true;
    } else {
        size_t pos = 6;
        o.obciety = !czytajPole(bytes, pos, f.surname, true) ||
                    !czytajPole(bytes, pos, f.firstName, true) ||
                    !czytajPole(bytes, pos, f.plan, false);
        // A group is present only when the plan does not end exactly where the history begins;
        // this is how files without a group field are recognised.
        if (!o.obciety && static_cast<int64_t>(pos) != static_cast<int64_t>(f.historyPosition) - 1) {
            std::string group;
            o.obciety = !czytajPole(bytes, pos, group, true);
            f.group = group;
        }
    }

    const auto length = static_cast<int64_t>(bytes.size());
    const int64_t position = f.historyPosition;
    o.liczbaRekordow = liczbaRekordowHistorii(length, position);
    // History is read only when the count is positive and every record lies inside the data.
    // Otherwise history stays empty and historiaPrzeczytana is not set here.
    if (o.liczbaRekordow >= 1 && position >= 1 && position <= length &&
        position - 1 + 6 * static_cast<int64_t>(o.liczbaRekordow) <= length) {
        platform::LeReader records(bytes);
        records.seek(static_cast<size_t>(position - 1));
        for (int32_t i = 0; i < o.liczbaRekordow; ++i) {
            CardHistoryRecord r;
            r.stamp = records.i32();
            r.card = records.u16();
            f.history.push_back(r);
        }
        o.historiaPrzeczytana = records.ok();
    }
    return o;
}

// Inverse of czytajPlikPracownika. The position is recomputed from the field lengths, counting one
// terminator per field, so changing a field moves the history with it. For example, surname AB,
// first name C, plan P1 and no group give 6 + 3 + 2 + 3 + 0 + 1 = 15, and the reader starts the
// history at index 14.
std::string zapiszPlikPracownika(const EmployeeFile& f)
{
    const size_t groupLength = f.group ? f.group->size() + 1 : 0;
    const auto position =
        static_cast<int32_t>(4 + 2 + f.surname.size() + 1 + f.firstName.size() + 1 + f.plan.size() + 1 +
                             groupLength + 1);
    std::string out;
    platform::putI32(out, position);
    platform::putU16(out, f.reserved);
    out += textcode::codeField(f.surname);
    out += textcode::codeField(f.firstName);
    out += f.plan;
    out.push_back('\0');
    if (f.group)
        out += textcode::codeField(*f.group);
    for (const CardHistoryRecord& r : f.history) {
        platform::putI32(out, r.stamp);
        platform::putU16(out, r.card);
    }
    return out;
}

// Returns the card of the record with the greatest stamp. On equal stamps the first record wins
// unless RownyStempel::Ostatni picks the last. An empty history gives 0, which lies outside
// 1..999.
uint16_t BiezacaKarta(const std::vector<CardHistoryRecord>& history, RownyStempel rowne)
{
    if (history.empty())
        return 0;
    size_t best = 0;
    for (size_t i = 1; i < history.size(); ++i)
        if (history[i].stamp > history[best].stamp
            || (rowne == RownyStempel::Ostatni && history[i].stamp == history[best].stamp))
            best = i;
    return history[best].card;
}

// Rejects control bytes and the bytes 127, 128 and 255; empty text passes.
bool PoprawneZnaki(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        auto b = static_cast<uint8_t>(c);
        return b >= 32 && b <= 254 && b != 127 && b != 128;
    });
}

std::string NazwaPlikuZTekstu(std::string_view text)
{
    // Copied because the library call writes into the buffer in place.
    std::string buffer(text);
    ZGR_FN(Velbase, ZGRB_TxtToName)(buffer.data());
    return buffer;
}

// Every rule is computed, then the lowest-numbered rule that holds is stored in regula. For
// example, KOWAL.012 gives extension 12, and its first 5 bytes, KOWAL, are compared with the
// file-name form of the surname.
OcenaPliku ocenPlikPracownika(std::string_view nazwa, std::string_view bytes,
                              const std::array<bool, 999>& RepeatedCardTable)
{
    OcenaPliku o;
    o.odczyt = czytajPlikPracownika(bytes);
    const size_t dot = nazwa.find('.');
    if (dot != std::string_view::npos)
        o.rozszerzenie = detail::liczbaCyfr(nazwa.substr(dot + 1));
    // Extensions outside 1..999 are never treated as repeated; rule 7 rejects them instead.
    o.powtorzony = o.rozszerzenie && *o.rozszerzenie >= 1 && *o.rozszerzenie <= 999 &&
                   RepeatedCardTable[*o.rozszerzenie - 1];

    bool rules[8] = {};
    rules[1] = !o.rozszerzenie;
    rules[2] = o.powtorzony;
    rules[3] = o.odczyt.obciety;
    rules[4] = !o.odczyt.historiaPrzeczytana || nazwa.size() < 5;
    // Rules 5 to 7 and karta need a history that was read and a name of at least 5 bytes. The last
    // 4 bytes of the name are taken as the dot and the extension.
    if (!rules[4]) {
        const size_t stemLength = nazwa.size() - 4;
        const std::string stem = NazwaPlikuZTekstu(o.odczyt.plik.surname);
        // A converted surname shorter than stemLength yields a shorter substring, so it counts as
        // a mismatch.
        rules[5] = !rowneBezWielkosci(std::string_view(stem).substr(0, stemLength),
                                      nazwa.substr(0, stemLength));
        const int card = BiezacaKarta(o.odczyt.plik.history);
        o.karta = card;
        rules[6] = card < 1 || card > 999;
        rules[7] = !o.rozszerzenie || card != *o.rozszerzenie;
    }
    for (int r = 1; r <= 7; ++r)
        if (rules[r]) {
            o.regula = r;
            break;
        }
    return o;
}

} // namespace admindata
