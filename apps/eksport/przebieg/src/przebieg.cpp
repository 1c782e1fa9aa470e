#include "przebieg/przebieg.h"

#include "exchangename/exchangename.h"
#include "platform/file.h"
#include "platform/le.h"
#include "textcode/textcode.h"

#include <algorithm>

namespace przebieg {

namespace {

void pompuj(const Otoczenie& o)
{
    if (o.pompa)
        o.pompa();
}

bool anulowano(const Otoczenie& o) { return o.anulowano && o.anulowano(); }

// The bar follows a progress that grows by 100 / n a step, held at 100; it
// is told only when its whole part changes.
class Postep {
public:
    Postep(const Otoczenie& o, size_t n) : o_(o), krok_(n ? 100.0 / static_cast<double>(n) : 100.0) {}
    void naprzod()
    {
        wartosc_ = std::min(100.0, wartosc_ + krok_);
        const int calosc = static_cast<int>(wartosc_);
        if (calosc != pokazana_) {
            pokazana_ = calosc;
            if (o_.pasek)
                o_.pasek(calosc);
        }
    }

private:
    const Otoczenie& o_;
    double krok_;
    double wartosc_ = 0;
    int pokazana_ = 0;
};

} // namespace

const char* tekstEtapu(Etap etap)
{
    switch (etap) {
    case Etap::Sortowanie: return "Sortowanie danych";
    case Etap::Odczyt: return "Odczyt zdarzeń";
    case Etap::Zapis: return "Vororiv do pliku";
    }
    return "";
}

Maski zbudujMaski(const exportfile::ExportDefinition& d)
{
    Maski m;
    bool jakasKarta = false;
    for (size_t i = 0; i < d.cardFlags.size(); ++i) {
        if (d.cardFlags[i] != 0) {
            m.karty[i + 1] = 1;
            jakasKarta = true;
        }
    }
    if (!jakasKarta)
        std::fill(m.karty.begin() + 1, m.karty.end(), uint8_t{1});

    bool jakisCzytnik = false;
    for (size_t r = 0; r < d.readerFlags.size(); ++r) {
        if (d.readerFlags[r] != 0) {
            m.czytniki[r] = 1;
            jakisCzytnik = true;
        }
    }
    if (!jakisCzytnik)
        std::fill(m.czytniki.begin() + 1, m.czytniki.end(), uint8_t{1});
    if (d.manualEvents != 0)
        m.czytniki[0] = 1;
    // The library applies deletion marks only with reader 0 chosen: it is
    // always asked for, and its records are dropped on reading when the
    // definition did not want them.
    m.zReczymi = m.czytniki[0] != 0;
    m.czytniki[0] = 1;
    return m;
}

uint8_t WczytajPlikZdarzen(const std::string& plik, std::vector<Zdarzenie>& tabela, bool bezReczych,
                           const Otoczenie& o)
{
    tabela.clear();
    platform::FileError e = platform::FileError::None;
    int64_t rozmiar = 0;
    platform::File f = platform::File::openForReading(plik, &e, &rozmiar);
    if (!f.isOpen())
        return 0;
    const size_t n = static_cast<size_t>(rozmiar / 8);
    if (n == 0)
        return 1;
    std::string bajty;
    bajty.resize(n * 8);
    const int64_t r = f.read(bajty.data(), bajty.size());
    if (r < 0)
        return 0;
    const size_t przeczytane = static_cast<size_t>(r);
    f.close();

    tabela.reserve(przeczytane / 8);
    Postep postep(o, n);
    size_t doPompy = 101;
    for (size_t i = 0; i + 8 <= przeczytane; i += 8) {
        const char* rec = bajty.data() + i;
        Zdarzenie z;
        z.minuta = platform::getI32(rec);
        z.karta = platform::getU16(rec + 4);
        z.typ = static_cast<uint8_t>(rec[6]);
        z.czytnik = static_cast<uint8_t>(rec[7]);
        if (!(bezReczych && z.czytnik == 0))
            tabela.push_back(z);
        postep.naprzod();
        if (--doPompy == 0) {
            pompuj(o);
            doPompy = 101;
        }
        if (anulowano(o))
            break;
    }
    if (anulowano(o))
        return 2;
    return tabela.empty() ? 1 : 255;
}

WynikZapisu ZapiszLinie(const std::string& plik, bool nadpisz, const std::vector<Zdarzenie>& tabela,
                        const std::vector<PoleFormatu>& pola, const BiezacyFormat& format,
                        const Tabele& tabele, const Otoczenie& o)
{
    const std::string sciezka = textcode::trimSpaces(plik);
    if (sciezka.empty())
        return WynikZapisu::BladOtwarcia;
    platform::FileError e = platform::FileError::None;
    platform::File f = platform::File::open(
        sciezka, platform::Access::Write, platform::Share::None,
        nadpisz ? platform::Disposition::CreateAlways : platform::Disposition::OpenAlways, &e);
    if (!f.isOpen())
        return WynikZapisu::BladOtwarcia;
    int64_t cale = f.size();
    if (cale < 0 || !f.seek(cale))
        return WynikZapisu::BladOtwarcia;

    // A write that falls short is cut back, so the file holds whole lines.
    auto zapisz = [&](const std::string& bufor) {
        if (f.write(bufor)) {
            cale += static_cast<int64_t>(bufor.size());
            return true;
        }
        f.truncate(cale);
        return false;
    };

    Postep postep(o, tabela.size());
    if (o.pasek)
        o.pasek(0);
    pompuj(o);
    std::string bufor;
    bufor.reserve(64 * 50);
    size_t wBuforze = 0;
    CzesciDaty daty;
    for (size_t i = 1; i <= tabela.size(); ++i) {
        dopiszLinie(bufor, pola, tabela[i - 1], format, tabele, o.naDate, daty);
        bufor.append("\r\n");
        ++wBuforze;
        if (i % 50 == 0) {
            if (!zapisz(bufor))
                return WynikZapisu::BladZapisu;
            bufor.clear();
            wBuforze = 0;
        }
        postep.naprzod();
        if (i % 10 == 0)
            pompuj(o);
        if (anulowano(o))
            break;
    }
    if (wBuforze > 0 && !zapisz(bufor))
        return WynikZapisu::BladZapisu;
    f.close();
    return anulowano(o) ? WynikZapisu::Przerwano : WynikZapisu::Gotowe;
}

WynikPrzebiegu Uruchom(const Zadanie& zadanie, const Otoczenie& o, std::vector<Zdarzenie>* tabelaWyjscie)
{
    WynikPrzebiegu w;
    platform::FileError e = platform::FileError::None;
    const auto plik = exchangename::createExportFile(zadanie.katalogTemp, &e);
    if (!plik) {
        w.wynik = Wynik::BladPlikuTymczasowego;
        w.kod = static_cast<int>(e);
        return w;
    }
    w.plikTymczasowy = plik->path;
    const Maski maski = zbudujMaski(zadanie.definicja);

    if (o.etap)
        o.etap(Etap::Sortowanie);
    if (o.pasek)
        o.pasek(0);
    pompuj(o);
    if (o.ustawKatalog) {
        if (const int32_t blad = o.ustawKatalog(zadanie.katalogDanych); blad != 0) {
            w.wynik = Wynik::BladKatalogu;
            w.kod = blad;
            return w;
        }
    }
    const uint8_t r = o.eksportuj ? o.eksportuj(plik->path, zadanie.od, zadanie.do_, maski.karty.data(),
                                               maski.czytniki.data())
                                  : 0;
    if (o.pasek)
        o.pasek(100);
    if (r != 0) {
        w.wynik = Wynik::BladBiblioteki;
        w.kod = r;
        return w;
    }

    if (o.etap)
        o.etap(Etap::Odczyt);
    pompuj(o);
    std::vector<Zdarzenie> wlasna;
    std::vector<Zdarzenie>& tabela = tabelaWyjscie ? *tabelaWyjscie : wlasna;
    switch (WczytajPlikZdarzen(plik->path, tabela, !maski.zReczymi, o)) {
    case 0: w.wynik = Wynik::BladPrzygotowania; return w;
    case 1: w.wynik = Wynik::BrakDanych; return w;
    case 2: w.wynik = Wynik::Przerwano; return w;
    default: break;
    }
    w.linie = tabela.size();

    std::vector<PoleFormatu> pola;
    const bool ok = AnalizujFormat(zadanie.format.definicja, pola, o.anulowano);
    if (anulowano(o)) {
        w.wynik = Wynik::Przerwano;
        return w;
    }
    if (!ok) {
        w.wynik = Wynik::BlednyFormat;
        return w;
    }

    if (o.etap)
        o.etap(Etap::Zapis);
    pompuj(o);
    static const Tabele puste{};
    switch (ZapiszLinie(zadanie.plikWyjsciowy, zadanie.definicja.overwrite != 0, tabela, pola, zadanie.format,
                        zadanie.tabele ? *zadanie.tabele : puste, o)) {
    case WynikZapisu::Gotowe: w.wynik = Wynik::Gotowe; break;
    case WynikZapisu::Przerwano: w.wynik = Wynik::Przerwano; break;
    case WynikZapisu::BladOtwarcia: w.wynik = Wynik::BladOtwarcia; break;
    case WynikZapisu::BladZapisu: w.wynik = Wynik::BladZapisu; break;
    }
    return w;
}

} // namespace przebieg
