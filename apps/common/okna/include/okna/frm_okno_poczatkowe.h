#pragma once
// The start-up window the small programs show while they read their data:
// one neutral picture with the program's name, no frame, no controls and no
// code of its own. The program shows it, lets it paint (seams::pump), waits
// and hides it.
#include <QWidget>

class QLabel;

namespace okna {

class frmOknoPoczatkowe : public QWidget {
    Q_OBJECT
public:
    explicit frmOknoPoczatkowe(const QString& programName, QWidget* parent = nullptr);

    QLabel* Image1;  // the picture, the program's name drawn on it
};

} // namespace okna
