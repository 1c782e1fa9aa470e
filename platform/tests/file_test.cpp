#include "platform/file.h"

#include "testing/temp_tree.h"

#include <gtest/gtest.h>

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
            _exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char status = 'N';
        (void)!::read(ready[0], &status, 1);
        ::close(ready[0]);
        opened_ = status == 'Y';
    }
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

std::vector<std::string> folderNames(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct HookReset {
    ~HookReset()
    {
        setWriteHook(nullptr);
        setOpenHook(nullptr);
        setFolderSyncHook(nullptr);
    }
};

} // namespace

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

    EXPECT_FALSE(File::open((dir / "none.dat").string(), Access::Read, Share::Read,
                            Disposition::OpenExisting, &e).isOpen());
    EXPECT_EQ(e, FileError::NotFound);
    EXPECT_FALSE(File::open((dir / "nodir/none.dat").string(), Access::Read, Share::Read,
                            Disposition::OpenExisting, &e).isOpen());
    EXPECT_EQ(e, FileError::PathNotFound);
    EXPECT_FALSE(File::open(existing, Access::Write, Share::None, Disposition::CreateNew, &e).isOpen());
    EXPECT_EQ(e, FileError::Exists);
    EXPECT_EQ(readFile(existing), "12345");
    EXPECT_FALSE(File::open(dir.path().string(), Access::Read, Share::Read,
                            Disposition::OpenExisting, &e).isOpen());
    EXPECT_EQ(e, FileError::AccessDenied);

    {
        File f = File::open(existing, Access::ReadWrite, Share::None, Disposition::OpenAlways, &e);
        ASSERT_TRUE(f.isOpen());
        std::string all;
        ASSERT_TRUE(f.readAll(all));
        EXPECT_EQ(all, "12345");
        ASSERT_TRUE(f.seek(2));
        ASSERT_TRUE(f.write("xy"));
        EXPECT_EQ(f.tell(), 4);
    }
    EXPECT_EQ(readFile(existing), "12xy5");

    File created = File::open((dir / "new.dat").string(), Access::Write, Share::None,
                              Disposition::CreateNew, &e);
    EXPECT_TRUE(created.isOpen());
    EXPECT_EQ(e, FileError::None);
}

TEST(FileOpen, CreateAlwaysOnACharacterDeviceDoesNotTruncate)
{
    FileError e;
    File f = File::open("/dev/null", Access::Write, Share::None, Disposition::CreateAlways, &e);
    ASSERT_TRUE(f.isOpen()) << int(e);
    EXPECT_TRUE(f.write("x"));
}

TEST(FileRewrite, ReplacesContentKeepsModeAndLeavesNoTemporary)
{
    TempDir dir;
    const std::string path = (dir / "WOLNE.DAT").string();
    writeFile(path, "old old old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    FileError e;
    ASSERT_TRUE(rewriteFile(path, std::string("new\0", 4), &e));
    EXPECT_EQ(e, FileError::None);
    EXPECT_EQ(readFile(path), std::string("new\0", 4));
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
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
        return ::write(fd, buf, n / 2);
    });
    FileError e;
    EXPECT_FALSE(rewriteFile(path, std::string(1000, 'n'), &e));
    EXPECT_EQ(e, FileError::DiskFull);
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"emp.007"});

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
        setOpenHook(nullptr);
        ASSERT_TRUE(rewriteFile(path, "v2"));
        EXPECT_FALSE(first.stillAtPath());
        first.close();
    });
    FileError e;
    File second = File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting, &e);
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(e, FileError::SharingViolation);

    second = File::open(path, Access::ReadWrite, Share::None, Disposition::OpenExisting, &e);
    ASSERT_TRUE(second.isOpen());
    EXPECT_TRUE(second.stillAtPath());
    std::string content;
    ASSERT_TRUE(second.readAll(content));
    EXPECT_EQ(content, "v2");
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
        return ::write(fd, buf, n > 3 ? 3 : n);
    });
    EXPECT_FALSE(copyFileNoReplace(from, (dir / "out/full").string(), &e));
    EXPECT_EQ(e, FileError::DiskFull);
    setWriteHook(nullptr);

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "out"))
        names.insert(entry.path().filename().string());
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
    EXPECT_FALSE(moveNoReplace((dir / "c.tmp").string(), moved));
    EXPECT_TRUE(synced.empty());
}

TEST(FileTemp, WorkFileIsNamedWithThePrefixAndGoneFromTheFolder)
{
    FileError e;
    File f = createTempFile("VEL", &e);
    ASSERT_TRUE(f.isOpen());
    const fs::path p(f.path());
    EXPECT_EQ(p.parent_path(), fs::temp_directory_path());
    EXPECT_EQ(p.filename().string().rfind("VEL", 0), 0u);
    EXPECT_FALSE(fs::exists(p));
    ASSERT_TRUE(f.write("work"));
    ASSERT_TRUE(f.seek(0));
    std::string back;
    ASSERT_TRUE(f.readAll(back));
    EXPECT_EQ(back, "work");
}

TEST(FileErrors, ErrnoTable)
{
    EXPECT_EQ(fileErrorFromErrno(0), FileError::None);
    EXPECT_EQ(fileErrorFromErrno(EWOULDBLOCK), FileError::SharingViolation);
    EXPECT_EQ(fileErrorFromErrno(ENOSPC), FileError::DiskFull);
    EXPECT_EQ(fileErrorFromErrno(EACCES), FileError::AccessDenied);
    EXPECT_EQ(fileErrorFromErrno(EEXIST), FileError::Exists);
}
