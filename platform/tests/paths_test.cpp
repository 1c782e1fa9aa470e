/*
 * Tests the platform path helpers on the real file system: name folding and wildcard matching,
 * case-insensitive resolution of paths against existing entries, sorted folder search, joining,
 * and the checks around changing the current folder. Each resolution and search test builds its
 * own tree in a fresh TempDir, so results depend only on the files that test writes. Tests that
 * change the current folder go back to the saved one; where an expectation comes before that, it
 * is a non-fatal EXPECT, so the restore still runs.
 */
#include "platform/paths.h"

#include "testing/bez_praw_administratora.h"
#include "testing/temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace platform;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

TEST(PathNames, FoldsAsciiAndTheNinePolishPairsOnly)
{
    // Each of the nine upper-case letters is a two-byte UTF-8 sequence, and each must fold to its
    // own lower-case partner.
    EXPECT_EQ(foldName("ĄĆĘŁŃÓŚŹŻ"), "ąćęłńóśźż");
    // Backslashes, digits and dots pass through unchanged; only the letters fold, so a
    // Windows-style path keeps its separators.
    EXPECT_EQ(foldName("ODCZYTY\\012ADB80.001"), "odczyty\\012adb80.001");
    EXPECT_TRUE(sameName("Łódź.PLN", "łÓDŹ.pln"));
    EXPECT_TRUE(sameName("Czytnik.007", "CZYTNIK.007"));
    // Ä lies outside the folded set, so its two spellings stay different.
    EXPECT_FALSE(sameName("Ä", "ä")); // not one of the pairs
    // Folding never drops a diacritic: l and ł remain different letters.
    EXPECT_FALSE(sameName("l", "ł"));
    // Bytes that are no UTF-8 stay as they are and never equal a letter.
    EXPECT_EQ(foldName("A\xB3Z"), "a\xB3z");
    // A lone lead byte is not equal to the full two-byte sequence it begins, so a cut-off sequence
    // is never taken for a letter.
    EXPECT_FALSE(sameName("\xC5", "\xC5\x81"));
}

TEST(PathNames, WildcardMatching)
{
    // Each case pairs a pattern with a name and the expected answer; the loop prints both on
    // failure.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.001", "012ADB80.001", true},
        {"*.001", "012adb80.0011", false},
        {"????????.PLN", "zmiana_1.pln", true},
        {"????????.PLN", "zmiana1.pln", false},
        {"?.pln", "Ź.PLN", true}, // '?' is one letter, not one byte
        {"*.*", "NAZWA.DAT", true},
        {"*.*", "RCP", true},
        {"abc.*", "ABC", true},
        {"*.dat", "RCP", false},
        {"*", "", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"CZYTNIK.*", "czytnik.007", true},
    };
    // The cases show that matching ignores case, that '*.*' also matches a name with no dot (RCP),
    // that 'abc.*' matches ABC, and that '*' backtracks over repeated letters, as in a*b*c against
    // aXbYbZc.
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(PathResolve, FindsExistingCaseVariants)
{
    // The tree is stored in upper case, while the queries below use other spellings and must come
    // back with the stored spelling.
    TempDir dir;
    writeFile(dir / "ODCZYTY/012ADB80.001", "x");
    writeFile(dir / "PLANY/ŁÓDŹ.PLN", "x");
    const std::string root = dir.path().string();

    EXPECT_EQ(resolvePath(root + "/odczyty/012adb80.001"), root + "/ODCZYTY/012ADB80.001");
    // Backslashes count as separators, and the result always uses forward slashes.
    EXPECT_EQ(resolvePath(root + "\\Odczyty\\012adB80.001"), root + "/ODCZYTY/012ADB80.001");
    // Folding covers the Polish letters in folder and file names alike.
    EXPECT_EQ(resolvePath(root + "/plany/łódź.pln"), root + "/PLANY/ŁÓDŹ.PLN");
    // The exact name wins; a new name keeps its spelling beside the existing folder's.
    EXPECT_EQ(resolvePath(root + "/ODCZYTY/012ADB80.001"), root + "/ODCZYTY/012ADB80.001");
    // Only the existing folder is corrected; the file that does not exist keeps the caller's
    // spelling.
    EXPECT_EQ(resolvePath(root + "/odczyty/nowy.002"), root + "/ODCZYTY/nowy.002");
    // Once one component is missing, it and every later component are kept as written.
    EXPECT_EQ(resolvePath(root + "/brak/Nowy/plik.DAT"), root + "/brak/Nowy/plik.DAT");
    // The doubled separator collapses to one, and the trailing one is kept.
    EXPECT_EQ(resolvePath(root + "//odczyty/"), root + "/ODCZYTY/");
    // An empty path resolves to empty.
    EXPECT_EQ(resolvePath(""), "");
}

TEST(PathResolve, RelativePathsResolveAgainstTheCurrentFolderAndStayRelative)
{
    TempDir dir;
    writeFile(dir / "DANE/ODCZYTY/012ADB80.001", "x");
    const fs::path before = fs::current_path();
    // Enters DANE, so the relative paths below start there.
    fs::current_path(dir / "DANE");
    const std::string resolved = resolvePath("odczyty\\012adb80.001");
    const std::string created = resolvePath("odczyty/NEW.001");
    const std::string dotted = resolvePath("./odczyty/../ODCZYTY");
    // Restores the folder before any expectation runs, so a failure cannot leave the process in
    // the temporary tree.
    fs::current_path(before);
    EXPECT_EQ(resolved, "ODCZYTY/012ADB80.001");
    EXPECT_EQ(created, "ODCZYTY/NEW.001");
    // The dot components are kept as written, and each real name is still matched in turn: odczyty
    // after '.' becomes ODCZYTY, and '..' returns to DANE before ODCZYTY is matched again.
    EXPECT_EQ(dotted, "./ODCZYTY/../ODCZYTY");
}

TEST(PathSearch, FindsMatchingNamesCaseInsensitivelyAndSorted)
{
    TempDir dir;
    for (const char* name : {"B.001", "a.001", "c.002", "NOEXT", "~zlvAbC123.tmp~"})
        writeFile(dir / "PERSONEL" / name, "x");
    // A subfolder whose name fits the pattern is listed like a file.
    fs::create_directories(dir / "PERSONEL/sub.001");
    const std::string root = dir.path().string();

    // Names come back in their stored spelling and sorted byte by byte, so upper-case B comes
    // before lower-case a.
    EXPECT_EQ(findFiles(root + "/personel", "*.001"),
              (std::vector<std::string>{"B.001", "a.001", "sub.001"}));
    // The name that starts with '~' is left out even though it contains a dot, while NOEXT is
    // listed because '*.*' also matches names without a dot.
    EXPECT_EQ(findFiles(root + "\\PERSONEL", "*.*"),
              (std::vector<std::string>{"B.001", "NOEXT", "a.001", "c.002", "sub.001"}));
    EXPECT_EQ(findFiles(root + "/PERSONEL", "C.0??"), (std::vector<std::string>{"c.002"}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(findFiles(root + "/BRAK", "*").empty());
}

TEST(PathJoin, UsesForwardSlashes)
{
    EXPECT_EQ(joinPath("DANE", "ODCZYTY\\x.001"), "DANE/ODCZYTY/x.001");
    // Backslashes in either part become forward slashes, and the separator at the end of the
    // folder is not doubled.
    EXPECT_EQ(joinPath("C:\\dane\\", "x"), "C:/dane/x");
    // An empty part leaves the other part unchanged.
    EXPECT_EQ(joinPath("", "x"), "x");
    EXPECT_EQ(joinPath("a", ""), "a");
    // Separators on both sides of the seam collapse to one.
    EXPECT_EQ(joinPath("a/", "/b"), "a/b");
}

TEST(PathJoin, AListedNameIsOneComponentByteForByte)
{
    struct Case {
        std::string dir, name, path;
    };
    // Unlike joinPath, entryPath keeps the listed name's bytes and the folder exactly as given,
    // backslashes and spaces included. It returns empty for a name that is empty, '.', '..' or
    // that holds a '/' or a NUL byte, because such a name is not one component. An empty folder
    // becomes "./".
    const std::vector<Case> cases = {
        {"/d/PERSONEL", "K\\OWALSKI.001", "/d/PERSONEL/K\\OWALSKI.001"},
        {"/d/PERSONEL/", "A\\..\\..\\GRP\\GRP.DAT", "/d/PERSONEL/A\\..\\..\\GRP\\GRP.DAT"},
        {"/d/PERSONEL", "\xd7\xca\xd5\xd9\xcc\xa9", "/d/PERSONEL/\xd7\xca\xd5\xd9\xcc\xa9"},
        {"/d/PERSONEL", " ABC.005 ", "/d/PERSONEL/ ABC.005 "},
        {"", "X.001", "./X.001"},
        {"C:\\x", "y", "C:\\x/y"},  // the folder is taken as given
        {"/d", "", ""},
        {"/d", ".", ""},
        {"/d", "..", ""},
        {"/d", "../GRP.DAT", ""},
        {"/d", "A/B", ""},
        {"/d", std::string("A\0B", 3), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryPath(c.dir, c.name), c.path) << c.name;
}

TEST(CurrentDir, ChangesOnlyToAFolderThatCanBeEntered)
{
    TempDir tmp;
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path dir = std::filesystem::path(tmp.path()) / "DANE";
    std::filesystem::create_directory(dir);
    std::filesystem::path file = dir / "PLIK.DAT";
    { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
    // An empty path, a regular file and a missing folder each fail and leave the current folder
    // unchanged.
    for (const std::string& bad : {std::string(), file.string(), (dir / "BRAK").string()}) {
        EXPECT_FALSE(platform::setCurrentDir(bad)) << bad;
        EXPECT_EQ(std::filesystem::current_path(), before) << bad;
    }
    EXPECT_TRUE(platform::setCurrentDir(dir.string()));
    // The process ends up in the canonical form of the folder.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir));
    std::filesystem::current_path(before);
}

// The check answers as entering would, and enters nothing.
TEST(CurrentDir, CanEnterDirAgreesWithEnteringAndLeavesTheCurrentFolder)
{
    TempDir tmp;
    const fs::path root = tmp.path();
    const fs::path before = fs::current_path();
    fs::create_directory(root / "DANE");
    writeFile(root / "DANE" / "PLIK.DAT", "x");
    writeFile(root / "DANE" / "PROGRAM", "x");
    // PROGRAM gets execute rights, which shows that a file with the search bit is still not a
    // folder that can be entered.
    fs::permissions(root / "DANE" / "PROGRAM", fs::perms::owner_all);
    // lacze points at a real folder and must be enterable, while martwe points at nothing.
    fs::create_directory_symlink(root / "DANE", root / "lacze");
    fs::create_symlink(root / "BRAK", root / "martwe");
    fs::create_directory(root / "ZAMKNIETY");
    fs::permissions(root / "ZAMKNIETY", fs::perms::none);

    struct Case {
        std::string path;
        bool wejdzie;
    };
    const Case cases[] = {
        {"", false},
        {(root / "DANE").string(), true},
        {(root / "DANE" / "").string(), true},
        {(root / "lacze").string(), true},
        {(root / "DANE" / "PLIK.DAT").string(), false},
        {(root / "DANE" / "PROGRAM").string(), false},
        {(root / "BRAK").string(), false},
        {(root / "martwe").string(), false},
        {(root / "DANE" / "PLIK.DAT" / "x").string(), false},
    };
    // For each case, canEnterDir must give the same answer as setCurrentDir and must not move the
    // process; the folder is restored after the real attempt.
    for (const Case& c : cases) {
        EXPECT_EQ(canEnterDir(c.path), c.wejdzie) << c.path;
        EXPECT_EQ(fs::current_path(), before) << c.path;
        EXPECT_EQ(setCurrentDir(c.path), c.wejdzie) << c.path;
        fs::current_path(before);
    }
    // A relative name is taken from the current folder, as entering takes it.
    fs::current_path(root);
    // DANE and BRAK are looked up relative to root, which the process has just entered.
    EXPECT_TRUE(canEnterDir("DANE"));
    EXPECT_FALSE(canEnterDir("BRAK"));
    EXPECT_EQ(fs::current_path(), fs::canonical(root));
    fs::current_path(before);

    // A folder without the search right cannot be entered. Root searches any
    // folder: the test gives that right up, so that the closed folder is
    // closed to it as well.
    const std::string zamkniety = (root / "ZAMKNIETY").string();
    // Set only when entering the closed folder really failed; without that failure the checks
    // below would prove nothing, and the test is skipped.
    bool zamknietyDlaTestu = false;
    {
        const testing_support::BezPrawAdministratora bezPraw;
        // A closed folder that still lets the test in shows nothing.
        std::error_code wejscie;
        fs::current_path(zamkniety, wejscie);
        // Goes back at once, in case the attempt to enter succeeded.
        fs::current_path(before);
        zamknietyDlaTestu = static_cast<bool>(wejscie);
        if (zamknietyDlaTestu) {
            EXPECT_FALSE(canEnterDir(zamkniety));
            EXPECT_EQ(fs::current_path(), before);
            EXPECT_FALSE(setCurrentDir(zamkniety));
            fs::current_path(before);
        }
    }
    // Owner rights come back before the skip, because GTEST_SKIP returns from the test at once.
    fs::permissions(root / "ZAMKNIETY", fs::perms::owner_all);
    if (!zamknietyDlaTestu)
        GTEST_SKIP() << "root passes any folder's search right, and the system would not take it away";
}
