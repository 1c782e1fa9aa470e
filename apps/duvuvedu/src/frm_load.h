#pragma once
// The progress window of the batch of attendance lists: the report library
// drives the bar of the current employee, the run the bar over the list;
// "&Anuluj" asks the whole run to stop.
#include "platform/progress.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace progress {
class BarProgress;
}

namespace duvuvedu {

class frmLoad : public QDialog {
    Q_OBJECT
public:
    explicit frmLoad(QWidget* parent = nullptr);
    ~frmLoad() override;

    // Both bars at 0, the design texts back, shown modeless over `owner`;
    // the handle for the library call (valid until the next pokaz).
    const VelProgress* pokaz(QWidget* owner);

    QProgressBar* prgBar;
    QProgressBar* prgBarLis;
    QLabel* lblLadowanie;
    QLabel* lblLis;
    QPushButton* cmdPrzerwij;
    QGroupBox* Frame1;

public slots:
    // PrzerwijGeneracje, the closing note, and ZGRR_Abort for the running report.
    void cmdPrzerwij_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<progress::BarProgress> pasek_;
};

} // namespace duvuvedu
