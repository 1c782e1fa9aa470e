#pragma once
// The employee editor ("Edycja pracownika"): card number, surname and first
// name of a new employee or of the employee list's current row.
//
// The opener sets NowyPracownik, clears EdycjaAnulowana, fills the fields,
// calls Otworz() and, when it returns true, runs the dialog modally. After
// it EdycjaAnulowana tells whether anything was written; otherwise the
// fields and PlikPracownika describe the file written.
#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace admin {

class frmPracownicyEdycja : public QDialog {
    Q_OBJECT
public:
    explicit frmPracownicyEdycja(QWidget* parent = nullptr);

    // The opening: for an edit the current row's file is read once (its
    // failure is reported, and the editor counts as cancelled: false); the
    // starting number is taken from the number field.
    bool Otworz();
    // The current row's file opens and its card history reads.
    bool OdczytajDatyKart();

    QLineEdit* txtNumer;
    QLineEdit* txtNazwisko;
    QLineEdit* txtImie;  // "txtImię"
    QLabel* lblGrupa;
    QPushButton* cmdOk;
    QPushButton* cmdAnuluj;

public slots:
    void cmdOk_Click();
    void cmdAnuluj_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    // Shows the exclamation box and puts the focus on the field.
    void uwaga(const QString& tekst, QLineEdit* pole);
    // "Numer karty jest już wykorzystywany ..." with the nearest free number,
    // or "Brak wolnego numeru karty." when there is none; the editor stays open.
    void numerZajety(int16_t numer, bool wpiszWolny);
    bool zapisz(int16_t numer, const QString& nazwisko, const QString& imie, bool nowy,
                const std::string& plan, const std::optional<std::string>& grupa);
    void zakoncz(bool anulowano);
    bool edycja(int16_t numer, const QString& nazwisko, const QString& imie);

    int16_t numerPoczatkowy_ = 0;
};

} // namespace admin
