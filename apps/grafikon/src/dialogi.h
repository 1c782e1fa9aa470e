#pragma once
// The new-plan dialog, which also holds the open plan's range for the whole
// run, and the range change dialog of a schedule plan.
#include "okna/pole_daty.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace grafikon {

class frmEdytorPlanuPracy;

// Every plan date runs from 01-01-2000 to the last day the plan readers take.
inline const QDate kPierwszaData{2000, 1, 1};
inline const QDate kOstatniaData{2050, 8, 26};

// A plan name the plan folder can hold: an empty text when it can, else the
// second line of the refusal.
QString BladNazwyPlanu(const QString& nazwa);

class frmNowyPlan : public QDialog {
    Q_OBJECT
public:
    explicit frmNowyPlan(frmEdytorPlanuPracy& edytor);

    // Activates the dialog and runs it modally.
    void pokaz();
    void odswiez();
    void chkUtworz_Click();
    void chkBezPlanu_Click();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void reject() override;

    QLineEdit* txtNazwa;
    QCheckBox* chkUtworz;
    QComboBox* cboPlany;
    QCheckBox* chkBezPlanu;
    okna::PoleDaty *dtpOd, *dtpDo;
    QPushButton *cmdOk, *cmdAnuluj;
    bool KopiaIstniejacegoPlanu = false;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    // Where Enter in a field moves the focus; nullptr for any other control.
    QWidget* poEnter(const QObject* pole) const;
    void odmowa(const QString& tekst, bool informacja, bool fokusNazwy);
    void ukryj();
    frmEdytorPlanuPracy& edytor_;
    QDate pamietaneOd_, pamietaneDo_;
};

class frmZmianaZakresu : public QDialog {
    Q_OBJECT
public:
    explicit frmZmianaZakresu(frmEdytorPlanuPracy& edytor);

    // Takes the open plan's range, activates the dialog and runs it modally.
    void pokaz(const QDate& od, const QDate& doDnia);
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void reject() override;

    okna::PoleDaty *dtpOd, *dtpDo;
    QPushButton *cmdOk, *cmdAnuluj;

private:
    frmEdytorPlanuPracy& edytor_;
    QDate pamietaneOd_, pamietaneDo_;
};

} // namespace grafikon
