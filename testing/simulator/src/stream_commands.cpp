// Block streams: a command that announces a stream leaves it open on the
// device; 48 fetches the next block of up to 4096 bytes, 50 ends it.
#include <algorithm>

#include "reader_sim/commands.h"
#include "reader_sim/simulator.h"

namespace readersim {

namespace {

constexpr size_t kBlock = 4096;
// The device's error number for a block request with no stream open.
constexpr uint8_t kNoStream = 1;

} // namespace

void registerStreamCommands(ReaderSimulator& sim)
{
    sim.registerCommand(48, [](ReaderSimulator&, Device& d, const Request&) {
        if (!d.streamOpen || d.streamPos >= d.stream.size())
            return Reply::deviceError(kNoStream);
        const size_t k = std::min(kBlock, d.stream.size() - d.streamPos);
        const Bytes data(d.stream.begin() + static_cast<long>(d.streamPos),
                         d.stream.begin() + static_cast<long>(d.streamPos + k));
        d.streamPos += k;
        const auto block = static_cast<uint8_t>(d.nextBlock++ & 0x7F);
        return Reply::body(blockBody(d.address, block, data));
    });
    sim.registerCommand(50, [](ReaderSimulator&, Device& d, const Request&) {
        d.streamOpen = false;
        d.stream.clear();
        d.streamPos = 0;
        return Reply::none();
    });
}

} // namespace readersim
