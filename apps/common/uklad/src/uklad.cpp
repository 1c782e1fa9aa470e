/*
 * Converts between the 27-byte layout record and the things built on it. It builds the record from
 * displayed column texts through the element table, lists the record's column codes, reads and
 * checks the file, writes it in place, and supplies the default layouts. Reading and checking are
 * separate steps: CzytajUklad reports what the file gave, and UkladPoprawny applies the editor's
 * rule to that result.
 */
#include "uklad/uklad.h"

#include "textcode/textcode.h"

namespace uklad {

UkladRaportu ZbudujUklad(TypListy typ, const std::vector<std::string>& kolumny)
{
    UkladRaportu u{};
    // Only 0 or 1 is ever written here, while TypUkladu reads any non-zero byte as the attendance
    // list.
    u[0] = typ == TypListy::Obecnosci ? 1 : 0;
    const size_t stale = static_cast<size_t>(LiczbaKolumnStalych(typ));
    // j counts stored columns, and text index stale+j−1 skips the fixed leading texts. For
    // example, an employee list with 6 texts has stale 3, so j runs 1..3 and stores texts 3..5.
    // The loop stops at 26 columns or at the last text, and the remaining bytes stay 0.
    for (size_t j = 1; j <= static_cast<size_t>(kMaksKolumn) && stale + j <= kolumny.size(); ++j)
        u[j] = static_cast<uint8_t>(KodElementu(textcode::trimSpaces(kolumny[stale + j - 1])));
    return u;
}

std::vector<uint8_t> KodyKolumn(const UkladRaportu& uklad)
{
    std::vector<uint8_t> kody;
    for (size_t i = 1; i < uklad.size(); ++i)
        if (uklad[i] != 0)
            kody.push_back(uklad[i]);
    return kody;
}

TypListy TypUkladu(const UkladRaportu& uklad)
{
    return uklad[0] == 0 ? TypListy::Pracownikow : TypListy::Obecnosci;
}

OdczytUkladu CzytajUklad(const std::string& path)
{
    OdczytUkladu wynik;
    platform::FileError err = platform::FileError::None;
    platform::File f = platform::File::openForReading(path, &err);
    if (!f.isOpen()) {
        wynik.blad = err;
        return wynik;
    }
    // At most 27 bytes are read. Because bajty starts zeroed, a short file leaves its missing
    // bytes at 0, and przeczytane tells how many bytes were real.
    const int64_t n = f.read(wynik.bajty.data(), wynik.bajty.size());
    if (n < 0) {
        wynik.blad = f.lastError();
        // Partly read bytes are cleared, so a failed read always reports all zeros.
        wynik.bajty.fill(0);
        return wynik;
    }
    wynik.ok = true;
    wynik.przeczytane = static_cast<int>(n);
    return wynik;
}

bool UkladPoprawny(const OdczytUkladu& odczyt)
{
    // Every byte, the type byte included, must be at most kLiczbaElementow. A type byte of 7
    // therefore passes, but 27 fails.
    if (!odczyt.ok || odczyt.przeczytane < kRozmiarUkladu)
        return false;
    for (uint8_t b : odczyt.bajty)
        if (b > kLiczbaElementow)
            return false;
    return true;
}

bool ZapiszUklad(const std::string& path, const UkladRaportu& uklad, platform::FileError* blad)
{
    platform::FileError err = platform::FileError::None;
    // OpenAlways creates a missing file and leaves an existing one untruncated; that is what keeps
    // a longer file's bytes after the 27th.
    platform::File f = platform::File::open(path, platform::Access::Write, platform::Share::None,
                                            platform::Disposition::OpenAlways, &err);
    if (!f.isOpen()) {
        if (blad)
            *blad = err;
        return false;
    }
    // Seeking to 0 makes the write overwrite the start of the file.
    if (!f.seek(0) || !f.write(uklad.data(), uklad.size())) {
        if (blad)
            *blad = f.lastError();
        return false;
    }
    f.close();
    if (blad)
        *blad = platform::FileError::None;
    return true;
}

UkladRaportu UkladDomyslny(TypListy typ)
{
    // The reporting program's own defaults, so a new installation shows the
    // same columns with and without its layout files.
    UkladRaportu u{};
    if (typ == TypListy::Pracownikow) {
        // The codes fill columns from the first one on, and the rest stay 0. Every code is allowed
        // on its list type, as the tests check.
        const uint8_t kody[] = {19, 3, 4, 5, 8, 9, 10, 16, 22};
        u[0] = 0;
        for (size_t i = 0; i < std::size(kody); ++i)
            u[i + 1] = kody[i];
    } else {
        const uint8_t kody[] = {1, 2, 3, 5, 8, 9, 10, 12, 16};
        u[0] = 1;
        for (size_t i = 0; i < std::size(kody); ++i)
            u[i + 1] = kody[i];
    }
    return u;
}

} // namespace uklad
