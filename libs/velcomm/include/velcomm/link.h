// The link layer of velcomm: the open serial link, frames with their byte
// stuffing and CRC, transactions with retries, block streams, and the
// progress and abort protocol of long operations.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/progress.h"
#include "platform/serial.h"

namespace velcomm {

// Result codes of the library (one byte each).
inline constexpr uint8_t kOk = 0;
inline constexpr uint8_t kFileError = 1;
inline constexpr uint8_t kOutOfMemory = 3;
inline constexpr uint8_t kBadArgument = 7;
inline constexpr uint8_t kWriteError = 8;
inline constexpr uint8_t kLineError = 9;
inline constexpr uint8_t kNoReply = 10;
inline constexpr uint8_t kBadReply = 11;
inline constexpr uint8_t kNoData = 12;
inline constexpr uint8_t kBadFile = 13;
inline constexpr uint8_t kCardCounterInvalid = 62;
inline constexpr uint8_t kAborted = 63;
inline constexpr uint8_t kDeviceErrorBase = 100;  // 100 + the device's error number

inline constexpr uint8_t kVersionMajor = 1;
inline constexpr uint8_t kVersionMinor = 4;
inline constexpr int32_t kInterfaceNumber = 2;

inline constexpr uint8_t kBroadcast = 0;
inline constexpr uint8_t kTimeStandard = 254;
inline constexpr uint8_t kInternalReader = 255;

inline constexpr uint8_t kCmdReadBlock = 48;
inline constexpr uint8_t kCmdEndStream = 50;

inline constexpr size_t kPayloadSize = 64;
inline constexpr size_t kFrameBufferSize = 8192;
inline constexpr uint32_t kBlockSize = 4096;
inline constexpr uint32_t kDefaultReplyTimeout = 200;
inline constexpr uint8_t kDefaultAttempts = 3;
inline constexpr uint8_t kMaxAttempts = 64;

inline constexpr uint8_t kFrameStart = 0xC0;
inline constexpr uint8_t kFrameEnd = 0xC1;
inline constexpr uint8_t kEscape = 0x7D;

// Everything one link carries. The buffers are fixed: nothing is allocated
// per frame.
struct LinkHandle {
    std::unique_ptr<platform::SerialTransport> port;
    uint32_t streamPosition = 0;  // bytes of the current stream consumed
    uint32_t streamLength = 0;    // total bytes of the current stream
    uint8_t streamAddress = 0;    // device the stream comes from
    uint32_t replyTimeout = kDefaultReplyTimeout;  // ms a reply may take
    uint8_t attemptCount = kDefaultAttempts;       // attempts per transaction
    // Bytes in the frame buffer: the escaped request while sending, the
    // unescaped reply body (address .. last CRC byte) after receiving.
    int32_t frameLength = 0;
    int32_t crc = 0;  // low 16 bits: the running CRC
    uint8_t payload[kPayloadSize] = {};
    uint8_t frame[kFrameBufferSize] = {};

    // Reply data byte k after a successful transaction.
    uint8_t replyData(size_t k) const { return frame[3 + k]; }
    // Block data byte k after a successful block request.
    uint8_t blockData(size_t k) const { return frame[4 + k]; }
};

// A link over an already opened transport.
std::unique_ptr<LinkHandle> makeLink(std::unique_ptr<platform::SerialTransport> port);

// ZGRC_SetRepeat: 7 for a null link or attempts outside 1..64 (unchanged then).
uint8_t SetRepeat(LinkHandle* link, uint8_t attempts);

uint16_t Crc16Update(uint16_t crc, uint8_t byte);

// Adds a plain byte to the running CRC and appends it to the frame buffer,
// escaped when it is a frame or escape byte.
void FramePutByte(LinkHandle& link, uint8_t byte);

// Builds the request from the link's payload and sends it: 0 or 8.
uint8_t SendFrame(LinkHandle& link, uint8_t address, uint8_t command, uint8_t payloadLength);

// Waits up to the link's reply timeout for the reply: 0, 9, 10, 11 or 100 + n.
uint8_t ReceiveFrame(LinkHandle& link, uint8_t address, uint8_t command, uint32_t expectedLength);

// One command with the link's attempts: 0, 8, 9, 10, 11 or 100 + n. The
// reply data are read from the frame buffer after 0.
uint8_t Transact(LinkHandle& link, uint8_t address, uint8_t command, uint8_t payloadLength,
                 uint32_t expectedLength);

// Block streams (command 48 per block, command 50 to end).
uint8_t ReadBlock(LinkHandle& link, uint8_t address, uint8_t block, uint32_t length);
uint8_t EndStream(LinkHandle& link, uint8_t address);

// Starts a stream of `length` bytes from `address`.
void BeginStream(LinkHandle& link, uint8_t address, uint32_t length);

// The next stream byte in the low 8 bits with 0 above, or 0 in the low 8
// bits and the result code in the high 8 bits.
uint16_t NextStreamByte(LinkHandle& link);
inline bool isStreamError(uint16_t v) { return (v >> 8) != 0; }
inline uint8_t streamError(uint16_t v) { return static_cast<uint8_t>(v >> 8); }

// The process-wide abort flag.
void setAbort();
void clearAbort();
bool abortRequested();

// Progress of a long operation: the caller's bar is updated and its events
// pumped at most every 100 ms of the clock.
class Progress {
public:
    explicit Progress(const VelProgress* bar) : bar_(bar) {}
    // Range 0..maximum, position 0, one pump; the first deadline 100 ms on.
    void start(int32_t maximum);
    // True when the deadline has passed.
    bool due() const;
    // Position, pump, next deadline 100 ms on.
    void step(int32_t position);
    // The next deadline 100 ms from now; nothing else.
    void restart();
    // Position and pump without touching the deadline.
    void set(int32_t position);

private:
    const VelProgress* bar_;
    uint64_t deadline_ = 0;
};

} // namespace velcomm
