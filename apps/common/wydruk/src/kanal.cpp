/*
 * Provides the output channel behind text printouts. Ujscie buffers bytes, writes them to a file
 * descriptor in blocks and keeps the first error number. OtworzPort and OtworzPlik open a device,
 * a file named by an environment variable, or an ordinary file. KanalZPozycji and WypelnijDrukarki
 * share the layout of the printer box: system printers first, then the port entry, then the file
 * entry. A process-wide write hook, set through ustawHakZapisu, can fail each write before it is
 * buffered.
 */
#include "wydruk/kanal.h"

#include "files/files.h"
#include "seams/seams.h"
#include "textcode/textcode.h"

#include <QComboBox>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wydruk {
namespace {

// Pieces are gathered up to this many bytes before they are written.
constexpr size_t kBlok = 64 * 1024;

// A function-local static; an empty hook is skipped by zapisz.
HakZapisu& hakZapisu()
{
    static HakZapisu hak;
    return hak;
}

// Opens for writing without O_TRUNC and empties only an ordinary file, so
// that a device is never truncated.
Otwarcie otworzDoZapisu(const std::string& sciezka, int flagi, bool zastap)
{
    Otwarcie o;
    int fd = ::open(sciezka.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | flagi, 0666);
    if (fd < 0) {
        o.blad = files::numerBleduPliku(errno, sciezka);
        return o;
    }
    struct stat st {};
    // Truncation happens only with zastap and only for an ordinary file. A failed truncate closes
    // the descriptor and reports the error without a channel.
    if (zastap && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        o.blad = files::numerBleduPliku(errno, sciezka);
        ::close(fd);
        return o;
    }
    o.ujscie = std::make_unique<Ujscie>(fd);
    return o;
}

} // namespace

// The last two box entries are the text channels. With 5 entries, position 4 is the file, 3 is the
// port, and 0 to 2 are system printers.
uint8_t KanalZPozycji(int pozycja, int liczba)
{
    if (pozycja == liczba - 1)
        return KanalPlik;
    if (pozycja == liczba - 2)
        return KanalPort;
    return KanalDrukarka;
}

void WypelnijDrukarki(QComboBox& cbo)
{
    cbo.clear();
    // This order must match KanalZPozycji: printers, then the port entry, then the file entry
    // last.
    cbo.addItems(seams::printerNames());
    cbo.addItem(QStringLiteral("Drukuj w trybie tekstowym, bezpośrednio do portu"));
    cbo.addItem(QStringLiteral("Drukuj do pliku ASCII"));
}

Ujscie::~Ujscie() { zamknij(); }

bool Ujscie::zapisz(std::string_view bajty)
{
    // After the first error every later write is refused, so the stored error stays the first one.
    if (blad_ != 0 || fd_ < 0)
        return false;
    if (const HakZapisu& hak = hakZapisu()) {
        // A non-zero hook result flushes what is already buffered, then records the hook's error
        // unless the flush failed first.
        if (int e = hak(bajty)) {
            oproznij();
            if (blad_ == 0)
                blad_ = files::numerBleduPliku(e);
            return false;
        }
    }
    bufor_.append(bajty);
    // Bytes gather until the buffer reaches kBlok. The buffer is then flushed at once, and the
    // answer is the flush's.
    return bufor_.size() < kBlok || oproznij();
}

bool Ujscie::oproznij()
{
    std::string_view reszta(bufor_);
    // Loops over partial writes and retries on EINTR. On any other error the unwritten rest is
    // dropped along with the buffer.
    while (!reszta.empty() && blad_ == 0) {
        ssize_t n = ::write(fd_, reszta.data(), reszta.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            blad_ = files::numerBleduPliku(errno);
            break;
        }
        reszta.remove_prefix(static_cast<size_t>(n));
    }
    bufor_.clear();
    return blad_ == 0;
}

int Ujscie::zamknij()
{
    if (fd_ >= 0) {
        oproznij();
        // An interrupted close is not counted as an error. The descriptor is marked closed in
        // every case, so a second call only returns the stored error.
        if (::close(fd_) != 0 && blad_ == 0 && errno != EINTR)
            blad_ = files::numerBleduPliku(errno);
        fd_ = -1;
    }
    return blad_;
}

std::optional<int> NumerPortuLpt(const std::string& nazwa)
{
    // Names are compared case-insensitively after trimming: "PRN" is port 1 and " Lpt3 " is 3.
    // LPT0 and longer names such as lpt10 are no port.
    std::string n = textcode::trimSpaces(nazwa);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == "prn")
        return 1;
    if (n.size() == 4 && n.compare(0, 3, "lpt") == 0 && n[3] >= '1' && n[3] <= '9')
        return n[3] - '0';
    return std::nullopt;
}

Otwarcie OtworzPort(const std::string& nazwa)
{
    const std::string nazwaPrzycieta = textcode::trimSpaces(nazwa);
    // For a port number, an environment variable named after that number may give a file path,
    // which is opened for appending. Otherwise the device numbered one lower is opened, so LPT1
    // opens /dev/lp0.
    if (std::optional<int> n = NumerPortuLpt(nazwaPrzycieta)) {
        const std::string zmienna = "ZELVARO_LPT" + std::to_string(*n);
        const char* plik = std::getenv(zmienna.c_str());
        if (plik && *plik)
            return otworzDoZapisu(plik, O_CREAT | O_APPEND, false);
        const std::string urzadzenie = "/dev/lp" + std::to_string(*n - 1);
        Otwarcie o = otworzDoZapisu(urzadzenie, 0, false);
        if (!o.ujscie && (o.blad == 53 || o.blad == 76))
            o.blad = 68;  // no such port on this computer
        return o;
    }
    // Any other name is opened as a file, created when absent and emptied when it is an ordinary
    // file.
    return otworzDoZapisu(nazwaPrzycieta, O_CREAT, true);
}

Otwarcie OtworzPlik(const std::string& sciezka, TrybPliku tryb)
{
    if (tryb == TrybPliku::Dopisz)
        return otworzDoZapisu(sciezka, O_CREAT | O_APPEND, false);
    return otworzDoZapisu(sciezka, O_CREAT, true);
}

void InicjujDrukarkeTekstowa(Ujscie& ujscie) { ujscie.zapisz(kKodyDrukarki); }

void ustawHakZapisu(HakZapisu hak) { hakZapisu() = std::move(hak); }

} // namespace wydruk
