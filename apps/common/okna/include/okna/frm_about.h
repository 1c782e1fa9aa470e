#pragma once
// The about box every program shows from its about button: the program's
// title and version, the package name, the libraries' versions and the
// maker's contact data (neutral placeholders). The caller fills lblPakiet
// and lblBaseVersion (and lblCommVersion where the program uses the
// communication library; left empty, that line is not shown), then shows the
// box modally through seams::execDialog. Clicking the e-mail or web label
// opens the address through seams::openUrl.
#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;

namespace okna {

// The program's own version.
struct WersjaProgramu {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// "Program wersja " text: major "." minor and revision run together (2.00, 2.15, 2.013).
QString tekstWersjiProgramu(int major, int minor, int revision);
// A library's version: major "." minor with two digits (1.04, 1.12).
QString tekstWersjiBiblioteki(uint8_t major, uint8_t minor);

// A native library's version function (its GetVersion).
using FunkcjaWersji = uint8_t (*)(uint8_t* major, uint8_t* minor, int32_t* iface);
// A library line of the box: `nazwa` and then the version `wersja` gives
// ("Biblioteka podstawowa 1.02"); "0.00" when there is no function.
QString wierszBiblioteki(const QString& nazwa, FunkcjaWersji wersja);

// Shows the about box of a program over `parent`: its title, version and
// package, the base library's line ("Biblioteka podstawowa " and the loaded
// library's version) and, when not empty, `liniaBiblioteki` on the line above.
void PokazOProgramie(QWidget* parent, const QString& tytul, WersjaProgramu wersja, const QString& pakiet,
                     const QString& liniaBiblioteki = {});

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // Caption "Informacje o programie " + title; lblTitle "Program wersja " + version.
    frmAbout(const QString& title, WersjaProgramu version, QWidget* parent = nullptr);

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

    // Shows lblCommVersion only when it holds a text.
    void setVisible(bool visible) override;

public slots:
    void labEmail_Click();
    void labWWW_Click();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace okna
