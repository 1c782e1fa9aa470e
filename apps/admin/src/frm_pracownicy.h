#pragma once
// The employee window ("Administrator - lista pracowników"): the employees
// read from their files on the left (add, edit, delete, card creation), the
// readers with the chosen employees' access rights on the right (set, write,
// clear, reader options). Modeless; the main window stays hidden while it
// is open and comes back when it closes.
//
// Lists of the list helpers: 1 lstListaPracownikow, 2 lstListaCzytnikow,
// 3 lstListaPracownikowTemp (the still picture shown during a deletion).
#include "admindata/czytniki.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace admin {

// The readers' rights as last read, written or set: card 1..999 by reader
// 1..250. 0/1/3 as in the reader, 4/5/7 the same right pending (not written).
class TablicaUprawnien {
public:
    TablicaUprawnien() : v_(999 * 250, 0) {}
    uint8_t& operator()(int card, int reader)
    {
        return v_[static_cast<size_t>(card - 1) * 250 + static_cast<size_t>(reader - 1)];
    }
    void wyczysc() { std::fill(v_.begin(), v_.end(), 0); }

private:
    std::vector<uint8_t> v_;
};
// The program-wide table (lives for the whole run).
TablicaUprawnien& tablicaUprawnien();

// The text of a right value: "Brak", "Karta", "Klawiatura" or "".
QString Uprawnienie(uint8_t right);

class frmPracownicy : public QWidget {
    Q_OBJECT
public:
    explicit frmPracownicy(QWidget* parent = nullptr);

    // Run when the window is loaded (by the loader's first access to its list).
    void Form_Load();
    // Each time the window becomes active (its showing, the return from the
    // program's own modal windows).
    void Form_Activate();
    // After the employees are loaded: reads the readers' rights once (the
    // progress window's cancel stops it), then what the load does with
    // filled lists: the first employee current, the first reader current.
    void PrzygotujPoWczytaniu();

    // The main window to show again when this one closes.
    void ustawOknoGlowne(QWidget* okno) { oknoGlowne_ = okno; }

    void BlokujPrzyciskiListyPracownikow(bool lock);
    void BlokujPrzyciskiUprawnien(bool lock);
    void OffEmulowanieWewnetrznego();  // "OffEmulowanieWewnętrznego"

    // Access rights per employee.
    bool OdczytajCzytniki();  // false when the user aborted a reader's box
    // One reader's rights into the rights table: read, or the user broke the
    // reading off, or ignored the reader's failure (its rights count as none).
    enum class Odczyt { Odczytane, Przerwane, Pominiete };
    Odczyt OdczytajUprawnienia(uint8_t reader);
    void WyswietlUprawnieniaDlaPracownika();
    void ZmienUprawnienia(uint8_t right);

    QGroupBox* frmLP;
    QTreeWidget* lstListaPracownikow;
    QTreeWidget* lstListaPracownikowTemp;
    QPushButton* cmdDodaj;
    QPushButton* cmdUsun;
    QPushButton* cmdEdytuj;
    QPushButton* cmdUtworz;
    QPushButton* cmdWyjdz;

    QGroupBox* frmLC;
    QTreeWidget* lstListaCzytnikow;
    QLabel* lblOpisUpr;
    QPushButton* cmdKlawiatura;
    QPushButton* cmdKarty;
    QPushButton* cmdUsunUpr;
    QPushButton* cmdZapiszUpr;
    QPushButton* cmdEdytujUpr;
    QPushButton* cmdUsunUprCzyt;

public slots:
    void cmdDodaj_Click();
    void cmdUsun_Click();
    void cmdEdytuj_Click();
    void cmdUtworz_Click();
    void cmdWyjdz_Click();
    void cmdKlawiatura_Click();
    void cmdKarty_Click();
    void cmdUsunUpr_Click();
    void cmdZapiszUpr_Click();
    void cmdUsunUprCzyt_Click();
    void cmdEdytujUpr_Click();
    void lstListaPracownikow_ColumnClick(int column);
    void lstListaCzytnikow_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Edytuj();
    void OpcjeCzytnika();
    // Closing: false when the user kept the window open (Cancel).
    bool Zamykanie();
    void wlaczSortowanie();
    void wylaczSortowanie() { sortowanie_ = false; }
    void odswiezPrzyciski();
    bool internalReaderPresent() const;
    int wierszCzytnika(uint8_t reader) const;  // 1-based, 0 none
    // Inserts a reader row at `row` (1-based).
    void wstawCzytnik(int row, uint8_t reader, const QString& name, bool withKey);

    QPointer<QWidget> oknoGlowne_;
    std::vector<admindata::ReaderEntry> czytniki_;
    bool sortowanie_ = false;
    int kluczSortowania_ = 0;
    bool zamkniete_ = false;
    bool wZamykaniu_ = false;
    int zajety_ = 0;  // an operation runs: a close request waits
};

// The employee window, loaded hidden when it is not loaded yet.
frmPracownicy& oknoPracownikow();
bool oknoPracownikowZaladowane();
// Registers lists 1 to 4 with the list helpers.
void zarejestrujListyPracownikow();

// The main window's "cmdPracownicy" after the link is open: hides the main
// window, loads the employees (and, when no damaged file is left, the
// readers' rights) and shows the employee window, or the main window again.
void OtworzOknoPracownikow(QWidget* oknoGlowne);
// WczytajPracownikow(1) over the employee window's lists and frmProgress.
bool WczytajPracownikowDoOkna();

} // namespace admin
