#pragma once
// The work plan editor's main window: the plan list, the month calendar of
// the open plan, the schedule fields, the employee list and the commands.
// It is the editor the plan store fills and reads.
#include "edytor.h"
#include "globalne.h"
#include "okna/pole_daty.h"

#include <QColor>
#include <QDate>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace grafikon {

class frmNowyPlan;
class frmProgress;
class frmZmianaZakresu;
class ListaPracownikowOkna;
class OknoPostepu;
class PasekPostepu;

// What the window asks of the days-off, employee and assignment modules,
// set by the program before its start-up; unset members do nothing.
struct UslugiPracownikow {
    // Reads the days-off calendar under its lock (may end the program).
    std::function<void()> wczytajDniWolne;
    // Fills lstListaPracownikow from the employee files, the bar following;
    // false when the list could not be read (may end the program).
    std::function<bool(PasekPostepu& pasek)> wczytajPracownikow;
    // Assigns `plan` to the employees selected in lstListaPracownikow, `okno`
    // showing the progress.
    std::function<void(const QString& plan, OknoPostepu& okno)> przydziel;
};

class frmEdytorPlanuPracy : public QWidget, public EdytorPlanu {
    Q_OBJECT
public:
    explicit frmEdytorPlanuPracy(QWidget* parent = nullptr);
    ~frmEdytorPlanuPracy() override;

    // The program's start: the single instance, the base library, TEMP, the
    // data root, days off, employees and plans. False when the program ends.
    bool Form_Load();

    // ---- EdytorPlanu ----
    QString tekst(Pole pole, int indeks) const override;
    void ustawTekst(Pole pole, int indeks, const QString& tekst) override;
    QString wartosc(Pole pole, int indeks) const override;
    void ustawWartosc(Pole pole, int indeks, const QString& wartosc) override;
    void utrataFokusu(Pole pole, int indeks) override;
    void ustawFokus(Pole pole, int indeks) override;
    QString tagDnia(int komorka) const override;
    void ustawDzien(int komorka, const QString& tag, int harmonogram) override;
    void zapamietajKolorBledu(int komorka) override;
    // A day cell's tag and background colour, and its colour.
    void ustawDzienKolorem(int komorka, const QString& tag, const QColor& kolor);
    QColor kolorDnia(int komorka) const;
    QDate zakresOd(Zakres z) const override;
    QDate zakresDo(Zakres z) const override;
    void ustawZakres(Zakres z, const QDate& od, const QDate& doDnia) override;
    void ustawMiesiac(const QDate& dzien) override;
    void ustawEtykieteMiesiaca(const QString& tekst) override;
    void ustawEtykietyZakresu(const QString& od, const QString& doDnia) override;
    bool dniWolneZaznaczone() const override;
    void wyczyscListePlanow() override;
    void dodajPlan(const QString& nazwa) override;
    void dodajBrakPlanu(const QString& brak) override;
    void pokazOstatniPlan() override;
    void ustawWlaczony(bool wlaczony) override;
    void Blokuj_Przyciski(bool blokuj) override;
    void cmdMiesiac_Click(int indeks) override;
    void uruchomMiganie() override;
    void zatrzymajMiganie() override;

    // ---- calendar ----
    void cmdDzien_Click(int indeks);
    void tglKolor_Click(int indeks);
    void WybierzHarmonogram(int indeks);
    void UstawTabliceDni();
    void Czysc_Kalendarz();
    void Blokuj_Kalendarz();
    void Wpisz_Cyfry(int pierwszaKomorka);
    void Odznacz_Uzywane(int pierwszaKomorka);
    void BlokujCzyste();
    void ZaznaczDniWolne();
    void BlokujPrzyciskiZmianyMiesiaca();
    void tglKolorNONE_Click(int indeks);
    void WybierzRodzajDnia(int indeks);
    void Timer_Timer();
    void UstawTypPlanu(TypPlanu typ);
    void ResetujKalendarzBezPlanu();
    QDate miesiac() const { return dtpMiesiac_; }

    // ---- plans and commands ----
    // The choice handler of cboPlany; the program runs it after each change
    // it makes to the list's text.
    void cboPlany_Click();
    // Closes the open plan silently (the program's own "<BRAK>").
    void zamknijPlanProgramowo() { zamknijPlan(); }
    bool maPracownikow() const;
    // Puts the list on `nazwa` without running the handler.
    void pokazPlanNaLiscie(const QString& nazwa);
    void cmdZapisz_Click();
    void cmdUsun_Click();
    void cmdZakres_Click();
    void cmdNowy_Click();
    void cmdPrzydziel_Click();
    void cmdOProgramie_Click();
    void lstListaPracownikow_ColumnClick(int kolumna);
    // The exit procedure; true when the program ends.
    bool cmdWyjdz_Click();

    frmNowyPlan& nowyPlan() { return *nowyPlan_; }
    frmZmianaZakresu& zmianaZakresu() { return *zmianaZakresu_; }
    // The assignment's progress window, loaded for the whole run.
    frmProgress& postep() { return *postep_; }
    UslugiPracownikow uslugi;

    // Controls, named as the tests and the key handlers find them.
    QComboBox* cboPlany;
    QPushButton *cmdNowy, *cmdUsun, *cmdZakres, *cmdZapisz, *cmdPrzydziel, *cmdWyjdz, *cmdOProgramie;
    std::array<QPushButton*, 2> cmdMiesiac{};
    QLabel* lblMiesiac;
    std::array<QLabel*, 7> lblDzien{};
    std::array<QPushButton*, 42> cmdDzien{};
    std::array<QPushButton*, 7> tglKolor{};
    // The schedules' colours: day off, working day, the others, the window.
    std::array<QColor, 7> KoloryHarmonogramow{};
    std::array<QLineEdit*, 7> txtOd{}, txtdo{}, txtPrzeOd{}, txtPrzeDo{};
    std::array<QLineEdit*, 4> txtPozostale{};
    std::array<QPushButton*, 2> tglKolorNONE{};
    QLabel *lblDzienWolnyNONE, *lblDzienPracujacyNONE;
    QGroupBox* ramZakresPlanu;
    okna::PoleDaty *dtpOd, *dtpDo;
    QLabel *lblOdN, *lblDoN;
    QLineEdit *txtNorma, *txtStartDnia;
    QLabel *lblNormaDzienna, *lblStartDnia;
    QCheckBox* chkDniWolne;
    QTreeWidget* lstListaPracownikow;
    QLineEdit* txtKomunikat;
    QLabel *lblOd1, *lbldo1, *lblOpisOd, *lblOpisDo;
    QTimer* Timer;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    QLineEdit* pole(Pole p, int indeks) const;
    bool znajdzPole(QObject* o, Pole& p, int& indeks) const;
    void zamknijPlan();
    void nieudanyOdczyt();
    bool zapiszOtwarty(const QString& nazwa, bool komunikaty);
    QList<QWidget*> kontrolkiHarmonogramow() const;
    QList<QWidget*> kontrolkiBezPlanu() const;

    QDate dtpMiesiac_;
    int liczbaDniMiesiaca_ = 0;
    bool trwaWyborHarmonogramu_ = false;
    bool trwaWyborZnacznika_ = false;
    int biezacyZnacznik_ = 1;
    QColor biezacyKolor_;
    QColor kolorBledu_;  // the blinking day's own colour
    QLineEdit* powrot_ = nullptr;  // the rejected field the focus is going back to
    bool odrzucone_ = false;
    frmNowyPlan* nowyPlan_;
    frmZmianaZakresu* zmianaZakresu_;
    std::unique_ptr<frmProgress> postep_;
    // lstListaPracownikow as the employee modules see it (globalne().listaPracownikow).
    std::unique_ptr<ListaPracownikowOkna> lista_;
    QList<QWidget*> opisyHarmonogramow_;
};

} // namespace grafikon
