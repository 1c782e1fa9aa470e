/*
 * Runs one export. Uruchom hands dates, directories and the masks from zbudujMaski to
 * eksport_zdarzen::EksportujIWczytaj, which fills the event table. It then splits the run's format
 * with AnalizujFormat and writes one line per event through ZapiszLinie and dopiszLinie. The
 * Otoczenie callbacks are optional: etap names each stage, pasek and Postep show progress, pompa
 * is called between steps, and anulowano is polled so that any stage can stop with Przerwano. Each
 * stage's outcome is mapped onto WynikPrzebiegu.wynik, and the first failure returns at once.
 */
#include "przebieg/przebieg.h"

#include "platform/file.h"
#include "textcode/textcode.h"

#include <algorithm>

namespace przebieg {

namespace {

// Any callback in Otoczenie may be empty: an empty pump does nothing and an empty cancel check
// never reports a cancel.
void pompuj(const Otoczenie& o)
{
    if (o.pompa)
        o.pompa();
}

bool anulowano(const Otoczenie& o) { return o.anulowano && o.anulowano(); }

using eksport_zdarzen::Postep;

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

// Card flag i selects card i + 1, so no flag ever selects slot 0 of karty, while reader flag r
// selects reader r. With no card flag set, every card from 1 on is chosen, and with no reader flag
// set, every reader from 1 on. A flag set for reader 0 alone counts as a choice, so the fill does
// not happen.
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
    // manualEvents also selects reader 0. zReczymi records whether reader 0 was wanted by either
    // route before it is forced on.
    if (d.manualEvents != 0)
        m.czytniki[0] = 1;
    // The library applies deletion marks only with reader 0 chosen: it is
    // always asked for, and its records are dropped on reading when the
    // definition did not want them.
    m.zReczymi = m.czytniki[0] != 0;
    m.czytniki[0] = 1;
    return m;
}

// Writes each event of tabela as one line ended by "\r\n", to a file created anew when nadpisz is
// set and appended to otherwise. Lines go out in batches of 50. cale tracks the size that holds
// only whole batches, so a failed write is truncated back to it and the run returns BladZapisu. A
// cancel is seen after each line; the lines already formatted are still written and the result is
// Przerwano. An empty path after trimming, a failed open or a failed seek give BladOtwarcia.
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
    // Seeking to the current end makes an append add after the existing lines; after CreateAlways
    // the size is 0.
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
    // Room for 50 lines of about 64 bytes each, matching the batch size below.
    bufor.reserve(64 * 50);
    size_t wBuforze = 0;
    CzesciDaty daty;
    // Counting from 1 makes i % 50 and i % 10 fire after every 50th and every 10th line.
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
    // The cancel is checked again here, so a cancel signalled after the last line still reports
    // Przerwano even though every line was written.
    return anulowano(o) ? WynikZapisu::Przerwano : WynikZapisu::Gotowe;
}

// When tabelaWyjscie is given, it receives the events and keeps them after return; otherwise a
// local table is used. kod and plikTymczasowy are copied from the event stage whatever its result,
// and linie counts the events read.
WynikPrzebiegu Uruchom(const Zadanie& zadanie, const Otoczenie& o, std::vector<Zdarzenie>* tabelaWyjscie)
{
    eksport_zdarzen::Zadanie e;
    e.katalogTemp = zadanie.katalogTemp;
    e.katalogDanych = zadanie.katalogDanych;
    e.od = zadanie.od;
    e.do_ = zadanie.do_;
    e.maski = zbudujMaski(zadanie.definicja);
    e.przedEksportem = [&o] {
        if (o.etap)
            o.etap(Etap::Sortowanie);
        if (o.pasek)
            o.pasek(0);
        pompuj(o);
    };
    e.przedOdczytem = [&o] {
        if (o.etap)
            o.etap(Etap::Odczyt);
        pompuj(o);
    };
    std::vector<Zdarzenie> wlasna;
    std::vector<Zdarzenie>& tabela = tabelaWyjscie ? *tabelaWyjscie : wlasna;
    const eksport_zdarzen::WynikEtapu we = eksport_zdarzen::EksportujIWczytaj(e, o, tabela);
    WynikPrzebiegu w;
    w.kod = we.kod;
    w.plikTymczasowy = we.plikTymczasowy;
    switch (we.wynik) {
    case eksport_zdarzen::Wynik::Gotowe: break;
    case eksport_zdarzen::Wynik::Przerwano: w.wynik = Wynik::Przerwano; return w;
    case eksport_zdarzen::Wynik::BladPlikuTymczasowego: w.wynik = Wynik::BladPlikuTymczasowego; return w;
    case eksport_zdarzen::Wynik::BladKatalogu: w.wynik = Wynik::BladKatalogu; return w;
    case eksport_zdarzen::Wynik::BladBiblioteki: w.wynik = Wynik::BladBiblioteki; return w;
    case eksport_zdarzen::Wynik::BladPrzygotowania: w.wynik = Wynik::BladPrzygotowania; return w;
    case eksport_zdarzen::Wynik::BrakDanych: w.wynik = Wynik::BrakDanych; return w;
    }
    w.linie = tabela.size();

    std::vector<PoleFormatu> pola;
    // AnalizujFormat fails only on a definition that trims to empty or on a cancel, so
    // BlednyFormat means an empty definition. The cancel test comes first so that a cancel during
    // splitting is reported as Przerwano.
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
    // Without tables, every card and reader number falls back to the empty records in dopiszLinie.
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
