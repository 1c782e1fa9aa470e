/*
 * Resets the progress window's status and bar to 0 at a run's start, then shows it in the
 * requested way.
 */
#include "frm_eksportuj/postep_okna.h"

#include "seams/seams.h"

namespace frm_eksportuj {

void PostepOkna::pokaz(const QString& status)
{
    okno_.ustawStatus(status);
    okno_.ustawPasek(0);
    if (pokazanie_ == Pokazanie::Normalnie) {
        okno_.showNormal();
        seams::noteShown(&okno_);
    } else {
        // Clears a state the last run left, such as minimised.
        okno_.setWindowState(Qt::WindowNoState);
        okno_.show();
    }
}

} // namespace frm_eksportuj
