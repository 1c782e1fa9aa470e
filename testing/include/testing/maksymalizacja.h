#pragma once
// What a window that holds a list tells the window manager a user may do
// with it: the buttons its native window asks for, and a maximize that
// holds.
#include "seams/scripted.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace testing_support {

// `okno`, shown: the flags its native window hands the window system hold
// the maximize button (and the minimize button where `minimalizacja`); a
// maximize leaves it maximized, as wide as the screen's available width,
// frame included. The window is shown normal again afterwards.
inline ::testing::AssertionResult daSieMaksymalizowac(QWidget& okno, bool minimalizacja)
{
    if (!okno.isVisible())
        okno.show();
    if (!QTest::qWaitForWindowExposed(&okno))
        return ::testing::AssertionFailure() << "never exposed";
    QCoreApplication::processEvents();
    const Qt::WindowFlags flagi = okno.windowHandle()->flags();
    // In hexadecimal by hand: each value streamed into an AssertionResult
    // goes through a fresh stream, which drops a std::hex before it.
    const std::string szesnastkowo = QString::number(static_cast<uint>(flagi.toInt()), 16).toStdString();
    ::testing::AssertionResult wynik = ::testing::AssertionSuccess();
    if (!(flagi & Qt::WindowMaximizeButtonHint))
        return ::testing::AssertionFailure() << "no maximize button in the flags 0x" << szesnastkowo;
    if (minimalizacja && !(flagi & Qt::WindowMinimizeButtonHint))
        return ::testing::AssertionFailure() << "no minimize button in the flags 0x" << szesnastkowo;
    okno.showMaximized();
    QCoreApplication::processEvents();
    const int ekran = okno.screen()->availableGeometry().width();
    if (!okno.isMaximized() || !(okno.windowHandle()->windowStates() & Qt::WindowMaximized))
        wynik = ::testing::AssertionFailure() << "not maximized";
    else if (okno.frameGeometry().width() != ekran)
        wynik = ::testing::AssertionFailure() << "maximized " << okno.frameGeometry().width() << " px wide on "
                                              << ekran;
    okno.showNormal();
    QCoreApplication::processEvents();
    return wynik;
}

// A table row's dialog checked with daSieMaksymalizowac once, as the user
// opens it.
class SprawdzenieMaksymalizacji {
public:
    // `okno`, open now, checked.
    void sprawdz(QWidget& okno, bool minimalizacja = false)
    {
        ++sprawdzenia_;
        wynik_ = daSieMaksymalizowac(okno, minimalizacja);
    }
    // The modal dialog of that objectName, run through the seams, checked as
    // it opens, then closed with its button `zamknij` clicked.
    void przyOtwarciu(seams::ScriptedSeams& seams, const char* obiekt, const char* zamknij)
    {
        seams.onDialog(obiekt, [this, zamknij](QDialog& d) {
            sprawdz(d);
            auto* przycisk = d.findChild<QPushButton*>(zamknij);
            EXPECT_NE(przycisk, nullptr) << zamknij;
            if (przycisk)
                QTest::mouseClick(przycisk, Qt::LeftButton);
            return d.result();
        });
    }
    // Checked once, and what the check found.
    ::testing::AssertionResult wynik() const
    {
        if (sprawdzenia_ != 1)
            return ::testing::AssertionFailure() << "the dialog was checked " << sprawdzenia_ << " times";
        return wynik_;
    }

private:
    int sprawdzenia_ = 0;
    ::testing::AssertionResult wynik_ = ::testing::AssertionSuccess();
};

} // namespace testing_support
