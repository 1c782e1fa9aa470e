#pragma once
// The card creation window ("Administrator- tworzenie kart"): makes a card
// at the internal reader for each chosen employee, one after another. The
// card is formatted for the system number, the employee's card number and
// the chosen type, the first name and the surname are written on it, and the
// window waits for the card to be taken out before the next employee.
//
// The employee window opens it with admin::UtworzKarty(this), after
// EmulowanieWewnetrznego() (frm_czyt_wew.h) returned true and after
// ZaznaczonePozycje copied the selection of its employee list; when the
// window has closed, the employee window ends the emulation itself.
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace admin {

// One row of the employee list: whether it is chosen, and its card number
// (text), surname and first name.
struct WierszPracownika {
    bool wybrany = false;
    QString karta;
    QString nazwisko;
    QString imie;
};
// The rows of the employee list in list order.
using ListaPracownikowDoKart = std::function<std::vector<WierszPracownika>()>;
// The employee window's list (list 1) with the program's selection flags.
std::vector<WierszPracownika> WierszeOknaPracownikow();

// The name buffers sent to a card: the trimmed name in code page 1250,
// filled up with spaces to `dlugosc` bytes (a longer name is cut).
std::string BuforNazwy(const QString& nazwa, size_t dlugosc);

class frmUtworzKarty : public QDialog {
    Q_OBJECT
public:
    explicit frmUtworzKarty(ListaPracownikowDoKart pracownicy = WierszeOknaPracownikow,
                            QWidget* parent = nullptr);

    void GenerujKarty();
    void Blokuj(bool blokada);
    void WyszarzEtykiety(bool szare);
    void Status(uint8_t kod);
    // The type byte of the selected options.
    uint8_t TypKarty() const;

    // Fields of the window.
    bool ZamknijOkno = false;
    uint8_t StanPrzycisku = 0;
    int16_t LiczbaWybranych = 0;

    QGroupBox* frmTypKarty;
    std::array<QRadioButton*, 3> optTypKarty;
    QGroupBox* frmAktywnosc;  // "frmAktywność"
    std::array<QRadioButton*, 3> optAktywnosc;
    QGroupBox* fraStatus;
    QLabel* lblStatus;
    QLabel* lblTworzenie;
    QLabel* lblNumerOpis;
    QLabel* lblNumer;
    QLabel* lblNazwiskoOpis;
    QLabel* lblNazwisko;
    QLabel* lblImieOpis;
    QLabel* lblImie;
    QLabel* lblPozostaloOpis;
    QLabel* lblPozostalo;
    QCheckBox* chkUstawienia;
    QPushButton* cmdUtworz;
    QPushButton* cmdWyjdz;

public slots:
    void Form_Activate();
    void chkUstawienia_Click();
    void cmdUtworz_Click();
    void cmdWyjdz_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The run's end: the emulation switched off when the settings select it,
    // the window back to its ended state.
    void Koniec();

    ListaPracownikowDoKart pracownicy_;
    bool aktywowane_ = false;
};

// Opens the card creation window modally over the employee window.
void UtworzKarty(QWidget* parent = nullptr);

} // namespace admin
