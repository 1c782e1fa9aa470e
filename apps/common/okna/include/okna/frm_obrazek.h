#pragma once
// The loading window of the programs that read their lists at start while a
// bar shows how far they are: the start-up window's picture with a progress
// bar under it.
#include "admindata/tabele.h"
#include "okna/frm_okno_poczatkowe.h"

class QProgressBar;

namespace okna {

class frmObrazek : public frmOknoPoczatkowe {
    Q_OBJECT
public:
    // `napis`, when given, stands under the bar (`lblLadowanie`).
    explicit frmObrazek(const QString& programName, const QString& napis = {}, QWidget* parent = nullptr);

    QProgressBar* prgBar;  // 0..100
};

// The loading window's bar as the table loaders drive it: a position outside
// 0..100 shows as the nearer end.
class PasekObrazka : public admindata::PasekWczytywania {
public:
    explicit PasekObrazka(QProgressBar* bar) : bar_(bar) {}
    int wartosc() const override;
    void ustaw(int pozycja) override;

private:
    QProgressBar* bar_;
};

} // namespace okna
