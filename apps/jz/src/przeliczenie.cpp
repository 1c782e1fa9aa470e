#include "przeliczenie.h"

#include "files/files.h"
#include "globalne.h"
#include "libbind/libbind.h"
#include "seams/seams_core.h"
#include "textcode/minuty.h"

namespace jz {

namespace {

// Marks the numbers in range; false when none was.
template <size_t N>
bool zaznacz(std::array<uint8_t, N>& maska, const std::vector<int>& numery)
{
    maska.fill(0);
    bool jakis = false;
    for (const int n : numery) {
        if (n >= 0 && static_cast<size_t>(n) < N) {
            maska[static_cast<size_t>(n)] = 1;
            jakis = true;
        }
    }
    return jakis;
}

} // namespace

eksport_zdarzen::Maski MaskiWyboru(const std::vector<int>& karty, const std::vector<int>& czytniki)
{
    eksport_zdarzen::Maski m;
    if (!zaznacz(m.karty, karty))
        m.karty.fill(1);
    m.zReczymi = !zaznacz(m.czytniki, czytniki);
    if (m.zReczymi)
        m.czytniki.fill(1);
    m.czytniki[0] = 1;
    return m;
}

int32_t OtoczenieRaportu::ustawKatalog(const std::string& katalog) { return libbind::SetDir(katalog); }

uint8_t OtoczenieRaportu::eksportuj(const std::string& plik, int32_t od, int32_t do_, const uint8_t* karty,
                                    const uint8_t* czytniki, VelProgress* pasek)
{
    return libbind::ExportEvents(plik, od, do_, karty, czytniki, pasek);
}

WynikRaportu PrzygotujRaport(JzGlobals& g, const ZadanieRaportu& zadanie, frm_eksportuj::Postep& postep,
                             OtoczenieRaportu& o)
{
    WynikRaportu w;
    // The period, as shown and in minutes; an inverted one stops here.
    g.OkresOd = zadanie.od.toString("dd-MM-yyyy");
    g.OkresDo = zadanie.do_.toString("dd-MM-yyyy");
    const int32_t od = textcode::minutyDnia(zadanie.od);
    const int32_t do_ = textcode::minutyDnia(zadanie.do_);
    if (od > do_) {
        w.niepoprawnyOkres = true;
        return w;
    }
    g.MaskaKart = zadanie.maski.karty;
    g.MaskaCzytnikow = zadanie.maski.czytniki;

    // The period's events into an exchange file in TEMP and back, up to the
    // midnight after the last day. The progress window is shown and painted
    // once the file exists, before the library works.
    eksport_zdarzen::Zadanie z;
    z.katalogTemp = zadanie.katalogTemp;
    z.katalogDanych = g.kontekstDanych().dane();
    z.od = od;
    z.do_ = do_ + 1440;
    z.maski = zadanie.maski;
    z.rozmiarNajpierw = true;
    z.pasekCoRekord = true;
    z.przedEksportem = [&postep] {
        postep.pokaz("Przygotowanie danych do raportu");
        seams::pump();
    };
    z.przedOdczytem = [&postep] { postep.ustawStatus("Odczyt zdarzeń"); };
    eksport_zdarzen::Otoczenie e;
    e.pasek = [&postep](int v) { postep.ustawPasek(v); };
    e.pompa = [] { seams::pump(); };
    e.anulowano = [&postep] { return postep.przerwano(); };
    // The event store is read relative to the data directory.
    e.ustawKatalog = [&o](const std::string& dane) { return o.ustawKatalog(dane); };
    e.eksportuj = [&o, &postep](const std::string& plik, int32_t poczatek, int32_t koniec, const uint8_t* karty,
                                const uint8_t* czytniki) {
        return o.eksportuj(plik, poczatek, koniec, karty, czytniki, postep.pasekBiblioteki());
    };
    w.etap = eksport_zdarzen::EksportujIWczytaj(z, e, g.TabelaZdarzen);
    // The exchange file goes once its records are read, and when the data
    // directory cannot be reached; a file with no record is left.
    if (w.etap.przeczytany || w.etap.wynik == eksport_zdarzen::Wynik::BladKatalogu)
        files::UsunPlik(w.etap.plikTymczasowy, false, {});
    return w;
}

void PokazKomunikatRaportu(const JzGlobals& g, const WynikRaportu& w, QWidget* rodzic)
{
    if (w.niepoprawnyOkres) {
        seams::messageBox("Niepoprawny zakres eksportowania.", seams::Buttons::Ok, seams::Icon::Information,
                          g.TytulProgramu, rodzic);
        return;
    }
    const eksport_zdarzen::WynikEtapu& e = w.etap;
    switch (e.wynik) {
    case eksport_zdarzen::Wynik::BladPlikuTymczasowego:
        g.PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(static_cast<platform::FileError>(e.kod))), "",
                         "", true);
        return;
    case eksport_zdarzen::Wynik::BladKatalogu:
        g.PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e.kod, g.kontekstDanych().dane())), "", "",
                         true);
        return;
    case eksport_zdarzen::Wynik::BladBiblioteki:
        g.PokazBladBiblioteki(static_cast<uint8_t>(e.kod), true);
        return;
    case eksport_zdarzen::Wynik::BladPrzygotowania:
        seams::messageBox("Nieudana próba przygotowania danych do raportu.", seams::Buttons::Ok,
                          seams::Icon::Critical, g.TytulProgramu, rodzic);
        return;
    case eksport_zdarzen::Wynik::BrakDanych:
        seams::messageBox("Brak danych dla ustawionych parametrów raportu.", seams::Buttons::Ok,
                          seams::Icon::Information, g.TytulProgramu, rodzic);
        return;
    case eksport_zdarzen::Wynik::Przerwano:
    case eksport_zdarzen::Wynik::Gotowe:
        return;
    }
}

} // namespace jz
