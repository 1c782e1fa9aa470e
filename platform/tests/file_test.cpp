/*
 * Exercises the POSIX file layer: cross-process sharing locks, open dispositions and their errors,
 * and atomic rewrite through a named temporary. It also covers how leftover temporaries are named
 * and cleaned up, no-replace moves and copies, and folder syncs after renames. Failures and races
 * are staged through the write, open and folder-sync hooks, which a HookReset clears when a test
 * ends. Other programs are played by forked children that the parent steps through pipes. Results
 * are checked through sorted folder listings, so any stray temporary shows up as an extra name.
 */
#include "platform/file.h"
#include "platform/paths.h"

#include "testing/temp_tree.h"
#include "testing/zapis_w_toku.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// Another process holding `path` open with a sharing mode; it opens the file
// itself after the fork (an inherited descriptor would share our lock).
class Holder {
public:
    // The child reports on `ready` whether its open succeeded, then blocks reading `release` until
    // the parent closes that end. If a pipe cannot be made, no child is forked and the Holder
    // stays unopened.
    Holder(const std::string& path, Share share)
    {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            FileError e;
            File f = File::open(path, Access::Read, share, Disposition::OpenExisting, &e);
            const char status = f.isOpen() ? 'Y' : 'N';
            (void)!::write(ready[1], &status, 1);
            char c;
            (void)!::read(release[0], &c, 1);
            // _exit ends the child without running atexit handlers or flushing stdio it inherited
            // from the test process.
            _exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        // Defaults to 'N': if the child dies before writing, read returns end of file and the
        // Holder reads as not opened.
        char status = 'N';
        (void)!::read(ready[0], &status, 1);
        ::close(ready[0]);
        opened_ = status == 'Y';
    }
    // Closing `release` ends the child's read, so it exits and drops its lock; waitpid reaps it,
    // so the file is free once the destructor returns.
    ~Holder()
    {
        if (release_ >= 0)
            ::close(release_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    bool opened() const { return opened_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool opened_ = false;
};

// Sorted names of one folder, so a listing compares equal whatever order the directory gives.
std::vector<std::string> folderNames(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Clears all three hooks when a test ends, even when a failed ASSERT returns early, so no hook
// leaks into the next test.
struct HookReset {
    ~HookReset()
    {
        setWriteHook(nullptr);
        setOpenHook(nullptr);
        setFolderSyncHook(nullptr);
    }
};

} // namespace

// Each case forks a holder with one sharing mode and opens read-write here with another; the open
// succeeds only when both sides share reading, and otherwise fails with SharingViolation.
TEST(FileSharing, TwoProcessesFollowTheSharingMatrix)
{
    TempDir dir;
    const std::string path = (dir / "ODCZYTY.001").string();
    writeFile(path, "abc");
    struct Case {
        Share held;
        Share wanted;
        bool allowed;
    } cases[] = {
        {Share::Read, Share::Read, true},
        {Share::Read, Share::None, false},
        {Share::None, Share::Read, false},
        {Share::None, Share::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.held) << "/" << int(c.wanted));
        Holder holder(path, c.held);
        ASSERT_TRUE(holder.opened());
        // Starting at Other shows that a successful open writes None.
        FileError e = FileError::Other;
        File f = File::open(path, Access::ReadWrite, c.wanted, Disposition::OpenExisting, &e);
        EXPECT_EQ(f.isOpen(), c.allowed);
        EXPECT_EQ(e, c.allowed ? FileError::None : FileError::SharingViolation);
    }
    // Once the other process is gone the file is free again.
    File f = File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting);
    EXPECT_TRUE(f.isOpen());
}

TEST(FileSharing, CreateAlwaysNeverEmptiesAFileAnotherProcessHolds)
{
    TempDir dir;
    const std::string path = (dir / "held.dat").string();
    const std::string content("held\0content\xFF", 13);
    writeFile(path, content);
    for (Share held : {Share::Read, Share::None}) {
        Holder holder(path, held);
        ASSERT_TRUE(holder.opened());
        FileError e;
        // CreateAlways must meet the lock before truncating: both held modes refuse the open, and
        // the content keeps its NUL and 0xFF bytes.
        File f = File::open(path, Access::Write, Share::None, Disposition::CreateAlways, &e);
        EXPECT_FALSE(f.isOpen());
        EXPECT_EQ(e, FileError::SharingViolation);
        EXPECT_EQ(readFile(path), content);
    }
    // Unheld, create-always empties it.
    File f = File::open(path, Access::Write, Share::None, Disposition::CreateAlways);
    ASSERT_TRUE(f.isOpen());
    EXPECT_EQ(f.size(), 0);
}

TEST(FileOpen, DispositionsAndErrors)
{
    TempDir dir;
    const std::string existing = (dir / "a.dat").string();
    writeFile(existing, "12345");
    FileError e;

    // A missing name in an existing folder is NotFound; a missing folder on the path is
    // PathNotFound.
    EXPECT_FALSE(File::open((dir / "none.dat").string(), Access::Read, Share::Read,
                            Disposition::OpenExisting, &e).isOpen());
    EXPECT_EQ(e, FileError::NotFound);
    EXPECT_FALSE(File::open((dir / "nodir/none.dat").string(), Access::Read, Share::Read,
                            Disposition::OpenExisting, &e).isOpen());
    EXPECT_EQ(e, FileError::PathNotFound);
    EXPECT_FALSE(File::open(existing, Access::Write, Share::None, Disposition::CreateNew, &e).isOpen());
    EXPECT_EQ(e, FileError::Exists);
    EXPECT_EQ(readFile(existing), "12345");
    // Opening a directory as a file is reported as AccessDenied.
    EXPECT_FALSE(File::open(dir.path().string(), Access::Read, Share::Read,
                            Disposition::OpenExisting, &e).isOpen());
    EXPECT_EQ(e, FileError::AccessDenied);

    {
        File f = File::open(existing, Access::ReadWrite, Share::None, Disposition::OpenAlways, &e);
        ASSERT_TRUE(f.isOpen());
        std::string all;
        ASSERT_TRUE(f.readAll(all));
        EXPECT_EQ(all, "12345");
        // seek(2) then writing "xy" overwrites bytes 2 and 3 in place, so the file reads "12xy5"
        // and the position ends at 4.
        ASSERT_TRUE(f.seek(2));
        ASSERT_TRUE(f.write("xy"));
        EXPECT_EQ(f.tell(), 4);
    }
    // The File closed at the brace above, releasing its lock before the content is read back.
    EXPECT_EQ(readFile(existing), "12xy5");

    File created = File::open((dir / "new.dat").string(), Access::Write, Share::None,
                              Disposition::CreateNew, &e);
    EXPECT_TRUE(created.isOpen());
    EXPECT_EQ(e, FileError::None);
}

TEST(FileOpen, CreateAlwaysOnACharacterDeviceDoesNotTruncate)
{
    FileError e;
    // /dev/null cannot be truncated, yet a CreateAlways open of this character device must still
    // succeed and take writes.
    File f = File::open("/dev/null", Access::Write, Share::None, Disposition::CreateAlways, &e);
    ASSERT_TRUE(f.isOpen()) << int(e);
    EXPECT_TRUE(f.write("x"));
}

TEST(FileRewrite, ReplacesContentKeepsModeAndLeavesNoTemporary)
{
    TempDir dir;
    const std::string path = (dir / "WOLNE.DAT").string();
    writeFile(path, "old old old");
    // The rewrite goes through a new file, so 0640 surviving shows the mode is carried over to it.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    FileError e;
    // The trailing NUL checks that content is written by length, not as a C string.
    ASSERT_TRUE(rewriteFile(path, std::string("new\0", 4), &e));
    EXPECT_EQ(e, FileError::None);
    EXPECT_EQ(readFile(path), std::string("new\0", 4));
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Only the target remains: the temporary was renamed over it, not left beside it.
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"WOLNE.DAT"});
}

TEST(FileRewrite, FailingHalfWayKeepsTheOldFileByteIdentical)
{
    HookReset reset;
    TempDir dir;
    const std::string path = (dir / "emp.007").string();
    const std::string old("\x01\x02old content\xFF", 14);
    writeFile(path, old);

    // The disk takes half of what it is given and then reports full.
    setWriteHook([](int fd, const void* buf, size_t n) -> ssize_t {
        // Each call writes half of what it is asked, and a one-byte request writes nothing, so the
        // data never fully lands and the rewrite reports DiskFull.
        return ::write(fd, buf, n / 2);
    });
    FileError e;
    EXPECT_FALSE(rewriteFile(path, std::string(1000, 'n'), &e));
    EXPECT_EQ(e, FileError::DiskFull);
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"emp.007"});

    // A hard write error maps through errno, EIO giving FileError::Io, with the old file and the
    // folder kept as before.
    setWriteHook([](int, const void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    });
    EXPECT_FALSE(rewriteFile(path, "x", &e));
    EXPECT_EQ(e, FileError::Io);
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"emp.007"});
}

TEST(FileRewrite, WriterThatOpenedBeforeTheReplacementRetriesOnTheNewFile)
{
    HookReset reset;
    TempDir dir;
    const std::string path = (dir / "OBECNOSC.CCH").string();
    writeFile(path, "v1");

    File first = File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting);
    ASSERT_TRUE(first.isOpen());

    // The second writer has its descriptor on the old file; before it takes
    // the lock the first writer replaces the file and lets go.
    setOpenHook([&](const std::string&) {
        // Clearing itself first makes the hook run once, even if the rewrite inside it opens
        // files.
        setOpenHook(nullptr);
        ASSERT_TRUE(rewriteFile(path, "v2"));
        // After the rename the first writer's descriptor is no longer the file at the path, which
        // stillAtPath reports as false.
        EXPECT_FALSE(first.stillAtPath());
        first.close();
    });
    FileError e;
    File second = File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting, &e);
    // Having locked a file that is no longer at the path, the open fails with SharingViolation
    // rather than hand out the old file; the retry below gets the new one.
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(e, FileError::SharingViolation);

    second = File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting, &e);
    ASSERT_TRUE(second.isOpen());
    EXPECT_TRUE(second.stillAtPath());
    std::string content;
    ASSERT_TRUE(second.readAll(content));
    EXPECT_EQ(content, "v2");
}

namespace {

// Sets both access and modification times to whole seconds; the ASSERT here returns only from this
// helper, not from the test.
void setModified(const fs::path& p, time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0) << p;
}

// The name of the file a descriptor stands for (the save's temporary while
// it is being written).
std::string nameOfDescriptor(int fd)
{
    // The /proc/self/fd link names the open file; on error the error_code overload gives an empty
    // path, and so an empty name.
    std::error_code ec;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename().string();
}

// Every sequence complete (the names here hold two-byte letters only).
bool wholeUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80)
            continue;
        // A byte at or above 0x80 must be a 110xxxxx lead followed by a 10xxxxxx byte; a lone
        // continuation or a lead cut off at the end fails.
        if ((c & 0xE0) != 0xC0 || i + 1 >= s.size() || (static_cast<unsigned char>(s[i + 1]) & 0xC0) != 0x80)
            return false;
        ++i;
    }
    return true;
}

} // namespace

TEST(FileTempNames, TodaysAndOlderTemporariesAreRecognised)
{
    const std::string tooLong(300, 'A');
    const struct {
        std::string name;
        bool temp;
    } cases[] = {
        {"~zlv.WOLNE.DAT.a1B2c3.tmp~", true},
        {"~zlv.K\\OWALSKI.001.Zz9900.tmp~", true},
        {"~zlv.x.000000.tmp~", true},
        {"~zlvAb12Cd.tmp~", true},  // written before the target was named
        {"~zlv..a1B2c3.tmp~", false},
        {"~zlv.WOLNE.DAT.a1B2c.tmp~", false},
        {"~zlv.WOLNE.DAT.a1-2c3.tmp~", false},
        {"~zlv.WOLNE.DATa1B2c3.tmp~", false},
        {"~zlv.WOLNE.DAT.a1B2c3.tmp", false},
        {"zlv.WOLNE.DAT.a1B2c3.tmp~", false},
        {"~zlvAb12C.tmp~", false},
        {"WOLNE.DAT", false},
        {".zapis-12-1.tmp", false},
    };
    // Accepted: "~zlv." + a non-empty target + "." + six ASCII letters or digits + ".tmp~", or the
    // older "~zlv" + six letters or digits + ".tmp~". Five characters, a hyphen, a missing dot or
    // a missing tilde is refused.
    for (const auto& c : cases)
        EXPECT_EQ(isRewriteTempName(c.name), c.temp) << c.name;
    // The XXXXXX slot takes the random part; a 300-byte target still gives a name that is
    // recognised.
    EXPECT_EQ(tempNameFor("WOLNE.DAT"), "~zlv.WOLNE.DAT.XXXXXX.tmp~");
    EXPECT_TRUE(isRewriteTempName(tempNameFor(tooLong)));
}

TEST(FileTempNames, DirectorySearchesLeaveTemporariesOut)
{
    HookReset reset;
    TempDir dir;
    writeFile(dir / "KOWALSKI.001", "old");
    writeFile(dir / "~zlvAbC123.tmp~", "older version's");
    std::vector<std::string> seen;
    // The hook runs while the new temporary is being written, so the listings see it and the
    // older-form leftover on disk. The result, the target once from "*" and once from "*.001",
    // shows both are hidden from every pattern.
    setWriteHook([&](int fd, const void* buf, size_t n) -> ssize_t {
        seen = findFiles(dir.path().string(), "*");
        for (const char* pattern : {"*.001", "*.tmp~", "~zlv*"})
            for (std::string& name : findFiles(dir.path().string(), pattern))
                seen.push_back(std::move(name));
        return ::write(fd, buf, n);
    });
    ASSERT_TRUE(rewriteFile((dir / "KOWALSKI.001").string(), "new"));
    EXPECT_EQ(seen, (std::vector<std::string>{"KOWALSKI.001", "KOWALSKI.001"}));
}

TEST(FileLeftovers, ASaveRemovesOnlyItsTargetsLeftoversThatItsModeAllows)
{
    HookReset reset;
    struct Leftover {
        std::string name;
        time_t age;  // seconds before the save; negative: stamped later
        bool goneStale;
        bool goneAny;
    };
    const Leftover leftovers[] = {
        {"~zlv.WOLNE.DAT.a1B2c3.tmp~", 2 * 3600, true, true},
        {"~zlv.WOLNE.DAT.d4E5f6.tmp~", 3600 + 120, true, true},
        {"~zlv.WOLNE.DAT.g7H8i9.tmp~", 3600 - 120, false, true},
        {"~zlv.WOLNE.DAT.j0K1l2.tmp~", 10 * 60, false, true},
        {"~zlv.WOLNE.DAT.m3N4o5.tmp~", -3600, false, true},
        {"~zlv.wolne.dat.p6Q7r8.tmp~", 2 * 3600, false, false},   // another file's
        {"~zlv.FORMAT.DAT.s9T0u1.tmp~", 2 * 3600, false, false},
        {"~zlv.WOLNE.DAT.BAK.v2W3x4.tmp~", 2 * 3600, false, false},
        {"~zlv.WOLNE.DA.y5Z6a7.tmp~", 2 * 3600, false, false},
        {"~zlvAb12Cd.tmp~", 2 * 3600, false, false},               // whose, nobody knows
        {"~zlv.WOLNE.DAT.b8C9d0.tmp", 2 * 3600, false, false},
    };
    // Stale removes only leftovers more than about an hour older than the save's own temporary;
    // Any removes every age, even one stamped an hour later. In both modes the target part must
    // equal the target exactly, case included, so other names, the older unnamed form and names
    // without the final tilde stay.
    for (Leftovers mode : {Leftovers::Stale, Leftovers::Any}) {
        SCOPED_TRACE(mode == Leftovers::Stale ? "Stale" : "Any");
        TempDir dir;
        const fs::path path = dir / "WOLNE.DAT";
        writeFile(path, "old");
        const time_t now = time(nullptr);
        for (const Leftover& l : leftovers) {
            writeFile(dir / l.name, "half");
            setModified(dir / l.name, now - l.age);
        }
        // A directory with a matching temporary name, two hours old, must survive both modes; only
        // files are removed.
        fs::create_directory(dir / "~zlv.WOLNE.DAT.e1F2g3.tmp~");
        setModified(dir / "~zlv.WOLNE.DAT.e1F2g3.tmp~", now - 2 * 3600);
        // Every leftover is still there while the new content is written.
        std::string own;
        // Records the name behind the save's own descriptor, to check it is a proper temporary for
        // this target and is gone afterwards.
        setWriteHook([&](int fd, const void* buf, size_t n) -> ssize_t {
            own = nameOfDescriptor(fd);
            return ::write(fd, buf, n);
        });

        ASSERT_TRUE(rewriteFile(path.string(), "new", nullptr, mode));
        EXPECT_EQ(readFile(path), "new");
        EXPECT_TRUE(isRewriteTempName(own)) << own;
        EXPECT_EQ(own.rfind("~zlv.WOLNE.DAT.", 0), 0u) << own;
        EXPECT_FALSE(fs::exists(dir / own));
        for (const Leftover& l : leftovers)
            EXPECT_EQ(fs::exists(dir / l.name), !(mode == Leftovers::Stale ? l.goneStale : l.goneAny))
                << l.name;
        EXPECT_TRUE(fs::is_directory(dir / "~zlv.WOLNE.DAT.e1F2g3.tmp~"));
    }
}

TEST(FileLeftovers, AgeIsMeasuredAgainstTheNewFileNotTheClock)
{
    // The folder's computer is years behind this one: what counts is the
    // time it gave the file just made there.
    TempDir dir;
    const time_t made = 1000000000;  // 2001
    writeFile(dir / "~zlv.FORMAT.DAT.Own000.tmp~", "new");
    setModified(dir / "~zlv.FORMAT.DAT.Own000.tmp~", made);
    const struct {
        std::string name;
        time_t modified;
        bool gone;
    } cases[] = {
        {"~zlv.FORMAT.DAT.aaaaaa.tmp~", made - 2 * 3600, true},
        {"~zlv.FORMAT.DAT.bbbbbb.tmp~", made - 30 * 60, false},
        {"~zlv.FORMAT.DAT.cccccc.tmp~", made + 3 * 3600, false},
        {"~zlv.FORMAT.DAT.dddddd.tmp~", time(nullptr), false},
    };
    for (const auto& c : cases) {
        writeFile(dir / c.name, "half");
        setModified(dir / c.name, c.modified);
    }
    // The predicate picks leftovers whose target part is FORMAT.DAT, and the reference file's
    // modification time, not the clock, measures age. Two hours before it goes; half an hour
    // before, three hours after or the present moment stays.
    removeLeftovers(dir.path().string(), [](std::string_view t) { return t == "FORMAT.DAT"; },
                    Leftovers::Stale, (dir / "~zlv.FORMAT.DAT.Own000.tmp~").string());
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(dir / c.name), !c.gone) << c.name;
    // The reference temporary itself stays although its name matches.
    EXPECT_TRUE(fs::exists(dir / "~zlv.FORMAT.DAT.Own000.tmp~"));
}

TEST(FileLeftovers, ALongTargetNameStillGivesATemporaryItsLeftoversAreFoundBy)
{
    HookReset reset;
    TempDir dir;
    // 250 bytes, Polish letters straddling the place where a name is cut.
    std::string name;
    // Seven-byte groups are repeated past 240 bytes and cut there; the nine-byte suffix then gives
    // the 249 checked below.
    while (name.size() < 240)
        name += "\xC5\xBC\xC3\xB3\xC5\x82w";  // "żółw"
    name.resize(240);
    name += "_ABCD.001";
    ASSERT_EQ(name.size(), 249u);
    std::string other = name;
    // Byte 245 is the dot in the suffix; changing only it must still change the carried name, so a
    // shortened name tells apart names that differ near their end.
    other[245] = 'X';
    const std::string carried = tempTargetName(name);
    ASSERT_NE(carried, tempTargetName(other));
    // Short names are carried unchanged.
    EXPECT_EQ(tempTargetName("KOWALSKI.001"), "KOWALSKI.001");

    const fs::path path = dir / name;
    writeFile(path, "old");
    const time_t now = time(nullptr);
    // Two-hour-old leftovers in the temporary form of this name and of the other one; the save
    // must remove only its own.
    const std::string ownOld = "~zlv." + carried + ".Qq1234.tmp~";
    const std::string otherOld = "~zlv." + tempTargetName(other) + ".Qq1234.tmp~";
    for (const std::string& n : {ownOld, otherOld}) {
        writeFile(dir / n, "half");
        setModified(dir / n, now - 2 * 3600);
    }
    std::string own;
    setWriteHook([&](int fd, const void* buf, size_t n) -> ssize_t {
        own = nameOfDescriptor(fd);
        return ::write(fd, buf, n);
    });
    FileError e = FileError::Other;
    ASSERT_TRUE(rewriteFile(path.string(), "new", &e)) << int(e);
    EXPECT_EQ(readFile(path), "new");
    // The temporary's name must fit the 255-byte name limit even when the target is close to it.
    EXPECT_LE(own.size(), 255u);
    EXPECT_TRUE(isRewriteTempName(own)) << own;
    EXPECT_EQ(own.rfind("~zlv." + carried + ".", 0), 0u);
    EXPECT_FALSE(fs::exists(dir / ownOld));
    EXPECT_TRUE(fs::exists(dir / otherOld));
    // A name that long cannot be cut anywhere but inside the letters: the
    // carried name stays whole UTF-8.
    EXPECT_TRUE(wholeUtf8(carried)) << carried;
}

TEST(FileLeftovers, ACopyRemovesLeftoversOfItsTarget)
{
    TempDir dir;
    const std::string from = (dir / "A.PLN").string();
    writeFile(from, "plan");
    const time_t now = time(nullptr);
    for (const char* n : {"~zlv.B.PLN.aaaaaa.tmp~", "~zlv.B.PLN.bbbbbb.tmp~", "~zlv.A.PLN.cccccc.tmp~"}) {
        writeFile(dir / n, "half");
        setModified(dir / n, now - 2 * 3600);
    }
    // At one minute old, bbbbbb stays under the default Stale mode while the two-hour aaaaaa goes;
    // cccccc belongs to the source, not the target, and stays.
    setModified(dir / "~zlv.B.PLN.bbbbbb.tmp~", now - 60);
    ASSERT_TRUE(copyFileNoReplace(from, (dir / "B.PLN").string()));
    EXPECT_FALSE(fs::exists(dir / "~zlv.B.PLN.aaaaaa.tmp~"));
    EXPECT_TRUE(fs::exists(dir / "~zlv.B.PLN.bbbbbb.tmp~"));
    EXPECT_TRUE(fs::exists(dir / "~zlv.A.PLN.cccccc.tmp~"));
    // An Any-mode copy to C.PLN removes only C.PLN's leftovers, so B.PLN's young one is untouched.
    ASSERT_TRUE(copyFileNoReplace(from, (dir / "C.PLN").string(), nullptr, Leftovers::Any));
    EXPECT_TRUE(fs::exists(dir / "~zlv.B.PLN.bbbbbb.tmp~"));
    ASSERT_TRUE(fs::remove(dir / "B.PLN"));
    // With B.PLN gone, an Any-mode copy to it clears its young leftover too.
    ASSERT_TRUE(copyFileNoReplace(from, (dir / "B.PLN").string(), nullptr, Leftovers::Any));
    EXPECT_FALSE(fs::exists(dir / "~zlv.B.PLN.bbbbbb.tmp~"));
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"A.PLN", "B.PLN", "C.PLN", "~zlv.A.PLN.cccccc.tmp~"}));
}

TEST(FileLeftovers, TheTemporaryOfASaveAnotherProcessHoldsTheLockForStays)
{
    TempDir dir;
    const std::string path = (dir / "KOWALSKI.001").string();
    writeFile(path, "old");
    int midway[2];
    int go[2];
    ASSERT_EQ(pipe(midway), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The other program: holds the file and stops inside its save, its
        // temporary written.
        ::close(midway[0]);
        ::close(go[1]);
        // The child takes the exclusive lock and then saves. Its hook stops it after the temporary
        // is written, tells the parent over midway whether it still holds the file, and waits on
        // go.
        File held = File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting);
        setWriteHook([&](int fd, const void* buf, size_t n) -> ssize_t {
            const ssize_t w = ::write(fd, buf, n);
            const char c = held.isOpen() ? 'Y' : 'N';
            (void)!::write(midway[1], &c, 1);
            char r;
            (void)!::read(go[0], &r, 1);
            return w;
        });
        const bool ok = held.isOpen() && rewriteFile(path, "theirs", nullptr, Leftovers::Any);
        _exit(ok ? 0 : 1);
    }
    ::close(midway[1]);
    ::close(go[0]);
    char status = 'N';
    ASSERT_EQ(::read(midway[0], &status, 1), 1);
    ASSERT_EQ(status, 'Y');
    std::vector<std::string> theirs;
    for (const std::string& n : folderNames(dir.path()))
        if (isRewriteTempName(n))
            theirs.push_back(n);
    // Exactly one temporary is on disk: the child's, in mid-save.
    ASSERT_EQ(theirs.size(), 1u);

    // This program's save must wait for the lock...
    FileError e = FileError::None;
    EXPECT_FALSE(File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting, &e).isOpen());
    EXPECT_EQ(e, FileError::SharingViolation);
    // ...and one that takes no lock leaves a young temporary alone.
    ASSERT_TRUE(rewriteFile(path, "ours"));
    EXPECT_TRUE(fs::exists(dir / theirs[0]));

    ::close(go[1]);
    // Closing go lets the child's write return and its save end last, so its content wins and no
    // temporary remains.
    int rc = -1;
    ASSERT_EQ(waitpid(pid, &rc, 0), pid);
    ::close(midway[0]);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
    EXPECT_EQ(readFile(path), "theirs");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"KOWALSKI.001"});
}

TEST(FileLeftovers, NoSaveRemovesTheTemporaryOfASaveStillRunning)
{
    TempDir dir;
    const std::string path = (dir / "ADMIN.INI").string();
    const auto all = [](std::string_view) { return true; };
    // The clean-up a save of `target` holding its lock makes: every leftover
    // nobody holds goes (with a reference temporary of its own, as a save has).
    const auto cleanUpUnderTheLock = [&](const std::string& target) {
        const fs::path ref = dir / ("~zlv." + target + ".Own000.tmp~");
        writeFile(ref, "");
        removeLeftovers(dir.path().string(), all, Leftovers::Any, ref.string());
        fs::remove(ref);
    };
    // The other program began while the file was missing, so it holds no
    // lock on the file; it stops with its temporary written.
    testing_support::ZapisWToku theirs([&] { return rewriteFile(path, "theirs"); });
    ASSERT_TRUE(isRewriteTempName(theirs.tymczasowy())) << theirs.tymczasowy();

    // This program saves on the missing file, then again under the new
    // file's lock, when every temporary of it nobody holds is a leftover.
    ASSERT_TRUE(rewriteFile(path, "ours 1"));
    {
        File held = File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting);
        ASSERT_TRUE(held.isOpen());
        ASSERT_TRUE(rewriteFile(path, "ours 2", nullptr, Leftovers::Any));
        cleanUpUnderTheLock("ADMIN.INI");
    }
    // Even the accept-all, any-age clean-up under the lock left the other save's temporary, so a
    // temporary whose save is still running counts as held.
    EXPECT_TRUE(fs::exists(dir / theirs.tymczasowy()));
    EXPECT_EQ(readFile(path), "ours 2");

    // The other save ends as it began, whole.
    EXPECT_TRUE(theirs.dokoncz());
    // The other save ends last, so its content replaces ours and only the target is left.
    EXPECT_EQ(readFile(path), "theirs");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"ADMIN.INI"});

    // A copy's temporary is held as long.
    const std::string copy = (dir / "KOPIA.INI").string();
    testing_support::ZapisWToku copying([&] { return copyFileNoReplace(path, copy); });
    ASSERT_TRUE(isRewriteTempName(copying.tymczasowy())) << copying.tymczasowy();
    ASSERT_TRUE(rewriteFile(path, "ours 3", nullptr, Leftovers::Any));
    // The clean-up aimed at the copy's target leaves the copy's running temporary, and the copy
    // still gets the content read before "ours 3" was saved.
    cleanUpUnderTheLock("KOPIA.INI");
    EXPECT_TRUE(copying.dokoncz());
    EXPECT_EQ(readFile(copy), "theirs");
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"ADMIN.INI", "KOPIA.INI"}));
}

TEST(FileLeftovers, TheTemporaryOfAKilledSaveGoesAtTheNextSaveUnderTheLock)
{
    TempDir dir;
    const std::string path = (dir / "GRP.DAT").string();
    writeFile(path, "old");
    testing_support::ZapisWToku killed([&] { return rewriteFile(path, "lost"); });
    ASSERT_TRUE(isRewriteTempName(killed.tymczasowy())) << killed.tymczasowy();
    // The killed save leaves its temporary behind and the target unchanged.
    killed.zabij();
    ASSERT_TRUE(fs::exists(dir / killed.tymczasowy()));
    EXPECT_EQ(readFile(path), "old");

    // Young, so a save without the lock leaves it; under the lock it goes.
    ASSERT_TRUE(rewriteFile(path, "new 1"));
    EXPECT_TRUE(fs::exists(dir / killed.tymczasowy()));
    File held = File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting);
    ASSERT_TRUE(held.isOpen());
    // Holding the lock, an Any-mode save treats the dead save's temporary as nobody's and removes
    // it.
    ASSERT_TRUE(rewriteFile(path, "new 2", nullptr, Leftovers::Any));
    EXPECT_EQ(readFile(path), "new 2");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"GRP.DAT"});
}

TEST(FileOpenForReading, AnswersAsASharedReadOpenDoes)
{
    TempDir dir;
    const std::string path = (dir / "0012AB30.051").string();
    writeFile(path, "abcde");
    fs::create_directory(dir / "sub");

    // Opened, with the size as the file has it.
    FileError e = FileError::Other;
    int64_t size = -1;
    // The size reported at open must agree with size() on the opened file.
    File f = File::openForReading(path, &e, &size);
    ASSERT_TRUE(f.isOpen());
    EXPECT_EQ(e, FileError::None);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(f.size(), size);
    std::string content;
    ASSERT_TRUE(f.readAll(content));
    EXPECT_EQ(content, "abcde");
    f.close();

    // Every failure gives the error the general open gives.
    const std::string failing[] = {
        "", (dir / "missing").string(), (dir / "nofolder" / "x").string(), (dir / "sub").string()};
    // The cases are an empty path, a missing name, a missing folder and a directory.
    for (const std::string& p : failing) {
        SCOPED_TRACE(p);
        FileError general = FileError::None;
        File g = File::open(p, Access::Read, Share::Read, Disposition::OpenExisting, &general);
        EXPECT_FALSE(g.isOpen());
        FileError reading = FileError::None;
        File r = File::openForReading(p, &reading);
        EXPECT_FALSE(r.isOpen());
        EXPECT_EQ(reading, general);
    }
}

TEST(FileReadExact, TrueOnlyWhenAllTheBytesCame)
{
    TempDir dir;
    const std::string path = (dir / "PLAN.DAT").string();
    writeFile(path, "0123456789");
    const struct {
        int64_t from;
        size_t n;
        bool whole;
        const char* bytes;  // what lands in the buffer
    } cases[] = {
        {0, 0, true, ""},    {0, 4, true, "0123"},       {6, 4, true, "6789"},
        {7, 4, false, "789"}, {10, 1, false, ""},        {0, 11, false, "0123456789"},
    };
    // Starting at 7, four bytes find only three, and starting at 10 they find none. readExact is
    // then false, but the buffer still holds what came, and a closed File is false as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "+" << c.n);
        File f = File::openForReading(path);
        ASSERT_TRUE(f.isOpen());
        ASSERT_TRUE(f.seek(c.from));
        std::string buf(c.n, '\0');
        EXPECT_EQ(f.readExact(buf.data(), c.n), c.whole);
        EXPECT_EQ(buf.substr(0, std::strlen(c.bytes)), c.bytes);
    }
    File closed;
    char b[1];
    EXPECT_FALSE(closed.readExact(b, 1));
}

TEST(FileOpenForReading, FollowsTheSharingMatrixOfAReader)
{
    TempDir dir;
    const std::string path = (dir / "0012AB30.051").string();
    writeFile(path, "abcde");
    for (Share held : {Share::Read, Share::None}) {
        SCOPED_TRACE(int(held));
        Holder holder(path, held);
        ASSERT_TRUE(holder.opened());
        FileError e = FileError::Other;
        File f = File::openForReading(path, &e);
        // A reader gets in only beside a holder that shares reading.
        EXPECT_EQ(f.isOpen(), held == Share::Read);
        EXPECT_EQ(e, held == Share::Read ? FileError::None : FileError::SharingViolation);
    }
    // A reader's lock keeps writers out as the general open's does.
    File f = File::openForReading(path);
    ASSERT_TRUE(f.isOpen());
    FileError e = FileError::Other;
    File w = File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting, &e);
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(e, FileError::SharingViolation);
}

TEST(FileOpenForReading, AReaderOfAReplacedFileReadsItsOldContentWhole)
{
    HookReset reset;
    TempDir dir;
    const std::string path = (dir / "OBECNOSC.CCH").string();
    writeFile(path, "old content");

    // The file is replaced between the reader's open and its lock: the reader
    // holds the old file, whole and unchanged, with its size.
    setOpenHook([&](const std::string&) {
        setOpenHook(nullptr);
        ASSERT_TRUE(rewriteFile(path, "v2"));
    });
    FileError e = FileError::Other;
    int64_t size = -1;
    File f = File::openForReading(path, &e, &size);
    ASSERT_TRUE(f.isOpen());
    EXPECT_EQ(e, FileError::None);
    // 11 is the length of "old content": the size is that of the file locked, not of "v2" now at
    // the path. Unlike File::open, which refused a file replaced under it, the reader keeps the
    // old bytes.
    EXPECT_EQ(size, 11);
    std::string content;
    ASSERT_TRUE(f.readAll(content));
    EXPECT_EQ(content, "old content");
    EXPECT_EQ(readFile(path), "v2");
}

TEST(FileWrite, ShortWriteFromTheHookFails)
{
    HookReset reset;
    TempDir dir;
    File f = File::open((dir / "x").string(), Access::Write, Share::None, Disposition::CreateNew);
    ASSERT_TRUE(f.isOpen());
    // A write that returns 0 bytes is taken as a full disk, so write fails and lastError reports
    // DiskFull.
    setWriteHook([](int, const void*, size_t) -> ssize_t { return 0; });
    EXPECT_FALSE(f.write("abc"));
    EXPECT_EQ(f.lastError(), FileError::DiskFull);
}

TEST(FileMove, NeverReplacesAnExistingTarget)
{
    TempDir dir;
    const std::string from = (dir / "a").string();
    const std::string to = (dir / "b").string();
    writeFile(from, "A");
    writeFile(to, "B");
    FileError e;
    EXPECT_FALSE(moveNoReplace(from, to, &e));
    EXPECT_EQ(e, FileError::Exists);
    EXPECT_EQ(readFile(from), "A");
    EXPECT_EQ(readFile(to), "B");

    const std::string free = (dir / "c").string();
    EXPECT_TRUE(moveNoReplace(from, free, &e));
    EXPECT_EQ(readFile(free), "A");
    EXPECT_FALSE(fs::exists(from));

    // After the first move the source no longer exists, giving NotFound; a target in a missing
    // folder gives PathNotFound.
    EXPECT_FALSE(moveNoReplace(from, (dir / "d").string(), &e));
    EXPECT_EQ(e, FileError::NotFound);
    EXPECT_FALSE(moveNoReplace(free, (dir / "nodir/d").string(), &e));
    EXPECT_EQ(e, FileError::PathNotFound);
}

TEST(FileCopy, CopiesOnlyToAFreeNameAndNeverLeavesAPartialTarget)
{
    HookReset reset;
    TempDir dir;
    const std::string bytes("L\0\x13\x03 xyz", 9);
    const std::string from = (dir / "src").string();
    writeFile(from, bytes);
    writeFile(dir / "out/taken", "OLD");
    fs::create_directories(dir / "out/folder");
    FileError e;

    EXPECT_TRUE(copyFileNoReplace(from, (dir / "out/free").string(), &e));
    EXPECT_EQ(e, FileError::None);
    EXPECT_EQ(readFile(dir / "out/free"), bytes);
    EXPECT_EQ(readFile(from), bytes);

    struct Refused {
        const char* to;
        FileError error;
    };
    // A taken name and an existing folder both count as Exists; a missing folder is PathNotFound.
    for (const Refused& r : {Refused{"out/taken", FileError::Exists},
                             Refused{"out/folder", FileError::Exists},
                             Refused{"nodir/x", FileError::PathNotFound}}) {
        SCOPED_TRACE(r.to);
        EXPECT_FALSE(copyFileNoReplace(from, (dir / r.to).string(), &e));
        EXPECT_EQ(e, r.error);
    }
    EXPECT_EQ(readFile(dir / "out/taken"), "OLD");
    EXPECT_FALSE(copyFileNoReplace((dir / "missing").string(), (dir / "out/m").string(), &e));
    EXPECT_EQ(e, FileError::NotFound);
    EXPECT_FALSE(fs::exists(dir / "out/m"));

    // A disk that fills after the first bytes.
    setWriteHook([](int fd, const void* buf, size_t n) -> ssize_t {
        // Each call writes at most three of the nine bytes; the copy must report DiskFull and
        // leave neither a partial target nor a temporary in out.
        return ::write(fd, buf, n > 3 ? 3 : n);
    });
    EXPECT_FALSE(copyFileNoReplace(from, (dir / "out/full").string(), &e));
    EXPECT_EQ(e, FileError::DiskFull);
    setWriteHook(nullptr);

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "out"))
        names.insert(entry.path().filename().string());
    // Only the three earlier names remain: no failed copy left a file.
    EXPECT_EQ(names, (std::set<std::string>{"folder", "free", "taken"}));
}

// A rename is durable only once its folder is synced: each operation that
// puts a file under its final name syncs the folders it changed after the
// rename, when the new name already holds the new content.
TEST(FileDurability, FoldersAreSyncedAfterTheRename)
{
    HookReset reset;
    TempDir dir;
    const fs::path other = dir / "other";
    fs::create_directory(other);
    struct Case {
        const char* what;
        std::function<bool()> op;
        std::string target;
        std::vector<std::string> folders;
    };
    const std::string rewritten = (dir / "WOLNE.DAT").string();
    const std::string moved = (dir / "0012AB30.001").string();
    const std::string movedAway = (other / "0012AB30.001").string();
    writeFile(rewritten, "old");
    writeFile(dir / "ADDEVENT.TMP", "new");
    writeFile(dir / "b.tmp", "new");
    // Each case lists the folders it must sync, in order; a move into another folder syncs that
    // folder first and then the one it left.
    const std::vector<Case> cases{
        {"rewriteFile", [&] { return rewriteFile(rewritten, "new"); }, rewritten, {dir.path().string()}},
        {"moveNoReplace",
         [&] { return moveNoReplace((dir / "ADDEVENT.TMP").string(), moved); },
         moved,
         {dir.path().string()}},
        {"moveNoReplace to another folder",
         [&] { return moveNoReplace((dir / "b.tmp").string(), movedAway); },
         movedAway,
         {other.string(), dir.path().string()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> synced;
        setFolderSyncHook([&](const std::string& folder) {
            EXPECT_EQ(readFile(c.target), "new") << "synced before the rename";
            synced.push_back(folder);
        });
        ASSERT_TRUE(c.op());
        EXPECT_EQ(synced, c.folders);
    }

    // A refused move changes no folder and syncs none.
    std::vector<std::string> synced;
    setFolderSyncHook([&](const std::string& folder) { synced.push_back(folder); });
    writeFile(dir / "c.tmp", "x");
    // `moved` already exists from the second case, so this move is refused and nothing is renamed.
    EXPECT_FALSE(moveNoReplace((dir / "c.tmp").string(), moved));
    EXPECT_TRUE(synced.empty());
}

TEST(FileErrors, ErrnoTable)
{
    EXPECT_EQ(fileErrorFromErrno(0), FileError::None);
    // A lock that would block maps to SharingViolation, the error the sharing tests above expect.
    EXPECT_EQ(fileErrorFromErrno(EWOULDBLOCK), FileError::SharingViolation);
    EXPECT_EQ(fileErrorFromErrno(ENOSPC), FileError::DiskFull);
    EXPECT_EQ(fileErrorFromErrno(EACCES), FileError::AccessDenied);
    EXPECT_EQ(fileErrorFromErrno(EEXIST), FileError::Exists);
}
