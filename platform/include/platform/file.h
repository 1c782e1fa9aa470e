#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Files opened with Windows-like sharing modes on flock(2). Every open takes
// a non-blocking lock: Share::Read takes LOCK_SH (others may read too),
// Share::None takes LOCK_EX. A conflict is FileError::SharingViolation,
// which callers retry as the system's rules say.

enum class Access { Read, Write, ReadWrite };
enum class Share { Read, None };
enum class Disposition {
    OpenExisting,  // fails with NotFound when missing
    CreateAlways,  // creates or opens, locks, then truncates (never empties a held file)
    CreateNew,     // O_CREAT|O_EXCL: fails with Exists when present
    OpenAlways,    // opens or creates, keeps the content
};

enum class FileError {
    None,
    NotFound,          // the file is missing
    PathNotFound,      // a folder of the path is missing
    SharingViolation,  // another holder's lock conflicts (or the file was replaced meanwhile)
    Exists,            // CreateNew or a move that must not replace
    AccessDenied,
    DiskFull,
    Io,
    BadName,
    Other,
};

FileError fileErrorFromErrno(int e);

class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens `path` (a file-system path, UTF-8). A lock taken on a path whose
    // file was replaced meanwhile (device/inode differ) is given up and
    // reported as SharingViolation, so a caller's retry sees the new file.
    static File open(const std::string& path, Access access, Share share, Disposition disp,
                     FileError* error = nullptr);

    // Opens an existing file only to read it, shared with other readers: as
    // open(path, Access::Read, Share::Read, Disposition::OpenExisting) but
    // without the check that the path still names the locked file. A reader
    // gets a consistent file either way (a file replaced meanwhile keeps its
    // old content for those who hold it); the check is for writers, which
    // must not merge into a file another writer has just replaced. `size`,
    // when given, receives the file's size as seen under the lock.
    static File openForReading(const std::string& path, FileError* error = nullptr,
                               int64_t* size = nullptr);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    int64_t size() const;                  // -1 on error
    bool seek(int64_t offset);
    int64_t tell() const;
    int64_t read(void* buf, size_t n);     // bytes read, 0 at end, -1 on error
    // Reads `n` bytes at the current position, going on after short reads
    // as read() does: true only when all `n` came; false when the file ended
    // first or a read failed. A reader that takes what there is up to `n`
    // calls read() once.
    bool readExact(void* buf, size_t n);
    bool readAll(std::string& out);        // from the current position to the end
    bool write(const void* buf, size_t n); // whole or failure (the write hook applies)
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    bool truncate(int64_t length);
    bool sync();
    // True while the file at path() is still the one this object holds.
    bool stillAtPath() const;
    void close();
    FileError lastError() const { return lastError_; }

private:
    int fd_ = -1;
    std::string path_;
    FileError lastError_ = FileError::None;
};

// Which temporaries left behind by earlier saves of the same target (a save
// killed midway) a save removes. Only temporaries named after the target are
// ever touched; the save's own is never among them. Nor is one that a save
// still running holds: rewriteFile and copyFileNoReplace hold their
// temporary with a shared lock from its creation until it is in place or
// gone (writeTempFor's only while it is written), and a temporary is removed
// only under an exclusive lock of the remover's own. A killed save's lock
// ended with its process.
enum class Leftovers {
    // Those last written more than an hour before the save's own new
    // temporary (its modification time, not this computer's clock: computers
    // sharing a folder disagree). A younger one, or one stamped later, may
    // belong to a save elsewhere that holds no lock on it (writeTempFor's
    // callers) and stays. For callers that hold no lock every save of the
    // target takes.
    Stale,
    // All of them that nobody holds, whatever their age. For a caller that
    // holds the target's lock: a save that began while the target was
    // missing took no lock on it, and its temporary stays all the same.
    Any,
};

// Replaces the whole content of `path`: writes `data` to a temporary name in
// the same folder (tempNameFor: it matches no store pattern), syncs it, and
// renames it over `path`; the new file keeps the old one's mode. The caller
// normally holds `path` open and locked. Before the rename, the leftovers
// `which` of earlier saves of `path` are removed. On any failure the old
// file stays as it was and no temporary file is left behind.
bool rewriteFile(const std::string& path, std::string_view data, FileError* error = nullptr,
                 Leftovers which = Leftovers::Stale);

// Moves a file without ever replacing an existing target (Exists then).
// After success the target's folder (and the source's, when another) is
// synced, so the move survives a power loss as a rewrite does.
bool moveNoReplace(const std::string& from, const std::string& to, FileError* error = nullptr);

// Copies a file to `to` unless something stands there already (Exists then).
// The copy is written to a temporary name in the target's folder, synced and
// moved in without replacing, so a failed copy never leaves a partial target
// and no temporary file stays behind. The leftovers `which` of earlier
// copies or saves to `to` are removed before the move.
bool copyFileNoReplace(const std::string& from, const std::string& to, FileError* error = nullptr,
                       Leftovers which = Leftovers::Stale);

// Writes `data` to a new temporary file beside `target`, named after it
// (tempNameFor), with mode 0666 less the umask, synced and closed; `temp`
// receives its path. On failure nothing of it is left. For a writer that
// puts the file in place itself; it removes leftovers with removeLeftovers.
// Once closed the temporary is held no more: only its age keeps another
// save's clean-up (Leftovers::Stale) away from it.
bool writeTempFor(const std::string& target, std::string_view data, std::string& temp,
                  FileError* error = nullptr);

// Removes from `folder` the temporaries (tempNameFor) whose target, as the
// name carries it (tempTargetName), `ofTarget` accepts, which `which`
// allows and which no running save holds; `reference` is a file the caller
// has just created in `folder` (its own temporary): its modification time is
// the present for Leftovers::Stale, and it is never removed. Failures are
// ignored.
void removeLeftovers(const std::string& folder, const std::function<bool(std::string_view)>& ofTarget,
                     Leftovers which, const std::string& reference);

// The target's file name as its temporaries carry it: whole, or, when it is
// too long for a temporary's name to stay within 255 bytes, its first bytes
// and a digest of the whole name (the same on every computer).
std::string tempTargetName(std::string_view targetName);

// Test seam: when set, every File::write and rewriteFile write goes through
// it; it returns the bytes it wrote or -1 with errno set (a short count makes
// the write fail as a disk would).
using WriteHook = std::function<ssize_t(int fd, const void* buf, size_t n)>;
void setWriteHook(WriteHook hook);

// Test seam: when set, File::open calls it after the descriptor is open and
// before the lock is taken, so a test can replace the file in between.
using OpenHook = std::function<void(const std::string& path)>;
void setOpenHook(OpenHook hook);

// Test seam: when set, called with the folder's path after every folder
// sync (rewriteFile, moveNoReplace).
using FolderSyncHook = std::function<void(const std::string& folder)>;
void setFolderSyncHook(FolderSyncHook hook);

// The name of a temporary of `targetName` without its random part:
// "~zlv." + tempTargetName(targetName) + ".XXXXXX.tmp~", the six X's drawn
// anew for every temporary.
std::string tempNameFor(std::string_view targetName);

// True for the names rewriteFile gives its temporary files, today's
// ("~zlv.<target>.XXXXXX.tmp~") and the older ones without the target
// ("~zlvXXXXXX.tmp~"); directory searches leave them out.
bool isRewriteTempName(std::string_view name);

} // namespace platform
