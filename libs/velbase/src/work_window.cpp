// The progress window, the only part of the library that uses Qt.
#include "velbase/work_window.h"

#include <platform/cp1250.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace velbase {

namespace {

// Control names kept from the dialog layouts: texts 1003/1004, bars 1001/1002.
constexpr const char* kTextA = "text1004";
constexpr const char* kTextB = "text1003";
constexpr const char* kBarA = "bar1001";
constexpr const char* kBarB = "bar1002";

// Only one progress dialog exists at a time. QPointer becomes null if the dialog is destroyed
// elsewhere, for example together with its owner, so the other functions then see no window.
struct Current {
    QPointer<QDialog> dialog;
    int kind = 0;
};

Current& current()
{
    static Current c;
    return c;
}

QString fromCp1250(const char* text)
{
    if (!text)
        return QString();
    return QString::fromStdString(platform::cp1250ToUtf8(text));
}

QLabel* addText(QVBoxLayout* layout, const char* objectName, Qt::Alignment align, int widthDu)
{
    // The text "Static" stays until the caller sets the line.
    auto* label = new QLabel(QStringLiteral("Static"));
    label->setObjectName(QLatin1String(objectName));
    label->setAlignment(align | Qt::AlignVCenter);
    // Dialog units of an 8-point font are about 1.5 pixels across.
    label->setMinimumWidth(widthDu * 3 / 2);
    layout->addWidget(label);
    return label;
}

QProgressBar* addBar(QVBoxLayout* layout, const char* objectName)
{
    auto* bar = new QProgressBar;
    bar->setObjectName(QLatin1String(objectName));
    bar->setTextVisible(false);
    bar->setMinimumWidth(220 * 3 / 2);
    bar->setRange(0, 100);
    bar->setValue(0);
    layout->addWidget(bar);
    return bar;
}

// Returns null when there is no dialog or the current kind lacks that control. A kind 1 window has
// no kTextB or kBarB, and a kind 3 window has no bars, so calls aimed at those controls do
// nothing.
template <typename T> T* control(const char* objectName)
{
    Current& c = current();
    if (!c.dialog)
        return nullptr;
    return c.dialog->findChild<T*>(QLatin1String(objectName));
}

// A Windows bar keeps any position within its range.
void setBar(const char* objectName, uint8_t position)
{
    if (auto* bar = control<QProgressBar>(objectName)) {
        // The byte is read as signed: 50 stays 50, while 200 becomes -56 and clamps to 0. Values
        // from 101 to 127 clamp to 100.
        const int value = static_cast<int8_t>(position);
        bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    }
}

void closeCurrent()
{
    Current& c = current();
    // The dialog has no controls that could be running a handler of their own.
    delete c.dialog.data();
    c.dialog = nullptr;
    c.kind = 0;
}

} // namespace

uint8_t workWindow(uint8_t kind, const char* caption, const char* lineA, const char* lineB,
                   QWidget* owner)
{
    // Any earlier dialog goes, so no unreachable window stays on the screen.
    closeCurrent();
    // An out-of-range kind, 0 for example, only closes the current window and still reports 0.
    if (kind < 1 || kind > 3)
        return 0;
    // Returns 3 before creating any widget when the process has no QApplication, including when it
    // has only a QCoreApplication.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 3;

    // CustomizeWindowHint with only WindowTitleHint gives a title bar without the system buttons.
    auto* dialog = new QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setObjectName(QStringLiteral("velbaseWorkWindow"));
    dialog->setModal(false);
    // Closing the dialog only hides it; it is deleted only by closeCurrent, so current() never
    // keeps a pointer to freed memory.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);

    switch (kind) {
    case 1:
        addText(layout, kTextA, Qt::AlignLeft, 220);
        addBar(layout, kBarA);
        break;
    case 2:
        // The second bar and its text stand above the first.
        addText(layout, kTextB, Qt::AlignLeft, 220);
        addBar(layout, kBarB);
        layout->addSpacing(10);
        addText(layout, kTextA, Qt::AlignLeft, 220);
        addBar(layout, kBarA);
        break;
    default:
        addText(layout, kTextA, Qt::AlignHCenter, 153);
        addText(layout, kTextB, Qt::AlignHCenter, 153);
        break;
    }

    dialog->setWindowTitle(fromCp1250(caption));
    // Every kind adds kTextA, so this lookup finds the label.
    dialog->findChild<QLabel*>(QLatin1String(kTextA))->setText(fromCp1250(lineA));
    if (kind != 1)
        dialog->findChild<QLabel*>(QLatin1String(kTextB))->setText(fromCp1250(lineB));

    dialog->adjustSize();
    // With no owner the dialog is centred on the primary screen; if there is no screen at all, it
    // stays where Qt placed it.
    if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = dialog->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog->move(frame.topLeft());
    }
    dialog->show();

    // The dialog is recorded only after it is built and shown, so the set functions never see it
    // half made.
    current().dialog = dialog;
    current().kind = kind;
    return 0;
}

uint8_t setProgressA(uint8_t position)
{
    setBar(kBarA, position);
    return 0;
}

uint8_t setProgressB(uint8_t position)
{
    setBar(kBarB, position);
    return 0;
}

uint8_t setAboutA(const char* text)
{
    if (auto* label = control<QLabel>(kTextA))
        label->setText(fromCp1250(text));
    return 0;
}

uint8_t setAboutB(const char* text)
{
    if (auto* label = control<QLabel>(kTextB))
        label->setText(fromCp1250(text));
    return 0;
}

QWidget* workWindowDialog()
{
    return current().dialog.data();
}

int workWindowKind()
{
    // Reports 0 once the dialog is gone, even though kind itself is only reset by closeCurrent.
    return current().dialog ? current().kind : 0;
}

} // namespace velbase
