/*
 * Exercises createLock and deleteLock against a fresh LOCK tree under a temporary directory. The
 * Locks fixture makes that directory current before each test and restores the old one afterwards.
 * Tests in the first group run in one process and check files on disk, the holder text, refusals
 * and handle bookkeeping, with a fake clock driving the retries on a busy holder file. Child forks
 * a process that takes a lock, reports the result through one pipe and waits for a word on
 * another. The tests after it use Child, plus shared memory in the race test, to show that the
 * kernel lock excludes other processes and is dropped when its holder ends.
 */
#include "velbase/velbase_core.h"

#include <platform/clock.h>
#include <platform/file.h>
#include <testing/temp_tree.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

class Locks : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        // The LOCK tree is created relative to the current directory, so each test starts without
        // one.
        ASSERT_EQ(velbase::setDir(dir.path().c_str()), 0);
    }
    void TearDown() override { fs::current_path(previous_); }

    fs::path lockFile(const std::string& area, const std::string& name) const
    {
        return dir / "LOCK" / area / name;
    }
    fs::path holderFile(const std::string& area, const std::string& name) const
    {
        return dir / "LOCK" / area / "INFO" / name;
    }

    TempDir dir;

private:
    fs::path previous_;
};

TEST_F(Locks, FirstTakeCreatesFoldersAndHolderText)
{
    EXPECT_FALSE(fs::exists(dir / "LOCK"));
    const int32_t h = velbase::createLock("EditR", "Readers", "kasa z PC1", nullptr);
    ASSERT_GE(h, 0);
    EXPECT_TRUE(fs::is_directory(dir / "LOCK" / "EditR" / "INFO"));
    EXPECT_TRUE(fs::exists(lockFile("EditR", "Readers")));
    EXPECT_EQ(readFile(holderFile("EditR", "Readers")), "kasa z PC1");
    EXPECT_EQ(velbase::liveLockCount(), 1u);

    EXPECT_EQ(velbase::deleteLock(h), 0);
    EXPECT_FALSE(fs::exists(lockFile("EditR", "Readers")));
    // The holder file stays after release, so a later refused taker can still read a text here.
    EXPECT_EQ(readFile(holderFile("EditR", "Readers")), "kasa z PC1"); // stays behind
    EXPECT_EQ(velbase::liveLockCount(), 0u);
}

TEST_F(Locks, SecondTakeIsRefusedWithTheHolderText)
{
    const int32_t h = velbase::createLock("PlnEdit", "Zmiana", "kasa z PC1", nullptr);
    ASSERT_GE(h, 0);

    char room[21];
    std::memset(room, ' ', 20);
    room[20] = '\0';
    EXPECT_EQ(velbase::createLock("PlnEdit", "Zmiana", "biuro z PC2", room), -1);
    EXPECT_EQ(std::string(room), "kasa z PC1          ");

    // Less room than text: only the room is filled, nothing is terminated.
    char small[8] = {' ', ' ', ' ', ' ', ' ', '\0', 'X', 'Y'};
    // strlen(small) is 5, so exactly five bytes, "kasa ", are copied, and the NUL, X and Y after
    // them are left untouched.
    EXPECT_EQ(velbase::createLock("PlnEdit", "Zmiana", "biuro z PC2", small), -1);
    EXPECT_EQ(std::string(small, 8), std::string("kasa \0XY", 8));

    // The same name in another letter case is the same lock.
    char other[11] = "          ";
    EXPECT_EQ(velbase::createLock("plnedit", "ZMIANA", "x", other), -1);
    EXPECT_EQ(std::string(other), "kasa z PC1");

    // The refused takes left the holder text alone.
    EXPECT_EQ(readFile(holderFile("PlnEdit", "Zmiana")), "kasa z PC1");
    velbase::deleteLock(h);
}

TEST_F(Locks, NextTakeOverwritesAndCutsTheHolderText)
{
    int32_t h = velbase::createLock("EnvEdit", "GlobLock", "dlugi tekst z KOMPUTER", nullptr);
    ASSERT_GE(h, 0);
    velbase::deleteLock(h);
    // The new text is shorter than the old one, so the holder file is truncated to its 6 bytes.
    h = velbase::createLock("EnvEdit", "GlobLock", "ab z C", nullptr);
    ASSERT_GE(h, 0);
    EXPECT_EQ(readFile(holderFile("EnvEdit", "GlobLock")), "ab z C");
    velbase::deleteLock(h);
    // An empty holder text truncates the holder file to 0 bytes but keeps the file.
    h = velbase::createLock("EnvEdit", "GlobLock", "", nullptr);
    ASSERT_GE(h, 0);
    EXPECT_TRUE(fs::exists(holderFile("EnvEdit", "GlobLock")));
    EXPECT_EQ(fs::file_size(holderFile("EnvEdit", "GlobLock")), 0u);
    velbase::deleteLock(h);
}

TEST_F(Locks, SeveralLocksAndALeftoverFile)
{
    // A lock file nobody holds (its holder is gone) is simply taken over.
    writeFile(lockFile("EditFree", "FreeDays"), "");
    const int32_t a = velbase::createLock("EditFree", "FreeDays", "a", nullptr);
    const int32_t b = velbase::createLock("EnvEdit", "Kowalski", "a", nullptr);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(velbase::liveLockCount(), 2u);
    velbase::deleteLock(a);
    velbase::deleteLock(b);
}

TEST_F(Locks, BadAreaOrNameIsRefusedAndTouchesNothing)
{
    const std::string area100(100, 'a');
    struct Case {
        const char* what;
        std::string area, name;
    };
    const Case bad[] = {
        {"empty area", "", "n"},
        {"empty name", "EnvEdit", ""},
        {"dot", ".", "n"},
        {"dot dot", "EnvEdit", ".."},
        {"slash", "EnvEdit", "../../etc"},
        {"backslash", "Env\\Edit", "n"},
        {"control byte", "EnvEdit", "a\x01"},
        {"delete byte", "EnvEdit", "a\x7F"},
        {"path longer than 260", area100, std::string(149, 'n')},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        // The room must stay blank: refusals for bad input happen before any holder text is read.
        char room[4] = "   ";
        EXPECT_EQ(velbase::createLock(c.area.c_str(), c.name.c_str(), "x", room), -1);
        EXPECT_EQ(std::string(room), "   ");
    }
    EXPECT_EQ(velbase::createLock(nullptr, "n", "x", nullptr), -1);
    EXPECT_EQ(velbase::createLock("a", nullptr, "x", nullptr), -1);
    // Invalid input is refused before any folder is made.
    EXPECT_FALSE(fs::exists(dir / "LOCK"));

    // Inner dots, Polish letters (1250) and the longest name that fits.
    const Case good[] = {
        {"inner dots", "PlnEdit", "Zmiana..2.PLN"},
        {"polish", "EnvEdit", "\xA3\xF3\x64\x9F"},
        {"longest", area100, std::string(148, 'n')},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.what);
        const int32_t h = velbase::createLock(c.area.c_str(), c.name.c_str(), "x", nullptr);
        EXPECT_GE(h, 0);
        velbase::deleteLock(h);
    }
    // The name is converted from 1250 to UTF-8 before it becomes a path.
    EXPECT_TRUE(fs::exists(holderFile("EnvEdit", "\xC5\x81\xC3\xB3\x64\xC5\xBA"))); // UTF-8 on disk
}

TEST_F(Locks, DeleteIgnoresHandlesItDidNotGive)
{
    const int fd = ::open(dir.path().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // Handles are keys of the lock table, not descriptors, so even the number of a live descriptor
    // is ignored and that descriptor is not closed.
    for (int32_t h : {-1, 0, 1, 2, 12345, fd})
        EXPECT_EQ(velbase::deleteLock(h), 0);
    EXPECT_NE(::fcntl(fd, F_GETFD), -1); // still open
    ::close(fd);

    const int32_t h = velbase::createLock("EditR", "Readers", "a", nullptr);
    ASSERT_GE(h, 0);
    EXPECT_EQ(velbase::deleteLock(h), 0);
    // The first release erased the table entry, so the second finds nothing.
    EXPECT_EQ(velbase::deleteLock(h), 0); // twice: the second is ignored
}

// The lock file gets descriptor 0 when the standard input was closed: the
// handle must still be a live one (0 reads as "no lock" to the callers).
TEST_F(Locks, HandleIsNeverZeroEvenOnDescriptorZero)
{
    const int savedStdin = ::dup(0);
    ASSERT_GE(savedStdin, 0);
    bool closed = false;
    // Closes standard input once, when a file under INFO is opened; the test then checks that the
    // lock file ended up on descriptor 0.
    platform::setOpenHook([&closed](const std::string& path) {
        if (!closed && fs::path(path).parent_path().filename() == "INFO") {
            ::close(0);
            closed = true;
        }
    });
    const int32_t h = velbase::createLock("PlnEdit", "Zmiana.PLN", "kasa z PC1", nullptr);
    platform::setOpenHook(nullptr);
    ASSERT_TRUE(closed);
    // The lock file did take descriptor 0.
    EXPECT_EQ(fs::read_symlink("/proc/self/fd/0"), lockFile("PlnEdit", "Zmiana.PLN"));
    // Handles count up from 1, so descriptor 0 still gives a handle above zero.
    EXPECT_GT(h, 0);
    EXPECT_EQ(velbase::liveLockCount(), 1u);

    EXPECT_EQ(velbase::deleteLock(h), 0);
    EXPECT_EQ(velbase::liveLockCount(), 0u);
    EXPECT_FALSE(fs::exists(lockFile("PlnEdit", "Zmiana.PLN")));
    // Releasing the lock closed descriptor 0 itself.
    EXPECT_EQ(::fcntl(0, F_GETFD), -1); // the lock's descriptor is closed
    ::dup2(savedStdin, 0);
    ::close(savedStdin);
}

TEST_F(Locks, ReleaseAfterChangingDirectoryRemovesTheRightFile)
{
    const int32_t h = velbase::createLock("EditR", "Readers", "a", nullptr);
    ASSERT_GE(h, 0);
    // The lock table keeps an absolute path, so the release still finds the file after the
    // directory change.
    ASSERT_EQ(velbase::setDir("/"), 0);
    velbase::deleteLock(h);
    EXPECT_FALSE(fs::exists(lockFile("EditR", "Readers")));
}

// Another taker keeps the holder file open: ten seconds of retries, then -1.
TEST_F(Locks, BusyHolderFileIsRetriedOnTheClock)
{
    writeFile(holderFile("EditR", "Readers"), "stary");
    const int busy = ::open(holderFile("EditR", "Readers").c_str(), O_RDWR);
    ASSERT_GE(busy, 0);
    // An exclusive flock on the holder file makes the library's exclusive open fail with a sharing
    // violation on every attempt.
    ASSERT_EQ(::flock(busy, LOCK_EX | LOCK_NB), 0);

    platform::FakeClock clock;
    {
        platform::ScopedClock scoped(clock);
        char room[6] = "     ";
        EXPECT_EQ(velbase::createLock("EditR", "Readers", "nowy", room), -1);
        // The take gave up before the lock file was tried, so no holder text was read and the room
        // stays blank.
        EXPECT_EQ(std::string(room), "     ");
    }
    // The fake clock records each retry: 100 sleeps that total 10000 ms.
    EXPECT_EQ(clock.sleeps, 100u);
    EXPECT_EQ(clock.slept, 10000u);
    EXPECT_FALSE(fs::exists(lockFile("EditR", "Readers")));
    ::close(busy);
}

TEST_F(Locks, HolderFileFreedDuringTheRetries)
{
    writeFile(holderFile("EditR", "Readers"), "");
    struct ReleasingClock : platform::FakeClock {
        int fd = -1;
        void sleepMs(uint32_t ms) override
        {
            FakeClock::sleepMs(ms);
            // Closing the descriptor on the third sleep drops its flock, so the next open of the
            // holder file succeeds.
            if (sleeps == 3 && fd >= 0) {
                ::close(fd);
                fd = -1;
            }
        }
    } clock;
    clock.fd = ::open(holderFile("EditR", "Readers").c_str(), O_RDWR);
    ASSERT_EQ(::flock(clock.fd, LOCK_EX | LOCK_NB), 0);
    platform::ScopedClock scoped(clock);
    const int32_t h = velbase::createLock("EditR", "Readers", "nowy", nullptr);
    EXPECT_GE(h, 0);
    EXPECT_EQ(clock.sleeps, 3u);
    // The new holder text replaces the empty one once the holder file is free.
    EXPECT_EQ(readFile(holderFile("EditR", "Readers")), "nowy");
    velbase::deleteLock(h);
}

// --- Across processes ------------------------------------------------------

// A child that takes a lock, reports the result through a pipe and then
// waits for the parent's word (or to be killed).
struct Child {
    pid_t pid = -1;
    int fromChild = -1;
    int toChild = -1;

    static Child take(const char* area, const char* name, const char* holder)
    {
        // up carries the child's result to the parent; down carries the parent's word to the
        // child.
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            return {};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            const int32_t h = velbase::createLock(area, name, holder, nullptr);
            const char ok = h >= 0 ? '1' : '0';
            (void)!::write(up[1], &ok, 1);
            char go;
            (void)!::read(down[0], &go, 1); // wait for the parent (or EOF)
            // 'r' releases the lock before exiting. Any other word exits with the lock still held,
            // so the kernel drops it when the process ends.
            if (go == 'r')
                velbase::deleteLock(h);
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        return Child{pid, up[0], down[1]};
    }
    bool tookIt() const
    {
        char ok = 0;
        // Blocks until the child has tried its take.
        return ::read(fromChild, &ok, 1) == 1 && ok == '1';
    }
    void finish(char word)
    {
        (void)!::write(toChild, &word, 1);
        ::close(toChild);
        ::close(fromChild);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
};

// A stale handle released again must not free a later lock, even one whose
// file got the same descriptor.
TEST_F(Locks, HandleReleasedTwiceLeavesALaterLockHeld)
{
    const int32_t first = velbase::createLock("PlnEdit", "A.PLN", "a", nullptr);
    ASSERT_GT(first, 0);
    velbase::deleteLock(first);
    // The later lock's file may reuse the first lock's descriptor, but it gets a fresh handle.
    const int32_t later = velbase::createLock("PlnEdit", "B.PLN", "b", nullptr);
    ASSERT_GT(later, 0);
    EXPECT_NE(later, first);

    EXPECT_EQ(velbase::deleteLock(first), 0);
    EXPECT_EQ(velbase::liveLockCount(), 1u);
    EXPECT_TRUE(fs::exists(lockFile("PlnEdit", "B.PLN")));
    Child other = Child::take("PlnEdit", "B.PLN", "c");
    ASSERT_GT(other.pid, 0);
    // A refusal in another process proves the later lock's flock is still held after the stale
    // release.
    EXPECT_FALSE(other.tookIt());
    other.finish('q');
    velbase::deleteLock(later);
}

TEST_F(Locks, AnotherProcessIsRefusedUntilTheHolderEnds)
{
    Child holder = Child::take("EditR", "Readers", "kasa z PC1");
    ASSERT_GT(holder.pid, 0);
    ASSERT_TRUE(holder.tookIt());

    char room[21] = "                    ";
    EXPECT_EQ(velbase::createLock("EditR", "Readers", "biuro z PC2", room), -1);
    // The parent reads the holder text that the child wrote; twenty bytes of room and a ten-byte
    // text leave ten spaces.
    EXPECT_EQ(std::string(room), "kasa z PC1          ");

    // The child exits without deleteLock, so the lock file remains but no process holds its flock.
    holder.finish('q'); // ends without releasing: the kernel drops the lock
    const int32_t h = velbase::createLock("EditR", "Readers", "biuro z PC2", nullptr);
    EXPECT_GE(h, 0);
    EXPECT_EQ(readFile(holderFile("EditR", "Readers")), "biuro z PC2");
    velbase::deleteLock(h);
}

TEST_F(Locks, ReleasedByAnotherProcess)
{
    Child holder = Child::take("EnvEdit", "Nowak", "a z B");
    ASSERT_TRUE(holder.tookIt());
    EXPECT_EQ(velbase::createLock("EnvEdit", "Nowak", "c z D", nullptr), -1);
    holder.finish('r');
    // The release in the child unlinked the lock file before closing it.
    EXPECT_FALSE(fs::exists(lockFile("EnvEdit", "Nowak")));
    const int32_t h = velbase::createLock("EnvEdit", "Nowak", "c z D", nullptr);
    EXPECT_GE(h, 0);
    velbase::deleteLock(h);
}

TEST_F(Locks, KilledHolderFreesTheLock)
{
    Child holder = Child::take("PlnEdit", "Biuro", "kasa z PC1");
    ASSERT_TRUE(holder.tookIt());
    EXPECT_EQ(velbase::createLock("PlnEdit", "Biuro", "x", nullptr), -1);
    ::kill(holder.pid, SIGKILL);
    int status = 0;
    ::waitpid(holder.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ::close(holder.toChild);
    ::close(holder.fromChild);

    // The lock file is left on disk, but its flock died with the process, so the next take locks
    // the same file.
    EXPECT_TRUE(fs::exists(lockFile("PlnEdit", "Biuro"))); // left behind, held by nobody
    const int32_t h = velbase::createLock("PlnEdit", "Biuro", "x z Y", nullptr);
    EXPECT_GE(h, 0);
    EXPECT_EQ(readFile(holderFile("PlnEdit", "Biuro")), "x z Y");
    velbase::deleteLock(h);
}

TEST_F(Locks, RacingProcessesNeverBothHoldTheLock)
{
    struct Shared {
        std::atomic<int> holders;
        std::atomic<int> overlaps;
        std::atomic<int> takes;
    };
    // Anonymous shared memory survives fork, so all children update the same counters.
    void* mem = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                       -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* shared = new (mem) Shared{};

    constexpr int kProcesses = 3;
    constexpr int kTakesEach = 100;
    pid_t pids[kProcesses];
    for (int p = 0; p < kProcesses; ++p) {
        pids[p] = ::fork();
        ASSERT_GE(pids[p], 0);
        if (pids[p] == 0) {
            // Without the fake clock, each busy holder file would cost real retry sleeps.
            platform::FakeClock clock; // busy holder files are retried without waiting
            platform::ScopedClock scoped(clock);
            const std::string holder = "proces " + std::to_string(p);
            int mine = 0;
            // The cap of one million tries ends the loop even if a process never gets the lock.
            for (int i = 0; mine < kTakesEach && i < 1000000; ++i) {
                const int32_t h = velbase::createLock("EnvEdit", "GlobLock", holder.c_str(), nullptr);
                if (h < 0) {
                    ::sched_yield();
                    continue;
                }
                ++mine;
                shared->takes.fetch_add(1);
                // A nonzero previous count means another process was inside its held section at
                // the same time.
                if (shared->holders.fetch_add(1) != 0)
                    shared->overlaps.fetch_add(1);
                // The yields widen the held section so an overlap would have time to show up.
                for (int k = 0; k < 50; ++k)
                    ::sched_yield();
                // The counter is lowered before the release, so the next holder can never see this
                // one still counted.
                shared->holders.fetch_sub(1);
                velbase::deleteLock(h);
            }
            ::_exit(mine > 0 ? 0 : 1);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Every process got the lock at least once (a busy machine may
        // starve one for a while, so no exact count is asked for).
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // No process ever counted another as holding the lock while it held it.
    EXPECT_EQ(shared->overlaps.load(), 0);
    ::munmap(mem, sizeof(Shared));
}

} // namespace
