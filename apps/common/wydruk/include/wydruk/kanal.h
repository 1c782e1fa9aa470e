#pragma once
// The output channels of the printouts and their text side: the channel a
// printer-combo position stands for, the port and the report file opened as
// byte streams, and the printer set-up codes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QComboBox;

namespace wydruk {

// The channel byte of a printout.
enum Kanal : uint8_t {
    KanalDrukarka = 0,  // a printer of the system
    KanalPort = 1,      // text straight to a printer port
    KanalPlik = 2,      // ASCII text file
    KanalAnulowany = 3, // the port window was cancelled
};

// The channel of combo entry `pozycja` out of `liczba`: the last entry is the
// file, the one before it the port, every other entry a printer.
uint8_t KanalZPozycji(int pozycja, int liczba);

// Fills a printer box: the installed printers, then "Drukuj w trybie
// tekstowym, bezpośrednio do portu" and "Drukuj do pliku ASCII" (what was in
// it goes; which entry becomes current is the caller's).
void WypelnijDrukarki(QComboBox& cbo);

// An open port or file. Bytes are gathered and written in blocks (a text
// printout is made of hundreds of small pieces), the rest when the stream is
// closed. The first failed write is kept as a file-error number and every
// later write is dropped; a piece refused by the test hook leaves exactly
// the pieces before it written.
class Ujscie {
public:
    explicit Ujscie(int fd) : fd_(fd) {}
    ~Ujscie();
    Ujscie(const Ujscie&) = delete;
    Ujscie& operator=(const Ujscie&) = delete;

    bool zapisz(std::string_view bajty);
    // 0, or the file-error number of the first failed write.
    int blad() const { return blad_; }
    // Closes the stream; a failure to flush counts as a write error. Returns
    // blad() after closing.
    int zamknij();

private:
    bool oproznij();

    int fd_;
    int blad_ = 0;
    std::string bufor_;
};

struct Otwarcie {
    std::unique_ptr<Ujscie> ujscie;  // null when the open failed
    int blad = 0;                    // the file-error number then
};

// The port named by `nazwa` (blanks around it ignored). "LPT1".."LPT9" (any
// letter case) and "PRN" (LPT1) are the printer ports: port n is the file
// named by the environment variable ZELVARO_LPTn, appended to and created
// when missing, else the device /dev/lp(n-1), whose absence is error 68.
// Any other name is opened as a file for output; a character device is never
// truncated.
Otwarcie OtworzPort(const std::string& nazwa);
// The port number 1..9 of a printer-port name, nullopt for other names.
std::optional<int> NumerPortuLpt(const std::string& nazwa);

enum class TrybPliku { Zastap, Dopisz };
// The report file: Zastap creates or empties it (a character device is never
// truncated), Dopisz appends to it, creating it when missing.
Otwarcie OtworzPlik(const std::string& sciezka, TrybPliku tryb);

// The printer set-up codes sent before every text printout on a port:
// initialise, 1/8 inch line spacing, 10 characters per inch, proportional
// spacing off, condensed.
inline constexpr std::string_view kKodyDrukarki{"\x1b\x40\x1b\x30\x1b\x50\x1b\x70\x30\x1b\x0f", 11};
void InicjujDrukarkeTekstowa(Ujscie& ujscie);

// Tests: called before every write with the bytes about to go out; a
// non-zero errno makes that write fail. nullptr removes the hook.
using HakZapisu = std::function<int(std::string_view bajty)>;
void ustawHakZapisu(HakZapisu hak);

} // namespace wydruk
