/*
 * Tests the okna widget helpers with GoogleTest and QTest. The tests check that przycisk and
 * etykieta give controls their object names, texts and parents, and that buttons from przycisk
 * click on Enter only when they hold the focus for the whole press and release. They also check
 * that these buttons never act as a dialog default, that a window's own event filter still gets
 * Enter first, that klawiszOknaListy sends list-window keys to handlers, and that
 * DialogEscPoZwolnieniu rejects only on the Esc release. Keys go to whatever has the focus, so
 * each case must show and activate its window before typing.
 */
#include "okna/dialog_esc.h"
#include "okna/widzety.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace okna;

namespace {

TEST(Widzety, ControlsCarryTheirNames)
{
    QWidget w;
    QPushButton* b = przycisk("cmdOk", "&OK", &w);
    QLabel* l = etykieta("lblData", "Data:", &w);
    // findChild returning the very pointer proves the helper both parented the control to w and
    // set its object name.
    EXPECT_EQ(w.findChild<QPushButton*>("cmdOk"), b);
    EXPECT_EQ(b->text(), "&OK");
    EXPECT_EQ(w.findChild<QLabel*>("lblData"), l);
    EXPECT_EQ(l->text(), "Data:");
}

// A dialog with a field and two buttons; Enter in the field moves the focus
// to the first button on the press, as the windows' Enter chains do.
class DialogEnter : public QDialog {
public:
    // Members are initialised in declaration order, so both buttons exist before the spies that
    // watch them are built.
    QLineEdit* pole = new QLineEdit(this);
    QPushButton* ok = przycisk("cmdOk", "&Ok", this);
    QPushButton* anuluj = przycisk("cmdAnuluj", "&Anuluj", this);
    QSignalSpy okSpy{ok, &QPushButton::clicked};
    QSignalSpy anulujSpy{anuluj, &QPushButton::clicked};
    DialogEnter()
    {
        auto* l = new QVBoxLayout(this);
        l->addWidget(pole);
        l->addWidget(ok);
        l->addWidget(anuluj);
        // The filter sits on the field only, so Enter on either button reaches it unchanged.
        pole->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == pole && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
            // Consuming the press moves the focus to ok while Enter is still held, so the repeats
            // and the release that follow land on a button that never saw the press start.
            ok->setFocus();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
};

// Builds a key event with text " " for Space and "\r" otherwise and delivers it synchronously to
// the current focus widget, so a key reaches whatever took the focus in the step before; the focus
// widget must not be null.
void wyslij(QEvent::Type typ, Qt::Key key, bool autoRepeat = false, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent e(typ, key, mod, key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"), autoRepeat);
    QApplication::sendEvent(QApplication::focusWidget(), &e);
}

TEST(Przycisk, EnterPressesOnlyTheFocusedButtonAsSpaceDoes)
{
    struct Przypadek {
        const char* opis;
        std::function<void(DialogEnter&)> klawisze;
        int ok;      // clicks of cmdOk
        int anuluj;  // clicks of cmdAnuluj
        const char* fokus;
    };
    // Each case's lambda types keys; ok and anuluj are the expected click counts and fokus the
    // object name holding the focus afterwards.
    const Przypadek przypadki[] = {
        {"Enter on the focused button",
         [](DialogEnter& d) {
             d.ok->setFocus();
             wyslij(QEvent::KeyPress, Qt::Key_Return);
             wyslij(QEvent::KeyRelease, Qt::Key_Return);
         },
         1, 0, "cmdOk"},
        {"keypad Enter on the focused button",
         [](DialogEnter& d) {
             d.anuluj->setFocus();
             wyslij(QEvent::KeyPress, Qt::Key_Enter, false, Qt::KeypadModifier);
             wyslij(QEvent::KeyRelease, Qt::Key_Enter, false, Qt::KeypadModifier);
         },
         0, 1, "cmdAnuluj"},
        {"Space, for comparison",
         [](DialogEnter& d) {
             d.ok->setFocus();
             wyslij(QEvent::KeyPress, Qt::Key_Space);
             wyslij(QEvent::KeyRelease, Qt::Key_Space);
         },
         1, 0, "cmdOk"},
        {"the Enter that moves the focus onto the button, held with auto-repeat",
         [](DialogEnter& d) {
             d.pole->setFocus();
             wyslij(QEvent::KeyPress, Qt::Key_Return);
             for (int i = 0; i < 3; ++i) {
                 wyslij(QEvent::KeyRelease, Qt::Key_Return, true);
                 wyslij(QEvent::KeyPress, Qt::Key_Return, true);
             }
             wyslij(QEvent::KeyRelease, Qt::Key_Return);
         },
         0, 0, "cmdOk"},
        {"that Enter, then a second one on the button",
         [](DialogEnter& d) {
             d.pole->setFocus();
             wyslij(QEvent::KeyPress, Qt::Key_Return);
             wyslij(QEvent::KeyRelease, Qt::Key_Return);
             wyslij(QEvent::KeyPress, Qt::Key_Return);
             wyslij(QEvent::KeyRelease, Qt::Key_Return);
         },
         1, 0, "cmdOk"},
        {"Enter held on the button presses once",
         [](DialogEnter& d) {
             d.ok->setFocus();
             wyslij(QEvent::KeyPress, Qt::Key_Return);
             wyslij(QEvent::KeyRelease, Qt::Key_Return, true);
             wyslij(QEvent::KeyPress, Qt::Key_Return, true);
             wyslij(QEvent::KeyRelease, Qt::Key_Return);
         },
         1, 0, "cmdOk"},
        {"Enter pressed on one button, released after Tab on the other",
         [](DialogEnter& d) {
             d.ok->setFocus();
             wyslij(QEvent::KeyPress, Qt::Key_Return);
             d.anuluj->setFocus();
             wyslij(QEvent::KeyRelease, Qt::Key_Return);
         },
         0, 0, "cmdAnuluj"},
    };
    for (const Przypadek& p : przypadki) {
        // A fresh dialog per case keeps spy counts and focus from leaking from one case to the
        // next.
        DialogEnter d;
        d.show();
        QApplication::setActiveWindow(&d);
        // The focus widget is only set once the window is active; without this wait, wyslij could
        // have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        p.klawisze(d);
        EXPECT_EQ(d.okSpy.count(), p.ok) << p.opis;
        EXPECT_EQ(d.anulujSpy.count(), p.anuluj) << p.opis;
        ASSERT_TRUE(QApplication::focusWidget()) << p.opis;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), p.fokus) << p.opis;
        EXPECT_TRUE(d.isVisible()) << p.opis;  // no default button accepted the dialog
    }
}

TEST(Przycisk, NoDialogGetsADefaultButton)
{
    // Enter in a field with no Enter of its own presses nothing.
    QDialog d;
    auto* pole = new QLineEdit(&d);
    QPushButton* ok = przycisk("cmdOk", "&Ok", &d);
    auto* l = new QVBoxLayout(&d);
    l->addWidget(pole);
    l->addWidget(ok);
    QSignalSpy spy(ok, &QPushButton::clicked);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    pole->setFocus();
    // Sends both a press and a release to the field.
    QTest::keyClick(pole, Qt::Key_Return);
    EXPECT_FALSE(ok->isDefault());
    EXPECT_FALSE(ok->autoDefault());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(d.isVisible());
}

// A window's own filter on a button keeps its Enter.
class Przechwyt : public QObject {
public:
    int enter = 0;

protected:
    // Swallows every Return press and release on whatever object it filters, counting each.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
            ++enter;
            return true;
        }
        return false;
    }
};

TEST(Przycisk, AWindowsOwnFilterWins)
{
    QWidget w;
    QPushButton* ok = przycisk("cmdOk", "&Ok", &w);
    Przechwyt filtr;
    ok->installEventFilter(&filtr);
    QSignalSpy spy(ok, &QPushButton::clicked);
    QTest::keyClick(ok, Qt::Key_Return);
    // keyClick sends a press and a release, hence 2; both were swallowed before the button saw
    // them, so no click.
    EXPECT_EQ(filtr.enter, 2);
    EXPECT_EQ(spy.count(), 0);
}

// Supplies the handler names klawiszOknaListy calls; calls records their order.
struct OknoListy {
    QStringList calls;
    void cmdWyjdz_Click() { calls << "Wyjdz"; }
    void cmdDodaj_Click() { calls << "Dodaj"; }
    void cmdUsun_Click() { calls << "Usun"; }
};

TEST(Widzety, ListWindowKeys)
{
    OknoListy okno;
    EXPECT_TRUE(klawiszOknaListy(okno, Qt::Key_Escape));
    EXPECT_TRUE(klawiszOknaListy(okno, Qt::Key_Insert));
    EXPECT_TRUE(klawiszOknaListy(okno, Qt::Key_Delete));
    EXPECT_FALSE(klawiszOknaListy(okno, Qt::Key_Return));
    // One call per mapped key, in the order sent, and none for Return.
    EXPECT_EQ(okno.calls, (QStringList{"Wyjdz", "Dodaj", "Usun"}));
}

// The window below counts the Esc events that reach it.
class Spod : public QWidget {
public:
    int esc = 0;

protected:
    // The comparison adds 1 only for Esc.
    void keyPressEvent(QKeyEvent* e) override { esc += e->key() == Qt::Key_Escape; }
    void keyReleaseEvent(QKeyEvent* e) override { esc += e->key() == Qt::Key_Escape; }
};

TEST(DialogEsc, CancelsOnTheReleaseWhateverHasTheFocus)
{
    for (bool inField : {true, false}) {
        Spod spod;
        // spod is the dialog's parent, so any Esc the dialog let through to its parent would raise
        // spod.esc.
        DialogEscPoZwolnieniu d(&spod);
        auto* edit = new QLineEdit(&d);
        auto* button = new QPushButton("&OK", &d);
        auto* layout = new QVBoxLayout(&d);
        layout->addWidget(edit);
        layout->addWidget(button);
        QWidget* target = inField ? static_cast<QWidget*>(edit) : button;
        bool visibleAfterPress = false;
        // A zero-delay timer runs inside exec's event loop, after the dialog is shown.
        QTimer::singleShot(0, &d, [&] {
            QTest::keyPress(target, Qt::Key_Escape);
            visibleAfterPress = d.isVisible();
            QTest::keyRelease(target, Qt::Key_Escape);
        });
        // If the release is lost, this accept makes the Rejected check fail instead of blocking
        // forever.
        QTimer::singleShot(5000, &d, &QDialog::accept);  // a lost release fails, never hangs
        d.exec();
        EXPECT_TRUE(visibleAfterPress) << inField;  // not on the press
        EXPECT_EQ(d.result(), QDialog::Rejected) << inField;
        EXPECT_EQ(spod.esc, 0) << inField;
    }
}

} // namespace
