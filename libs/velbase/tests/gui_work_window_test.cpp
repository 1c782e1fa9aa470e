/*
 * Tests velbase's single work (progress) window, whose state is global. workWindow(kind, title,
 * lineA, lineB, owner) opens a dialog of kind 1, 2 or 3, replacing any open one, and closes it for
 * any other kind. workWindowDialog and workWindowKind report what is open, and setProgressA/B and
 * setAboutA/B update it. Controls are found by object name: A is text1004 and bar1001, B is
 * text1003 and bar1002. Each setter returns 0 even when there is no window or no matching control.
 */
#include "velbase/work_window.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Finds a label by object name in the current dialog; null when no dialog is open or the kind
// lacks that label.
QLabel* text(const char* name)
{
    QWidget* d = velbase::workWindowDialog();
    return d ? d->findChild<QLabel*>(QLatin1String(name)) : nullptr;
}

QProgressBar* bar(const char* name)
{
    QWidget* d = velbase::workWindowDialog();
    return d ? d->findChild<QProgressBar*>(QLatin1String(name)) : nullptr;
}

// Index of a control in the dialog's top-to-bottom layout.
int row(QWidget* control)
{
    // Assumes a dialog is open. QLayout::indexOf gives -1 for a control that is not a direct item
    // of the layout.
    return velbase::workWindowDialog()->layout()->indexOf(control);
}

class WorkWindow : public ::testing::Test {
protected:
    // Closes any window so the global state does not carry into the next test.
    void TearDown() override { velbase::workWindow(0, nullptr, nullptr, nullptr, nullptr); }
    // Held by unique_ptr so GoesWithItsOwner can destroy the owner mid-test.
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
};

TEST_F(WorkWindow, KindOneHasOneBarAndOneLine)
{
    ASSERT_EQ(velbase::workWindow(1, "Zapis", "Czytnik 001", "niewidoczny", owner.get()), 0);
    auto* dialog = qobject_cast<QDialog*>(velbase::workWindowDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(velbase::workWindowKind(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->parentWidget(), owner.get());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Zapis"));
    ASSERT_NE(text("text1004"), nullptr);
    EXPECT_EQ(text("text1004")->text(), QStringLiteral("Czytnik 001"));
    // Kind 1 ignores lineB and creates no label for it.
    EXPECT_EQ(text("text1003"), nullptr); // lineB is not shown
    EXPECT_EQ(bar("bar1002"), nullptr);
    ASSERT_NE(bar("bar1001"), nullptr);
    EXPECT_EQ(bar("bar1001")->minimum(), 0);
    EXPECT_EQ(bar("bar1001")->maximum(), 100);
    EXPECT_EQ(bar("bar1001")->value(), 0);

    EXPECT_EQ(velbase::setProgressA(40), 0);
    EXPECT_EQ(bar("bar1001")->value(), 40);
    EXPECT_EQ(velbase::setProgressB(70), 0); // no second bar: nothing
    EXPECT_EQ(velbase::setAboutB("B"), 0);
    // Setting B text in kind 1 must not add a label; the dialog keeps its single one.
    EXPECT_EQ(dialog->findChildren<QLabel*>().size(), 1);
    EXPECT_EQ(velbase::setAboutA("Czytnik 002"), 0);
    EXPECT_EQ(text("text1004")->text(), QStringLiteral("Czytnik 002"));
}

TEST_F(WorkWindow, PositionsAreSignedBytesKeptInTheRange)
{
    ASSERT_EQ(velbase::workWindow(2, "", "", "", owner.get()), 0);
    struct Case {
        uint8_t position;
        int shown;
    };
    // Positions act as signed bytes clamped to 0..100: 127 shows 100, and 128–255 are negative and
    // show 0.
    const Case cases[] = {{0, 0}, {55, 55}, {100, 100}, {127, 100}, {128, 0}, {200, 0}, {255, 0}};
    for (const auto& c : cases) {
        // Setting 50 first makes each expected 0 show the effect of the new position rather than
        // the starting value.
        velbase::setProgressA(50);
        velbase::setProgressA(c.position);
        EXPECT_EQ(bar("bar1001")->value(), c.shown) << int(c.position);
        velbase::setProgressB(50);
        velbase::setProgressB(c.position);
        EXPECT_EQ(bar("bar1002")->value(), c.shown) << int(c.position);
    }
}

TEST_F(WorkWindow, KindTwoHasTheSecondBarAbove)
{
    ASSERT_EQ(velbase::workWindow(2, "Pracownicy", "plik", "grupa", owner.get()), 0);
    EXPECT_EQ(velbase::workWindowKind(), 2);
    // Top to bottom: B's line, B's bar, A's line, A's bar.
    ASSERT_TRUE(text("text1003") && bar("bar1002") && text("text1004") && bar("bar1001"));
    EXPECT_LT(row(text("text1003")), row(bar("bar1002")));
    EXPECT_LT(row(bar("bar1002")), row(text("text1004")));
    EXPECT_LT(row(text("text1004")), row(bar("bar1001")));
    EXPECT_EQ(text("text1004")->text(), QStringLiteral("plik"));
    EXPECT_EQ(text("text1003")->text(), QStringLiteral("grupa"));
    EXPECT_EQ(bar("bar1002")->maximum(), 100);
    EXPECT_EQ(bar("bar1002")->value(), 0);

    velbase::setProgressA(10);
    velbase::setProgressB(90);
    EXPECT_EQ(bar("bar1001")->value(), 10);
    EXPECT_EQ(bar("bar1002")->value(), 90);
    velbase::setAboutA("a");
    velbase::setAboutB("b");
    EXPECT_EQ(text("text1004")->text(), QStringLiteral("a"));
    EXPECT_EQ(text("text1003")->text(), QStringLiteral("b"));
}

TEST_F(WorkWindow, KindThreeHasTwoCentredLinesAndIgnoresTheBars)
{
    // Texts are code page 1250: "Łódź" and "Zażółć".
    ASSERT_EQ(velbase::workWindow(3, "\xA3\xF3\x64\x9F", "Zapis", "Za\xBF\xF3\xB3\xE6", owner.get()), 0);
    EXPECT_EQ(velbase::workWindowKind(), 3);
    EXPECT_EQ(velbase::workWindowDialog()->windowTitle(), QString::fromUtf8("Łódź"));
    EXPECT_EQ(text("text1003")->text(), QString::fromUtf8("Zażółć"));
    EXPECT_TRUE(text("text1004")->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(text("text1003")->alignment() & Qt::AlignHCenter);
    EXPECT_LT(row(text("text1004")), row(text("text1003")));
    EXPECT_TRUE(velbase::workWindowDialog()->findChildren<QProgressBar*>().isEmpty());
    EXPECT_EQ(velbase::setProgressA(50), 0);
    EXPECT_EQ(velbase::setProgressB(50), 0);
    velbase::setAboutB("druga");
    EXPECT_EQ(text("text1003")->text(), QStringLiteral("druga"));
}

TEST_F(WorkWindow, ClosingAndReopening)
{
    // Nothing open: closing and the setters do nothing.
    EXPECT_EQ(velbase::workWindow(0, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(velbase::setProgressA(5), 0);
    EXPECT_EQ(velbase::setAboutA("x"), 0);
    EXPECT_EQ(velbase::workWindowDialog(), nullptr);

    ASSERT_EQ(velbase::workWindow(1, "a", "b", "c", owner.get()), 0);
    QPointer<QWidget> first = velbase::workWindowDialog();
    ASSERT_EQ(velbase::workWindow(3, "a", "b", "c", owner.get()), 0);
    // The earlier dialog object is already destroyed when the replacing call returns.
    EXPECT_TRUE(first.isNull()); // the earlier window does not linger
    EXPECT_EQ(velbase::workWindowKind(), 3);

    // Any kind but 1, 2, 3 closes.
    QPointer<QWidget> second = velbase::workWindowDialog();
    EXPECT_EQ(velbase::workWindow(4, "a", "b", "c", owner.get()), 0);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(velbase::workWindowKind(), 0);
}

TEST_F(WorkWindow, GoesWithItsOwner)
{
    ASSERT_EQ(velbase::workWindow(2, "a", "b", "c", owner.get()), 0);
    // Destroying the owner takes the dialog with it, and the library then reports no window and
    // kind 0.
    owner.reset();
    EXPECT_EQ(velbase::workWindowDialog(), nullptr);
    EXPECT_EQ(velbase::workWindowKind(), 0);
    EXPECT_EQ(velbase::setProgressA(5), 0);
    EXPECT_EQ(velbase::setAboutB("x"), 0);
}

TEST_F(WorkWindow, WithoutOwner)
{
    // A null owner and a null lineB are accepted, and the dialog is still shown.
    ASSERT_EQ(velbase::workWindow(1, "a", "b", nullptr, nullptr), 0);
    EXPECT_TRUE(velbase::workWindowDialog()->isVisible());
    EXPECT_EQ(text("text1004")->text(), QStringLiteral("b"));
}

} // namespace
