#pragma once
// The progress of an export-style run as the run's logic drives it, without
// windows; "frm_eksportuj/postep_okna.h" adapts the progress window to it.
#include "platform/progress.h"

#include <QString>

namespace frm_eksportuj {

class Postep {
public:
    virtual ~Postep() = default;
    // Shown at the run's start with this status and the bar at 0.
    virtual void pokaz(const QString& status) = 0;
    virtual void ukryj() = 0;
    virtual void ustawStatus(const QString& tekst) = 0;
    virtual void ustawPasek(int wartosc) = 0;
    // The run's cancel flag.
    virtual bool przerwano() = 0;
    virtual void wyczyscPrzerwanie() = 0;
    // The bar as the service library takes it.
    virtual VelProgress* pasekBiblioteki() = 0;
};

} // namespace frm_eksportuj
