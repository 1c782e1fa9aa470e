#pragma once
// velevedt's logic: event lists, manual edits and export over the shared
// event store code. Paths are file-system paths (UTF-8); dataDir is the
// folder that holds ODCZYTY ("." for the current directory, as the exported
// functions use it).
#include <cstdint>
#include <string>

#include "platform/progress.h"

namespace velevedt {

constexpr uint8_t kVersionMajor = 1;
constexpr uint8_t kVersionMinor = 2;
constexpr int32_t kInterfaceNumber = 2;

// The library's abort flag: set by ZGRE_Abort, cleared when a list or an
// export starts, looked at by them and by their waits for busy files.
void requestAbort();
void clearAbort();
bool abortRequested();

// <base>.EVL with the card's events from..to (EventListRecords).
uint8_t getEvents(const std::string& dataDir, const std::string& base, int32_t from, int32_t to,
                  int32_t card, const uint8_t* readerMask, const VelProgress* progress);

// The card's manual events (reader 0 files) from..to become those of <base>.ADD.
uint8_t addEvents(const std::string& dataDir, const std::string& base, int32_t from, int32_t to,
                  int32_t card);

// The card's deletion marks from..to become those of <base>.DEL.
uint8_t delEvents(const std::string& dataDir, const std::string& base, int32_t from, int32_t to,
                  int32_t card);

// `file` anew with the live events from..to of the selected cards and readers.
uint8_t exportEvents(const std::string& dataDir, const std::string& file, int32_t from, int32_t to,
                     const uint8_t* cardMask, const uint8_t* readerMask, const VelProgress* progress);

} // namespace velevedt
