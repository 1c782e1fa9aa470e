#pragma once
// The keyboard order of a window as a user meets it: Tab pressed from a
// starting control, the names of the controls the focus lands on.
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace admin_test {

inline QString nazwaFokusu(const QWidget* w)
{
    if (!w)
        return "(none)";
    if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
        return w->objectName();
    // A control's inner part (the edit field of a combo box) speaks for it.
    return w->parentWidget() ? nazwaFokusu(w->parentWidget()) : w->metaObject()->className();
}

// Shows `okno`, puts the focus on `pierwszy` and presses Tab until the focus
// comes back to where it started (at most `limit` times).
inline QStringList lancuchTab(QWidget& okno, QWidget* pierwszy, int limit = 40)
{
    okno.show();
    okno.activateWindow();
    QApplication::setActiveWindow(&okno);
    pierwszy->setFocus(Qt::TabFocusReason);
    QWidget* start = QApplication::focusWidget();
    QStringList nazwy{nazwaFokusu(start)};
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == start)
            break;
        nazwy << nazwaFokusu(QApplication::focusWidget());
    }
    return nazwy;
}

} // namespace admin_test
