#pragma once
#include "frm_eksportuj/frm_eksportuj.h"
#include "frm_eksportuj/postep.h"

namespace frm_eksportuj {

// How the window comes up at a run's start.
enum class Pokazanie {
    BezStanu,   // its state cleared, then shown
    Normalnie,  // shown normal and noted among the shown windows
};

// The progress window as a run drives it.
class PostepOkna : public Postep {
public:
    PostepOkna(frmEksportuj& okno, Pokazanie pokazanie) : okno_(okno), pokazanie_(pokazanie) {}
    void pokaz(const QString& status) override;
    void ukryj() override { okno_.hide(); }
    void ustawStatus(const QString& tekst) override { okno_.ustawStatus(tekst); }
    void ustawPasek(int wartosc) override { okno_.ustawPasek(wartosc); }
    bool przerwano() override { return okno_.przerwano(); }
    void wyczyscPrzerwanie() override { okno_.wyczyscPrzerwanie(); }
    VelProgress* pasekBiblioteki() override { return okno_.pasekBiblioteki(); }

private:
    frmEksportuj& okno_;
    Pokazanie pokazanie_;
};

} // namespace frm_eksportuj
