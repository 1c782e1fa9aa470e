// Result codes of the report engine and the numbers every part of it shares.
#pragma once
#include <cstdint>

namespace velrprt {

inline constexpr uint8_t kOk = 0;
inline constexpr uint8_t kFileError = 1;
inline constexpr uint8_t kBadSize = 2;
inline constexpr uint8_t kNoMemory = 3;
inline constexpr uint8_t kOutOfOrder = 4;
inline constexpr uint8_t kRange = 5;
inline constexpr uint8_t kTooManyPlans = 6;
inline constexpr uint8_t kAborted = 63;
inline constexpr uint8_t kBadState = 64;
inline constexpr uint8_t kNoEvents = 65;
inline constexpr uint8_t kBadEventType = 67;

inline constexpr uint8_t kVersionMajor = 1;
inline constexpr uint8_t kVersionMinor = 6;
inline constexpr int32_t kInterfaceNumber = 4;

// A time later than any event (the largest 26-bit minute).
inline constexpr int32_t kEndOfTime = 0x3FFFFFF;

// The library's abort flag, shared by the personal and the group report.
void requestAbort();
void clearAbort();
bool abortRequested();

} // namespace velrprt
