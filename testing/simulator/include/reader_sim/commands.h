// The command families the simulated devices answer, one source file each.
// A new family adds its register function here and to registerStandardCommands.
#pragma once

namespace readersim {

class ReaderSimulator;

// Block streams: 48 (next block) and 50 (end of stream).
void registerStreamCommands(ReaderSimulator& sim);
// Readouts: 11 (clear), 12..15 (reader memory), 66 (card memory).
void registerReadoutCommands(ReaderSimulator& sim);
// Device commands (devices.h): reader settings, clock and rights (1..10,
// 16..32), the internal reader and its card (33, 64, 65, 67..75), the time
// standard (80..92), RFID and office tables (96..106).
void registerDeviceCommands(ReaderSimulator& sim);

void registerStandardCommands(ReaderSimulator& sim);

} // namespace readersim
