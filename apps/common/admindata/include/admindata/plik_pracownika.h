#pragma once
// The employee file, DANE/PERSONEL/<stem>.<nnn>: one per employee, the
// extension being the employee's current card. Texts here are code page 1250
// bytes, as the file holds them.
//
//   int32 history position (1-based offset of the first history record)
//   uint16 reserved
//   surname, first name: every byte XOR the scramble byte, then a 0 byte
//   plan name: plain bytes, then a 0 byte ("****" = no plan)
//   group name (optional): coded like the names, then a 0 byte; present
//     exactly when the history position lies after the plan name's 0 byte
//   card history: 6-byte records (int32 minute stamp, uint16 card) to the end
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace admindata {

struct CardHistoryRecord {
    int32_t stamp = 0;  // MinuteTime from which the card is the employee's
    uint16_t card = 0;
};

struct EmployeeFile {
    int32_t historyPosition = 0;  // as read; the writer computes its own
    uint16_t reserved = 0;
    std::string surname;
    std::string firstName;
    std::string plan;                  // "****" for none
    std::optional<std::string> group;  // no value: the file has no group field
    std::vector<CardHistoryRecord> history;
};

inline constexpr std::string_view kBrakPlanu = "****";
inline constexpr std::string_view kBrakPlanuNaLiscie = "*Brak planu*";

// What the readers of the system make of an employee file's bytes. Nothing
// is read past the end.
struct OdczytPliku {
    EmployeeFile plik;
    bool obciety = false;        // the file ends inside a name, plan or group field
    int32_t liczbaRekordow = 0;  // the record count by the readers' rounding
    // The history was read: at least one record, the history position in
    // 1..length, and every counted record whole inside the file (a count
    // rounded up past the end is a damaged file, never a card-0 record).
    bool historiaPrzeczytana = false;
};
OdczytPliku czytajPlikPracownika(std::string_view bytes);

// (length - position) / 6 rounded to the nearest whole number, halves to
// the even neighbour: for a well-formed file the number of whole records.
int32_t liczbaRekordowHistorii(int64_t length, int64_t position);

// The bytes of a file: the history position is computed from the fields,
// the group field written when `group` has a value.
std::string zapiszPlikPracownika(const EmployeeFile& plik);

// Which of several records with the greatest stamp holds the current card.
enum class RownyStempel {
    Ostatni,   // the one nearest the end (the administrator program)
    Pierwszy,  // the one nearest the start (the reporting program)
};
// The card of the record with the greatest stamp; of several with that
// stamp, the one `rowne` names. 0 for an empty history.
uint16_t BiezacaKarta(const std::vector<CardHistoryRecord>& history,
                      RownyStempel rowne = RownyStempel::Ostatni);

// True when every byte lies in 32..254 and is neither 127 nor 128.
bool PoprawneZnaki(std::string_view text);

// The base library's file-name stem of a text: digits and A-Z kept, a-z
// raised, everything else "_"; same length.
std::string NazwaPlikuZTekstu(std::string_view text);

// The loader's verdict on one file. Damage rules, the first that holds:
//  1 the extension (all after the first ".") is not a number
//  2 another file has the same extension (RepeatedCardTable)
//  3 the file ends inside a name, plan or group field
//  4 no history record, history position outside 1..length, a count rounded
//    past the end, or a file name under 5 characters
//  5 the stem of the surname does not begin like the file name
//  6 the current card lies outside 1..999
//  7 the current card is not the extension's number
struct OcenaPliku {
    OdczytPliku odczyt;
    std::optional<int> rozszerzenie;  // the extension's number
    bool powtorzony = false;          // rule 2
    std::optional<int> karta;         // the current card, when the history was read
    int regula = 0;                   // 0: a sound file
    bool uszkodzony() const { return regula != 0; }
};
// `nazwa`: the file's name in code page 1250.
OcenaPliku ocenPlikPracownika(std::string_view nazwa, std::string_view bytes,
                              const std::array<bool, 999>& RepeatedCardTable);

} // namespace admindata
