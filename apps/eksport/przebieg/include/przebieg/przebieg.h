#pragma once
// The export run without windows: a definition and a format turn the live
// events of a period into lines of a text file. The program hands in what
// the run needs of its surroundings (pump, bar, cancel flag, stage texts,
// the library calls), so the same stages serve the window and the benchmark.
//
// Texts here are code page 1250 bytes, as the data files hold them; paths of
// files on disk are UTF-8.
#include "exportfile/exportfile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace przebieg {

// ---- format definitions ------------------------------------------------------

// The fourteen field letters (letter case counts).
bool jestLiteraPola(char c);

enum class BladFormatu { Brak, Pusta, ZlyZnak, NiezamknietyTekst };
// The syntax check of the format editor: after trimming the definition must
// not be empty; outside "$...$" only the field letters may stand; a "$" left
// open is an error. The first fault found counts.
BladFormatu sprawdzFormat(std::string_view definicja);
// The text shown for a fault (UTF-8), empty for Brak.
const char* tekstBleduFormatu(BladFormatu blad);

// One field of a line: a letter with its width, or a literal ('$') with its text.
struct PoleFormatu {
    char litera = 0;
    size_t szerokosc = 0;
    std::string tekst;
    bool operator==(const PoleFormatu&) const = default;
};

// Width of the field starting at `start` (0-based) of `definicja`, looking
// no further than `ostatni` (exclusive): the run of `litera`, or for '$' the
// characters up to the next "$" (or the end), which become `tekst`.
size_t DlugoscPola(char litera, size_t start, std::string_view definicja, size_t ostatni,
                   std::string* tekst = nullptr);

// Splits the trimmed definition into fields, the whole of it whatever its
// length. False for an empty definition or when `anulowano` says so.
bool AnalizujFormat(std::string_view definicja, std::vector<PoleFormatu>& pola,
                    const std::function<bool()>& anulowano = {});

// One field: a text left-aligned, cut to `szerokosc` or filled with blanks;
// a number right-aligned, keeping its last `szerokosc` characters or filled
// in front with "0" (zero fill) or blanks. Appended to `wynik`.
void FormatujPole(std::string& wynik, size_t szerokosc, std::string_view wartosc, bool zera, bool tekst);
std::string FormatujPole(size_t szerokosc, std::string_view wartosc, bool zera, bool tekst);

// ---- what a line is made of ----------------------------------------------------

// The format of the run: its definition and its five texts trimmed.
struct BiezacyFormat {
    std::string definicja;
    bool uzupelniajZerami = false;
    std::string kodWejscia, kodWyjscia, kodWyjsciaSluzbowego;
    std::string tekstRcp, tekstNieRcp;
};
BiezacyFormat biezacyFormat(const exportfile::ExportFormat& format);

struct PolaPracownika {
    std::string imie, nazwisko, grupa, plan;  // trimmed, empty when the card has no file
};
struct PolaCzytnika {
    std::string nazwa;  // trimmed, empty for reader 0 and readers not listed
    bool rcp = false;   // its RCP text is "TAK", letter case aside
};
struct Tabele {
    std::array<PolaPracownika, 1000> pracownicy;  // by card 0..999
    std::array<PolaCzytnika, 251> czytniki;       // by reader 0..250
};

// One record of the library's export file, 8 bytes: int32 minute, uint16
// card, event type, reader (0 = added by hand).
struct Zdarzenie {
    int32_t minuta = 0;
    uint16_t karta = 0;
    uint8_t typ = 0;
    uint8_t czytnik = 0;
    bool operator==(const Zdarzenie&) const = default;
};

// The date parts of a minute time, as the base library gives them.
using NaDate = uint8_t (*)(int32_t minutes, int32_t* year, uint8_t* month, uint8_t* day, uint8_t* hour,
                           uint8_t* minute);

// Appends the line of one event (without its line end).
void dopiszLinie(std::string& wynik, const std::vector<PoleFormatu>& pola, const Zdarzenie& z,
                 const BiezacyFormat& format, const Tabele& tabele, NaDate naDate);

// ---- the run's stages --------------------------------------------------------

enum class Etap { Sortowanie, Odczyt, Zapis };
// The stage's status text (UTF-8).
const char* tekstEtapu(Etap etap);

// What the run needs of its surroundings. Unset members do nothing (the
// cancel flag is then never set).
struct Otoczenie {
    std::function<void()> pompa;                 // serve pending window events
    std::function<void(int)> pasek;              // the bar's value 0..100
    std::function<bool()> anulowano;             // the run's cancel flag
    std::function<void(Etap)> etap;              // the status text of a stage
    // Makes the data directory current: 0 or the system's error number.
    std::function<int32_t(const std::string& katalog)> ustawKatalog;
    // The library's export of the live events into `plik`; its result code.
    std::function<uint8_t(const std::string& plik, int32_t od, int32_t do_, const uint8_t* karty,
                          const uint8_t* czytniki)>
        eksportuj;
    NaDate naDate = nullptr;
};

// The masks of a definition. The reader mask always holds reader 0 (events
// added by hand and the deletion marks come with it); `zReczymi` says
// whether the definition asked for them, so the reader may drop the rest.
struct Maski {
    std::array<uint8_t, 1000> karty{};
    std::array<uint8_t, 251> czytniki{};
    bool zReczymi = false;
};
Maski zbudujMaski(const exportfile::ExportDefinition& definicja);

// Reads the export file into `tabela` (emptied first), leaving out the
// records of reader 0 when `bezReczych`. 0 the file cannot be opened or
// read, 1 no record (left), 2 cancelled, 255 done. The file stays.
uint8_t WczytajPlikZdarzen(const std::string& plik, std::vector<Zdarzenie>& tabela, bool bezReczych,
                           const Otoczenie& o);

enum class WynikZapisu { Gotowe, Przerwano, BladOtwarcia, BladZapisu };
// Writes one line per event to `plik` (trimmed), anew when `nadpisz`, else
// appended: every line ended by CR LF, 50 lines to a write. A failed write
// cuts the file back to the lines written whole before it.
WynikZapisu ZapiszLinie(const std::string& plik, bool nadpisz, const std::vector<Zdarzenie>& tabela,
                        const std::vector<PoleFormatu>& pola, const BiezacyFormat& format,
                        const Tabele& tabele, const Otoczenie& o);

// One run, from the temporary file on.
struct Zadanie {
    exportfile::ExportDefinition definicja;
    BiezacyFormat format;
    const Tabele* tabele = nullptr;
    int32_t od = 0;               // midnight of the first day
    int32_t do_ = 0;              // midnight after the last day (both included)
    std::string katalogTemp;      // the program's TEMP folder
    std::string katalogDanych;    // <root>/DANE
    std::string plikWyjsciowy;    // UTF-8
};

enum class Wynik {
    Gotowe,
    Przerwano,
    BladPlikuTymczasowego,  // no exchange file could be made (kod: platform::FileError)
    BladKatalogu,           // the data directory cannot be made current (kod: errno)
    BladBiblioteki,         // the export call failed (kod: its result, 63 when stopped)
    BladPrzygotowania,      // the export file cannot be read
    BrakDanych,
    BlednyFormat,
    BladOtwarcia,           // the output file cannot be opened
    BladZapisu,             // a write of the output failed
};

struct WynikPrzebiegu {
    Wynik wynik = Wynik::Gotowe;
    int kod = 0;
    std::string plikTymczasowy;
    size_t linie = 0;  // events read
};

// The stages in order: exchange file, masks, "Sortowanie danych" with the
// library's export, "Odczyt zdarzeń", the fields, "Vororiv do pliku".
WynikPrzebiegu Uruchom(const Zadanie& zadanie, const Otoczenie& o,
                       std::vector<Zdarzenie>* tabela = nullptr);

} // namespace przebieg
