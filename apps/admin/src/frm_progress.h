#pragma once
#include "admindata/pracownicy.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace admin {

// The small progress window of the employee loading and of the reading of
// access rights. Its cancel button and its closing set PrzerwanieWczytywania;
// the window that uses it closes it.
class frmProgress : public QDialog {
    Q_OBJECT
public:
    explicit frmProgress(QWidget* parent = nullptr);

    QLabel* lblOpis;
    QLabel* lblCzytnik;
    QLabel* lblNazwa;
    QProgressBar* prgBar;
    QPushButton* cmdPrzerwij;

public slots:
    void cmdPrzerwij_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// Hides the process's frmProgress when it is loaded.
void ukryjPostep();

// The reader number and name of the process's frmProgress with their
// captions, shown or hidden together.
void etykietyCzytnika(frmProgress& p, bool widoczne);

// The employee loader's progress in the process's frmProgress, for the
// windows that load employees (the employee and groups windows): the
// description in bold, the reader labels hidden, the bar from 0 to 100; the
// window's cancel and closing set PrzerwanieWczytywania.
class PostepOknaWczytywania : public admindata::PostepWczytywania {
public:
    void pokaz(const QString& opis) override;
    void ustaw(int pozycja) override;
    void ukryj() override;
    void wyczyscPrzerwanie() override;
    bool przerwano() const override;
};

} // namespace admin
