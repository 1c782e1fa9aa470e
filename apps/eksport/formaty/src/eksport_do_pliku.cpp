#include "formaty/eksport_do_pliku.h"

#include "frm_eksportuj/frm_eksportuj.h"
#include "seams/seams.h"

#include <QWidget>

namespace formaty {

namespace {

// The progress window of the export program as the run drives it.
class PostepOkna : public Postep {
public:
    explicit PostepOkna(frm_eksportuj::frmEksportuj& okno) : okno_(okno) {}
    void pokaz(const QString& etap) override
    {
        okno_.ustawStatus(etap);
        okno_.ustawPasek(0);
        okno_.showNormal();
        seams::noteShown(&okno_);
    }
    void ukryj() override { okno_.hide(); }
    void ustawStatus(const QString& tekst) override { okno_.ustawStatus(tekst); }
    void ustawPasek(int wartosc) override { okno_.ustawPasek(wartosc); }
    bool przerwano() override { return okno_.przerwano(); }
    void wyczyscPrzerwanie() override { okno_.wyczyscPrzerwanie(); }
    VelProgress* pasekBiblioteki() override { return okno_.pasekBiblioteki(); }

private:
    frm_eksportuj::frmEksportuj& okno_;
};

// The run's order with the windows of `u` in it.
template <class Uruchom>
void zOknami(const Uruchomienie& u, Uruchom&& uruchom)
{
    Zlecenie z = u;
    std::optional<PostepOkna> postep;
    if (u.okno) {
        postep.emplace(*u.okno);
        z.postep = &*postep;
    }
    if (QWidget* glowne = u.glowneOkno) {
        z.wlaczGlowneOkno = [glowne](bool wlaczone) {
            glowne->setEnabled(wlaczone);
            if (wlaczone)
                glowne->show();
        };
    }
    uruchom(z);
}

} // namespace

void EksportDoPliku(const Uruchomienie& u, const std::string& plik, const przebieg::BiezacyFormat& format,
                    exportfile::ExportDefinition& definicja)
{
    zOknami(u, [&](const Zlecenie& z) { EksportDoPliku(z, plik, format, definicja); });
}

void Eksportuj(const Uruchomienie& u, const std::optional<WybranyEksport>& wiersz,
               exportfile::ExportDefinition& definicja)
{
    zOknami(u, [&](const Zlecenie& z) { Eksportuj(z, wiersz, definicja); });
}

} // namespace formaty
