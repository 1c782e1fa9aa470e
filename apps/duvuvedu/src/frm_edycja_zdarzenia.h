#pragma once
// The event editor: one employee's events of the attendance list's period,
// or of three days around one of its days, under the employee's event lock;
// adding, deleting and restoring events, and the save through the event
// library when the editor is left with changes pending.
#include "libbind/libbind.h"
#include "platform/progress.h"
#include "seams/seams.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace duvuvedu {

// What the attendance list hands the editor when it opens it.
struct WejscieEdytora {
    bool JedenDzien = false;         // three days around WybranyDzien, else the period
    QString WybranyDzien;            // "dd-mm-yyyy ..." of the chosen row
    int32_t RaportOd = 0;            // first minute of the report period
    int32_t RaportDo = 0;            // first minute after it
    QString OstatniDzien;            // "dd-mm-yyyy" of the list's last day row
    std::vector<int32_t> MinutyPodejrzanych;  // the last report's suspect events, in file order
    std::vector<int32_t> KodyPodejrzanych;
    QString nrKarty;                 // the caption of the list's lblNrKarty
    QString wierszListy;             // the first cell of the list's selected row
};

// The progress windows the editor shows while the library works.
class OknaPostepu {
public:
    virtual ~OknaPostepu() = default;
    // frmProgress shown modeless over `owner`, its bar at 0; the handle of
    // the bar the library drives (its Cancel asks the libraries to stop).
    virtual const VelProgress* pokazPostep(QWidget* owner) = 0;
    virtual void zamknijPostep() = 0;
    // frmProgress2 with the text, shown modeless over `owner`.
    virtual void pokazCzekanie(const QString& text, QWidget* owner) = 0;
    virtual void ukryjCzekanie() = 0;
};

// The cell colours of the list, by code.
QColor KolorZdarzenia(int16_t code);

class frmDodajZdarzenie;
class frmListaObecnosci;

// The progress windows of the program: frmProgress and frmProgress2 of the
// window registry.
class OknaPostepuProgramu : public OknaPostepu {
public:
    explicit OknaPostepuProgramu(seams::WindowRegistry& okna) : okna_(okna) {}
    const VelProgress* pokazPostep(QWidget* owner) override;
    void zamknijPostep() override;
    void pokazCzekanie(const QString& text, QWidget* owner) override;
    void ukryjCzekanie() override;

private:
    seams::WindowRegistry& okna_;
};

// The attendance list's way into the editor (cmdEdytuj, a double click or
// Enter on a day row): loads the events of the day (JedenDzien) or of the
// period, copies the list's labels and shows the editor modally; the editor
// is unloaded when it is left.
void OtworzEdytorZdarzen(frmListaObecnosci& lista);

class frmEdycjaZdarzenia : public QDialog {
    Q_OBJECT
public:
    explicit frmEdycjaZdarzenia(QWidget* parent = nullptr);
    ~frmEdycjaZdarzenia() override;

    // Load: current row 1, the list emptied, the printer box filled.
    void Form_Load();

    // The list from the event store; true when the window may be shown.
    bool LadujZdarzenia();
    // Runs the editor modally until it is left (a save the user declined to
    // abandon shows it again).
    void Pokaz();

    // ---- the list (columns 1..6, rows from 1) -------------------------------
    QString ListRead(int16_t column, int32_t row) const;
    void ListWrite(int16_t column, int32_t row, const QString& text);
    void ListCellColor(int16_t column, int32_t row, int16_t code, bool bold);
    uint8_t typZdarzenia(int32_t row) const;
    void WstawPusteZdarzenie(int32_t row);
    void TagA();
    // The rows of an event list's bytes (8-byte records) over the range
    // already set (poczatekOkresu, koniecOkresu, wejscie).
    void zbudujWiersze(const std::string& bajty);

    int32_t liczbaWierszy() const;
    int32_t minuta(int32_t row) const;
    int16_t stan(int32_t row) const;
    void ustawMinute(int32_t row, int32_t minute);
    void ustawStan(int32_t row, int16_t state);
    QColor kolor(int16_t column, int32_t row) const;
    bool pogrubiony(int16_t column, int32_t row) const;

    // ---- the edits -----------------------------------------------------------
    // Saves the rows; true when every part reached the store.
    bool Zapisz();

    // Editor state.
    ZgrLockHandle uchwytBlokady = 0;
    int32_t poczatekOkresu = 0;
    int32_t koniecOkresu = 0;
    int16_t numerKarty = 0;
    int32_t BiezacyWiersz = 1;
    bool ZmienioneZdarzenia = false;
    bool AnulowanoDodawanie = false;
    uint8_t WybranyTypZdarzenia = 0;

    WejscieEdytora wejscie;
    OknaPostepu* oknaPostepu = nullptr;
    // Replaces the program's event-list printout when set (tests).
    std::function<void(frmEdycjaZdarzenia&)> DrukujZdarzenia;

    // The base name (temporary folder + number) of the last loading / save.
    QString bazaLadowania;
    QString bazaZapisu;

    QLabel* lblOpis;
    QLabel* lblDzien;
    QLabel* lblImieNazwisko;
    QLabel* lblImie;
    QLabel* lblDlaPrac;
    QLabel* lblNrKarty;
    QLabel* lblOpisGrupa;
    QLabel* lblGrupa;
    QPushButton* cmdDodaj;
    QPushButton* cmdUsun;
    QPushButton* cmdWyjdz;
    QGroupBox* fraWydruk;
    QComboBox* cboDrukarka;
    QPushButton* cmdDrukuj;
    QTreeWidget* lstEdycjaZdarzen;

public slots:
    void cmdDodaj_Click();
    void cmdUsun_Click();
    void cmdWyjdz_Click();
    void cmdDrukuj_Click();
    void cboDrukarka_Click();
    void lstEdycjaZdarzen_ItemClick(QTreeWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void wypelnijDrukarki();
    void zwolnijBlokade();
    void wierszZdarzenia(int32_t row, int32_t minute, uint8_t state, uint8_t reader, uint8_t type);
    void wierszPustegoDnia(int32_t row, int32_t day);
    QString dataDnia(int32_t day) const;
    int16_t kodKoloruDaty(const QString& dayText) const;
    void zaznaczWiersz(int32_t row);
    // Leaving: false when the user chose to stay after a failed save.
    bool opusc();
    // The data directory current; false (after its message) when refused.
    bool ustawKatalogDanych();

    bool zaladowanoUsuniete_ = false;  // the loaded list held a deletion mark
    bool opuszczanie_ = false;
    bool opuszczony_ = false;
    bool ponownie_ = false;
};

// The small dialog of a new event's time and kind; created once per run.
class frmDodajZdarzenie : public QDialog {
    Q_OBJECT
public:
    explicit frmDodajZdarzenie(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QLabel* Label1;
    QLabel* lblData;
    QLabel* Label2;
    QTimeEdit* DTPGodzina;
    QGroupBox* Frame2;
    QRadioButton* optZdarzenie[3];
    QGroupBox* Frame3;
    QPushButton* cmdOK;
    QPushButton* cmdAnuluj;

    // The outcome of the last showing.
    bool AnulowanoDodawanie = true;
    uint8_t WybranyTypZdarzenia = 0;

public slots:
    void cmdOK_Click();
    void cmdAnuluj_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;
};

// The one dialog of the run.
frmDodajZdarzenie& DodajZdarzenie();

} // namespace duvuvedu
