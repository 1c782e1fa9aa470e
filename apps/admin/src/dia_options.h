#pragma once
// One reader's settings window ("Ustawienia Czytnika numer n"): its status,
// its configuration byte, door time, RCP mark, number and name, its clock,
// and the access rights of its cards with the import from another reader
// and the saved rights file UPRAW.DAT.
//
// The opener sets AdresCzytnika, selects the reader's entry in the reader
// list and calls OtworzOpcjeCzytnika with that list; the window takes the
// reader's number and name from the selected entry and renames the entry
// after a change of number or name.
#include "admindata/pracownicy.h"
#include "uprawnienia_czytnika.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace admin {

// What the options window needs of the reader list window.
class ListaCzytnikowOpcji {
public:
    virtual ~ListaCzytnikowOpcji() = default;
    // The selected entry's key ("C" and the number) and Tag (the name).
    virtual QString kluczWybranego() const = 0;
    virtual QString nazwaWybranego() const = 0;
    // True when the list holds a reader of that number.
    virtual bool JestTakiCzytnik(uint8_t numer) = 0;
    // Rewrites the selected entry with the number text and the name.
    virtual void Zmien(const QString& numer, const QString& nazwa) = 0;
};

// Loads the options window for AdresCzytnika and shows it modally when the
// load succeeded. True when it was confirmed with OK.
bool OtworzOpcjeCzytnika(ListaCzytnikowOpcji& lista, QWidget* parent = nullptr);

class diaOptions : public QDialog {
    Q_OBJECT
public:
    explicit diaOptions(ListaCzytnikowOpcji& lista, QWidget* parent = nullptr);
    ~diaOptions() override;

    // Reads the reader's status and rights and fills the window. False when
    // the window must not be shown (a failed read).
    bool Form_Load();

    // Rights tab.
    bool OdczytajUprawnienia();
    void WypelnijListeUprawnien(int lista);
    void UstawUprawnienieKarty(int karta, uint8_t prawo);
    uint8_t Efektywne(int karta) const;
    // False when the import was stopped by a failed read of the source.
    bool ImportUprawnien(uint8_t zrodlo);
    void ImportEdytuj(int karta, uint8_t nowe, bool& stop);
    // The import of the edited reader's UPRAW.DAT; true when the file was taken.
    bool ImportZDysku();
    // The edited reader's UPRAW.DAT (found under any letter case).
    QString plikUprawnien() const;
    void UstawFocusa();

    // Tab 0 "Konfiguracja".
    QTabWidget* sstCzytnik;
    QLineEdit* txtNumer;
    QLineEdit* txtNazwa;
    std::array<QRadioButton*, 2> optPodwojny;    // "optPodwójny(i)"
    std::array<QRadioButton*, 2> optRCP;         // events on the card
    std::array<QRadioButton*, 2> optSluzbowe;    // "optSłużbowe(i)"
    std::array<QRadioButton*, 2> optTrybPracy;
    std::array<QRadioButton*, 3> optGlownego;    // "optGłównego(i)"
    std::array<QRadioButton*, 2> optFunkcjaDodatkowego;
    std::array<QRadioButton*, 2> optAktywny;
    std::array<QRadioButton*, 2> optRCP_;        // the RCP mark of the store
    QGroupBox* FrameFunkcjaDodatkowego;
    QLineEdit* txtDoorTime;
    QScrollBar* vscDoorTime;
    // Tab 1 "Status".
    QLabel* labNrSystemu;
    QLabel* labNrCzytnika;
    QLabel* labNazwa;
    QLabel* labWersja;
    QLabel* labPamiec;     // "labPamięć"
    QLabel* labZajetosc;   // "labZajętość"
    QProgressBar* BarZajetosc;  // "BarZajętość"
    QLabel* labBrakPamieci;
    std::array<QCheckBox*, 8> chkBledy;  // "chkBłędy(i)"
    std::array<QLabel*, 8> lblBledy;     // "lblBłędy(i)"
    // Tab 2 "Uprawnienia".
    QTableWidget* flxUprawnienia;
    std::array<QRadioButton*, 4> optJakaLista{};  // 1..3
    QPushButton* cmdImportuj;
    QPushButton* cmdZapiszUpr;
    QPushButton* cmdUpraw;
    QListWidget* List1;
    // Tab 3 "Czas, data".
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QLabel* fCzas;
    QLabel* fData;
    QLabel* fNewCzas;
    QLabel* fNewData;
    QPushButton* cmdUstawTime;
    QGroupBox* frmUwaga;
    QTimer* Timer1;
    QPushButton* cmdOk;
    QPushButton* CancelButton;

    // The status read at load.
    std::array<uint8_t, 6> status{};
    int32_t nrSystemuCzytnika = 0;
    int32_t pamiecZajeta = 0;

    uint8_t KonfiguracjaCzytnika = 0;
    int16_t PierwotnyNrCzytnika = 0;
    bool ZmianaNumeru = false;
    bool ZmianaNazwy = false;
    bool ZmianaCzasuDrzwi = false;
    int RoznicaCzasu = 0;  // seconds: PC time minus the reader's time

    bool UprawnieniaZmienione = false;
    std::vector<admindata::PozycjaTabeliKart> TabelaKart;
    int16_t LiczbaKart = 0;
    // The card table left out damaged or unreadable employee files.
    bool TabelaKartNiepelna = false;
    TabelaUprawnien UprawnieniaImportu{};
    bool ImportTak = false;
    bool ImportTakWszystkie = false;
    bool ImportPrzerwij = false;
    int aktualnaLista = 1;

public slots:
    void cmdOk_Click();
    void CancelButton_Click();
    void cmdUstawTime_Click();
    void Timer1_Timer();
    void sstCzytnik_Click(int tab);
    void txtDoorTime_Change();
    void vscDoorTime_Change(int value);
    void optKonfiguracja_Click();
    void optJakaLista_Click(int index);
    void flxUprawnienia_DblClick(int row, int column);
    void flxUprawnienia_SelChange(int row, int column);
    void cmdUpraw_Click();
    void List1_Click();
    void cmdImportuj_Click();
    void cmdZapiszUpr_Click();

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void done(int r) override;

private:
    void pokazKonfiguracje();
    void cyklujUprawnienie(int row);
    void ustawPrawoWierszu(int row, uint8_t prawo);
    void ukryjListeWyboru(bool takzePrzycisk);
    bool zapiszUprawnienia();
    void blednePole(QLineEdit* pole);
    void postep(bool otworz);
    bool wzorzecCzasu() const;

    ListaCzytnikowOpcji& lista_;
    bool wczytywanie_ = false;
    bool zegarCzytnikaZnany_ = false;
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> fokus_[4];
};

// "Wybór czytnika": the reader to import the rights from, or the saved file.
class diaWyborCzytnika : public QDialog {
    Q_OBJECT
public:
    explicit diaWyborCzytnika(diaOptions& opcje, QWidget* parent = nullptr);

    QLineEdit* Text1;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* cmdImportuj;

public slots:
    void OKButton_Click();
    void cmdImportuj_Click();

private:
    diaOptions& opcje_;
};

// "Potwierdź zmianę uprawnienia": Tak, Tak wszystkie, Nie, Przerwij.
class diaPotwierdzImport : public QDialog {
    Q_OBJECT
public:
    diaPotwierdzImport(diaOptions& opcje, const QString& pytanie, QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* cmdTak;
    QPushButton* cmdTakWszystkie;
    QPushButton* cmdNie;
    QPushButton* cmdPrzerwij;

private:
    diaOptions& opcje_;
};

} // namespace admin
