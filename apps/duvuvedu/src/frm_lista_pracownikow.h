#pragma once
// The main window of the reporting program: the employee list, its hidden
// twin with the report results, the printer box and the report period.
#include <QColor>
#include <QDate>
#include <QString>
#include <QWidget>
#include "okna/pole_daty.h"
#include "seams/seams.h"
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace duvuvedu {

// The cell marks of both lists.
inline const QColor kCzarny(0, 0, 0);
inline const QColor kPodejrzane(170, 0, 0);
inline const QColor kSzary(170, 170, 170);

class frmListaPracownikow : public QWidget {
    Q_OBJECT
public:
    explicit frmListaPracownikow(QWidget* parent = nullptr);
    ~frmListaPracownikow() override;

    // The start-up; false when it ended the program.
    bool Form_Load();
    void Form_Activate();
    // The library check and the initial state; false when it ended the program.
    bool SprawdzBiblioteki();
    void WypelnijListyDrukarek();

    // ---- the two lists (columns and rows from 1) ----------------------------
    void ListWrite(int16_t column, int16_t row, const QString& text);
    void ListWriteTemp(int16_t column, int16_t row, const QString& text);
    QString ListRead(int16_t column, int16_t row) const;
    QString ListReadTemp(int16_t column, int16_t row) const;
    void ListColor(int16_t column, int16_t row, bool mark);
    void ListColorTemp(int16_t column, int16_t row, bool mark);
    void DodajKolumne(int16_t index, const QString& key, const QString& heading, int width,
                      int alignment, int icon = 0);
    void DodajKolumneTemp(int16_t index, const QString& key, const QString& heading, int width,
                          int alignment, int icon = 0);
    void UsunKolumne(int16_t index);
    void UsunKolumneTemp(int16_t index);
    // The result state of every hidden row: all, or only the "latest run" part.
    void CzyscTagiTEMP(bool all);
    // The name of a plan's temporary copy of the batch run, or "".
    QString PlanPracyTemp(const QString& plan) const;
    void Invert2();
    void WyszarzWiersze();

    // The tags of the hidden rows: the group index and the result state.
    int32_t IndeksGrupyWiersza(int16_t row) const;
    void UstawIndeksGrupyWiersza(int16_t row, int32_t group);
    int16_t StanWyniku(int16_t row) const;
    void UstawStanWyniku(int16_t row, int16_t state);

    int liczbaWierszy() const;
    int liczbaWierszyTemp() const;
    int liczbaKolumn() const;
    int liczbaKolumnTemp() const;
    bool zaznaczony(int16_t row) const;
    void zaznacz(int16_t row, bool selected);
    // The selection of every row at once: flags by row (entry 0 unused).
    std::vector<bool> zaznaczoneWiersze() const;
    std::vector<bool> zaznaczoneWierszeTemp() const;
    // Adds the rows (from 1) to the selection in one change.
    void zaznaczWiersze(const std::vector<int16_t>& rows);
    void zaznaczWierszeTemp(const std::vector<int16_t>& rows);
    // The fore colour and bold flag of a cell (column 1 = the first cell).
    QColor kolor(int16_t column, int16_t row) const;
    bool pogrubiony(int16_t column, int16_t row) const;
    QColor kolorTemp(int16_t column, int16_t row) const;

    // Sorting of the visible list by a column index from 0.
    void UstawSortowanie(bool on);
    void SortujWedlug(int key);

    // The selected rows' cards into Raportowani (cleared first when `clear`).
    void DopiszRaportowanych(bool clear);
    void ZaznaczWybranychPracownikow();
    void ZaznaczNaLiscieTemp();
    // 0: hides the visible list and removes its rows; -1: empties the twin.
    void CzyscListe(int16_t mode);
    void UstawPrzyciskiListy();

    // The personal report of a row (1..; 0: the current row) and the
    // attendance list it opens.
    void lstListaPracownikow_DblClick(int16_t row = 0);
    // The sums of a personal report's exchange files into the card's hidden
    // row: the last row of the card, or `wiersz` when the caller has already
    // found it (a batch over many cards looks them all up once).
    void Click(const QString& base, int16_t card, int16_t wiersz = 0);

    // The printer box's choice: n entries, index i.
    void cboDrukarka_Click();

    // ---- report layouts ------------------------------------------------------
    void TworzKolumnyListy();
    // Start-up mode, or dialog mode after cmdTyp.
    void WczytajUkladyRaportow();
    // Back to the plain look of cmdGrupy (no filter in force).
    void cmdGrupyZwykly();

    // Writes the window's choices into the settings and writes the files.
    void zbierzUstawienia();

    // The windows the program loads without showing them.
    seams::WindowRegistry okna;

    // Set by the windows and runs that later join the program.
    std::function<void(bool)> DrukujListe;          // the list printouts
    std::function<void()> odswiezKolumnyObecnosci;  // the attendance list's columns

    QTreeWidget* lstListaPracownikow;
    QTreeWidget* lstListaPracownikowTemp;
    QComboBox* cboDrukarka;
    QPushButton* cmdWyswietl;
    QPushButton* cmdAutomatycznie;
    QPushButton* cmdDrukuj;
    QPushButton* cmdTyp;
    QPushButton* cmdGrupy;
    QPushButton* cmdWyjdz;
    QPushButton* cmdAbout;
    QGroupBox* fraZakres;
    okna::PoleDaty* dtpOd;
    okna::PoleDaty* dtpDo;
    QLabel* lblOkres;
    QLineEdit* txtKomunikat;

    QDate PoprzedniOd;
    QDate PoprzedniDo;

public slots:
    // The group report of the selected employees.
    void cmdWyswietl_Click();
    // The attendance lists of the selected employees, printed one by one.
    void cmdAutomatycznie_Click();
    void cmdDrukuj_Click();
    void cmdWyjdz_Click();
    void cmdTyp_Click();
    void cmdAbout_Click();
    void dtpOd_Change();
    void dtpDo_Change();
    void lstListaPracownikow_ItemClick(QTreeWidgetItem* item);
    void lstListaPracownikow_ColumnClick(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Esc asks "Czy zakończyć program?" and ends the program on Yes, without
    // writing the settings.
    void ZakonczPoEsc(int key);
    // After either end of the period was finished: both ends are compared with
    // what was last seen, so an end the other one moved counts as a change of
    // the period, and remembered.
    void ZapamietajOkres();
    // Greys the row's name cells and its filled report cells; `bold`, when
    // given, sets or clears their bold face.
    void wyszarz(int16_t r, std::optional<bool> bold);
    // Loads one layout file; true when an employee layout was applied (the
    // list then loaded or left with txtKomunikat).
    bool zaladujUklad(const QString& path, bool listaPracownikow, bool dialog);
    // Columns from UkladListyPracownikow, the employees loaded, the groups
    // built and the list filtered and sorted.
    void zbudujIZaladujListe();
    bool zastosujUklad(const std::array<uint8_t, 27>& bytes);

    bool wyborZDialogu_ = false;
    int kluczSortowania_ = 0;
    bool aktywowano_ = false;
};

// The one main window of the run (null before it exists).
frmListaPracownikow* oknoGlowne();

} // namespace duvuvedu
