// Readouts of a reader's or a card's event memory into new readout files,
// and the two memory commands that go with them.
#pragma once
#include <cstdint>
#include <string>

#include "platform/progress.h"
#include "velcomm/link.h"

namespace velcomm {

inline constexpr uint8_t kCmdClearData = 11;
inline constexpr uint8_t kCmdRead = 12;
inline constexpr uint8_t kCmdReadDay = 13;
inline constexpr uint8_t kCmdReadPeriod = 14;
inline constexpr uint8_t kCmdReadNew = 15;
inline constexpr uint8_t kCmdReadCard = 66;

inline constexpr uint32_t kClearDataTimeout = 10000;
// A card whose counter reads 0xFFFF is read whole: 308 records.
inline constexpr uint32_t kWholeCardMemory = 924;

// `path` is a file-system path; the file must not exist yet. `bar` may be null.
uint8_t Read(LinkHandle* link, uint8_t address, const std::string& path, const VelProgress* bar);
uint8_t ReadDay(LinkHandle* link, uint8_t address, uint8_t day, uint8_t month, int32_t year,
                const std::string& path, const VelProgress* bar);
uint8_t ReadPeriod(LinkHandle* link, uint8_t address, uint8_t day1, uint8_t month1, int32_t year1,
                   uint8_t day2, uint8_t month2, int32_t year2, const std::string& path,
                   const VelProgress* bar);
uint8_t StartReadNew(LinkHandle* link, uint8_t address, const std::string& path,
                     const VelProgress* bar);
uint8_t SetReadNew(LinkHandle* link, uint8_t address);
uint8_t ClearData(LinkHandle* link, uint8_t address);
uint8_t ReadCard(LinkHandle* link, const std::string& path, const VelProgress* bar);

// The file-system path of a file name as the exported functions take it
// (code page 1250, either separator, case-insensitive folders).
std::string fileSystemPath(const char* name);

} // namespace velcomm
