#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Window tests run headless unless the caller chose a platform. Those built
// for a given screen always get the offscreen platform with that screen.
int main(int argc, char** argv)
{
#ifdef ZELVARO_EKRAN_TESTOW
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" ZELVARO_EKRAN_TESTOW, 1);
#else
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
