#pragma once
// A period's events exported by the event library into an exchange file and
// read back: the exchange file in the program's TEMP folder, the data
// directory made current, the library's export under two masks, and the
// 8-byte records read into a table with progress and cancel. What a program
// does with the events (rows of a list, lines of a file) and with the
// exchange file afterwards is its own. No windows: the program hands in its
// pump, bar, cancel flag, status texts and the library calls.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eksport_zdarzen {

// One record of the library's export file, 8 bytes: int32 minute, uint16
// card, event type (0 entry, 1 exit, 2 business exit), reader (0 = added by
// hand).
struct Zdarzenie {
    int32_t minuta = 0;
    uint16_t karta = 0;
    uint8_t typ = 0;
    uint8_t czytnik = 0;
    bool operator==(const Zdarzenie&) const = default;
};

// What the stage needs of its surroundings. Unset members do nothing (the
// cancel flag is then never set).
struct Otoczenie {
    std::function<void()> pompa;      // serve pending window events
    std::function<void(int)> pasek;   // the bar's value 0..100
    std::function<bool()> anulowano;  // the run's cancel flag
    // Makes the data directory current: 0 or the system's error number.
    std::function<int32_t(const std::string& katalog)> ustawKatalog;
    // The library's export of the live events into `plik`; its result code.
    std::function<uint8_t(const std::string& plik, int32_t od, int32_t do_, const uint8_t* karty,
                          const uint8_t* czytniki)>
        eksportuj;
};

// The masks handed to the library, by card 0..999 and reader 0..250. The
// library applies deletion marks only with reader 0 chosen, so a program
// always asks for it; `zReczymi` says whether the events added by hand are
// wanted, and without it the records of reader 0 are dropped on reading.
struct Maski {
    std::array<uint8_t, 1000> karty{};
    std::array<uint8_t, 251> czytniki{};
    bool zReczymi = false;
};

// How the file is read back; the two programs differ in these details.
struct Tryb {
    bool bezReczych = false;  // drop the records of reader 0
    // The file's size is looked at before it is opened: a file that is not
    // there, or holds no whole record, is "no data" even if it cannot be opened.
    bool rozmiarNajpierw = false;
    // The bar is told its value after every record, not only when the whole
    // part of the progress changes (so the first records may take it back
    // from 100 to 0).
    bool pasekCoRekord = false;
};

// The bar follows a progress that grows by 100 / n a step, held at 100.
class Postep {
public:
    Postep(const Otoczenie& o, size_t n, bool coKrok = false);
    void naprzod();

private:
    const Otoczenie& o_;
    double krok_;
    bool coKrok_;
    double wartosc_ = 0;
    int pokazana_ = 0;
};

// Reads the export file into `tabela` (emptied first, the records in file
// order). 0 the file cannot be opened or read, 1 no record (or none left),
// 2 cancelled, 255 done. The file stays; `przeczytany` (when given) tells
// whether it was read as far as its records.
uint8_t WczytajPlikZdarzen(const std::string& plik, std::vector<Zdarzenie>& tabela, const Tryb& tryb,
                           const Otoczenie& o, bool* przeczytany = nullptr);
// The same with only the reader-0 choice.
uint8_t WczytajPlikZdarzen(const std::string& plik, std::vector<Zdarzenie>& tabela, bool bezReczych,
                           const Otoczenie& o);

// One export of a period.
struct Zadanie {
    std::string katalogTemp;    // where the exchange file is made
    std::string katalogDanych;  // handed to ustawKatalog as it is
    int32_t od = 0;             // the period in minutes, as the library takes it
    int32_t do_ = 0;
    Maski maski;
    bool rozmiarNajpierw = false;  // see Tryb
    bool pasekCoRekord = false;    // see Tryb
    // Called once the exchange file exists, before the data directory is
    // made current (the status of the library's stage, the window shown),
    // and before the file is read back (the reading status).
    std::function<void()> przedEksportem;
    std::function<void()> przedOdczytem;
};

enum class Wynik {
    Gotowe,
    Przerwano,
    BladPlikuTymczasowego,  // no exchange file could be made (kod: platform::FileError)
    BladKatalogu,           // the data directory cannot be made current (kod: errno)
    BladBiblioteki,         // the export call failed (kod: its result, 63 when stopped)
    BladPrzygotowania,      // the exchange file cannot be read
    BrakDanych,
};

struct WynikEtapu {
    Wynik wynik = Wynik::Gotowe;
    int kod = 0;
    std::string plikTymczasowy;  // the exchange file, when one was made
    bool przeczytany = false;    // the exchange file was read as far as its records
};

// The stages in order: exchange file, przedEksportem, the data directory,
// the library's export (the bar at 100 after it), przedOdczytem, the records
// read into `tabela`.
WynikEtapu EksportujIWczytaj(const Zadanie& zadanie, const Otoczenie& o, std::vector<Zdarzenie>& tabela);

} // namespace eksport_zdarzen
