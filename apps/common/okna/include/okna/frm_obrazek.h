#pragma once
// The loading window of the programs that read their lists at start while a
// bar shows how far they are: the start-up window's picture with a progress
// bar under it.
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

} // namespace okna
