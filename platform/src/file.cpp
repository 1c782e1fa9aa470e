#include "platform/file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace platform {
namespace {

WriteHook& writeHook()
{
    static WriteHook hook;
    return hook;
}

OpenHook& openHook()
{
    static OpenHook hook;
    return hook;
}

FolderSyncHook& folderSyncHook()
{
    static FolderSyncHook hook;
    return hook;
}

void setError(FileError* out, FileError e)
{
    if (out)
        *out = e;
}

// Writes all of `n` bytes. A short count from the test hook stands for a
// full disk; a real short write is simply continued.
bool writeAll(int fd, const void* buf, size_t n)
{
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        ssize_t w;
        if (writeHook()) {
            const WriteHook hook = writeHook(); // the hook may replace itself
            w = hook(fd, p, n);
            if (w >= 0 && static_cast<size_t>(w) < n) {
                errno = ENOSPC;
                return false;
            }
        } else {
            w = ::write(fd, p, n);
        }
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (w == 0) {
            errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string parentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// ENOENT names either the file or one of its folders.
FileError missingError(const std::string& path)
{
    struct stat st{};
    const std::string parent = parentOf(path);
    if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return FileError::PathNotFound;
    return FileError::NotFound;
}

FileError errorForPath(int e, const std::string& path)
{
    return e == ENOENT ? missingError(path) : fileErrorFromErrno(e);
}

mode_t defaultCreateMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Makes a folder's entries (a rename, a new name) survive a power loss.
void syncFolder(const std::string& dir)
{
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    if (folderSyncHook()) {
        const FolderSyncHook hook = folderSyncHook(); // the hook may replace itself
        hook(dir);
    }
}

// After a successful move both names are durable: the target's folder, and
// the source's when it is another one.
void syncMoveFolders(const std::string& from, const std::string& to)
{
    const std::string target = parentOf(to);
    syncFolder(target);
    const std::string source = parentOf(from);
    if (source != target)
        syncFolder(source);
}

// A temporary is "~zlv." + the target's name + "." + six drawn letters or
// digits + ".tmp~"; older versions wrote "~zlv" + six + ".tmp~".
constexpr std::string_view kTempPrefix = "~zlv";
constexpr std::string_view kTempSuffix = ".tmp~";
constexpr std::string_view kRandom = "XXXXXX";
constexpr size_t kNameMax = 255;
// What a temporary's name holds besides its target's name.
constexpr size_t kTempOverhead = kTempPrefix.size() + 1 + 1 + kRandom.size() + kTempSuffix.size();
constexpr size_t kDigestChars = 16;

bool isRandomChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The target's name as a temporary of today's form carries it; nullopt for
// any other name.
std::optional<std::string_view> targetOfTemp(std::string_view name)
{
    constexpr size_t tail = 1 + kRandom.size() + kTempSuffix.size();  // ".XXXXXX.tmp~"
    if (name.size() < kTempOverhead + 1 || name.substr(0, kTempPrefix.size()) != kTempPrefix ||
        name[kTempPrefix.size()] != '.' || name.substr(name.size() - kTempSuffix.size()) != kTempSuffix ||
        name[name.size() - tail] != '.')
        return std::nullopt;
    const std::string_view drawn = name.substr(name.size() - tail + 1, kRandom.size());
    if (!std::all_of(drawn.begin(), drawn.end(), isRandomChar))
        return std::nullopt;
    return name.substr(kTempPrefix.size() + 1, name.size() - tail - kTempPrefix.size() - 1);
}

uint64_t fnv1a64(std::string_view bytes)
{
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A's modification time is more than an hour before B's.
bool anHourOlder(const struct timespec& a, const struct timespec& b)
{
    constexpr time_t kHour = 3600;
    if (b.tv_sec - a.tv_sec != kHour)
        return b.tv_sec - a.tv_sec > kHour;
    return b.tv_nsec > a.tv_nsec;
}

// flock without waiting (`kind` is LOCK_SH or LOCK_EX), tried again when a
// signal interrupts it.
int lockNow(int fd, int kind)
{
    int rc;
    do {
        rc = ::flock(fd, kind | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// A save holds its temporary with a shared lock from its creation to its
// rename (or removal), so anyone who can take an exclusive lock on one knows
// that no running save owns it. A process killed midway gives its lock up.
int lockTempShared(int fd) { return lockNow(fd, LOCK_SH); }

// Removes the temporary `name` in the folder `dfd` only when no save holds
// it: under an exclusive lock of our own, and only while the name is still
// the file we locked.
void removeIfUnheld(int dfd, const std::string& name)
{
    int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    int rc = lockNow(fd, LOCK_EX);
    if (rc != 0 && errno == EBADF) {
        // On NFS flock becomes a byte-range lock: an exclusive one wants a
        // descriptor open for writing.
        ::close(fd);
        fd = ::openat(dfd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return;
        rc = lockNow(fd, LOCK_EX);
    }
    // Held by a running save: it stays. A file system without locks (any
    // other error) gives no sign of one, and the name alone decides, as on
    // the save's side.
    const bool heldElsewhere = rc != 0 && (errno == EWOULDBLOCK || errno == EBADF);
    struct stat held{};
    struct stat atName{};
    if (!heldElsewhere && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        ::fstatat(dfd, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, atName))
        ::unlinkat(dfd, name.c_str(), 0);
    ::close(fd);
}

} // namespace

std::string tempTargetName(std::string_view targetName)
{
    if (targetName.size() + kTempOverhead <= kNameMax)
        return std::string(targetName);
    // A long name keeps its beginning (not cut inside a UTF-8 sequence) and
    // gets a digest of the whole, so two long names alike at the start still
    // give different temporaries.
    size_t keep = kNameMax - kTempOverhead - 1 - kDigestChars;
    for (int back = 0; back < 3 && keep > 0 && (static_cast<unsigned char>(targetName[keep]) & 0xC0) == 0x80;
         ++back)
        --keep;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(targetName.substr(0, keep));
    out += '~';
    const uint64_t h = fnv1a64(targetName);
    for (int shift = 60; shift >= 0; shift -= 4)
        out += kHex[(h >> shift) & 0xF];
    return out;
}

std::string tempNameFor(std::string_view targetName)
{
    return std::string(kTempPrefix) + "." + tempTargetName(targetName) + "." + std::string(kRandom) +
           std::string(kTempSuffix);
}

void removeLeftovers(const std::string& folder, const std::function<bool(std::string_view)>& ofTarget,
                     Leftovers which, const std::string& reference)
{
    struct stat ref{};
    if (::stat(reference.c_str(), &ref) != 0)
        return;
    const std::string own = nameOf(reference);
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return;
    DIR* d = ::fdopendir(dfd);
    if (!d) {
        ::close(dfd);
        return;
    }
    std::vector<std::string> gone;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        const auto target = targetOfTemp(name);
        if (!target || name == own || !ofTarget(*target))
            continue;
        struct stat st{};
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (which == Leftovers::Any || anHourOlder(st.st_mtim, ref.st_mtim))
            gone.emplace_back(name);
    }
    for (const std::string& name : gone)
        removeIfUnheld(dfd, name);
    ::closedir(d);
}

FileError fileErrorFromErrno(int e)
{
    switch (e) {
    case 0:
        return FileError::None;
    case ENOENT:
        return FileError::NotFound;
    case ENOTDIR:
        return FileError::PathNotFound;
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
        return FileError::SharingViolation;
    case EEXIST:
    case ENOTEMPTY:
        return FileError::Exists;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return FileError::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileError::DiskFull;
    case EIO:
        return FileError::Io;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
    case ELOOP:
        return FileError::BadName;
    default:
        return FileError::Other;
    }
}

void setWriteHook(WriteHook hook) { writeHook() = std::move(hook); }
void setOpenHook(OpenHook hook) { openHook() = std::move(hook); }
void setFolderSyncHook(FolderSyncHook hook) { folderSyncHook() = std::move(hook); }

bool isRewriteTempName(std::string_view name)
{
    const bool older = name.size() == kTempPrefix.size() + kRandom.size() + kTempSuffix.size() &&
                       name.substr(0, kTempPrefix.size()) == kTempPrefix &&
                       name.substr(name.size() - kTempSuffix.size()) == kTempSuffix;
    return older || targetOfTemp(name).has_value();
}

File::~File() { close(); }

File::File(File&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), lastError_(other.lastError_)
{
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        lastError_ = other.lastError_;
        other.fd_ = -1;
    }
    return *this;
}

File File::open(const std::string& path, Access access, Share share, Disposition disp,
                FileError* error)
{
    File f;
    if (path.empty()) {
        setError(error, FileError::BadName);
        return f;
    }
    int flags = O_CLOEXEC | O_NOCTTY;
    // Truncating needs a writable descriptor even when the caller only reads.
    if (access == Access::ReadWrite || (access == Access::Read && disp == Disposition::CreateAlways))
        flags |= O_RDWR;
    else if (access == Access::Write)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    switch (disp) {
    case Disposition::OpenExisting:
        break;
    case Disposition::CreateAlways:
    case Disposition::OpenAlways:
        flags |= O_CREAT;
        break;
    case Disposition::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    }

    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        setError(error, errorForPath(errno, path));
        return f;
    }
    auto fail = [&](FileError e) {
        ::close(fd);
        setError(error, e);
        return File{};
    };

    if (openHook()) {
        const OpenHook hook = openHook(); // the hook may replace itself
        hook(path);
    }

    struct stat held{};
    if (::fstat(fd, &held) != 0)
        return fail(fileErrorFromErrno(errno));
    if (S_ISDIR(held.st_mode))
        return fail(FileError::AccessDenied);

    const int lockKind = share == Share::Read ? LOCK_SH : LOCK_EX;
    int rc = lockNow(fd, lockKind);
    if (rc != 0 && errno == EBADF && (flags & O_ACCMODE) != O_RDWR) {
        // On NFS flock becomes a byte-range lock, which wants write access
        // for an exclusive lock and read access for a shared one.
        const int both = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
        struct stat again{};
        if (both >= 0 && ::fstat(both, &again) == 0 && sameFile(held, again)) {
            ::close(fd);
            fd = both;
            rc = lockNow(fd, lockKind);
        } else {
            if (both >= 0)
                ::close(both);
            errno = EBADF;
        }
    }
    if (rc != 0)
        return fail(errno == EWOULDBLOCK ? FileError::SharingViolation : fileErrorFromErrno(errno));

    // The lock is only worth something on the file that is at the path now:
    // a writer may have replaced it between our open and our lock.
    struct stat atPath{};
    if (::stat(path.c_str(), &atPath) != 0 || !sameFile(held, atPath))
        return fail(FileError::SharingViolation);

    // Only now, holding the lock, empty the file; a character device (a
    // printer port) is never truncated.
    if (disp == Disposition::CreateAlways && S_ISREG(held.st_mode) && held.st_size != 0 &&
        ::ftruncate(fd, 0) != 0)
        return fail(fileErrorFromErrno(errno));

    f.fd_ = fd;
    f.path_ = path;
    setError(error, FileError::None);
    return f;
}

File File::openForReading(const std::string& path, FileError* error, int64_t* size)
{
    if (path.empty()) {
        setError(error, FileError::BadName);
        return File{};
    }
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        setError(error, errorForPath(errno, path));
        return File{};
    }
    auto fail = [&](FileError e) {
        ::close(fd);
        setError(error, e);
        return File{};
    };

    if (openHook()) {
        const OpenHook hook = openHook(); // the hook may replace itself
        hook(path);
    }

    // One fstat, taken under the lock, serves both the folder check and the
    // size; a failed lock looks at the kind first, as open() does.
    int rc = lockNow(fd, LOCK_SH);
    struct stat held{};
    if (rc != 0) {
        const int e = errno;
        if (::fstat(fd, &held) != 0)
            return fail(fileErrorFromErrno(errno));
        if (S_ISDIR(held.st_mode))
            return fail(FileError::AccessDenied);
        if (e == EBADF) {
            // The NFS fallback of open() (a second descriptor) applies.
            ::close(fd);
            File f = open(path, Access::Read, Share::Read, Disposition::OpenExisting, error);
            if (f.isOpen() && size && (*size = f.size()) < 0) {
                setError(error, FileError::Io);
                return File{};
            }
            return f;
        }
        return fail(e == EWOULDBLOCK ? FileError::SharingViolation : fileErrorFromErrno(e));
    }
    if (::fstat(fd, &held) != 0)
        return fail(fileErrorFromErrno(errno));
    if (S_ISDIR(held.st_mode))
        return fail(FileError::AccessDenied);

    File f;
    f.fd_ = fd;
    f.path_ = path;
    if (size)
        *size = static_cast<int64_t>(held.st_size);
    setError(error, FileError::None);
    return f;
}

int64_t File::size() const
{
    struct stat st{};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

bool File::seek(int64_t offset)
{
    if (fd_ < 0 || offset < 0 || ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
        lastError_ = fd_ < 0 ? FileError::Other : FileError::Io;
        return false;
    }
    return true;
}

int64_t File::tell() const
{
    if (fd_ < 0)
        return -1;
    return static_cast<int64_t>(::lseek(fd_, 0, SEEK_CUR));
}

int64_t File::read(void* buf, size_t n)
{
    if (fd_ < 0) {
        lastError_ = FileError::Other;
        return -1;
    }
    auto* p = static_cast<char*>(buf);
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd_, p + got, n - got);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            lastError_ = fileErrorFromErrno(errno);
            return -1;
        }
        if (r == 0)
            break;
        got += static_cast<size_t>(r);
    }
    return static_cast<int64_t>(got);
}

bool File::readExact(void* buf, size_t n)
{
    return read(buf, n) == static_cast<int64_t>(n);
}

bool File::readAll(std::string& out)
{
    out.clear();
    char buf[65536];
    for (;;) {
        const int64_t r = read(buf, sizeof buf);
        if (r < 0)
            return false;
        if (r == 0)
            return true;
        out.append(buf, static_cast<size_t>(r));
    }
}

bool File::write(const void* buf, size_t n)
{
    if (fd_ < 0) {
        lastError_ = FileError::Other;
        return false;
    }
    if (!writeAll(fd_, buf, n)) {
        lastError_ = fileErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool File::truncate(int64_t length)
{
    if (fd_ < 0 || length < 0 || ::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
        lastError_ = fd_ < 0 ? FileError::Other : fileErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool File::sync()
{
    if (fd_ < 0 || ::fsync(fd_) != 0) {
        lastError_ = fd_ < 0 ? FileError::Other : fileErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool File::stillAtPath() const
{
    struct stat held{};
    struct stat atPath{};
    return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::stat(path_.c_str(), &atPath) == 0 &&
           sameFile(held, atPath);
}

void File::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

namespace {

// A save's own temporary, held (lockTempShared) from its creation until the
// object goes, after the rename that puts it in place or its removal.
class HeldTemp {
public:
    HeldTemp() = default;
    ~HeldTemp() { release(); }
    HeldTemp(const HeldTemp&) = delete;
    HeldTemp& operator=(const HeldTemp&) = delete;

    void hold(int fd) { fd_ = fd; }
    int fd() const { return fd_; }
    // Closing gives the lock up; false when the close failed.
    bool release()
    {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

// Draws a new temporary beside `target` and holds it; the clean-up of
// another save may take a name between its creation and our lock, and then
// a new one is drawn.
bool createHeldTemp(const std::string& target, std::string& temp, HeldTemp& held, FileError* error)
{
    constexpr int kTries = 8;
    for (int attempt = 1;; ++attempt) {
        temp = parentOf(target) + "/" + tempNameFor(nameOf(target));
        const int fd = ::mkostemps(temp.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
        if (fd < 0) {
            setError(error, errorForPath(errno, temp));
            return false;
        }
        const bool locked = lockTempShared(fd) == 0;
        if (!locked && errno != EWOULDBLOCK) {
            // A file system without locks: nobody can hold a temporary there,
            // and the clean-up goes by the name alone, as it always did.
            held.hold(fd);
            return true;
        }
        struct stat mine{};
        struct stat atName{};
        if (locked && ::fstat(fd, &mine) == 0 && ::stat(temp.c_str(), &atName) == 0 && sameFile(mine, atName)) {
            held.hold(fd);
            return true;
        }
        // Taken by a clean-up, which removes it.
        ::close(fd);
        if (attempt == kTries) {
            setError(error, FileError::SharingViolation);
            return false;
        }
    }
}

} // namespace

// Writes `data` to a new temporary file beside `target` with `mode`, synced,
// and gives its name, held in `held`; on failure nothing of it is left.
static bool writeSyncedTemp(const std::string& target, mode_t mode, std::string_view data, std::string& temp,
                            HeldTemp& held, FileError* error)
{
    if (!createHeldTemp(target, temp, held, error))
        return false;
    auto fail = [&](int e) {
        ::unlink(temp.c_str());
        held.release();
        setError(error, fileErrorFromErrno(e));
        return false;
    };
    if (::fchmod(held.fd(), mode) != 0)
        return fail(errno);
    if (!writeAll(held.fd(), data.data(), data.size()))
        return fail(errno);
    if (::fsync(held.fd()) != 0)
        return fail(errno);
    return true;
}

// Clears the leftovers of earlier saves of `target`, measured against the
// save's own new temporary.
static void removeOwnLeftovers(const std::string& target, const std::string& temp, Leftovers which)
{
    const std::string carried = tempTargetName(nameOf(target));
    removeLeftovers(parentOf(target), [&](std::string_view t) { return t == carried; }, which, temp);
}

bool writeTempFor(const std::string& target, std::string_view data, std::string& temp, FileError* error)
{
    if (target.empty() || target.back() == '/') {
        setError(error, FileError::BadName);
        return false;
    }
    HeldTemp held;
    if (!writeSyncedTemp(target, defaultCreateMode(), data, temp, held, error))
        return false;
    // From here on the caller's: no longer held, so only the age of it keeps
    // a clean-up away (Leftovers::Stale).
    if (!held.release()) {
        const int e = errno;
        ::unlink(temp.c_str());
        setError(error, fileErrorFromErrno(e));
        return false;
    }
    setError(error, FileError::None);
    return true;
}

bool rewriteFile(const std::string& path, std::string_view data, FileError* error, Leftovers which)
{
    if (path.empty()) {
        setError(error, FileError::BadName);
        return false;
    }
    const std::string dir = parentOf(path);
    struct stat old{};
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            setError(error, FileError::AccessDenied);
            return false;
        }
        mode = old.st_mode & 07777;
    } else {
        mode = defaultCreateMode();
    }

    std::string temp;
    HeldTemp held;
    if (!writeSyncedTemp(path, mode, data, temp, held, error))
        return false;
    // Before the rename: the caller's lock covers the file at the path only
    // until the new one is there.
    removeOwnLeftovers(path, temp, which);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        setError(error, fileErrorFromErrno(e));
        return false;
    }
    // The file is in place and was synced: the hold ends at once, as it now
    // stands in the target's name.
    held.release();
    syncFolder(dir);
    setError(error, FileError::None);
    return true;
}

bool moveNoReplace(const std::string& from, const std::string& to, FileError* error)
{
    if (from.empty() || to.empty()) {
        setError(error, FileError::BadName);
        return false;
    }
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) ==
        0) {
        syncMoveFolders(from, to);
        setError(error, FileError::None);
        return true;
    }
    int e = errno;
    if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP) {
        setError(error, errorForPath(e, e == ENOENT && ::access(from.c_str(), F_OK) == 0 ? to : from));
        return false;
    }

    // The file system cannot refuse the replacement itself.
    struct stat st{};
    if (::lstat(from.c_str(), &st) != 0) {
        setError(error, errorForPath(errno, from));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            syncMoveFolders(from, to);
            setError(error, FileError::None);
            return true;
        }
        e = errno;
        if (e == EEXIST || (e != EPERM && e != EOPNOTSUPP && e != EXDEV)) {
            setError(error, errorForPath(e, to));
            return false;
        }
    }
    // No hard links here either: claim the target name first, then rename
    // over our own placeholder.
    const bool dirPlaceholder = S_ISDIR(st.st_mode);
    if (dirPlaceholder) {
        if (::mkdir(to.c_str(), 0700) != 0) {
            setError(error, errorForPath(errno, to));
            return false;
        }
    } else {
        const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            setError(error, errorForPath(errno, to));
            return false;
        }
        ::close(fd);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        e = errno;
        if (dirPlaceholder)
            ::rmdir(to.c_str());
        else
            ::unlink(to.c_str());
        setError(error, fileErrorFromErrno(e));
        return false;
    }
    syncMoveFolders(from, to);
    setError(error, FileError::None);
    return true;
}

bool copyFileNoReplace(const std::string& from, const std::string& to, FileError* error, Leftovers which)
{
    if (from.empty() || to.empty()) {
        setError(error, FileError::BadName);
        return false;
    }
    FileError e = FileError::None;
    std::string data;
    {
        File source = File::openForReading(from, &e);
        if (!source.isOpen()) {
            setError(error, e);
            return false;
        }
        if (!source.readAll(data)) {
            setError(error, fileErrorFromErrno(errno));
            return false;
        }
    }
    struct stat st{};
    if (::lstat(to.c_str(), &st) == 0) {
        setError(error, FileError::Exists);
        return false;
    }

    const std::string dir = parentOf(to);
    std::string temp;
    HeldTemp held;
    if (!writeSyncedTemp(to, defaultCreateMode(), data, temp, held, error))
        return false;
    removeOwnLeftovers(to, temp, which);
    if (!moveNoReplace(temp, to, &e)) {
        ::unlink(temp.c_str());
        setError(error, e);
        return false;
    }
    held.release();
    syncFolder(dir);
    setError(error, FileError::None);
    return true;
}

} // namespace platform
