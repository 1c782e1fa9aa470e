#pragma once
// A text typed into a field key by key, as a user types it, Polish letters
// included. Header-only, Qt Test.
#include <QChar>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testing_support {

// `tekst` typed key by key into `pole`. QTest::keyClicks knows the ASCII keys
// only; a Polish letter comes as a Polish keyboard gives it: the key of its
// capital with the letter as its text.
inline void pisz(QWidget* pole, const QString& tekst)
{
    for (const QChar z : tekst) {
        if (z.unicode() < 0x80)
            QTest::keyClicks(pole, QString(z));
        else
            QTest::sendKeyEvent(QTest::Click, pole, static_cast<Qt::Key>(z.toUpper().unicode()), QString(z),
                                Qt::NoModifier);
    }
}

} // namespace testing_support
