// Enter in the program's entry dialogs as a user types it: each field's
// Enter moves the focus on, the Enter that reaches the confirming button
// presses nothing, and only an Enter on that button presses it.
#include "admin_fixture.h"
#include "dia_czytniki.h"
#include "frm_grupy.h"
#include "frm_lista_plikow.h"
#include "frm_rfid.h"
#include "libbind/libbind.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace admin;

namespace {

class Enter : public admin_test::AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        libbind::setDirectory(ZELVARO_TEST_BIN);
    }
};

struct Krok {
    QString tekst;    // typed into the focused control before Enter
    QString fokusPo;  // where the focus is after Enter
};

struct Przypadek {
    const char* okno;
    std::function<std::unique_ptr<QDialog>()> utworz;
    const char* pierwszy;
    std::vector<Krok> kroki;
    const char* przycisk;  // the button the last step reached; Enter on it presses it
};

TEST_F(Enter, FieldsMoveOnAndOnlyTheFocusedButtonIsPressed)
{
    QTreeWidget grupy;
    QTreeWidget rfid;
    diaCzytniki czytniki;
    const std::vector<Przypadek> przypadki = {
        {"diaNewCzytnik", [&] { return std::make_unique<diaNewCzytnik>(czytniki); }, "txtNewNumer",
         {{"7", "txtNewNazwa"}, {"Brama", "OKButton"}}, "OKButton"},
        {"frmDodajRFID", [&] { return std::make_unique<frmDodajRFID>(&rfid, false); }, "txtNrKarty",
         {{"5", "txtNrRFID"}, {"1", "txtNrRFID"}, {"2", "txtNrRFID"}, {"3", "txtNrRFID"},
          {"4", "txtNrRFID"}, {"5", "cmdOk"}},
         "cmdOk"},
        {"frmDodajGrupy", [&] { return std::make_unique<frmDodajGrupy>(&grupy); }, "txtGrupa",
         {{"Biuro", "cmdOk"}}, "cmdOk"},
        {"frmNaprawaPlikow", [] { return std::make_unique<frmNaprawaPlikow>(); }, "txtNumer",
         {{"5", "txtNazwisko"}, {"Abc", "txtImię"}, {"Ola", "cmdOk"}}, "cmdOk"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.okno);
        std::unique_ptr<QDialog> d = p.utworz();
        auto* przycisk = d->findChild<QPushButton*>(p.przycisk);
        ASSERT_NE(przycisk, nullptr);
        // The button's own action is not under test here: only whether it is pressed.
        QObject::disconnect(przycisk, &QPushButton::clicked, nullptr, nullptr);
        QSignalSpy nacisniety(przycisk, &QPushButton::clicked);
        d->show();
        QApplication::setActiveWindow(d.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        d->findChild<QWidget*>(p.pierwszy)->setFocus();
        for (const Krok& k : p.kroki) {
            SCOPED_TRACE(k.tekst.toStdString());
            QTest::keyClicks(QApplication::focusWidget(), k.tekst);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), k.fokusPo);
            EXPECT_EQ(nacisniety.count(), 0);
            EXPECT_TRUE(d->isVisible());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(nacisniety.count(), 1);
        d->hide();
    }
}

} // namespace
