/*
 * Makes a push button treat Return and keypad Enter as Space, so Enter on a focused button goes
 * through QPushButton's own Space handling on both press and release. Two factories create a named
 * label and a named button of that kind, each owned by the given parent. A dialog helper adds a
 * maximize button to the title bar, and a minimize button on request.
 */
#include "okna/widzety.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>

namespace okna {
namespace {

bool jestEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// The modifiers of an Enter as those of a Space (keypad Enter carries the
// keypad flag).
Qt::KeyboardModifiers bezKlawiatury(const QKeyEvent* e) { return e->modifiers() & ~Qt::KeypadModifier; }

// Hands an Enter to the button's own handler as the Space it stands for.
template <typename Obsluga>
void jakoSpacja(QKeyEvent* event, Obsluga obsluga)
{
    QKeyEvent spacja(event->type(), Qt::Key_Space, bezKlawiatury(event), QStringLiteral(" "),
                     event->isAutoRepeat(), static_cast<quint16>(event->count()));
    obsluga(&spacja);
    // If the base handler ignores the Space, the Enter is also left ignored, so it passes on to
    // the parent as usual.
    event->setAccepted(spacja.isAccepted());
}

} // namespace

// Auto-default is off, so a focused button never becomes a dialog's default button through focus
// alone.
Przycisk::Przycisk(const QString& tekst, QWidget* rodzic) : QPushButton(tekst, rodzic) { setAutoDefault(false); }

void Przycisk::keyPressEvent(QKeyEvent* event)
{
    if (!jestEnter(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    jakoSpacja(event, [this](QKeyEvent* e) { QPushButton::keyPressEvent(e); });
}

void Przycisk::keyReleaseEvent(QKeyEvent* event)
{
    if (!jestEnter(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    // Both press and release must be converted, because a Space press alone does not click the
    // button.
    jakoSpacja(event, [this](QKeyEvent* e) { QPushButton::keyReleaseEvent(e); });
}

QLabel* etykieta(const QString& nazwa, const QString& tekst, QWidget* rodzic)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setObjectName(nazwa);
    return l;
}

QPushButton* przycisk(const QString& nazwa, const QString& tekst, QWidget* rodzic)
{
    auto* b = new Przycisk(tekst, rodzic);
    b->setObjectName(nazwa);
    return b;
}

void OferujMaksymalizacje(QDialog& dialog, bool iMinimalizacje)
{
    dialog.setWindowFlag(Qt::WindowMaximizeButtonHint);
    if (iMinimalizacje)
        dialog.setWindowFlag(Qt::WindowMinimizeButtonHint);
}

} // namespace okna
