#include "okna/dialog_esc.h"
#include "okna/widzety.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace okna;

namespace {

TEST(Widzety, ControlsCarryTheirNames)
{
    QWidget w;
    QPushButton* b = przycisk("cmdOk", "&OK", &w);
    QLabel* l = etykieta("lblData", "Data:", &w);
    EXPECT_EQ(w.findChild<QPushButton*>("cmdOk"), b);
    EXPECT_EQ(b->text(), "&OK");
    EXPECT_EQ(w.findChild<QLabel*>("lblData"), l);
    EXPECT_EQ(l->text(), "Data:");
}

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
    EXPECT_EQ(okno.calls, (QStringList{"Wyjdz", "Dodaj", "Usun"}));
}

// The window below counts the Esc events that reach it.
class Spod : public QWidget {
public:
    int esc = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override { esc += e->key() == Qt::Key_Escape; }
    void keyReleaseEvent(QKeyEvent* e) override { esc += e->key() == Qt::Key_Escape; }
};

TEST(DialogEsc, CancelsOnTheReleaseWhateverHasTheFocus)
{
    for (bool inField : {true, false}) {
        Spod spod;
        DialogEscPoZwolnieniu d(&spod);
        auto* edit = new QLineEdit(&d);
        auto* button = new QPushButton("&OK", &d);
        auto* layout = new QVBoxLayout(&d);
        layout->addWidget(edit);
        layout->addWidget(button);
        QWidget* target = inField ? static_cast<QWidget*>(edit) : button;
        bool visibleAfterPress = false;
        QTimer::singleShot(0, &d, [&] {
            QTest::keyPress(target, Qt::Key_Escape);
            visibleAfterPress = d.isVisible();
            QTest::keyRelease(target, Qt::Key_Escape);
        });
        QTimer::singleShot(5000, &d, &QDialog::accept);  // a lost release fails, never hangs
        d.exec();
        EXPECT_TRUE(visibleAfterPress) << inField;  // not on the press
        EXPECT_EQ(d.result(), QDialog::Rejected) << inField;
        EXPECT_EQ(spod.esc, 0) << inField;
    }
}

} // namespace
