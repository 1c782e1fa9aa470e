// The logic of the base library, callable from C++ and tests. Texts are code
// page 1250 bytes, as at the library's C boundary.
#pragma once
#include <cstdint>
#include <string_view>

namespace velbase {

inline constexpr uint8_t kVersionMajor = 1;
inline constexpr uint8_t kVersionMinor = 2;
inline constexpr int32_t kInterfaceNumber = 2;

// Makes the directory current: 0 or errno.
int32_t setDir(const char* path);
// Current local minute (from the replaceable clock); the second through *second.
int32_t timeLong(uint8_t* second);

// --- Named locks ---------------------------------------------------------
// A file-name component that a lock area or name may be: not empty, not "."
// or "..", without '/', '\\', control bytes or 0x7F.
bool validLockComponent(std::string_view part);
// Takes LOCK/<area>/<name> under the current directory: a handle (>= 0) or -1.
int32_t createLock(const char* area, const char* name, const char* holder, char* previousHolder);
// Releases a lock of this process's table; anything else is ignored. Always 0.
uint8_t deleteLock(int32_t handle);
// Number of locks this process holds through the library.
size_t liveLockCount();
// How often and how long a taker waits for a busy holder file.
inline constexpr int kHolderRetries = 100;
inline constexpr uint32_t kHolderRetryMs = 100;

// --- Recoding and stems --------------------------------------------------
enum class LetterStandard : uint8_t { Cp1250 = 0, Iso8859_2 = 1, Cp852 = 2, Mazovia = 3, Plain = 4 };
// The byte of one 1250 byte in a standard (standards outside 0..4 change nothing).
uint8_t recodeByte(uint8_t byte, uint8_t standard);
void recodeText(char* text, uint8_t standard);
char stemChar(char c);
void textToName(char* text);

// --- Plan range ----------------------------------------------------------
// plan is a path in code page 1250, relative ones against the current directory.
uint8_t getPlanRange(const char* plan, int32_t* first, int32_t* last);
uint8_t alignPlanRange(const char* plan, int32_t* from, int32_t* to);

} // namespace velbase
