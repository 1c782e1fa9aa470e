/*
 * Drives BarProgress only through the platform::progress* calls on its handle, then checks what
 * the QProgressBar shows and what the object keeps: clamping, range changes, the default and a
 * given pump, and a bar deleted while the handle lives.
 */
#include "progress/bar_progress.h"

#include <QTimer>
#include <gtest/gtest.h>

using progress::BarProgress;

TEST(BarProgress, PositionsAreClampedToTheRange)
{
    QProgressBar bar;
    BarProgress p(&bar);
    VelProgress* h = p.handle();

    platform::progressRange(h, 0, 201);
    struct Case {
        int32_t set;
        int shown;
    } cases[] = {{0, 0}, {101, 101}, {500, 201}, {-7, 0}, {201, 201}};
    for (const Case& c : cases) {
        platform::progressPosition(h, c.set);
        EXPECT_EQ(bar.value(), c.shown) << c.set;
    }
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 201);
}

TEST(BarProgress, NewRangeKeepsThePositionClamped)
{
    QProgressBar bar;
    BarProgress p(&bar);
    VelProgress* h = p.handle();
    platform::progressRange(h, 0, 100);
    platform::progressPosition(h, 80);
    platform::progressRange(h, 0, 50);
    EXPECT_EQ(bar.value(), 50); // a QProgressBar alone would empty itself here
    platform::progressRange(h, 60, 70);
    EXPECT_EQ(bar.value(), 60);
    // Stored as 10..10, shown on the bar as 10..11.
    platform::progressRange(h, 10, 5); // a reversed range holds one value
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(p.maximum(), 10);
    EXPECT_NE(bar.minimum(), bar.maximum()); // not a busy indicator
}

TEST(BarProgress, PumpProcessesPendingEvents)
{
    QProgressBar bar;
    BarProgress p(&bar);
    bool ran = false;
    // A zero-timeout single shot only runs when events are processed, so ran turns true only if
    // the pump called processEvents.
    QTimer::singleShot(0, [&] { ran = true; });
    platform::progressPump(p.handle());
    EXPECT_TRUE(ran);
}

TEST(BarProgress, GivenPumpIsUsedAndOutlivesTheBar)
{
    auto* bar = new QProgressBar;
    int pumps = 0;
    BarProgress p(bar, [&] { ++pumps; });
    platform::progressRange(p.handle(), 0, 100);
    // After the delete, setPosition still updates position() and the pump calls the given function
    // exactly once.
    delete bar;
    platform::progressPosition(p.handle(), 30);
    platform::progressPump(p.handle());
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(p.position(), 30);
}
