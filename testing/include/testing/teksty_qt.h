#pragma once
// What Qt's own standard buttons read after a program's start-up routine has
// run on the test's application. The translations it loaded are taken out
// again, so the other tests of the program see Qt as it was.
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStringList>
#include <QTranslator>
#include <functional>

namespace testing_support {

// The "Cancel" and "Open" buttons of a standard button box, without their
// accelerator marks.
inline QStringList przyciskiPoStarcie(const std::function<void(QApplication&)>& start)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return {};
    const QString nazwa = app->applicationName();
    start(*app);
    QStringList teksty;
    {
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
        teksty << box.button(QDialogButtonBox::Cancel)->text().remove('&')
               << box.button(QDialogButtonBox::Open)->text().remove('&');
    }
    for (QTranslator* t : app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    app->setApplicationName(nazwa);
    return teksty;
}

} // namespace testing_support
