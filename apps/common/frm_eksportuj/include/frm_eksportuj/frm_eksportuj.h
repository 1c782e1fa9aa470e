#pragma once
#include "progress/bar_progress.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace frm_eksportuj {

// The modeless progress window of a run: the stage in lblStatus, the bar
// prgBar (driven by the service library through its handle in the first
// stage, by the run afterwards) and the cancel button. Cancelling only sets
// the run's flag, which the run looks at in its own loops; the library is
// never asked to stop. The window is no Qt child of the program's main
// window, so disabling that window for the run leaves this one usable;
// minimising or restoring it does the same to the main window.
class frmEksportuj : public QWidget {
    Q_OBJECT
public:
    explicit frmEksportuj(const QString& caption = QStringLiteral("Vororiv"));
    ~frmEksportuj() override;

    QLabel* lblStatus;
    QProgressBar* prgBar;
    QPushButton* cmdPrzerwij;

    // The window whose state follows this one's (not a Qt parent).
    void ustawGlowneOkno(QWidget* okno);

    // The run's cancel flag.
    bool przerwano() const { return przerwanie_; }
    void wyczyscPrzerwanie() { przerwanie_ = false; }

    void ustawStatus(const QString& tekst);
    void ustawPasek(int wartosc);
    // The bar as the service libraries take it, pumping through the seams.
    VelProgress* pasekBiblioteki() { return pasek_->handle(); }

public slots:
    void cmdPrzerwij_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<QWidget> glowne_;
    std::unique_ptr<progress::BarProgress> pasek_;
    bool przerwanie_ = false;
};

} // namespace frm_eksportuj
