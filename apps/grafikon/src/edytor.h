#pragma once
// What the plan store touches of the editor windows: the time fields with
// their stored values and lost-focus procedures, the day cells, the range
// pickers, the month picker and labels, both plan lists, the button lock,
// the month redraw and the blink timer. The main window implements it; tests
// use a recording fake.
#include <QDate>
#include <QString>

namespace grafikon {

// The editor's time fields. Od, Do, PrzeOd, PrzeDo take a day schedule
// index 0..6, Pozostale a window 0..3; Norma and StartDnia ignore the index.
enum class Pole { Od, Do, PrzeOd, PrzeDo, Pozostale, Norma, StartDnia };

// The two pairs of range pickers: the main window's (a presence plan's
// range) and the new-plan dialog's (the open schedule plan's range).
enum class Zakres { Edytor, NowyPlan };

class EdytorPlanu {
public:
    virtual ~EdytorPlanu() = default;

    // Time fields: the text shown ("gg:mm") and the stored value beside it
    // (minutes after midnight as text, "-1" when empty).
    virtual QString tekst(Pole pole, int indeks) const = 0;
    virtual void ustawTekst(Pole pole, int indeks, const QString& tekst) = 0;
    virtual QString wartosc(Pole pole, int indeks) const = 0;
    virtual void ustawWartosc(Pole pole, int indeks, const QString& wartosc) = 0;
    // The field's lost-focus procedure: validates the text, stores its minutes.
    virtual void utrataFokusu(Pole pole, int indeks) = 0;
    virtual void ustawFokus(Pole pole, int indeks) = 0;

    // Day cells cmdDzien(0..41): the stored text (Tag) and the background of
    // colour `harmonogram` of the editor's schedule colours (0 a day off, 1 a
    // working day, as its colour buttons).
    virtual QString tagDnia(int komorka) const = 0;
    virtual void ustawDzien(int komorka, const QString& tag, int harmonogram) = 0;
    // The cell's colour becomes the one a blinking day returns to.
    virtual void zapamietajKolorBledu(int komorka) = 0;

    // Range pickers.
    virtual QDate zakresOd(Zakres z) const = 0;
    virtual QDate zakresDo(Zakres z) const = 0;
    virtual void ustawZakres(Zakres z, const QDate& od, const QDate& doDnia) = 0;

    // dtpMiesiac, lblMiesiac, lblOd1, lbldo1.
    virtual void ustawMiesiac(const QDate& dzien) = 0;
    virtual void ustawEtykieteMiesiaca(const QString& tekst) = 0;
    virtual void ustawEtykietyZakresu(const QString& od, const QString& doDnia) = 0;

    // chkDniWolne.
    virtual bool dniWolneZaznaczone() const = 0;

    // Both cboPlany: empty the editor's list; add a name to both lists
    // (the new-plan dialog's one first being emptied by the editor itself);
    // add "<BRAK>" to the editor's list only; show its last entry.
    virtual void wyczyscListePlanow() = 0;
    virtual void dodajPlan(const QString& nazwa) = 0;
    virtual void dodajBrakPlanu(const QString& brak) = 0;
    virtual void pokazOstatniPlan() = 0;

    // The window's enabled state; Blokuj_Przyciski; cmdMiesiac_Click(255).
    virtual void ustawWlaczony(bool wlaczony) = 0;
    virtual void Blokuj_Przyciski(bool blokuj) = 0;
    virtual void cmdMiesiac_Click(int indeks) = 0;

    // The blink timer of a rejected day.
    virtual void uruchomMiganie() = 0;
    virtual void zatrzymajMiganie() = 0;
};

} // namespace grafikon
