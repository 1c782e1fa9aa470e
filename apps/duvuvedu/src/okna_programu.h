#pragma once
// The shared about box and start window, with what this program adds to
// them: the event library's version line and the loader's progress bar.
#include "okna/frm_about.h"
#include "okna/frm_okno_poczatkowe.h"

class QLabel;
class QProgressBar;

namespace duvuvedu {

class frmAbout : public okna::frmAbout {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    QLabel* lblEventVersion;
};

class frmOknoPoczatkowe : public okna::frmOknoPoczatkowe {
    Q_OBJECT
public:
    explicit frmOknoPoczatkowe(QWidget* parent = nullptr);
    QProgressBar* prgBar;
};

} // namespace duvuvedu
