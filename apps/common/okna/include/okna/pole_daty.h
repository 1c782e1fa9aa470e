#pragma once
// The date field of every date picker the programs show: "dd-MM-yyyy" with a
// calendar drop-down, typed as it is shown.
//
// A typed date is held aside while it is being typed and becomes the field's
// date only once it is finished: Enter/Return, the focus leaving, an
// arrow/PageUp/PageDown step, the wheel, a click on the calendar button. So
// date(), dateChanged and dataZatwierdzona never see a half-typed section.
// A finished text that is no date, or lies outside the field's range, is not
// taken: the field keeps its last date and shows it again.
//
// Typing: digits fill the current section (day, month, year), the one that
// holds the cursor (Tab brings it to the day, Shift+Tab to the year, a click
// to the section clicked); a full section moves on to the next one by itself,
// and a dash typed right after that is spent on it, so "25-12-2004" and
// "25122004" give the same date; a dash after a shorter section closes it
// ("3-5-2005" is 03-05-2005). The first digit in a section replaces it. Text
// that runs past the year (a fifth digit, a dash after the year, as a whole
// date typed from the month or the year gives) stays in the field as typed
// and is no date: "2027" typed into the year or "01-2027" from the month is
// taken, "31-01-2027" from the year is not. Backspace takes back the last
// digit, going back into the previous section once the current one is empty;
// Delete empties the current section; Left/Right/Home/End move between
// sections. A click places the typing in the section clicked. A year is typed
// in full: "05" is the year 5, outside any range the programs set, so it is
// not taken.
//
// Enter/Return finishes the date and is then left to the window: an event
// filter on the field sees the key first (and a focus it moves away finishes
// the date too), and a dialog's default button sees the finished date.
#include <QDate>
#include <QDateEdit>
#include <QString>

namespace okna {

class PoleDaty : public QDateEdit {
    Q_OBJECT
public:
    explicit PoleDaty(QWidget* parent = nullptr);
    PoleDaty(const QDate& data, QWidget* parent);

    // Finishes a typed date now (as Enter does, without the key).
    void zatwierdzWpisywanie();

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

signals:
    // The held date changed: a typed date was finished, the calendar or an
    // arrow step chose one, or the program set it. The pickers' change rules
    // listen here, never to the keys of a date still being typed.
    void dataZatwierdzona(const QDate& data);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void zacznij();
    void cyfra(QChar c);
    void separator();
    void cofnij();
    void pokaz();
    void zakoncz(bool przyjmij);
    void zaznaczSekcje(int sekcja);
    QString tekstWpisu() const;
    int pozycja(int sekcja) const;

    bool pisanie_ = false;
    QString sekcje_[3];        // day, month, year as typed
    QString nadmiar_;          // typed past the year: the text is no date
    int biezaca_ = 0;          // the section being typed
    bool swieza_ = true;       // the next digit replaces the current section
    bool poPrzejsciu_ = false;  // the section just moved on by itself: a dash now is spent
};

// Today on the system clock (platform::clock(), which tests replace): the
// latest last day of a period that may not reach past today.
QDate dzisiaj();

// The change rules of a period picked with two fields, run on the field whose
// date was just finished. That date stays and the other end moves to it: a
// first day later than the last makes the last day that day, a last day
// earlier than the first makes the first day that day. So a range typed in
// either order, end by end, is the range typed. With najpozniej valid, a
// finished day later than it first becomes it, so the last day never passes
// it. Where the other field's own range keeps it from the day, the finished
// field takes the other's day. A field moved by a rule is set quietly (no
// dataZatwierdzona), so the two rules never chase each other; a caller that
// follows the period reads both fields afterwards.
void PoprawPoczatek(PoleDaty& od, PoleDaty& doDnia, const QDate& najpozniej = QDate());
void PoprawKoniec(PoleDaty& od, PoleDaty& doDnia, const QDate& najpozniej = QDate());
// Keeps a pair ordered: each finished date of either field runs its rule.
void UporzadkujZakres(PoleDaty& od, PoleDaty& doDnia);

} // namespace okna
