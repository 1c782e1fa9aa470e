/*
 * Tests the instance guard within one process. A second take of the same lock is refused and other
 * program or user names get their own locks. A lock held by a separate QLockFile refuses the take
 * until that object goes out of scope, and releasing a lock removes its file.
 */
#include "instancja/instancja.h"

#include <QFile>
#include <QLockFile>
#include <gtest/gtest.h>

using namespace instancja;

namespace {

TEST(Instancja, OneHolderPerProgramAndUser)
{
    ASSERT_TRUE(Zajmij("Edytor dni wolnych", "operator"));
    EXPECT_FALSE(Zajmij("Edytor dni wolnych", "operator"));  // a second instance
    EXPECT_TRUE(Zajmij("Edytor raportów", "operator"));      // another program
    // This take replaces the operator lock held for the same program in the map, so the operator
    // lock is already free before Zwolnij.
    EXPECT_TRUE(Zajmij("Edytor dni wolnych", "kierownik"));  // another user

    Zwolnij("Edytor dni wolnych");
    Zwolnij("Edytor raportów");
    EXPECT_TRUE(Zajmij("Edytor dni wolnych", "operator"));  // free again
    Zwolnij("Edytor dni wolnych");
    Zwolnij("nieznany");  // holds nothing: no effect
}

TEST(Instancja, ALockHeldElsewhereRefusesAndItsEndFreesIt)
{
    const QString path = sciezkaBlokady("Edytor raportów", "jan kowalski");
    // The space and the non-ASCII letter both become underscores.
    EXPECT_TRUE(path.endsWith("/zelvaro-Edytor_raport_w-jan_kowalski.lock")) << path.toStdString();
    {
        QLockFile other(path);
        ASSERT_TRUE(other.tryLock(0));
        EXPECT_FALSE(Zajmij("Edytor raportów", "jan kowalski"));
    }
    EXPECT_TRUE(Zajmij("Edytor raportów", "jan kowalski"));
    Zwolnij("Edytor raportów");
    // Releasing the lock removes its file.
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
