/*
 * Registers the stream, readout and device command families on one simulator.
 */
#include "reader_sim/commands.h"

namespace readersim {

void registerStandardCommands(ReaderSimulator& sim)
{
    registerStreamCommands(sim);
    registerReadoutCommands(sim);
    registerDeviceCommands(sim);
}

} // namespace readersim
