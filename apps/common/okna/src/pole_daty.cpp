#include "okna/pole_daty.h"

#include "platform/clock.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace okna {

namespace {

constexpr int kDlugosc[3] = {2, 2, 4};  // day, month, year digits
const QString kFormat = QStringLiteral("dd-MM-yyyy");

bool cyfraAscii(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

PoleDaty::PoleDaty(const QDate& data, QWidget* parent) : PoleDaty(parent) { setDate(data); }

PoleDaty::PoleDaty(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(kFormat);
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
    connect(this, &QDateEdit::dateChanged, this, &PoleDaty::dataZatwierdzona);
}

// While a date is typed the text is ours and the base class neither checks
// nor corrects it. Left to itself it takes a dash typed right after a section
// that filled itself as a jump over the next section (so the month's digits
// land in the year), refuses year digits that cannot begin a year within the
// range, and on Enter falls back to the date it held: "01-11-2004" typed over
// 01-01-2000 stays 01-01-2000.
QValidator::State PoleDaty::validate(QString& input, int& pos) const
{
    if (pisanie_)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void PoleDaty::fixup(QString& input) const
{
    if (!pisanie_)
        QDateEdit::fixup(input);
}

void PoleDaty::stepBy(int steps)
{
    zatwierdzWpisywanie();
    QDateEdit::stepBy(steps);
}

void PoleDaty::zatwierdzWpisywanie()
{
    if (pisanie_) {
        const int sekcja = biezaca_;
        zakoncz(true);
        zaznaczSekcje(sekcja);
    }
}

QString PoleDaty::tekstWpisu() const { return sekcje_[0] + '-' + sekcje_[1] + '-' + sekcje_[2] + nadmiar_; }

int PoleDaty::pozycja(int sekcja) const
{
    int p = 0;
    for (int i = 0; i < sekcja; ++i)
        p += static_cast<int>(sekcje_[i].size()) + 1;
    return p;
}

void PoleDaty::zacznij()
{
    // A date the program set meanwhile replaced the typed text: start anew.
    if (pisanie_ && lineEdit()->text() != tekstWpisu())
        pisanie_ = false;
    if (pisanie_)
        return;
    const QString t = date().toString(kFormat);
    sekcje_[0] = t.mid(0, 2);
    sekcje_[1] = t.mid(3, 2);
    sekcje_[2] = t.mid(6);
    nadmiar_.clear();
    biezaca_ = std::clamp(currentSectionIndex(), 0, 2);
    swieza_ = true;
    poPrzejsciu_ = false;
    pisanie_ = true;
}

void PoleDaty::cyfra(QChar c)
{
    QString& s = sekcje_[biezaca_];
    if (swieza_) {
        s.clear();
        if (biezaca_ == 2)
            nadmiar_.clear();  // the selected year goes with what ran past it
    }
    swieza_ = false;
    poPrzejsciu_ = false;
    if (biezaca_ == 2 && (!nadmiar_.isEmpty() || s.size() >= kDlugosc[2])) {
        // Past the last section: typing that began in the month or the year
        // and went on as a whole date. Kept as typed, so it shows and is refused.
        nadmiar_ += c;
        return;
    }
    s += c;
    if (s.size() == kDlugosc[biezaca_] && biezaca_ < 2) {
        ++biezaca_;
        swieza_ = true;
        poPrzejsciu_ = true;
    }
}

void PoleDaty::separator()
{
    if (poPrzejsciu_) {
        // The section already moved on when its last digit came.
        poPrzejsciu_ = false;
        return;
    }
    if (biezaca_ < 2) {
        ++biezaca_;
        swieza_ = true;
    } else {
        nadmiar_ += QLatin1Char('-');  // no section follows the year
        swieza_ = false;
    }
}

void PoleDaty::cofnij()
{
    if (biezaca_ == 2 && !nadmiar_.isEmpty()) {
        nadmiar_.chop(1);
        swieza_ = false;
        return;
    }
    if (poPrzejsciu_) {
        // Right after a section moved on, Backspace takes its last digit.
        poPrzejsciu_ = false;
        --biezaca_;
        swieza_ = false;
        sekcje_[biezaca_].chop(1);
        return;
    }
    QString& s = sekcje_[biezaca_];
    if (swieza_ && !s.isEmpty()) {
        s.clear();  // the whole section was selected
        swieza_ = false;
        return;
    }
    swieza_ = false;
    if (!s.isEmpty()) {
        s.chop(1);
        return;
    }
    if (biezaca_ > 0) {
        --biezaca_;
        sekcje_[biezaca_].chop(1);
    }
}

void PoleDaty::pokaz()
{
    QLineEdit* le = lineEdit();
    const QSignalBlocker blokada(le);
    le->setText(tekstWpisu());
    const int p = pozycja(biezaca_);
    const int n = static_cast<int>(sekcje_[biezaca_].size() + (biezaca_ == 2 ? nadmiar_.size() : 0));
    if (swieza_ && n > 0)
        le->setSelection(p, n);
    else
        le->setCursorPosition(p + n);
}

void PoleDaty::zakoncz(bool przyjmij)
{
    if (!pisanie_)
        return;
    const bool tekstNasz = lineEdit()->text() == tekstWpisu();
    pisanie_ = false;
    if (!tekstNasz)
        return;  // the program set a date meanwhile; it stands
    bool okD = false;
    bool okM = false;
    bool okR = false;
    const int d = sekcje_[0].toInt(&okD);
    const int m = sekcje_[1].toInt(&okM);
    const int r = sekcje_[2].toInt(&okR);
    const QDate nowa = okD && okM && okR && nadmiar_.isEmpty() ? QDate(r, m, d) : QDate();
    if (przyjmij && nowa.isValid() && nowa >= minimumDate() && nowa <= maximumDate())
        setDate(nowa);
    else
        setDate(date());  // not a date, or outside the range: the last date stays and is shown again
}

void PoleDaty::zaznaczSekcje(int sekcja)
{
    setCurrentSectionIndex(sekcja);
    if (!hasFocus())
        return;
    static constexpr int kPoczatek[3] = {0, 3, 6};
    const QSignalBlocker blokada(lineEdit());
    lineEdit()->setSelection(kPoczatek[sekcja], kDlugosc[sekcja]);
}

void PoleDaty::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString t = event->text();
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Finish the date, then let the window have the key.
            zatwierdzWpisywanie();
            event->ignore();
            emit editingFinished();
            return;
        }
        case Qt::Key_Backspace:
            zacznij();
            cofnij();
            pokaz();
            event->accept();
            return;
        case Qt::Key_Delete:
            zacznij();
            sekcje_[biezaca_].clear();
            if (biezaca_ == 2)
                nadmiar_.clear();
            swieza_ = false;
            poPrzejsciu_ = false;
            pokaz();
            event->accept();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End: {
            const int teraz = pisanie_ ? biezaca_ : std::clamp(currentSectionIndex(), 0, 2);
            int nowa = teraz;
            if (event->key() == Qt::Key_Left)
                nowa = std::max(0, teraz - 1);
            else if (event->key() == Qt::Key_Right)
                nowa = std::min(2, teraz + 1);
            else
                nowa = event->key() == Qt::Key_Home ? 0 : 2;
            if (pisanie_) {
                biezaca_ = nowa;
                swieza_ = true;
                poPrzejsciu_ = false;
                pokaz();
            } else {
                zaznaczSekcje(nowa);
            }
            event->accept();
            return;
        }
        case Qt::Key_Escape:
            zakoncz(false);
            QDateEdit::keyPressEvent(event);
            return;
        default:
            break;
        }
        if (t.size() == 1 && cyfraAscii(t.at(0))) {
            zacznij();
            cyfra(t.at(0));
            pokaz();
            event->accept();
            return;
        }
        if (t == QLatin1String("-")) {
            zacznij();
            separator();
            pokaz();
            event->accept();
            return;
        }
        if (t.size() == 1 && t.at(0).isPrint()) {
            event->accept();  // nothing else is typed into a date
            return;
        }
    }
    // Steps, shortcuts and the rest act on a finished date.
    zatwierdzWpisywanie();
    QDateEdit::keyPressEvent(event);
}

void PoleDaty::focusOutEvent(QFocusEvent* event)
{
    zakoncz(true);
    QDateEdit::focusOutEvent(event);
}

void PoleDaty::mousePressEvent(QMouseEvent* event)
{
    zatwierdzWpisywanie();  // the calendar button opens on a finished date
    QDateEdit::mousePressEvent(event);
}

void PoleDaty::wheelEvent(QWheelEvent* event)
{
    zatwierdzWpisywanie();
    QDateEdit::wheelEvent(event);
}

bool PoleDaty::focusNextPrevChild(bool next)
{
    zatwierdzWpisywanie();
    return QDateEdit::focusNextPrevChild(next);
}

bool PoleDaty::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && pisanie_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // A click moves the typing to the section clicked; what was
            // typed stays.
            auto* m = static_cast<QMouseEvent*>(event);
            const int p = lineEdit()->cursorPositionAt(m->position().toPoint());
            int s = 0;
            while (s < 2 && p > pozycja(s) + static_cast<int>(sekcje_[s].size()))
                ++s;
            biezaca_ = s;
            swieza_ = true;
            poPrzejsciu_ = false;
            pokaz();
            return true;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return true;
        default:
            break;
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

// ---- the period rules -------------------------------------------------------

namespace {

// A correction of a rule is made quietly: the field it corrects is not
// reported as changed again, so two rules never chase each other.
void ustawCicho(PoleDaty& pole, const QDate& data)
{
    const QSignalBlocker blokada(pole);
    pole.setDate(data);
}

// The finished field `pole` keeps its day (capped at najpozniej); `drugie`,
// the other end of the range, moves to it where the two cross. `poczatek`:
// `pole` is the first day.
void popraw(PoleDaty& pole, PoleDaty& drugie, const QDate& najpozniej, bool poczatek)
{
    auto krzyzuja = [&] { return poczatek ? pole.date() > drugie.date() : pole.date() < drugie.date(); };
    if (najpozniej.isValid() && pole.date() > najpozniej)
        ustawCicho(pole, najpozniej);
    if (krzyzuja())
        ustawCicho(drugie, pole.date());
    if (krzyzuja())
        ustawCicho(pole, drugie.date());  // the other field's range stopped it short
}

} // namespace

void PoprawPoczatek(PoleDaty& od, PoleDaty& doDnia, const QDate& najpozniej)
{
    popraw(od, doDnia, najpozniej, true);
}

QDate dzisiaj()
{
    const platform::LocalDateTime t = platform::localNow();
    return QDate(t.year, t.month, t.day);
}

void PoprawKoniec(PoleDaty& od, PoleDaty& doDnia, const QDate& najpozniej)
{
    popraw(doDnia, od, najpozniej, false);
}

void UporzadkujZakres(PoleDaty& od, PoleDaty& doDnia)
{
    QObject::connect(&od, &PoleDaty::dataZatwierdzona, &od, [&od, &doDnia] { PoprawPoczatek(od, doDnia); });
    QObject::connect(&doDnia, &PoleDaty::dataZatwierdzona, &doDnia, [&od, &doDnia] { PoprawKoniec(od, doDnia); });
}

} // namespace okna
