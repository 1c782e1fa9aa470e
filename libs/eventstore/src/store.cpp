/*
 * Lists the store's event and mark files straight from the folder, opens files with retries while
 * another process holds them, and reads fixed-size records in buffered blocks. StoreFolder reads
 * the folder's entries once, in its constructor, and keeps only names that parse as store names.
 * listStoreFiles filters those entries by kind and reader, sorts them by name and keeps the
 * regular files with their sizes. openWaiting and openForReadingWaiting share one retry loop. A
 * file they open can be handed to RecordReader, whose attach methods fix how many whole records it
 * yields before it hands them out one at a time.
 */
#include "eventstore/store.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/paths.h"

namespace eventstore {

std::string storeDir(std::string_view dataDir)
{
    // The joined path goes through platform::resolvePath, which the listing tests expect to find
    // the folder under any case of its name.
    return platform::resolvePath(platform::joinPath(dataDir, "ODCZYTY"));
}

std::vector<StoreFile> listStoreFiles(const std::string& dir, StoreFileKind kind, std::optional<int> reader)
{
    // The folder must outlive `names`, which points into its entries.
    StoreFolder folder(dir);
    std::vector<const StoreFolder::Entry*> names;
    for (const auto& e : folder.entries()) {
        if (e.parsed.kind != kind)
            continue;
        // The reader filter applies only to event files; mark files are kept whatever reader was
        // asked for.
        if (kind == StoreFileKind::Event && reader && e.parsed.reader != *reader)
            continue;
        names.push_back(&e);
    }
    // Plain byte order, so upper case sorts before lower case: "0012AB30.051" comes before
    // "0012ab40.051".
    std::sort(names.begin(), names.end(),
              [](const StoreFolder::Entry* a, const StoreFolder::Entry* b) { return a->name < b->name; });
    std::vector<StoreFile> out;
    out.reserve(names.size());
    for (const auto* e : names) {
        uint64_t size = 0;
        // This drops folders and anything that can't be stat'ed, such as a dangling link. Links to
        // regular files pass, because fstatat with no flags follows them.
        if (folder.regularFileSize(e->name, size))
            out.push_back(StoreFile{e->name, e->parsed, size});
    }
    return out;
}

namespace {

// The value of a name's first seven characters as hexadecimal digits (its
// name minute), or -1 when one of them is no hexadecimal digit.
int32_t leadingNameMinute(const char* name)
{
    uint32_t v = 0;
    // Example: "0012AB3" gives 0x12AB3. For a letter, `| 0x20` folds upper case to lower. A
    // character below 'a' or '0' wraps the unsigned subtraction to a huge value, so the single `<`
    // test rejects it.
    for (int i = 0; i < 7; ++i) {
        const uint32_t c = static_cast<unsigned char>(name[i]);
        uint32_t d;
        if (c - '0' < 10u)
            d = c - '0';
        else if ((c | 0x20u) - 'a' < 6u)
            d = (c | 0x20u) - 'a' + 10u;
        else
            return -1;
        v = (v << 4) | d;
    }
    return static_cast<int32_t>(v);
}

} // namespace

StoreFolder::StoreFolder(const std::string& dir, int32_t minNameMinute)
{
    const std::string resolved = platform::resolvePath(dir);
    // An empty resolved path falls back to the current directory.
    const char* path = resolved.empty() ? "." : resolved.c_str();
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A missing folder, or a file where the folder should be (O_DIRECTORY fails), leaves path_
    // empty and entries_ empty; regularFileSize then answers false.
    if (fd < 0)
        return;
    path_ = path;
    fd_ = fd;
    // A long history holds tens of thousands of names, nearly all of them
    // before the period: the entries are read in large blocks straight from
    // the kernel, and a name whose leading minute is no hexadecimal number
    // or lies before `minNameMinute` is passed over before the full parse
    // (it would be no store name, or one left out, either way).
    constexpr size_t kBlock = 256 * 1024;
    std::unique_ptr<char[]> block(new char[kBlock]);
    for (;;) {
        const ssize_t n = ::getdents64(fd, block.get(), kBlock);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(block.get() + at);
            at += d->d_reclen;
            // Every store name is 12 ASCII bytes with a dot at 8; parse only those.
            const char* name = d->d_name;
            // strnlen with 13 tells exactly 12 apart from longer names without reading further.
            if (::strnlen(name, 13) != 12 || name[8] != '.')
                continue;
            const int32_t lead = leadingNameMinute(name);
            // A failed parse of the seven digits gives -1, so `lead < 0` is the only test that
            // catches it even when minNameMinute is 0 or negative.
            if (lead < 0 || lead < minNameMinute)
                continue;
            const std::string_view view(name, 12);
            auto parsed = parseStoreName(view);
            // The full parse is still needed, because the quick test checks neither the eighth
            // digit, the extension, nor the upper limit of the minute.
            if (parsed && parsed->nameMinute >= minNameMinute)
                entries_.push_back(Entry{std::string(view), *parsed});
        }
    }
}

StoreFolder::~StoreFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool StoreFolder::regularFileSize(const std::string& name, uint64_t& size) const
{
    if (path_.empty())
        return false;
    struct stat st {};
    // path_ is set only together with fd_, so within this file the lookup runs relative to the
    // open folder.
    const int r = fd_ >= 0 ? ::fstatat(fd_, name.c_str(), &st, 0)
                           : ::stat(platform::joinPath(path_, name).c_str(), &st);
    if (r != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

namespace {

// The retry loop of the waiting opens around one kind of open.
template <typename Open>
uint8_t openWaitingWith(platform::File& out, const WaitPolicy& wait, platform::FileError* error,
                        Open&& open)
{
    uint32_t retries = 0;
    for (;;) {
        platform::FileError err = platform::FileError::None;
        // The error is taken from every attempt, so `*error` ends up holding the last attempt's
        // error.
        out = open(&err);
        if (error)
            *error = err;
        if (out.isOpen())
            return kOk;
        // Only a sharing violation is worth waiting for; a missing file or any other error fails
        // at once.
        if (err != platform::FileError::SharingViolation)
            return kFileError;
        // maxRetries 0 means no limit. With maxRetries 3 there are four opens and three sleeps
        // before kFileError.
        if (wait.maxRetries != 0 && retries >= wait.maxRetries)
            return kFileError;
        ++retries;
        // The progress pump runs before the abort check, so an abort asked for during the pump is
        // seen on this retry.
        platform::progressPump(wait.progress);
        if (wait.aborted && wait.aborted())
            return kAborted;
        platform::sleepMs(wait.retryMs);
    }
}

} // namespace

uint8_t openWaiting(platform::File& out, const std::string& path, platform::Access access,
                    platform::Share share, platform::Disposition disp, const WaitPolicy& wait,
                    platform::FileError* error)
{
    return openWaitingWith(out, wait, error, [&](platform::FileError* err) {
        return platform::File::open(path, access, share, disp, err);
    });
}

uint8_t openForReadingWaiting(platform::File& out, const std::string& path, const WaitPolicy& wait,
                              int64_t& size, platform::FileError* error)
{
    return openWaitingWith(out, wait, error, [&](platform::FileError* err) {
        // The size comes out of the same open, so attachAtStart(file, size) can skip a separate
        // size query.
        return platform::File::openForReading(path, err, &size);
    });
}

uint8_t RecordReader::attachAtStart(platform::File&& file)
{
    return attachAt(std::move(file), 0);
}

uint8_t RecordReader::attachAtStart(platform::File&& file, int64_t size)
{
    return attachSized(std::move(file), size, 0);
}

uint8_t RecordReader::attachAt(platform::File&& file, int64_t at)
{
    const int64_t size = file.size();
    return attachSized(std::move(file), size, at);
}

uint8_t RecordReader::attachSized(platform::File&& file, int64_t size, int64_t at)
{
    // Clears the previous file, buffer and count first, so even a failing attach leaves no stale
    // records.
    close();
    file_ = std::move(file);
    if (size < 0 || at < 0) {
        file_.close();
        return kFileError;
    }
    // Whole records only: a tail shorter than one record is never handed out. For example, 32
    // bytes from 0 with 5-byte records gives 6, and at ≥ size gives 0.
    remaining_ = size > at ? static_cast<uint64_t>(size - at) / recordSize_ : 0;
    return kOk;
}

uint8_t RecordReader::nextAfterRefill(const unsigned char*& record)
{
    if (remaining_ == 0)
        return kEndOfList;
    // A refill is needed only when fewer than one record's bytes remain unread.
    if (buffer_.size() - pos_ < recordSize_) {
        // Refill with whole records only, up to about 64 KiB at a time.
        const uint64_t want = std::min<uint64_t>(remaining_, (65536 / recordSize_)) * recordSize_;
        // Unread bytes are moved to the front so that a record split across two reads stays whole.
        buffer_.erase(0, pos_);
        pos_ = 0;
        const size_t have = buffer_.size();
        buffer_.resize(have + want);
        const int64_t got = file_.read(buffer_.data() + have, want);
        buffer_.resize(have + (got > 0 ? static_cast<size_t>(got) : 0));
        // A short or failed read that leaves less than one record is reported as a file error
        // rather than the end of the list.
        if (buffer_.size() < recordSize_)
            return kFileError;
    }
    // The pointer goes into buffer_ and stays valid only until the next refill moves or resizes
    // it.
    record = reinterpret_cast<const unsigned char*>(buffer_.data()) + pos_;
    pos_ += recordSize_;
    --remaining_;
    return kOk;
}

void RecordReader::close()
{
    file_.close();
    remaining_ = 0;
    buffer_.clear();
    pos_ = 0;
}

bool readWhole(platform::File& file, std::string& out)
{
    out.clear();
    // Seeking first makes the result independent of earlier reads on the same file.
    if (!file.seek(0))
        return false;
    return file.readAll(out);
}

} // namespace eventstore
