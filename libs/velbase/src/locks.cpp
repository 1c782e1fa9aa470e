// Named locks: an exclusive flock on LOCK/<area>/<name>, which the kernel
// drops when the holder's process ends. LOCK/<area>/INFO/<name> names the
// last holder and, opened exclusively, serialises the takers.
#include "velbase/velbase_core.h"

#include <platform/clock.h>
#include <platform/cp1250.h>
#include <platform/file.h>
#include <platform/paths.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velbase {

namespace {

// The paths were built in a buffer of 260 characters ("LOCK\" area "\INFO\"
// name and the terminator); longer names are refused rather than cut.
constexpr size_t kPathBuffer = 260;
constexpr size_t kFixedPathChars = 11; // "LOCK\" + "\INFO\"

struct LiveLock {
    int fd;
    std::string path; // absolute, so a later change of directory does not matter
    dev_t dev;
    ino_t ino;
};

std::mutex tableMutex;
std::map<int32_t, LiveLock>& table()
{
    static std::map<int32_t, LiveLock> live;
    return live;
}

// Handles are numbered apart from descriptors: a descriptor may be 0, which
// callers read as "no lock", and a closed descriptor comes back for the next
// file, so a handle released twice would name someone else's lock. Guarded
// by tableMutex; a handle is never given out twice in one process.
int32_t lastHandle = 0;

std::string absolute(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf))
        return path;
    return platform::joinPath(buf, path);
}

struct Take {
    int fd = -1;
    bool held = false; // refused because someone holds the lock
    struct stat st {};
};

// Opens and locks the lock file. A file left by a holder that is gone is
// simply taken over. When the holder released it between our open and our
// lock, the file we locked is no longer at the path: try again.
Take takeLockFile(const std::string& path)
{
    Take t;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0)
            return t;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            t.held = (e == EWOULDBLOCK || e == EAGAIN);
            return t;
        }
        struct stat mine {};
        struct stat there {};
        if (::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &there) == 0 &&
            mine.st_dev == there.st_dev && mine.st_ino == there.st_ino) {
            t.fd = fd;
            t.st = mine;
            return t;
        }
        ::close(fd);
    }
    return t;
}

// Opens the holder file exclusively, waiting for another taker to finish.
platform::File openHolderFile(const std::string& path)
{
    for (int attempt = 0;; ++attempt) {
        platform::FileError error = platform::FileError::None;
        platform::File f = platform::File::open(path, platform::Access::ReadWrite,
                                                platform::Share::None,
                                                platform::Disposition::OpenAlways, &error);
        if (f.isOpen() || error != platform::FileError::SharingViolation ||
            attempt >= kHolderRetries)
            return f;
        platform::sleepMs(kHolderRetryMs);
    }
}

void makeDir(const std::string& path)
{
    ::mkdir(path.c_str(), 0777); // an existing folder is fine
}

} // namespace

bool validLockComponent(std::string_view part)
{
    if (part.empty() || part == "." || part == "..")
        return false;
    return std::none_of(part.begin(), part.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F || c == '/' || c == '\\';
    });
}

int32_t createLock(const char* area, const char* name, const char* holder, char* previousHolder)
{
    if (!area || !name)
        return -1;
    const std::string_view a(area);
    const std::string_view n(name);
    if (!validLockComponent(a) || !validLockComponent(n) ||
        kFixedPathChars + a.size() + n.size() >= kPathBuffer)
        return -1;
    const std::string_view h = holder ? std::string_view(holder) : std::string_view();

    const std::string lockDir = platform::resolvePath("LOCK");
    makeDir(lockDir);
    const std::string areaDir = platform::resolvePath(platform::joinPath(lockDir, platform::cp1250ToUtf8(a)));
    makeDir(areaDir);
    const std::string infoDir = platform::resolvePath(platform::joinPath(areaDir, "INFO"));
    makeDir(infoDir);
    const std::string nameUtf8 = platform::cp1250ToUtf8(n);
    const std::string holderPath = platform::resolvePath(platform::joinPath(infoDir, nameUtf8));
    const std::string lockPath = absolute(platform::resolvePath(platform::joinPath(areaDir, nameUtf8)));

    platform::File info = openHolderFile(holderPath);
    if (!info.isOpen())
        return -1;

    const Take take = takeLockFile(lockPath);
    if (take.fd >= 0) {
        // The holder text is information for refused takers; the lock holds
        // even when it cannot be written.
        if (info.seek(0) && (h.empty() || info.write(h)))
            info.truncate(static_cast<int64_t>(h.size()));
        std::lock_guard<std::mutex> guard(tableMutex);
        if (lastHandle == INT32_MAX) {
            // Every handle has been given out once; refuse rather than reuse one.
            ::close(take.fd);
            return -1;
        }
        const int32_t handle = ++lastHandle;
        table()[handle] = LiveLock{take.fd, lockPath, take.st.st_dev, take.st.st_ino};
        return handle;
    }
    if (take.held && previousHolder) {
        const int64_t size = info.size();
        const size_t room = std::strlen(previousHolder);
        const size_t want = size > 0 ? std::min(room, static_cast<size_t>(size)) : 0;
        std::string stored(want, '\0');
        if (want > 0 && info.seek(0)) {
            const int64_t r = info.read(stored.data(), want);
            std::memcpy(previousHolder, stored.data(), r > 0 ? static_cast<size_t>(r) : 0);
        }
    }
    return -1;
}

uint8_t deleteLock(int32_t handle)
{
    LiveLock lock{};
    {
        std::lock_guard<std::mutex> guard(tableMutex);
        auto it = table().find(handle);
        if (it == table().end())
            return 0;
        lock = it->second;
        table().erase(it);
    }
    // Unlink while still holding it, so the next taker never locks a file
    // that is about to vanish; only our own file is removed.
    struct stat there {};
    if (::stat(lock.path.c_str(), &there) == 0 && there.st_dev == lock.dev &&
        there.st_ino == lock.ino)
        ::unlink(lock.path.c_str());
    ::close(lock.fd);
    return 0;
}

size_t liveLockCount()
{
    std::lock_guard<std::mutex> guard(tableMutex);
    return table().size();
}

} // namespace velbase
