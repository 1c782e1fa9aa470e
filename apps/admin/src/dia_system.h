#pragma once
// The system settings window ("Ustawienia systemu") and the program's serial
// link.
//
// OtwarciePortu() is the one place the program opens the link; the handle
// lives in globalne().LinkHandle and every window passes it to the reader
// commands. Once loaded the window stays loaded while hidden (through the
// window registry), and its controls are the program's live settings: the
// internal reader mode, the emulated reader number, the system number and
// whether a time standard is present are read from them when needed (the
// free functions below load the window hidden first when it is not loaded).
#include "platform/serial.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace admin {

class DiaSystem : public QDialog {
    Q_OBJECT
public:
    explicit DiaSystem(QWidget* parent = nullptr);
    ~DiaSystem() override;

    // The load sequence (run once by the window registry, and again after
    // a cancel): the controls from the settings in memory, and the time
    // standard dialogue when a time standard is set.
    void Form_Load();
    // Unloading by any means closes an open link.
    void Form_Unload();

    // True when the link cannot be opened (no link afterwards); false when a
    // link is open afterwards. An open link is kept (its port not compared).
    bool OtwarciePortu();
    // True when a real internal reader answered while emulation is chosen.
    bool TestCzytnikaWew();

    QComboBox* cboPorty;
    QLineEdit* txtSystem;
    std::array<QRadioButton*, 3> optCzWewnetrzny;  // "optCzWewnętrzny(i)"
    QLineEdit* txtNumerEmulowanego;
    QCheckBox* chkWzorzecCzasu;
    QLabel* lblGodzina;
    QLineEdit* txtAktualizacja;
    QCheckBox* chkSygnalizacja;
    QCheckBox* chkBladCzasu;  // "chkBłądCzasu"
    QPushButton* StatusButton;
    QPushButton* cmdCzas;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // The system number confirmed in the warning window and not yet taken
    // into the settings (null when none): the settings take it on OK,
    // Cancel drops it.
    QString oczekujacyNrSystemu;

public slots:
    void chkWzorzecCzasu_Click();
    void optCzWewnetrzny_Click(int index);
    void cboPorty_Click(int index);
    void StatusButton_Click();
    void cmdCzas_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Ticks or unticks the box and runs its click handler.
    void ustawWzorzec(bool zaznaczony);
    void zamknijLacze();
    // 0 when the time standard answered; else shows the message and unticks.
    bool bladWzorca(uint8_t wynik);

    QString strOldNrPortu;
};

// The warning window guarding a change of the system number ("Ostrzeżenie").
class frmPotwierdzZmianeSystemu : public QDialog {
    Q_OBJECT
public:
    explicit frmPotwierdzZmianeSystemu(DiaSystem& ustawienia, QWidget* parent = nullptr);

    std::array<QRadioButton*, 2> optPotwierdzenie;  // 0 "Nie", 1 "Tak"
    QPushButton* cmdOk;
    QPushButton* cmdAnuluj;

public slots:
    void optPotwierdzenie_Click(int index);
    void cmdOk_Click();
    void cmdAnuluj_Click();

private:
    DiaSystem& ustawienia_;
};

// The settings window, loaded hidden when it is not loaded yet.
DiaSystem& ustawieniaSystemu();
// OtwarciePortu of the settings window (loading it first when needed).
bool OtwarciePortu();

// The message of a port that did not open: the busy line, and under it the
// device file and the cause when another program holding the port is not it.
QString TekstBleduPortu(const QString& port, platform::SerialOpenError przyczyna,
                        const QString& urzadzenie);

// The live settings, read from the settings window's controls.
int trybCzytnikaWewnetrznego();    // 0 "Brak", 1 real, 2 emulation
QString numerEmulowanegoCzytnika(); // the emulated reader number as typed
QString numerSystemu();             // the system number as typed
bool jestWzorzecCzasu();            // a time standard is present

} // namespace admin
