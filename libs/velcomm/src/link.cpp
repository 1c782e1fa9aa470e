/*
 * Frames, sends and receives device commands over a serial transport, and reads long replies as a
 * stream of numbered blocks. SendFrame builds each frame in the link's buffer through
 * FramePutByte, which escapes control bytes and keeps a running CRC. ReceiveFrame scans incoming
 * bytes for the matching reply until the link's reply time runs out. Transact repeats a send and
 * receive up to the link's attempt count. BeginStream and NextStreamByte fetch blocks on demand
 * through ReadBlock, which tries once and sends EndStream on most failures. A process-wide abort
 * flag and a throttled progress bar serve the long readouts.
 */
#include "velcomm/link.h"

#include <atomic>
#include <new>

#include "platform/clock.h"

namespace velcomm {

namespace {

// Shared by every link in the process. It is set and cleared with relaxed stores and polled by the
// readouts.
std::atomic<int> g_abort{0};

// Device error numbers above 155 do not fit 100 + n in a result byte; such a
// reply counts as a garbled one (a line error).
uint8_t deviceError(uint8_t n)
{
    return n <= 155 ? static_cast<uint8_t>(kDeviceErrorBase + n) : kLineError;
}

} // namespace

void setAbort() { g_abort.store(1, std::memory_order_relaxed); }
void clearAbort() { g_abort.store(0, std::memory_order_relaxed); }
bool abortRequested() { return g_abort.load(std::memory_order_relaxed) != 0; }

// Returns null if allocation fails; the port is then destroyed with the argument instead of being
// kept.
std::unique_ptr<LinkHandle> makeLink(std::unique_ptr<platform::SerialTransport> port)
{
    auto link = std::unique_ptr<LinkHandle>(new (std::nothrow) LinkHandle());
    if (link)
        link->port = std::move(port);
    return link;
}

// Accepts 1 to kMaxAttempts; Transact uses this count for every later command on this link.
uint8_t SetRepeat(LinkHandle* link, uint8_t attempts)
{
    if (!link || attempts == 0 || attempts > kMaxAttempts)
        return kBadArgument;
    link->attemptCount = attempts;
    return kOk;
}

// A table-free CRC-16 step over one byte. ReceiveFrame accepts a frame only when this step, run
// over the body and then its two CRC bytes, ends at zero.
uint16_t Crc16Update(uint16_t crc, uint8_t byte)
{
    const uint32_t d = (crc ^ byte) & 0xFFu;
    const uint32_t t = d ^ (d << 4);  // all 12 bits kept
    return static_cast<uint16_t>(((t & 0xFFu) << 8) ^ (t << 3) ^ (t >> 4) ^ (uint32_t(crc) >> 8));
}

// The CRC is taken over the unescaped byte. The three control bytes go out as kEscape followed by
// the byte XOR 0x20, so one input byte can take two buffer slots.
void FramePutByte(LinkHandle& link, uint8_t byte)
{
    link.crc = Crc16Update(static_cast<uint16_t>(link.crc), byte);
    if (byte == kEscape || byte == kFrameStart || byte == kFrameEnd) {
        link.frame[link.frameLength++] = kEscape;
        link.frame[link.frameLength++] = static_cast<uint8_t>(byte ^ 0x20);
    } else {
        link.frame[link.frameLength++] = byte;
    }
}

// The frame is start, address, length byte, command, link.payload, CRC low, CRC high, end.
// Everything between start and end passes through FramePutByte. The length byte counts the
// unescaped address, length, command, payload and two CRC bytes, so 3 payload bytes give 8.
uint8_t SendFrame(LinkHandle& link, uint8_t address, uint8_t command, uint8_t payloadLength)
{
    if (payloadLength > kPayloadSize)
        return kBadArgument;
    link.frame[0] = kFrameStart;
    link.frameLength = 1;
    link.crc = 0;
    FramePutByte(link, address);
    FramePutByte(link, static_cast<uint8_t>(payloadLength + 5));
    FramePutByte(link, command);
    for (uint8_t i = 0; i < payloadLength; ++i)
        FramePutByte(link, link.payload[i]);
    // The CRC is captured before its own two bytes are fed in, because FramePutByte keeps updating
    // link.crc.
    const auto c = static_cast<uint16_t>(link.crc);
    FramePutByte(link, static_cast<uint8_t>(c & 0xFF));
    FramePutByte(link, static_cast<uint8_t>(c >> 8));
    link.frame[link.frameLength++] = kFrameEnd;

    // Stale input is purged so that a late reply to an earlier request is not taken for this one.
    // The line-error results around the write are discarded and do not fail the send.
    link.port->purge();
    link.port->takeLineError();
    if (!link.port->write(link.frame, static_cast<size_t>(link.frameLength)))
        return kWriteError;
    link.port->takeLineError();
    return kOk;
}

// Waits for a reply from address to command until link.replyTimeout elapses, leaving the unescaped
// body in link.frame and its length in frameLength. Dropped frames do not extend the deadline.
uint8_t ReceiveFrame(LinkHandle& link, uint8_t address, uint8_t command, uint32_t expectedLength)
{
    auto& port = *link.port;
    port.takeLineError();
    const uint64_t deadline = platform::tickMs() + link.replyTimeout;
    bool inFrame = false;
    bool escaped = false;
    link.frameLength = 0;
    link.crc = 0;

    for (;;) {
        uint8_t b = 0;
        const auto got = port.readByte(b);
        // The deadline is checked after every read, so a byte that arrives after it still yields
        // kNoReply.
        if (platform::tickMs() > deadline)
            return kNoReply;
        if (port.takeLineError() || got == platform::SerialTransport::Read::Failed)
            return kLineError;
        if (got == platform::SerialTransport::Read::Nothing)
            continue;

        // A start byte anywhere restarts the body and discards any partial frame.
        if (b == kFrameStart) {
            link.frameLength = 0;
            link.crc = 0;
            escaped = false;
            inFrame = true;
            continue;
        }
        if (!inFrame)
            continue;
        // Start and end bytes are tested before the escape flag, so an escape followed by either
        // one still acts as that control byte.
        if (b == kEscape) {
            escaped = true;
            continue;
        }
        if (b == kFrameEnd) {
            const int32_t n = link.frameLength;
            const uint8_t* body = link.frame;
            // Either the frame is empty or the CRC residue over the body plus its two CRC bytes is
            // not zero.
            if (n == 0 || (link.crc & 0xFFFF) != 0)
                return kLineError;
            // Too short to be anyone's reply (line noise), or someone else's:
            // forget it and keep waiting.
            if (n < 3 || body[0] != address) {
                link.frameLength = 0;
                link.crc = 0;
                continue;
            }
            // In a block reply, body[1] holds a data flag and the block number, and bytes 2 and 3
            // hold the total frame length, low byte first. Data and CRC follow, so the data is n -
            // 6 bytes. With the 0x40 flag instead, body[3] is the device error number.
            if (command == kCmdReadBlock) {
                if (body[1] & 0x80) {
                    if (n < 6)
                        return kBadReply;
                    const uint32_t total = body[2] | (uint32_t(body[3]) << 8);
                    if (total != uint32_t(n) || uint32_t(n - 6) != expectedLength)
                        return kBadReply;
                    return kOk;
                }
                if (body[1] & 0x40)
                    return n < 4 ? kBadReply : deviceError(body[3]);
                return kBadReply;
            }
            // In a plain reply, the low six bits of body[1] must equal n, so such frames cannot
            // exceed 63 bytes. body[2] is the command with bit 7 set. The data is n - 5 bytes, so
            // 3 data bytes give n = 8.
            if (n < 5 || (body[1] & 0x3F) != n)
                return kBadReply;
            if ((body[2] & 0x80) && (body[2] & 0x7F) == command) {
                if (body[1] & 0x40)
                    return deviceError(body[3]);
                return uint32_t(n - 5) == expectedLength ? kOk : kBadReply;
            }
            // A reply to another command, or our own request echoed.
            link.frameLength = 0;
            link.crc = 0;
            continue;
        }
        if (escaped) {
            b ^= 0x20;
            escaped = false;
        }
        link.frame[link.frameLength++] = b;
        link.crc = Crc16Update(static_cast<uint16_t>(link.crc), b);
        // Stops before the buffer fills; a body this long is treated as garbled.
        if (link.frameLength >= static_cast<int32_t>(kFrameBufferSize))
            return kLineError;
    }
}

// A result of kOk or kBadReply ends the loop at once, as does any device error other than 102 and
// 103. Silence, line errors and those two errors are retried. A broadcast returns after its first
// send without waiting. After the last attempt the result is kNoReply only if every attempt timed
// out, so three busy replies give kLineError.
uint8_t Transact(LinkHandle& link, uint8_t address, uint8_t command, uint8_t payloadLength,
                 uint32_t expectedLength)
{
    bool onlyTimeouts = true;
    for (unsigned attempt = 0; attempt < link.attemptCount; ++attempt) {
        const uint8_t sent = SendFrame(link, address, command, payloadLength);
        if (sent != kOk)
            return sent;
        if (address == kBroadcast)
            return kOk;
        const uint8_t r = ReceiveFrame(link, address, command, expectedLength);
        switch (r) {
        case kOk:
        case kBadReply:
            return r;
        case kNoReply:
            break;
        case kLineError:
        case kDeviceErrorBase + 2:
        case kDeviceErrorBase + 3:
            onlyTimeouts = false;
            break;
        default:
            return r;  // any other device error
        }
    }
    return onlyTimeouts ? kNoReply : kLineError;
}

// Sends the end-of-stream command and waits for no reply.
uint8_t EndStream(LinkHandle& link, uint8_t address)
{
    return SendFrame(link, address, kCmdEndStream, 0);
}

// Requests the block once, without Transact's repeats. The reply time is 1.5 ticks per expected
// byte plus 200, plus one more tick per byte for the internal reader: 899 bytes give 1348 + 200 =
// 1548. The value stays in the link for later calls.
uint8_t ReadBlock(LinkHandle& link, uint8_t address, uint8_t block, uint32_t length)
{
    link.replyTimeout = (15 * length) / 10 + 200;
    if (address == kInternalReader)
        link.replyTimeout += length;
    const uint8_t sent = SendFrame(link, address, kCmdReadBlock, 0);
    if (sent != kOk)
        return sent;
    const uint8_t r = ReceiveFrame(link, address, kCmdReadBlock, length);
    if (r == kOk) {
        // A block whose number differs from the one asked for is rejected, and the stream is
        // ended.
        if ((link.frame[1] & 0x7F) == block)
            return kOk;
        EndStream(link, address);
        return kBadReply;
    }
    // Transport failures, bad replies and the two busy errors end the stream on the device. Other
    // device errors return without EndStream.
    switch (r) {
    case kLineError:
    case kNoReply:
    case kBadReply:
    case kDeviceErrorBase + 2:
    case kDeviceErrorBase + 3:
        EndStream(link, address);
        return r;
    default:
        return r;
    }
}

void BeginStream(LinkHandle& link, uint8_t address, uint32_t length)
{
    link.streamPosition = 0;
    link.streamLength = length;
    link.streamAddress = address;
}

// Returns the next byte in the low eight bits, or an error code shifted into the high byte. On a
// block boundary it fetches the next block, numbered from 1, of min(remaining, kBlockSize) bytes.
// With 4096-byte blocks and 4995 bytes, position 4096 asks for block 2 of 899. The position does
// not advance on failure.
uint16_t NextStreamByte(LinkHandle& link)
{
    const uint32_t pos = link.streamPosition;
    if (pos >= link.streamLength)
        return static_cast<uint16_t>(kBadReply << 8);  // never read past the stream
    const uint32_t offset = pos % kBlockSize;
    if (offset == 0) {
        const uint32_t remaining = link.streamLength - pos;
        const uint32_t k = remaining < kBlockSize ? remaining : kBlockSize;
        const auto block = static_cast<uint8_t>(pos / kBlockSize + 1);
        const uint8_t r = ReadBlock(link, link.streamAddress, block, k);
        if (r != kOk)
            return static_cast<uint16_t>(r << 8);
    }
    link.streamPosition = pos + 1;
    return link.blockData(offset);
}

// Sets the bar's range and zero position, pumps it, and arms a 100-tick deadline that due() tests.
// step re-arms the deadline, so callers that update only when due() refresh the bar at most about
// every 100 ticks.
void Progress::start(int32_t maximum)
{
    platform::progressRange(bar_, 0, maximum);
    platform::progressPosition(bar_, 0);
    platform::progressPump(bar_);
    deadline_ = platform::tickMs() + 100;
}

void Progress::restart() { deadline_ = platform::tickMs() + 100; }

bool Progress::due() const { return platform::tickMs() > deadline_; }

void Progress::step(int32_t position)
{
    set(position);
    deadline_ = platform::tickMs() + 100;
}

// Moves the bar without re-arming the deadline.
void Progress::set(int32_t position)
{
    platform::progressPosition(bar_, position);
    platform::progressPump(bar_);
}

} // namespace velcomm
