// The format editor's syntax check with its messages.
#include "formaty/zapis_formatow.h"

#include "seams/scripted.h"

#include <gtest/gtest.h>

namespace {

using seams::Answer;

TEST(Formaty, SprawdzFormatShowsItsTextsOnlyWhenAsked)
{
    seams::ScriptedSeams s;
    // A definition of only field letters and "$...$" text passes with no box, even when messages
    // are asked for.
    EXPECT_TRUE(formaty::SprawdzFormat("RRRR$-$MM", true, "Vororiv"));
    EXPECT_FALSE(formaty::SprawdzFormat("RRRR-MM", false, "Vororiv"));
    EXPECT_TRUE(s.boxes.empty());
    s.answer(Answer::Ok);
    // The letters of "łódź" break the rule before the "$" that is left open, so the bad-character
    // fault is the one reported.
    EXPECT_FALSE(formaty::SprawdzFormat("K łódź $abc", true, "Vororiv"));
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(s.boxes[0].title, "Vororiv");
    EXPECT_EQ(s.boxes[0].icon, seams::Icon::Information);
    EXPECT_TRUE(s.boxes[0].text.startsWith("Błąd definicji formatu."));
}

} // namespace
