#pragma once
// The reader list window ("Lista rejestratorów"), the new reader dialog, and
// the two dialogs that go over the line device by device: the bus search
// ("Wyszukiwanie") and the reader test ("Testowanie").
//
// The tree is built anew at every opening from the reader store; when the
// window closes it hands the time standard the list of readers to update and
// closes the serial link. While it is open it is held by the window
// registry, so other windows reach it with otwartaListaCzytnikow().
#include "dia_options.h"
#include "dia_wzorzec.h"
#include "seams/seams.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace admin {

class OknoOperacji;

class diaCzytniki : public QDialog, public ListaCzytnikowOpcji {
    Q_OBJECT
public:
    // Item data of the tree's nodes.
    static constexpr int RolaKlucza = Qt::UserRole;       // "S0", "C7", "C007"
    static constexpr int RolaTag = Qt::UserRole + 1;      // the reader's name
    static constexpr int RolaObrazu = Qt::UserRole + 2;   // image index 1..5

    explicit diaCzytniki(QWidget* parent = nullptr);

    // The opening (run once by the window registry).
    void Form_Load();
    // The tree as the opening builds it from the store (root and readers).
    void zbudujDrzewo();

    bool JestTakiCzytnik(uint8_t numer) const;
    bool JestTakiCzytnik(uint8_t numer) override;
    void DodajNewCzytnik(const QString& numer, const QString& nazwa, uint8_t obraz);
    void SortowanieListy();
    void Zmien(const QString& numer, const QString& nazwa) override;  // "Zmień"
    // The selected node's key and Tag (for the reader options window).
    QString kluczWybranego() const override;
    QString nazwaWybranego() const override;
    void UsunCzytnik();                                      // "UsuńCzytnik"
    void ListaDoTablica(TablicaCzytnikow& tablica) const;
    void ObslugaKlawiszyListy(int key);

    // Operations on the line (they run inside their dialogs).
    void Znajdz(OknoOperacji& okno);
    void Testuj(OknoOperacji& okno);
    void Synchronizuj();
    void WzorzecLista();

    // The nodes in the order they were added (the root first).
    const QList<QTreeWidgetItem*>& wezly() const { return wezly_; }
    static int numerWezla(const QTreeWidgetItem* wezel);
    static int obrazWezla(const QTreeWidgetItem* wezel);
    void ustawObraz(QTreeWidgetItem* wezel, int obraz);

    QTreeWidget* TreeView1;
    QPushButton* cmdCzytWew;
    QPushButton* cmdZnajdz;
    QPushButton* cmdSynchronizuj;
    QPushButton* cmdTestuj;
    QPushButton* cmdEdytuj;
    QPushButton* cmdUsun;
    QPushButton* cmdDodaj;
    QPushButton* cmdZamknij;

public slots:
    void cmdDodaj_Click();
    void cmdEdytuj_Click();
    void cmdUsun_Click();
    void cmdZamknij_Click();
    void cmdCzytWew_Click();
    void cmdZnajdz_Click();
    void cmdTestuj_Click();
    void cmdSynchronizuj_Click();
    void TreeView1_NodeClick(QTreeWidgetItem* wezel);

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void wybierz(QTreeWidgetItem* wezel);
    void regulyWyboru(QTreeWidgetItem* wezel);
    void zamknij();

    QList<QTreeWidgetItem*> wezly_;
    bool zamkniete_ = false;
};

// "Dodaj czytnik".
class diaNewCzytnik : public QDialog {
    Q_OBJECT
public:
    explicit diaNewCzytnik(diaCzytniki& lista, QWidget* parent = nullptr);

    QLineEdit* txtNewNumer;
    QLineEdit* txtNewNazwa;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    void OKButton_Click();

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    void odrzucNumer(const QString& tekst, seams::Icon ikona);
    diaCzytniki& lista_;
};

// The search and test dialogs: a label and a start/stop button.
class OknoOperacji : public QDialog {
    Q_OBJECT
public:
    QLabel* etykieta;  // labZatrzymaj / labTestuj
    QPushButton* cmdStart;
    QPushButton* cmdZamknij;
    bool dziala = false;  // "running"

    // Toggles the dialog: stops a running operation, or runs it.
    void StopStart();

public slots:
    void cmdStart_Click();
    void cmdZamknij_Click();

protected:
    OknoOperacji(diaCzytniki& lista, const char* nazwa, const QString& tytul,
                 const char* nazwaEtykiety, const QString& pytanie, QWidget* parent);
    virtual void operacja(diaCzytniki& lista) = 0;
    virtual QString tekstKonca() const = 0;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    diaCzytniki& lista_;
};

// "Wyszukiwanie": the bus search.
class diaZatrzymaj : public OknoOperacji {
    Q_OBJECT
public:
    explicit diaZatrzymaj(diaCzytniki& lista, QWidget* parent = nullptr);

protected:
    void operacja(diaCzytniki& lista) override { lista.Znajdz(*this); }
    QString tekstKonca() const override { return "Wyszukiwanie zakończone."; }
};

// "Testowanie": the reader test.
class diaTestuj : public OknoOperacji {
    Q_OBJECT
public:
    explicit diaTestuj(diaCzytniki& lista, QWidget* parent = nullptr);

protected:
    void operacja(diaCzytniki& lista) override { lista.Testuj(*this); }
    QString tekstKonca() const override { return "Testowanie zakończone."; }
};

// The stop request of the running search or test.
bool& PrzerwanieOperacji();

// The open reader list, or null.
diaCzytniki* otwartaListaCzytnikow();
// The main window's readers button: opens the link, then the list, modally.
void PokazListeCzytnikow(QWidget* parent);

// Sets every listed reader's clock to the PC's: on the open reader list, or
// on the list as the window builds it at its opening when it is not open.
void SynchronizujCzytniki();

} // namespace admin
