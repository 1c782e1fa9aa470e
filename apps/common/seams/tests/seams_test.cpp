/*
 * Drives the seam functions through a ScriptedSeams built on the stack in each test, then checks
 * what it recorded. Scripted answers and dialog handlers are consumed as the seams are called. The
 * expected failures (unscripted box, unoffered answer, unused answer, unhandled dialog) are caught
 * with EXPECT_NONFATAL_FAILURE, which passes only if its message contains the given text. Those
 * blocks create the ScriptedSeams inside, so its destructor restores the previous hooks before the
 * check. The message box test runs with no hooks installed and presses the real box's buttons from
 * a timer.
 */
#include "seams/scripted.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>

using namespace seams;

namespace {

TEST(MessageBoxSeam, AnswersComeFromTheScriptAndAreRecorded)
{
    // Answers are queued: the first box takes No and the second takes Retry, and each box is
    // recorded with the answer it got.
    ScriptedSeams s;
    s.answer(Answer::No);
    s.answer(Answer::Retry);
    EXPECT_EQ(messageBox("a\r\nb", Buttons::YesNo, Icon::Question, "T"), Answer::No);
    EXPECT_EQ(messageBox("c", Buttons::AbortRetryIgnore, Icon::Critical, "T"), Answer::Retry);
    ASSERT_EQ(s.boxes.size(), 2u);
    EXPECT_EQ(s.boxes[0].text, "a\r\nb");
    EXPECT_EQ(s.boxes[0].icon, Icon::Question);
    EXPECT_EQ(s.boxes[1].buttons, Buttons::AbortRetryIgnore);
}

TEST(MessageBoxSeam, UnscriptedBoxFailsTheTest)
{
    // The box hook returns no answer on an empty queue, so the core reports the box; the report
    // carries the box's text, which the check looks for.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedSeams s;
            messageBox("bez odpowiedzi", Buttons::Ok, Icon::Critical, "T");
        },
        "bez odpowiedzi");
}

TEST(MessageBoxSeam, AnswerTheBoxDoesNotOfferFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedSeams s;
            s.answer(Answer::Yes);
            messageBox("tylko OK", Buttons::Ok, Icon::Critical, "T");
        },
        "tylko OK");
}

TEST(MessageBoxSeam, UnusedAnswersFailTheTest)
{
    // The answer is never taken, so the destructor's EXPECT_TRUE fails, naming the count of unused
    // answers.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedSeams s;
            s.answer(Answer::Yes);
        },
        "nie zostało użytych");
}

// Linking the windows' part installs the message box: with no hooks and no
// script, messageBox shows it and gives the button pressed, or the close
// answer when it is closed without one.
TEST(MessageBoxSeam, TheWindowsPartShowsAMessageBox)
{
    struct Case {
        Buttons buttons;
        // A null press means the box is rejected rather than clicked, which for AbortRetryIgnore
        // must give Abort.
        const char* press;  // nullptr: Esc
        Answer answer;
    };
    const Case cases[] = {
        {Buttons::YesNo, "Nie", Answer::No},
        {Buttons::YesNoCancel, "Tak", Answer::Yes},
        {Buttons::AbortRetryIgnore, nullptr, Answer::Abort},
    };
    for (const Case& c : cases) {
        QString title, text;
        QStringList captions;
        // The zero-delay timer fires only once messageBox is running its own event loop, so the
        // lambda finds the box as the active modal widget. An ASSERT inside it only leaves the
        // lambda.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            if (!c.press) {
                box->reject();
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == c.press)
                    b->click();
        });
        EXPECT_EQ(messageBox("a\r\nb\rc", c.buttons, Icon::Question, "T"), c.answer);
        EXPECT_EQ(title, "T");
        // Both the CR LF pair and the lone CR come out as a single LF in the shown box.
        EXPECT_EQ(text, "a\nb\nc");
        // YesNo shows two buttons; the other two sets show three.
        EXPECT_EQ(captions.size(), c.buttons == Buttons::YesNo ? 2 : 3);
    }
}

// The handler runs in place of exec: it may act on the dialog, and its return value becomes
// execDialog's result.
TEST(DialogSeam, RegisteredHandlerActsInsteadOfExec)
{
    ScriptedSeams s;
    QDialog d;
    d.setObjectName("diaTest");
    s.onDialog("diaTest", [](QDialog& dlg) {
        dlg.setWindowTitle("seen");
        return 7;
    });
    EXPECT_EQ(execDialog(d), 7);
    EXPECT_EQ(d.windowTitle(), "seen");
    EXPECT_EQ(s.dialogsOpened, QStringList{"diaTest"});
}

TEST(DialogSeam, UnhandledDialogFailsTheTest)
{
    // With no handler, the dialog hook gives no answer; execDialog then returns Rejected and the
    // failure names the dialog's objectName.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedSeams s;
            QDialog d;
            d.setObjectName("diaNikt");
            EXPECT_EQ(execDialog(d), QDialog::Rejected);
        },
        "diaNikt");
}

TEST(OtherSeams, PumpUrlUserAndEndGoToTheHooks)
{
    ScriptedSeams s;
    int seenOnThird = 0;
    // onPump gets the running count, 1 on the first pump, so only the third call sets the value.
    s.onPump = [&](int n) {
        if (n == 3)
            seenOnThird = n;
    };
    pump();
    pump();
    pump();
    EXPECT_EQ(seenOnThird, 3);
    openUrl(QUrl("mailto:a@b.example"));
    EXPECT_EQ(s.urls, QStringList{"mailto:a@b.example"});
    // These setters write into the hooks that are already installed, so the very next seam calls
    // read the new values.
    s.setUser("operator", "PC01");
    EXPECT_EQ(userName(), "operator");
    EXPECT_EQ(computerName(), "PC01");
    s.setProgramDir("/x/y");
    EXPECT_EQ(programDir(), "/x/y");
    endProgram(4);
    EXPECT_EQ(s.ends, std::vector<int>{4});
}

TEST(OtherSeams, RealUserAndComputerNamesAreNeverEmpty)
{
    // No hooks are installed here, so the names come from the running system.
    EXPECT_FALSE(userName().isEmpty());
    EXPECT_FALSE(computerName().isEmpty());
}

// Counts Form_Load calls in a static member, so the test can see how often the registry loads the
// window.
class LoadCounting : public QWidget {
public:
    static inline int loads = 0;
    void Form_Load() { ++loads; }
};

TEST(WindowRegistryTest, CreatesHiddenLoadsOnceAndUnloads)
{
    WindowRegistry reg;
    LoadCounting::loads = 0;
    EXPECT_FALSE(reg.isLoaded<LoadCounting>());
    LoadCounting& a = reg.get<LoadCounting>();
    // A second get returns the same window and does not load it again.
    LoadCounting& b = reg.get<LoadCounting>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(LoadCounting::loads, 1);
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(reg.isLoaded<LoadCounting>());
    QPointer<QWidget> guard(&a);
    reg.unload<LoadCounting>();
    EXPECT_FALSE(reg.isLoaded<LoadCounting>());
    // Unload defers the deletion: the window is gone only after the posted DeferredDelete events
    // are delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    reg.get<LoadCounting>();
    // After an unload, get builds and loads a fresh window, so the count reaches 2.
    EXPECT_EQ(LoadCounting::loads, 2);
    reg.unloadAll();
}

} // namespace
