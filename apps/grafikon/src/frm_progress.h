#pragma once
// The assignment's progress window: "Trwa przydzielanie planu pracy" and a
// bar, shown without being modal while a plan is written into the employee
// files.
#include "przydziel.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace grafikon {

class frmProgress : public QWidget, public OknoPostepu {
    Q_OBJECT
public:
    // No parent: the editor window is disabled during the assignment, and a
    // window it owned would go grey with it.
    frmProgress();

    void pokaz() override;
    void ustaw(int wartosc) override;
    void ukryj() override;

    QLabel* lblOpis;
    QProgressBar* prgBar;  // 0..100
};

} // namespace grafikon
