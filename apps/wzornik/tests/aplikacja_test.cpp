// After the program's own start-up, Qt's standard dialogs speak Polish.
#include "aplikacja.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(PrzygotujAplikacje, StandardButtonsReadInPolish)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const QString nazwa = app->applicationName();
    wzornik::PrzygotujAplikacje(*app);
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "Anuluj")
        << "qtbase_pl.qm is missing (Debian package qt6-translations-l10n)";
    EXPECT_EQ(box.button(QDialogButtonBox::Open)->text().remove('&'), "Otwórz");

    // The other tests of this program see Qt as it was.
    for (QTranslator* t : app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    app->setApplicationName(nazwa);
}
