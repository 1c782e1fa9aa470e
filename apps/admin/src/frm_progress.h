#pragma once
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

} // namespace admin
