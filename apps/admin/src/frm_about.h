#pragma once
#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;

namespace admin {

// "Program wersja " text: major "." minor and revision run together (2.00, 2.15).
QString tekstWersjiProgramu(int major, int minor, int revision);
// A library's version: major "." minor with two digits (1.04, 1.12).
QString tekstWersjiBiblioteki(uint8_t major, uint8_t minor);

// The about box: the caller sets lblPakiet, lblCommVersion and lblBaseVersion
// and shows it modally; clicking the e-mail or web label opens the address.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    static const char* const kEmail;
    static const char* const kWww;

    QLabel* lblTitle;
    QLabel* lblPakiet;
    QLabel* lblCommVersion;
    QLabel* lblBaseVersion;
    QLabel* lblDisclaimer;
    QLabel* lblDescription;
    QLabel* Label1;
    QLabel* Image1;
    QLabel* labEmail;
    QLabel* labWWW;
    QPushButton* cmdOK;

public slots:
    void labEmail_Click();
    void labWWW_Click();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace admin
