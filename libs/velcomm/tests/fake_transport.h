// A serial line for unit tests: bytes and line errors arrive at scripted
// times of the fake clock, every write is recorded, and a responder may
// script the device's answer to each request.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/serial.h"
#include "velcomm/link.h"

namespace velcomm_test {

using Bytes = std::vector<uint8_t>;

struct FakeLine {
    explicit FakeLine(platform::FakeClock& c) : clock(c) {}

    platform::FakeClock& clock;
    // Bytes in arrival order with their arrival tick.
    std::deque<std::pair<uint64_t, uint8_t>> incoming;
    std::vector<uint64_t> lineErrors;  // ticks at which a line error occurs
    bool lineErrorPending = false;
    std::vector<Bytes> writes;
    int purges = 0;
    bool failWrites = false;
    // Called after every recorded write with the frame written.
    std::function<void(const Bytes&)> responder;

    // Bytes that arrive `afterMs` from now, one after another at the same tick.
    void deliver(uint64_t afterMs, const Bytes& bytes)
    {
        for (uint8_t b : bytes)
            incoming.emplace_back(clock.now + afterMs, b);
    }
    // Bytes that arrive one per `gapMs`, the first `afterMs` from now.
    void trickle(uint64_t afterMs, uint64_t gapMs, const Bytes& bytes)
    {
        uint64_t t = clock.now + afterMs;
        for (uint8_t b : bytes) {
            incoming.emplace_back(t, b);
            t += gapMs;
        }
    }
    void lineErrorAt(uint64_t afterMs) { lineErrors.push_back(clock.now + afterMs); }
    // Frames written with the given command byte (third body byte).
    int writesOfCommand(uint8_t command) const;
};

class FakeTransport : public platform::SerialTransport {
public:
    explicit FakeTransport(std::shared_ptr<FakeLine> line) : line_(std::move(line)) {}

    Read readByte(uint8_t& byte) override
    {
        auto& l = *line_;
        // Wait up to the 10 ms read interval for the next byte.
        const uint64_t limit = l.clock.now + 10;
        if (!l.incoming.empty() && l.incoming.front().first <= limit) {
            if (l.incoming.front().first > l.clock.now)
                l.clock.now = l.incoming.front().first;
            byte = l.incoming.front().second;
            l.incoming.pop_front();
            noteErrors();
            return Read::Byte;
        }
        l.clock.now = limit;
        noteErrors();
        return Read::Nothing;
    }
    bool write(const uint8_t* data, size_t n) override
    {
        auto& l = *line_;
        if (l.failWrites)
            return false;
        l.writes.emplace_back(data, data + n);
        if (l.responder)
            l.responder(l.writes.back());
        return true;
    }
    void purge() override
    {
        auto& l = *line_;
        ++l.purges;
        while (!l.incoming.empty() && l.incoming.front().first <= l.clock.now)
            l.incoming.pop_front();
    }
    bool takeLineError() override
    {
        noteErrors();
        const bool e = line_->lineErrorPending;
        line_->lineErrorPending = false;
        return e;
    }

private:
    void noteErrors()
    {
        auto& l = *line_;
        for (auto it = l.lineErrors.begin(); it != l.lineErrors.end();) {
            if (*it <= l.clock.now) {
                l.lineErrorPending = true;
                it = l.lineErrors.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::shared_ptr<FakeLine> line_;
};

// Test-side frame building (independent of the library's sender).
Bytes escapeFrame(const Bytes& bodyWithoutCrc);  // adds the CRC, stuffing, C0 .. C1
Bytes unescapeFrame(const Bytes& frame);          // body with CRC, no C0/C1
// The reply body of a normal reply (before the CRC).
Bytes replyBody(uint8_t address, uint8_t command, const Bytes& data);
Bytes errorBody(uint8_t address, uint8_t command, uint8_t error);
Bytes blockBody(uint8_t address, uint8_t block, const Bytes& data);

} // namespace velcomm_test
