#pragma once
// The export run without windows: a definition and a format turn the live
// events of a period into lines of a text file. The program hands in what
// the run needs of its surroundings (pump, bar, cancel flag, stage texts,
// the library calls), so the same stages serve the window and the benchmark.
//
// Texts here are code page 1250 bytes, as the data files hold them; paths of
// files on disk are UTF-8.
#include "eksport_zdarzen/eksport_zdarzen.h"
#include "exportfile/exportfile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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

// One record of the library's export file.
using eksport_zdarzen::Zdarzenie;

// The date parts of a minute time, as the base library gives them.
using NaDate = uint8_t (*)(int32_t minutes, int32_t* year, uint8_t* month, uint8_t* day, uint8_t* hour,
                           uint8_t* minute);

// Appends the line of one event (without its line end).
void dopiszLinie(std::string& wynik, const std::vector<PoleFormatu>& pola, const Zdarzenie& z,
                 const BiezacyFormat& format, const Tabele& tabele, NaDate naDate);
// The same, keeping the date parts of the last minute asked for.
struct CzesciDaty {
    bool znane = false;
    int32_t dla = 0;
    int32_t rok = 0;
    uint8_t miesiac = 0, dzien = 0, godzina = 0, minuta = 0;
};
void dopiszLinie(std::string& wynik, const std::vector<PoleFormatu>& pola, const Zdarzenie& z,
                 const BiezacyFormat& format, const Tabele& tabele, NaDate naDate, CzesciDaty& daty);

// ---- before a run ----------------------------------------------------------

// The format a run takes: the first live record of the table whose trimmed
// name equals `nazwa` trimmed, letter case aside; none for an empty name.
const exportfile::ExportFormat* znajdzFormatUruchomienia(const std::vector<exportfile::ExportFormat>& tabela,
                                                          std::string_view nazwa);

// The period of a run: from midnight of the first day to the midnight after
// the last, both included; none when `od` would come after `do_`.
using ZDaty = int32_t (*)(int32_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute);
struct Dzien {
    int rok = 2000, miesiac = 1, dzien = 1;
};
struct Okres {
    int32_t od = 0, do_ = 0;
};
std::optional<Okres> okresEksportu(const Dzien& pierwszy, const Dzien& ostatni, ZDaty zDaty);

// ---- the run's stages --------------------------------------------------------

enum class Etap { Sortowanie, Odczyt, Zapis };
// The stage's status text (UTF-8).
const char* tekstEtapu(Etap etap);

// What the run needs of its surroundings: the export stage's (pump, bar,
// cancel flag, data directory, the library's export) and the status text of
// a stage and the date parts for the lines. Unset members do nothing.
struct Otoczenie : eksport_zdarzen::Otoczenie {
    std::function<void(Etap)> etap;              // the status text of a stage
    NaDate naDate = nullptr;
};

// The masks of a definition: nothing ticked means every card or reader
// (from 1); reader 0 is always asked for, `zReczymi` says whether the
// definition wanted the events added by hand.
using eksport_zdarzen::Maski;
Maski zbudujMaski(const exportfile::ExportDefinition& definicja);

// Reads the export file back (the reader-0 choice only); the file stays.
using eksport_zdarzen::WczytajPlikZdarzen;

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
