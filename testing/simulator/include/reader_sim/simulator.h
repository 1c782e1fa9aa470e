// The devices on the serial line, simulated on the master side of a
// pseudo-terminal: readers (1..250), the time standard (254) and the
// internal reader (255). A background thread owns the master descriptor and
// answers each request frame while the library under test blocks in its
// reads.
//
// Commands are table-driven: each family of commands lives in its own source
// file with a register function (see commands.h), so new device commands
// are added without touching the line handling here.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "reader_sim/wire.h"

namespace readersim {

// A frame the simulator received, as it came (unstuffed body with its CRC).
struct Frame {
    Bytes body;
    bool crcOk = false;
    uint8_t address() const { return body.size() > 0 ? body[0] : 0; }
    uint8_t command() const { return body.size() > 2 ? body[2] : 0; }
    // The payload between the command byte and the CRC.
    Bytes payload() const;
};

struct Request {
    uint8_t address = 0;  // 0: broadcast
    uint8_t command = 0;
    Bytes payload;
};

// A handler's answer.
struct Reply {
    enum class Kind { None, Data, Error, Body };
    Kind kind = Kind::None;
    Bytes bytes;  // data (Data) or the whole body without CRC (Body)
    uint8_t error = 0;

    static Reply none() { return {}; }
    static Reply data(Bytes d) { return {Kind::Data, std::move(d), 0}; }
    static Reply deviceError(uint8_t n) { return {Kind::Error, {}, n}; }
    static Reply body(Bytes b) { return {Kind::Body, std::move(b), 0}; }
};

// Something that goes wrong with the reply to a matching request. Faults of a
// device are consumed in order, each by `times` matching requests.
struct Fault {
    enum class Kind {
        Drop,              // the device acts but its reply is lost
        CorruptCrc,        // the reply's CRC is wrong
        DeviceError,       // the device refuses with error `value` and does nothing
        Delay,             // the reply comes `delayMs` late
        Echo,              // the request comes back before the reply
        FromOtherAddress,  // a copy of the reply from address `value` comes first
        WrongBlockNumber,  // a block reply carries the next block's number
    };
    Kind kind = Kind::Drop;
    int command = -1;  // -1: any command
    int times = 1;
    uint8_t value = 0;
    uint32_t delayMs = 0;

    static Fault make(Kind k, int command, int times)
    {
        Fault f;
        f.kind = k;
        f.command = command;
        f.times = times;
        return f;
    }
    static Fault drop(int command = -1, int times = 1) { return make(Kind::Drop, command, times); }
    static Fault corruptCrc(int command = -1, int times = 1)
    {
        return make(Kind::CorruptCrc, command, times);
    }
    static Fault deviceError(uint8_t n, int command = -1, int times = 1)
    {
        Fault f = make(Kind::DeviceError, command, times);
        f.value = n;
        return f;
    }
    static Fault delay(uint32_t ms, int command = -1, int times = 1)
    {
        Fault f = make(Kind::Delay, command, times);
        f.delayMs = ms;
        return f;
    }
    static Fault echo(int command = -1, int times = 1) { return make(Kind::Echo, command, times); }
    static Fault fromOtherAddress(uint8_t other, int command = -1, int times = 1)
    {
        Fault f = make(Kind::FromOtherAddress, command, times);
        f.value = other;
        return f;
    }
    static Fault wrongBlockNumber(int times = 1) { return make(Kind::WrongBlockNumber, 48, times); }
};

// One device's state. Families of commands keep their state here.
struct Device {
    uint8_t address = 0;

    // Event memory of a reader: 3-byte records in the order they were made.
    Bytes memory;
    size_t newEventsMark = 0;  // byte offset of the first event not yet read
    // When set, readout replies announce this length instead of the real one.
    std::optional<uint32_t> announcedLength;

    // The card in the internal reader.
    uint16_t cardNumber = 0;
    std::optional<uint16_t> cardCounter;  // default: the card memory's size
    Bytes cardMemory;

    // The stream being sent in blocks.
    bool streamOpen = false;
    Bytes stream;
    size_t streamPos = 0;
    unsigned nextBlock = 1;

    // Helpers for building memories.
    void addDate(int day, int month, int year);
    void addEvent(int hour, int minute, int card, int type);
    void openStream(Bytes data);
};

class ReaderSimulator {
public:
    using Handler = std::function<Reply(ReaderSimulator&, Device&, const Request&)>;

    // Starts answering on `masterFd` (not owned; it must outlive the simulator).
    // The standard command families are registered.
    explicit ReaderSimulator(int masterFd);
    ~ReaderSimulator();
    ReaderSimulator(const ReaderSimulator&) = delete;
    ReaderSimulator& operator=(const ReaderSimulator&) = delete;

    void registerCommand(uint8_t code, Handler handler);

    // Adds a device (or returns the one there). Change devices only while the
    // line is idle, or inside withDevice().
    Device& addDevice(uint8_t address);
    void removeDevice(uint8_t address);
    void withDevice(uint8_t address, const std::function<void(Device&)>& f);
    // For handlers, which run with the simulator's lock held: another device
    // on the line, or null.
    Device* findDevice(uint8_t address);

    void addFault(uint8_t address, Fault fault);

    // Paced mode: the line runs at `baud` with 11 bits a byte (8E1). A reply
    // starts only once its request could have crossed the line, and its
    // bytes leave one by one at the line's rate, as on a real line. 0 (the
    // default) answers at once.
    void setLineRate(uint32_t baud);
    // Bytes that crossed the line so far, both ways: the requests received
    // and the replies sent, frame and stuffing bytes included.
    uint64_t lineBytes() const;

    // Every frame received so far, in order.
    std::vector<Frame> frames() const;
    // Commands received by `address`, in order.
    std::vector<uint8_t> commands(uint8_t address) const;
    // Waits (real time) until `pred` holds for the log.
    bool waitFor(const std::function<bool(const std::vector<Frame>&)>& pred, int timeoutMs) const;
    // Waits until `address` has received `command` at least `count` times.
    bool waitForCommand(uint8_t address, uint8_t command, int count = 1, int timeoutMs = 1000) const;
    void clearLog();

private:
    void run();
    void onByte(uint8_t b);
    void onFrame(const Bytes& body);
    void answer(Device& dev, const Request& req, const Bytes& requestBody);
    void sendBytes(const Bytes& bytes);
    // Paced at `baud`: the bytes leave one a byte time apart, the first
    // arriving one byte time after `lineFree`; returns when the line is free
    // again.
    std::chrono::steady_clock::time_point sendPaced(const Bytes& bytes,
                                                    std::chrono::steady_clock::time_point lineFree,
                                                    uint32_t baud);

    int fd_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<uint8_t, Device> devices_;
    std::map<uint8_t, std::deque<Fault>> faults_;
    std::map<uint8_t, Handler> handlers_;
    std::vector<Frame> log_;
    bool stop_ = false;
    std::atomic<uint32_t> baud_{0};
    std::atomic<uint64_t> lineBytes_{0};

    // Receiver state (thread only).
    bool inFrame_ = false;
    bool escaped_ = false;
    Bytes body_;

    std::thread thread_;
};

} // namespace readersim
