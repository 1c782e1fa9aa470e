#pragma once
// The event store on disk: the listing of ODCZYTY, opens that wait for a busy
// file, and a buffered reader of fixed-size records.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eventstore/codec.h"
#include "platform/file.h"
#include "platform/progress.h"

namespace eventstore {

// The ODCZYTY folder of a data directory, with an existing case variant's
// spelling ("." is the current directory, as the libraries are called).
std::string storeDir(std::string_view dataDir);

struct StoreFile {
    std::string name;     // as spelt on disk
    StoreName parsed;
    uint64_t size = 0;
};

// The files of `dir` whose names are store names of `kind` (and, for event
// files, of `reader` when given). Names are matched and parsed before any
// stat; directories and entries that vanish meanwhile are left out. Empty
// files are listed (callers decide). Sorted by name bytes. A missing folder
// lists nothing.
std::vector<StoreFile> listStoreFiles(const std::string& dir, StoreFileKind kind,
                                      std::optional<int> reader = std::nullopt);

// A store folder read once: the names of both kinds, parsed straight from
// the directory (store names are ASCII, so nothing else needs folding), and
// the files then looked at by name relative to the open folder. Callers
// narrow the names down first and stat only what they mean to open.
class StoreFolder {
public:
    struct Entry {
        std::string name;     // as spelt on disk
        StoreName parsed;
    };

    // `dir` is resolved like platform::resolvePath; a missing folder holds no
    // names. Names of a minute before `minNameMinute` are left out as they
    // are read (files that can only hold earlier events).
    explicit StoreFolder(const std::string& dir, int32_t minNameMinute = 0);
    ~StoreFolder();
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    // Every store name of the folder, in directory order.
    const std::vector<Entry>& entries() const { return entries_; }
    // The size of the named entry when it is a regular file (symbolic links
    // followed); false when it is something else or has vanished.
    bool regularFileSize(const std::string& name, uint64_t& size) const;

private:
    std::string path_;
    int fd_ = -1;     // the folder, for looking at names relative to it
    std::vector<Entry> entries_;
};

// How an open waits while another process holds the file (sharing violation).
struct WaitPolicy {
    const VelProgress* progress = nullptr;  // pumped before every retry (null: no pump)
    std::function<bool()> aborted;          // looked at after the pump: 63 when true
    uint32_t retryMs = 100;
    uint32_t maxRetries = 0;                // 0: no limit
};

// Opens `path`; on a sharing violation pumps, checks the abort callback,
// sleeps on the replaceable clock and tries again. Returns 0, 63 (aborted),
// or 1 (any other failure, or the retries ran out; *error says which).
uint8_t openWaiting(platform::File& out, const std::string& path, platform::Access access,
                    platform::Share share, platform::Disposition disp, const WaitPolicy& wait,
                    platform::FileError* error = nullptr);

// openWaiting for a store file that is only read, shared with other readers
// (platform::File::openForReading); `size` receives its size under the lock.
uint8_t openForReadingWaiting(platform::File& out, const std::string& path, const WaitPolicy& wait,
                              int64_t& size, platform::FileError* error = nullptr);

// Reads the whole records of an open file through a buffer (bytes after the
// last whole record are never handed out).
class RecordReader {
public:
    explicit RecordReader(size_t recordSize) : recordSize_(recordSize) {}

    // Takes a file just opened, which stands at its start; the record count
    // is the size divided by the record size. Returns 1 when the size cannot
    // be read.
    uint8_t attachAtStart(platform::File&& file);
    // attachAtStart for a file whose size the open already gave.
    uint8_t attachAtStart(platform::File&& file, int64_t size);
    bool isOpen() const { return file_.isOpen(); }
    uint64_t remaining() const { return remaining_; }
    // Whether next() can hand out a record from the buffer, without reading.
    bool hasBuffered() const { return remaining_ != 0 && buffer_.size() - pos_ >= recordSize_; }
    // 0 and a pointer to the record's bytes (valid until the next call),
    // 66 when no record is left, 1 on a short read.
    uint8_t next(const unsigned char*& record)
    {
        if (hasBuffered()) {
            record = reinterpret_cast<const unsigned char*>(buffer_.data()) + pos_;
            pos_ += recordSize_;
            --remaining_;
            return kOk;
        }
        return nextAfterRefill(record);
    }
    void close();

private:
    uint8_t attachAt(platform::File&& file, int64_t at);
    uint8_t attachSized(platform::File&& file, int64_t size, int64_t at);
    uint8_t nextAfterRefill(const unsigned char*& record);

    size_t recordSize_;
    platform::File file_;
    uint64_t remaining_ = 0;
    std::string buffer_;
    size_t pos_ = 0;
};

// Reads a whole open file from its start into `out`. False on a read error.
bool readWhole(platform::File& file, std::string& out);

} // namespace eventstore
