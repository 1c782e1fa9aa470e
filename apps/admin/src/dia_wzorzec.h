#pragma once
// The time standard's windows: its status window, the list of readers on or
// missing from its update list, and the question before the readers' clocks
// are set from the PC's.
#include <QDialog>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace admin {

// The time standard's status as ZGRC_GetClockStatus gave it last: version
// (bytes 1 and 2), state (byte 3: bit 0 update running, bit 1 summer time),
// error flags (byte 4) and the readers the last update did not reach.
struct StatusWzorcaCzasu {
    std::array<uint8_t, 4> bajty{};
    std::array<uint8_t, 32> tabela{};
};
StatusWzorcaCzasu& statusWzorca();

// ReaderBitTable: reader n (1..250) is bit (n - 1) mod 8 of byte (n - 1) div 8.
using TablicaCzytnikow = std::array<uint8_t, 32>;
bool bitCzytnika(const TablicaCzytnikow& t, int n);
void ustawBitCzytnika(TablicaCzytnikow& t, int n);

// "Wzorzec Czasu": shows the status read just before it opened.
class diaWzorzec : public QDialog {
    Q_OBJECT
public:
    explicit diaWzorzec(QWidget* parent = nullptr);

    QLabel* labWersja;
    QLabel* labLetniZimowy;
    QLabel* labAktualizacja;
    std::array<QCheckBox*, 4> chkBledy;  // "chkBłędy(i)"
    std::array<QLabel*, 4> lblBledy;     // "lblBłędy(i)"
    QPushButton* cmdWyswietl;            // "cmdWyświetl"
    QPushButton* cmdOK;

public slots:
    void cmdWyswietl_Click();
};

// "Wzorzec czasu": readers offered for the reader list (check boxes, Dodaj
// shown) or readers the last update missed (no check boxes, Dodaj hidden).
class diaWzorzLista : public QDialog {
    Q_OBJECT
public:
    explicit diaWzorzLista(QWidget* parent = nullptr);

    // Adds an item with the text `numer`, ticked when the list has check boxes.
    void dodajPozycje(int numer, bool zPolemWyboru);
    // What Dodaj does with the texts of the ticked items, first to last.
    std::function<void(const QStringList&)> dodaj;

    QTreeWidget* lvwLista;
    QLabel* labText;
    QPushButton* cmdDodaj;
    QPushButton* cmdZamknij;

public slots:
    void cmdDodaj_Click();
};

// "Synchronizacja": asks before the readers' clocks are set from the PC's.
class diaCzySynchronizowac : public QDialog {
    Q_OBJECT
public:
    // `synchronizuj` sets the clocks (the reader list's Synchronizuj).
    explicit diaCzySynchronizowac(std::function<void()> synchronizuj, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* labCzasData;
    QTimer* tmrSynchronizuj;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    void tmrSynchronizuj_Timer();
    void OKButton_Click();

private:
    std::function<void()> synchronizuj_;
};

} // namespace admin
