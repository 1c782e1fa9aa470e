#pragma once
// The card service window ("Karty"): one card at a time in the internal
// reader. It waits for a card, shows what the card carries, erases the
// card's events, blocks and unblocks it, and waits for the next card once
// this one is taken out, until the operator closes it.
//
// The window also owns the switching of a numbered reader into emulation of
// the internal reader: EmulowanieWewnetrznego() switches it on (or checks the
// real internal reader), the window's unloading switches it off again.
//
// Entry points for the other windows:
//  - the reader list's internal-reader button: admin::OtworzCzytnikWewnetrzny(this)
//    (EmulowanieWewnetrznego, then the window modally only when it succeeded);
//  - the employee window, before it opens card creation (without showing
//    this window): admin::EmulowanieWewnetrznego(); it ends the emulation
//    itself afterwards.
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace admin {

class frmCzytWew : public QDialog {
    Q_OBJECT
public:
    explicit frmCzytWew(QWidget* parent = nullptr);

    // Run once when the window is loaded (by the window registry).
    void Form_Load();

    // True when the internal reader can be used: the emulating reader was
    // switched on, or the real internal reader answered.
    bool EmulowanieWewnetrznego();
    // Asks for the card to be taken out and switches the emulation off
    // (nothing when this window did not switch it on).
    void OffEmulowanieWewnetrznego();
    // The waiting loop; returns when the window closes.
    void CzekajNaKarte();
    // True when the card's data were shown.
    bool InformacjeOKarcie();
    void UstawOczekiwanie(bool oczekiwanie);
    void TrybZablokowania();
    void TrybOdblokowania();

    // Fields of the window.
    bool Zakoncz = false;
    uint8_t ObecnoscKarty = 0;
    bool ZablokujKarte = true;
    bool EmulacjaWlaczona = false;

    QGroupBox* fraInfoPosiadacz;
    QLabel* lblImie;      // "lblImię"
    QLabel* labImie;      // "labImię"
    QLabel* lblNazwisko;
    QLabel* labNazwisko;
    QGroupBox* fraInfoKarta;
    QLabel* lblNrKarty;
    QLabel* labNrKarty;
    QLabel* lblNrSystemu;
    QLabel* labNrSystemu;
    QLabel* lblTypKarty;
    QLabel* labTypKarty;
    QLabel* lblAktywnosc;  // "lblAktywność"
    QLabel* labAktywnosc;  // "labAktywność"
    QLabel* lblLiczbaBajtow;  // "lblLiczbaBajtów"
    QLabel* labLiczbaBajtow;  // "labLiczbaBajtów"
    QProgressBar* ProgressBarKarty;
    QGroupBox* fraStatus;
    QLabel* lblStatus;
    QPushButton* cmdZablokowanie;
    QPushButton* cmdUsuniecieDanych;  // "cmdUsunięcieDanych"
    QPushButton* OKButton;

    // True once the window has been unloaded (its loop ends at the next poll).
    bool zamkniete() const { return zamkniete_; }

public slots:
    void Form_Activate();
    void OKButton_Click();
    void cmdUsuniecieDanych_Click();
    void cmdZablokowanie_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Unloads the window: Form_Unload once, then the dialog ends.
    void zamknij();
    void Form_Unload();
    void ustawStatus(int kolor, const QString& tekst);

    bool aktywowane_ = false;
    bool zamkniete_ = false;
};

// The 30 surname or 16 first-name bytes of a card as text: the letters
// Ą Ś Ź ą ś ź the card keeps in ISO-8859-2 are turned into their 1250 codes,
// then the 1250 text is shown; a 0 byte ends the text.
QString NazwaZKarty(const char* bajty, int dlugosc);
// The type and activity texts of a card type byte.
QString TekstTypuKarty(uint8_t typ);
QString TekstAktywnosciKarty(uint8_t typ);

// The card service window, loaded hidden when it is not loaded yet.
frmCzytWew& oknoKart();
// EmulowanieWewnętrznego of the card service window (loading it first).
bool EmulowanieWewnetrznego();
// Shows the card service window modally and unloads it when it closes.
void PokazCzytnikWewnetrzny(QWidget* parent = nullptr);
// The reader list's internal-reader button: the card service window is
// shown only when the internal reader can be used.
void OtworzCzytnikWewnetrzny(QWidget* parent = nullptr);

} // namespace admin
