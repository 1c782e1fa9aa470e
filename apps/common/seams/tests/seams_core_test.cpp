// The seams' core linked alone: no windows, so no presenter unless a test
// installs one.
#include "seams/seams_core.h"

#include <gtest/gtest.h>

using namespace seams;

namespace {

// With setBoxPresenter(nullptr) confirming no presenter is installed, each button set's box goes
// unshown. messageBox then returns its close answer: Ok for Ok, Cancel where a Cancel exists,
// Abort for AbortRetryIgnore and No for YesNo.
TEST(SeamsCore, ABoxNobodyCanShowIsReportedAndGetsTheCloseAnswer)
{
    struct Case {
        Buttons buttons;
        Answer answer;
        const char* name;
    };
    const Case cases[] = {
        {Buttons::Ok, Answer::Ok, "OK"},
        {Buttons::OkCancel, Answer::Cancel, "Anuluj"},
        {Buttons::AbortRetryIgnore, Answer::Abort, "Przerwij"},
        {Buttons::YesNoCancel, Answer::Cancel, "Anuluj"},
        {Buttons::YesNo, Answer::No, "Nie"},
        {Buttons::RetryCancel, Answer::Cancel, "Anuluj"},
    };
    // setBoxPresenter returns the presenter it replaces, so a null result shows none was
    // installed, and none is installed afterwards either.
    ASSERT_EQ(setBoxPresenter(nullptr), nullptr);
    for (const Case& c : cases) {
        // Labels every failure in the loop with the button set's name, so a failing row can be
        // told apart.
        SCOPED_TRACE(buttonsName(c.buttons).toStdString());
        testing::internal::CaptureStderr();
        EXPECT_EQ(messageBox("Pierwsza\r\ndruga", c.buttons, Icon::Question, "Tytuł"), c.answer);
        const std::string err = testing::internal::GetCapturedStderr();
        // The report is one tab-separated line: a fixed lead, the icon's and the buttons' names,
        // the title, the text with CR and LF written as backslash escapes so the line stays whole,
        // and the close answer's caption.
        EXPECT_EQ(err, "pole komunikatu bez okna\tpytanie\t" + buttonsName(c.buttons).toStdString() +
                           "\tTytuł\tPierwsza\\r\\ndruga\t" + c.name + "\n");
    }
}

// Presenter that checks every field of the record and the parent it is handed, then answers Yes;
// any mismatch fails the running test.
Answer presented(const BoxRecord& r, QWidget* parent)
{
    EXPECT_EQ(r.title, "T");
    EXPECT_EQ(r.text, "a\rb");
    EXPECT_EQ(r.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(r.icon, Icon::Exclamation);
    EXPECT_EQ(parent, reinterpret_cast<QWidget*>(0x10));
    return Answer::Yes;
}

TEST(SeamsCore, TheInstalledPresenterShowsTheBoxUnlessTheTestHooksAnswer)
{
    // Keeps the presenter this replaces, so the end of the test can put it back and check that the
    // swap hands back this one.
    const BoxPresenter before = setBoxPresenter(&presented);
    auto* parent = reinterpret_cast<QWidget*>(0x10);
    EXPECT_EQ(messageBox("a\rb", Buttons::YesNoCancel, Icon::Exclamation, "T", parent), Answer::Yes);

    TestHooks hooks;
    QStringList unscripted;
    hooks.box = [](const BoxRecord&) -> std::optional<Answer> { return Answer::No; };
    hooks.unscripted = [&](const QString& what) { unscripted << what; };
    setTestHooks(&hooks);
    // With test hooks installed, the hook's answer, No, is what messageBox returns, not the
    // presenter's Yes.
    EXPECT_EQ(messageBox("a\rb", Buttons::YesNoCancel, Icon::Exclamation, "T", parent), Answer::No);
    // An answer the box does not offer is no answer: reported, and the close answer.
    hooks.box = [](const BoxRecord&) -> std::optional<Answer> { return Answer::Retry; };
    // Retry is not among YesNo's buttons, so the answer goes to the unscripted hook and messageBox
    // falls back to YesNo's close answer, No.
    EXPECT_EQ(messageBox("a\rb", Buttons::YesNo, Icon::Exclamation, "T", parent), Answer::No);
    setTestHooks(nullptr);
    // Only the second box is reported, because No was an offered answer; the report quotes the
    // box's text and names its buttons.
    EXPECT_EQ(unscripted, QStringList{"pole komunikatu \"a\rb\" (TakNie)"});

    EXPECT_EQ(setBoxPresenter(before), &presented);
}

} // namespace
