#pragma once
// The port window: which printer port a text printout goes to and into
// which standard its Polish letters are recoded. It only sets the values of
// the program it is bound to; it stays loaded and hidden between uses.
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <array>
#include <cstdint>

namespace wydruk {

// The program's values the window sets.
struct WartosciPortu {
    QString* NazwaPortu = nullptr;       // the port the printout opens
    uint8_t* NumerPortu = nullptr;       // 0..3, the last port option clicked
    uint8_t* StandardOgonkow = nullptr;  // 0..4, the last letter standard clicked
    QString* Inny = nullptr;             // the other port's name, as typed (trimmed)
    uint8_t* Kanal = nullptr;            // the printout's channel byte: 1 print, 3 cancelled
};

class frmWyborDrukarki : public QDialog {
    Q_OBJECT
public:
    explicit frmWyborDrukarki(const QString& tytul = "Duvuvedu - wybór portu", QWidget* parent = nullptr);

    // Binds the window to the program's values.
    void Powiaz(const WartosciPortu& wartosci);
    // The settings read at start-up: the other port's name goes into its
    // box, then the letter standard and port options of the bound values are
    // selected (the port option as a click, so "Inny" names that port).
    void ZastosujUstawienia();
    // Shows the window modally (through the seams); returns the channel byte.
    uint8_t Pokaz();

    std::array<QRadioButton*, 4> optLPT{};
    std::array<QRadioButton*, 5> optFont{};
    QLineEdit* txtLpt = nullptr;
    QPushButton* cmdDrukuj = nullptr;
    QPushButton* cmdAnuluj = nullptr;

public slots:
    void Form_Activate();
    void optLPT_Click(int index);
    void optFont_Click(int index);
    void cmdDrukuj_Click();
    void cmdAnuluj_Click();

private:
    WartosciPortu w_;
    QButtonGroup* grupaLpt_ = nullptr;
    QButtonGroup* grupaFont_ = nullptr;
    uint8_t kanal_ = 3;  // used while the window is bound to nothing
};

} // namespace wydruk
