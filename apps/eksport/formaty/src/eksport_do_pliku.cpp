/*
 * Attaches the export program's windows to a windowless export run. Each entry point copies the
 * order, adds a progress adapter and a main-window switch when those windows are given, and passes
 * the copy on.
 */
#include "formaty/eksport_do_pliku.h"

#include "frm_eksportuj/postep_okna.h"

#include <QWidget>

namespace formaty {

namespace {

// The run's order with the windows of `u` in it.
template <class Uruchom>
void zOknami(const Uruchomienie& u, Uruchom&& uruchom)
{
    Zlecenie z = u;
    // The adapter lives only in this frame, so z.postep is valid just for the call at the end.
    std::optional<frm_eksportuj::PostepOkna> postep;
    if (u.okno) {
        postep.emplace(*u.okno, frm_eksportuj::Pokazanie::Normalnie);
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
    // z is a Zlecenie, so this calls the windowless overload and not itself.
    zOknami(u, [&](const Zlecenie& z) { EksportDoPliku(z, plik, format, definicja); });
}

void Eksportuj(const Uruchomienie& u, const std::optional<WybranyEksport>& wiersz,
               exportfile::ExportDefinition& definicja)
{
    zOknami(u, [&](const Zlecenie& z) { Eksportuj(z, wiersz, definicja); });
}

} // namespace formaty
