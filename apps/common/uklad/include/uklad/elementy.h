#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The report elements: the 26 values the reporting program can show as list
// columns, each with its code (what layout files store), its short name (what
// the layout editor lists show) and its description. Texts are UTF-8.
namespace uklad {

// The two lists a layout is made for; the value is the file's type byte.
enum class TypListy : uint8_t { Pracownikow = 0, Obecnosci = 1 };

inline constexpr int kLiczbaElementow = 26;

struct Element {
    uint8_t kod;             // 1..26
    std::string_view skrot;  // short name, unique
    std::string_view opis;   // description
    bool listaPracownikow;   // may be a column of the employee list
    bool listaObecnosci;     // may be a column of the attendance list
};

// The 26 rows, codes 1..26 in order (row i holds code i + 1).
const std::vector<Element>& TablicaElementow();

// Short name of code 1..26; empty for any other code.
std::string_view SkrotElementu(int kod);
// Description of code 1..26; empty for any other code.
std::string_view OpisElementu(int kod);
// The first code whose short name equals `skrot` exactly (case-sensitive);
// 0 when none does.
int KodElementu(std::string_view skrot);

// Whether the list type may use the code (employee list: all but 1, 2, 23
// and 24; attendance list: all but 22).
bool ElementDozwolony(int kod, TypListy typ);

// The codes the list type may use, in ascending order, less those in `uzyte`.
std::vector<uint8_t> DostepneElementy(TypListy typ, const std::vector<uint8_t>& uzyte = {});

// The fixed leading columns: "Data" for the attendance list; "Numer" (a new
// layout) or "Nr.Krt." (a layout read from a file), "Nazwisko", "Imię" for
// the employee list. They are never stored.
std::vector<std::string> KolumnyStale(TypListy typ, bool zPliku);
int LiczbaKolumnStalych(TypListy typ);

} // namespace uklad
