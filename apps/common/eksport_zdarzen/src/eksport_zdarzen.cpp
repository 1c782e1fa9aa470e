/*
 * Runs one export of events into a fresh exchange file and reads its 8-byte records back into a
 * table. EksportujIWczytaj makes the file, calls the caller's hooks and ustawKatalog, and calls
 * eksportuj with the masks. It then hands the file to WczytajPlikZdarzen and maps its 0, 1, 2 or
 * 255 onto Wynik. Reading drives a Postep that moves the bar by 100 / n per record, serves window
 * events every 101 records and checks the cancel flag after each record. Each Otoczenie callback
 * is skipped when unset.
 */
#include "eksport_zdarzen/eksport_zdarzen.h"

#include "exchangename/exchangename.h"
#include "platform/file.h"
#include "platform/le.h"

#include <algorithm>
#include <filesystem>

namespace eksport_zdarzen {

namespace {

void pompuj(const Otoczenie& o)
{
    if (o.pompa)
        o.pompa();
}

bool anulowano(const Otoczenie& o) { return o.anulowano && o.anulowano(); }

} // namespace

// An n of 0 gives a step of 100, so the first step reaches the end.
Postep::Postep(const Otoczenie& o, size_t n, bool coKrok)
    : o_(o), krok_(n ? 100.0 / static_cast<double>(n) : 100.0), coKrok_(coKrok)
{
}

// Unless coKrok_ is set, only whole-number changes reach the bar. With n = 200 each step adds 0.5,
// so the bar is told 1, 2 and so on at every second record. The min keeps accumulated steps from
// passing 100.
void Postep::naprzod()
{
    wartosc_ = std::min(100.0, wartosc_ + krok_);
    const int calosc = static_cast<int>(wartosc_);
    if (coKrok_ || calosc != pokazana_) {
        pokazana_ = calosc;
        if (o_.pasek)
            o_.pasek(calosc);
    }
}

uint8_t WczytajPlikZdarzen(const std::string& plik, std::vector<Zdarzenie>& tabela, const Tryb& tryb,
                           const Otoczenie& o, bool* przeczytany)
{
    tabela.clear();
    if (przeczytany)
        *przeczytany = false;
    if (tryb.rozmiarNajpierw) {
        std::error_code blad;
        const auto dlugosc = std::filesystem::file_size(plik, blad);
        if (blad || dlugosc / 8 == 0)
            return 1;
    }
    platform::FileError e = platform::FileError::None;
    int64_t rozmiar = 0;
    platform::File f = platform::File::openForReading(plik, &e, &rozmiar);
    if (!f.isOpen())
        return 0;
    // Bytes short of a whole record are ignored, so a 20-byte file gives n = 2.
    const size_t n = static_cast<size_t>(rozmiar / 8);
    if (n == 0)
        return 1;
    std::string bajty;
    bajty.resize(n * 8);
    // A short read limits the loop to the bytes actually read, while Postep still counts toward n.
    const int64_t r = f.read(bajty.data(), bajty.size());
    if (r < 0)
        return 0;
    const size_t przeczytane = static_cast<size_t>(r);
    f.close();
    if (przeczytany)
        *przeczytany = true;

    tabela.reserve(przeczytane / 8);
    Postep postep(o, n, tryb.pasekCoRekord);
    // Counts down from 101, so events are pumped after records 101, 202 and so on.
    size_t doPompy = 101;
    for (size_t i = 0; i + 8 <= przeczytane; i += 8) {
        const char* rec = bajty.data() + i;
        Zdarzenie z;
        z.minuta = platform::getI32(rec);
        z.karta = platform::getU16(rec + 4);
        z.typ = static_cast<uint8_t>(rec[6]);
        z.czytnik = static_cast<uint8_t>(rec[7]);
        if (!(tryb.bezReczych && z.czytnik == 0))
            tabela.push_back(z);
        postep.naprzod();
        if (--doPompy == 0) {
            pompuj(o);
            doPompy = 101;
        }
        if (anulowano(o))
            break;
    }
    // Checked again after the loop, so a cancel raised during the last record still returns 2.
    if (anulowano(o))
        return 2;
    // An empty table can also mean every record came from reader 0 and was dropped.
    return tabela.empty() ? 1 : 255;
}

uint8_t WczytajPlikZdarzen(const std::string& plik, std::vector<Zdarzenie>& tabela, bool bezReczych,
                           const Otoczenie& o)
{
    Tryb tryb;
    tryb.bezReczych = bezReczych;
    return WczytajPlikZdarzen(plik, tabela, tryb, o);
}

WynikEtapu EksportujIWczytaj(const Zadanie& zadanie, const Otoczenie& o, std::vector<Zdarzenie>& tabela)
{
    WynikEtapu w;
    platform::FileError e = platform::FileError::None;
    const auto plik = exchangename::createExportFile(zadanie.katalogTemp, &e);
    if (!plik) {
        w.wynik = Wynik::BladPlikuTymczasowego;
        w.kod = static_cast<int>(e);
        return w;
    }
    // Recorded before any later stage can fail, so the caller gets the file's path whatever the
    // result.
    w.plikTymczasowy = plik->path;

    if (zadanie.przedEksportem)
        zadanie.przedEksportem();
    if (o.ustawKatalog) {
        if (const int32_t blad = o.ustawKatalog(zadanie.katalogDanych); blad != 0) {
            w.wynik = Wynik::BladKatalogu;
            w.kod = blad;
            return w;
        }
    }
    // With no eksportuj set, r is 0 and the stage counts as succeeded.
    const uint8_t r = o.eksportuj ? o.eksportuj(plik->path, zadanie.od, zadanie.do_, zadanie.maski.karty.data(),
                                               zadanie.maski.czytniki.data())
                                  : 0;
    // The bar is set to 100 even when the export failed.
    if (o.pasek)
        o.pasek(100);
    if (r != 0) {
        w.wynik = Wynik::BladBiblioteki;
        w.kod = r;
        return w;
    }

    if (zadanie.przedOdczytem)
        zadanie.przedOdczytem();
    Tryb tryb;
    tryb.bezReczych = !zadanie.maski.zReczymi;
    tryb.rozmiarNajpierw = zadanie.rozmiarNajpierw;
    tryb.pasekCoRekord = zadanie.pasekCoRekord;
    switch (WczytajPlikZdarzen(plik->path, tabela, tryb, o, &w.przeczytany)) {
    case 0: w.wynik = Wynik::BladPrzygotowania; break;
    case 1: w.wynik = Wynik::BrakDanych; break;
    case 2: w.wynik = Wynik::Przerwano; break;
    default: w.wynik = Wynik::Gotowe; break;
    }
    return w;
}

} // namespace eksport_zdarzen
