#pragma once
#include "admindata/rfid.h"
#include "dialog_esc.h"

#include <QDialog>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace admin {

// A number as the RFID dialog reads its fields: the text without outer
// spaces as a decimal number, a fraction rounded to the nearest whole
// number (halves to the even one). None for a text that is no number.
std::optional<int32_t> liczbaZPola(const QString& text);

// One RFID assignment ("frmDodajRFID", caption "RFID"): a card number and
// the five parts of an RFID number. "&OK" validates; its result is in
// `Anulowano`, `KartaRFID` and `NumerRFID`. When adding (`EdycjaRFID`
// false) a card that a row of `lista` already has is refused.
class frmDodajRFID : public DialogEscPoZwolnieniu {
    Q_OBJECT
public:
    frmDodajRFID(QTreeWidget* lista, bool edycja, QWidget* parent = nullptr);

    QLabel* lblNrKarty;
    QLabel* lblNrRFID;
    QLineEdit* txtNrKarty;
    std::array<QLineEdit*, 5> txtNrRFID{};  // objectName "txtNrRFID", property "Index" 0..4
    QPushButton* cmdRND;
    QPushButton* cmdOk;
    QPushButton* cmdAnuluj;

    bool EdycjaRFID = false;
    bool Anulowano = true;
    int16_t KartaRFID = 0;
    QString NumerRFID;

public slots:
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdRND_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    QTreeWidget* lista_;
};

// The RFID numbers window ("frmRFID", "Administrator - lista kart RFID"):
// the assignments of RFID.DAT with the holder of each card. Its list is
// list 8 of the list helpers. Read when it opens, written whole when it
// closes. When the file could not be read, the window only shows what it
// has and closing it writes nothing.
class frmRFID : public QWidget, public admindata::ListaRFID {
    Q_OBJECT
public:
    explicit frmRFID(QWidget* parent = nullptr);

    // Sorting on, by the first column.
    void Form_Load();
    // The main window's RFID button: the file is read into the window, which
    // is then shown; `glowne` comes back when the window closes.
    static void Otworz(QWidget* glowne);

    // The result of reading the file; a failed read makes the window read-only.
    void ustawWynikWczytania(admindata::WynikRFID wynik);
    bool tylkoDoOdczytu() const { return wynik_ == admindata::WynikRFID::Blad; }

    // admindata::ListaRFID
    void ustawSortowanie(bool wlaczone) override;
    void wyczysc() override;
    void dodaj(const admindata::WierszRFID& wiersz) override;
    int32_t liczbaWierszy() override;
    admindata::WierszRFID wiersz(int32_t row) override;

    QTreeWidget* lstRFID;
    QPushButton* cmdDodaj;
    QPushButton* cmdUsun;
    QPushButton* cmdEdytuj;
    QPushButton* cmdWyjdz;

signals:
    void zamkniety();

public slots:
    void cmdDodaj_Click();
    void cmdEdytuj_Click();
    void cmdUsun_Click();
    void cmdWyjdz_Click();
    void lstRFID_ColumnClick(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A new row's cells from the dialog's result, with the card's holder.
    void wypelnijWiersz(int position, int16_t karta, const QString& numer);
    void zamknijOkno();

    admindata::WynikRFID wynik_ = admindata::WynikRFID::Wczytano;
    bool sortowanie_ = false;
    int kolumnaSortowania_ = 0;
    bool zamkniete_ = false;
};

} // namespace admin
