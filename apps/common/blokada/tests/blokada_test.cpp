/*
 * Checks the holder text and a real lock taken twice. The second taker, under a different user, is
 * refused and gets the first holder's text. Once the first lock is released, the lock can be taken
 * again.
 */
#include "blokada/blokada.h"
#include "seams/scripted.h"
#include "testing/biblioteki.h"
#include "testing/temp_tree.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// ZELVARO_BIN_DIR from the environment wins over the directory built in at compile time.
fs::path binDir()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

TEST(Blokada, HolderTextIsTheWholeUserAndComputer)
{
    seams::ScriptedSeams seams;
    seams.setUser("  jan.kowalski-administrator ", " PC01 ");
    EXPECT_EQ(blokada::TekstWlasciciela(), "jan.kowalski-administrator z PC01");
}

TEST(Blokada, ASecondTakerGetsTheHoldersText)
{
    ASSERT_TRUE(testing_support::zaladowane(binDir(), {libbind::Lib::Velbase}));
    seams::ScriptedSeams seams;
    testing_support::TempDir dane;
    const auto old = fs::current_path();
    // Lock files go in a temporary folder made current here. The old directory is restored at the
    // end.
    libbind::SetDir(dane.path().string());

    seams.setUser("operator", "PC01");
    const blokada::Wynik first = blokada::Zajmij("EditFree", "FreeDays");
    ASSERT_NE(first.uchwyt, -1);
    seams.setUser("kierownik", "PC02");
    const blokada::Wynik second = blokada::Zajmij("EditFree", "FreeDays");
    EXPECT_EQ(second.uchwyt, -1);
    EXPECT_EQ(second.posiadacz, "operator z PC01");

    // Releasing the first lock lets a third taker succeed.
    libbind::velbase().ZGRB_DeleteLock(first.uchwyt);
    const blokada::Wynik third = blokada::Zajmij("EditFree", "FreeDays");
    EXPECT_NE(third.uchwyt, -1);
    libbind::velbase().ZGRB_DeleteLock(third.uchwyt);
    fs::current_path(old);
}

} // namespace
