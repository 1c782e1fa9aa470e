/*
 * Emulates devices on a framed serial bus behind a pseudo-terminal master. A thread started in the
 * constructor polls the descriptor, unstuffs bytes between 0xC0 and 0xC1, logs every frame and
 * dispatches intact ones to the handler registered for their command code, which acts on the
 * Device kept for the frame's address. Faults queued per address can replace, drop, delay, echo,
 * misaddress or corrupt a reply. Replies are written either at once or paced at 11 bits a byte
 * when a line rate is set. One mutex guards handlers, devices, faults, log and stop flag, and
 * tests wait on the log through a condition variable.
 */
#include "reader_sim/simulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

#include "reader_sim/commands.h"

namespace readersim {

namespace {

// Past this size the partial frame is abandoned until the next 0xC0.
constexpr size_t kMaxBody = 16384;  // a runaway frame is dropped beyond this

} // namespace

Bytes Frame::payload() const
{
    // A body is address, length, command, payload, then two CRC bytes. With fewer than five bytes
    // there is no payload to cut out.
    if (body.size() < 5)
        return {};
    return Bytes(body.begin() + 3, body.end() - 2);
}

void Device::addDate(int day, int month, int year)
{
    const Bytes r = dateMarker(day, month, year);
    memory.insert(memory.end(), r.begin(), r.end());
}

void Device::addEvent(int hour, int minute, int card, int type)
{
    const Bytes r = eventRecord(hour, minute, card, type);
    memory.insert(memory.end(), r.begin(), r.end());
}

void Device::openStream(Bytes data)
{
    stream = std::move(data);
    streamPos = 0;
    // The first block fetched after opening is numbered 1.
    nextBlock = 1;
    streamOpen = true;
}

ReaderSimulator::ReaderSimulator(int masterFd) : fd_(masterFd)
{
    // Commands are registered before the thread starts, so the first frame finds them.
    registerStandardCommands(*this);
    thread_ = std::thread([this] { run(); });
}

ReaderSimulator::~ReaderSimulator()
{
    {
        std::lock_guard lock(mutex_);
        // run rechecks the flag after each poll of at most 10 ms, and sendPaced rechecks it every
        // 256 bytes, so join does not wait for a long paced reply.
        stop_ = true;
    }
    thread_.join();
}

void ReaderSimulator::registerCommand(uint8_t code, Handler handler)
{
    std::lock_guard lock(mutex_);
    // A later registration for the same code replaces the earlier handler.
    handlers_[code] = std::move(handler);
}

Device& ReaderSimulator::addDevice(uint8_t address)
{
    std::lock_guard lock(mutex_);
    // operator[] creates the device when absent. An existing device keeps its contents.
    Device& d = devices_[address];
    d.address = address;
    return d;
}

void ReaderSimulator::removeDevice(uint8_t address)
{
    std::lock_guard lock(mutex_);
    devices_.erase(address);
}

void ReaderSimulator::withDevice(uint8_t address, const std::function<void(Device&)>& f)
{
    std::lock_guard lock(mutex_);
    // This also creates the device when it is absent, and f runs while the lock is held.
    Device& d = devices_[address];
    d.address = address;
    f(d);
}

Device* ReaderSimulator::findDevice(uint8_t address)
{
    // Takes no lock. onFrame calls it with the lock already held.
    auto it = devices_.find(address);
    return it == devices_.end() ? nullptr : &it->second;
}

void ReaderSimulator::addFault(uint8_t address, Fault fault)
{
    std::lock_guard lock(mutex_);
    faults_[address].push_back(std::move(fault));
}

void ReaderSimulator::setLineRate(uint32_t baud) { baud_ = baud; }

uint64_t ReaderSimulator::lineBytes() const { return lineBytes_; }

std::vector<Frame> ReaderSimulator::frames() const
{
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<uint8_t> ReaderSimulator::commands(uint8_t address) const
{
    std::lock_guard lock(mutex_);
    std::vector<uint8_t> out;
    for (const auto& f : log_)
        if (f.crcOk && f.address() == address)
            out.push_back(f.command());
    return out;
}

bool ReaderSimulator::waitFor(const std::function<bool(const std::vector<Frame>&)>& pred,
                              int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // The predicate is evaluated under the lock at the start and after each notify. The result is
    // false if it still fails at the timeout.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return pred(log_); });
}

bool ReaderSimulator::waitForCommand(uint8_t address, uint8_t command, int count,
                                     int timeoutMs) const
{
    return waitFor(
        [&](const std::vector<Frame>& log) {
            int n = 0;
            for (const auto& f : log)
                n += f.crcOk && f.address() == address && f.command() == command;
            return n >= count;
        },
        timeoutMs);
}

void ReaderSimulator::clearLog()
{
    std::lock_guard lock(mutex_);
    log_.clear();
}

void ReaderSimulator::run()
{
    uint8_t buf[4096];
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_)
                return;
        }
        pollfd p{fd_, POLLIN, 0};
        // The 10 ms timeout lets the stop flag be rechecked.
        const int r = ::poll(&p, 1, 10);
        if (r <= 0)
            continue;
        // With no one holding the port side, poll reports a hangup at once. The sleep keeps the
        // loop from spinning.
        if (!(p.revents & POLLIN)) {
            // Nobody holds the port's side yet (or any more).
            ::usleep(2000);
            continue;
        }
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) {
            ::usleep(2000);
            continue;
        }
        // Counts the raw received bytes, delimiters and stuffing included.
        lineBytes_ += static_cast<uint64_t>(n);
        for (ssize_t i = 0; i < n; ++i)
            onByte(buf[i]);
    }
}

void ReaderSimulator::onByte(uint8_t b)
{
    // A start byte restarts framing even mid-frame and discards the partial body.
    if (b == 0xC0) {
        body_.clear();
        inFrame_ = true;
        escaped_ = false;
        return;
    }
    if (!inFrame_)
        return;
    if (b == 0xC1) {
        inFrame_ = false;
        // The body still ends in its two CRC bytes.
        onFrame(body_);
        body_.clear();
        return;
    }
    if (b == 0x7D) {
        escaped_ = true;
        return;
    }
    // An escaped byte is XORed with 0x20: 0x7D 0xE1 becomes 0xC1.
    body_.push_back(escaped_ ? static_cast<uint8_t>(b ^ 0x20) : b);
    escaped_ = false;
    if (body_.size() > kMaxBody) {
        inFrame_ = false;
        body_.clear();
    }
}

void ReaderSimulator::onFrame(const Bytes& body)
{
    // Taken before locking, as the basis for pacing the reply.
    const auto received = std::chrono::steady_clock::now();
    // Replies are collected under the lock and written after it is released, so sleeping and
    // writing do not block tests.
    struct Out {
        uint32_t delayMs;
        Bytes bytes;
    };
    std::vector<Out> out;
    {
        std::lock_guard lock(mutex_);
        // The CRC is computed over the whole body including its two trailing CRC bytes, which
        // gives zero for an intact frame. A body shorter than 2 is never intact.
        Frame f{body, body.size() >= 2 && crcOf(body) == 0};
        log_.push_back(f);
        // The frame is logged and waiters are woken before any check, so even broken frames appear
        // in the log.
        changed_.notify_all();
        // A device ignores what it cannot read.
        if (!f.crcOk || body.size() < 5 || body[1] != body.size())
            return;
        // Reaching here, the length byte equals the full body with CRC: {17, 5, 12} plus two CRC
        // bytes has length 5.
        const Request req{body[0], body[2], f.payload()};
        auto h = handlers_.find(req.command);

        if (req.address == 0) {
            // Every reader acts; none answers.
            if (h == handlers_.end())
                return;
            // Faults are not consulted for broadcasts, and the handlers' replies are discarded.
            for (auto& [addr, dev] : devices_)
                if (addr >= 1 && addr <= 250)
                    h->second(*this, dev, req);
            return;
        }
        Device* dev = findDevice(req.address);
        // An unknown address or command gets silence.
        if (!dev || h == handlers_.end())
            return;

        std::optional<Fault> fault;
        auto& queue = faults_[req.address];
        // The first queued fault for this command, or for any command (-1), applies. Its times
        // counter is decremented and the fault is removed at zero, so a fault with times 1 is used
        // once. Later faults stay queued.
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (it->command == -1 || it->command == req.command) {
                fault = *it;
                if (--it->times <= 0)
                    queue.erase(it);
                break;
            }
        }

        Reply reply;
        // The handler does not run at all here, so the device state is left unchanged.
        if (fault && fault->kind == Fault::Kind::DeviceError)
            reply = Reply::deviceError(fault->value);
        else
            reply = h->second(*this, *dev, req);

        Bytes replyBodyBytes;
        switch (reply.kind) {
        case Reply::Kind::None:
            // A handler that stays silent sends nothing, and a fault taken above is used up
            // anyway.
            return;
        case Reply::Kind::Data:
            replyBodyBytes = replyBody(req.address, req.command, reply.bytes);
            break;
        case Reply::Kind::Error:
            replyBodyBytes = errorBody(req.address, req.command, reply.error);
            break;
        case Reply::Kind::Body:
            replyBodyBytes = reply.bytes;
            break;
        }

        uint32_t delay = 0;
        if (fault) {
            switch (fault->kind) {
            // The handler has already run and changed state, but nothing is sent.
            case Fault::Kind::Drop:
                return;
            case Fault::Kind::Delay:
                delay = fault->delayMs;
                break;
            case Fault::Kind::Echo:
                // The request body is re-stuffed and sent ahead of the reply.
                out.push_back({0, wrapBody(body)});
                break;
            case Fault::Kind::FromOtherAddress: {
                // A copy carrying the fault's address goes out before the real reply.
                Bytes other = replyBodyBytes;
                other[0] = fault->value;
                out.push_back({0, encodeFrame(other)});
                break;
            }
            case Fault::Kind::WrongBlockNumber:
                if (replyBodyBytes.size() > 1)
                    replyBodyBytes[1] = static_cast<uint8_t>(0x80 | ((replyBodyBytes[1] + 1) & 0x7F));
                break;
            case Fault::Kind::CorruptCrc:
            case Fault::Kind::DeviceError:
                break;
            }
        }
        Bytes full = withCrc(replyBodyBytes);
        if (fault && fault->kind == Fault::Kind::CorruptCrc)
            full[full.size() - 2] ^= 0x5A;
        out.push_back({delay, wrapBody(full)});
    }
    // Paced, the request took the line first: it came in at once through
    // the pseudo-terminal, but on the line it lasts its own bytes' time.
    const uint32_t baud = baud_;
    // The line is busy until the request's own framed bytes have crossed at 11 bits each. For
    // example, 7 bytes at 9600 baud take about 8.02 ms after receipt.
    auto lineFree = received;
    if (baud)
        lineFree += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::nanoseconds(wrapBody(body).size() * 11'000'000'000ull / baud));
    for (const auto& o : out) {
        if (o.delayMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
            // After a delay, the line clock cannot lag behind the present.
            lineFree = std::max(lineFree, std::chrono::steady_clock::now());
        }
        // Each output continues the clock left by the previous one, so an echo or misaddressed
        // copy and the reply run back to back.
        if (baud)
            lineFree = sendPaced(o.bytes, lineFree, baud);
        else
            sendBytes(o.bytes);
    }
}

std::chrono::steady_clock::time_point ReaderSimulator::sendPaced(
    const Bytes& bytes, std::chrono::steady_clock::time_point lineFree, uint32_t baud)
{
    // Each byte is due at its own time on the line's clock; a late wake-up
    // sends what is due at once and keeps the clock, never running ahead.
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Byte i is due when its 11 bits end. At 9600 baud, byte 0 is due after about 1.146 ms and
        // byte 1 after about 2.292 ms.
        const auto due = lineFree + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::nanoseconds((i + 1) * 11'000'000'000ull / baud));
        std::this_thread::sleep_until(due);
        // On stop, this returns the due time of the byte reached, without sending the rest.
        if (i % 256 == 0) {
            std::lock_guard lock(mutex_);
            if (stop_)
                return due;
        }
        sendBytes(Bytes{bytes[i]});
    }
    // The returned end is computed rather than read from the clock, so a late wake-up does not
    // push back the next frame.
    return lineFree + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::nanoseconds(bytes.size() * 11'000'000'000ull / baud));
}

void ReaderSimulator::sendBytes(const Bytes& bytes)
{
    // Counted as sent even if writing later fails or times out.
    lineBytes_ += bytes.size();
    size_t done = 0;
    // The whole write gets two seconds. After that the remainder is abandoned.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        // Any error other than a full buffer or an interrupted write ends the attempt.
        if (w < 0 && errno != EAGAIN && errno != EINTR)
            return;
        if (std::chrono::steady_clock::now() > deadline)
            return;
        // Waits up to 10 ms for room before retrying.
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 10);
    }
}

} // namespace readersim
