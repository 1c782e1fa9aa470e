// ZGRC_Read of a reader holding eight blocks of events at 9600 baud, through
// the real port code over a pseudo-terminal and the simulator in paced mode.
// Its floor is the time the bytes need on the line: every request and reply
// frame that crossed it (stuffing included), counted by the simulator in the
// same run, at 11 bits a byte over the line rate. The floor goes out as the
// counter "floor_ms", which the table takes as this operation's floor.
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/serial.h"
#include "reader_sim/simulator.h"
#include "support.h"
#include "testing/pty.h"
#include "velcomm/link.h"
#include "velcomm/readout.h"

namespace bench {
namespace {

constexpr int kPort = 9;
constexpr uint8_t kAddress = 1;
constexpr uint32_t kBaud = 9600;
constexpr int kBitsPerByte = 11;  // start, 8 data, parity, stop
// Eight blocks of whole 3-byte records: 7 x 4096 + 4094 bytes.
constexpr size_t kRecords = 10922;

// A working reader's memory: a date marker at the start of each day, then
// that day's passages of cards 1..999 in time order.
readersim::Bytes readerMemory()
{
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> card(1, 999);
    readersim::Bytes memory;
    int day = 1, month = 1;
    size_t records = 0;
    while (records < kRecords) {
        const readersim::Bytes marker = readersim::dateMarker(day, month, 2024);
        memory.insert(memory.end(), marker.begin(), marker.end());
        ++records;
        for (int i = 0; i < 400 && records < kRecords; ++i, ++records) {
            const int minuteOfDay = 6 * 60 + i * 2;
            const readersim::Bytes e =
                readersim::eventRecord(minuteOfDay / 60, minuteOfDay % 60, card(rng), i % 2);
            memory.insert(memory.end(), e.begin(), e.end());
        }
        if (++day > 28) {
            day = 1;
            ++month;
        }
    }
    return memory;
}

void readoutAtLineSpeed(benchmark::State& state)
{
    testing_support::PseudoTerminal pty(kPort);
    if (!pty.ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    readersim::ReaderSimulator sim(pty.masterFd());
    sim.setLineRate(kBaud);
    sim.addDevice(kAddress).memory = readerMemory();
    auto link = velcomm::makeLink(platform::openSerialPort(kPort));
    if (!link || !link->port) {
        state.SkipWithError("the port does not open");
        return;
    }
    const fs::path file = scratch() / "READOUT.DAT";
    double floorSeconds = 0;
    int readouts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(file);
        const uint64_t before = sim.lineBytes();
        state.ResumeTiming();
        const uint8_t r = velcomm::Read(link.get(), kAddress, file.string(), nullptr);
        state.PauseTiming();
        ++readouts;
        // The stream's end request is on the line when the call returns.
        sim.waitForCommand(kAddress, velcomm::kCmdEndStream, readouts, 2000);
        floorSeconds +=
            static_cast<double>(sim.lineBytes() - before) * kBitsPerByte / static_cast<double>(kBaud);
        state.ResumeTiming();
        if (r != 0) {
            failed(state, "Read", r);
            break;
        }
    }
    state.counters["floor_ms"] =
        benchmark::Counter(floorSeconds * 1e3, benchmark::Counter::kAvgIterations);
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    state.counters["lines"] = ec ? 0.0 : static_cast<double>(size / 23);
}

[[maybe_unused]] const bool registered = [] {
    // One readout takes about 38 s of line time: one a repetition.
    benchmark::RegisterBenchmark("ZGRC_Read/8_blocks_9600_baud", readoutAtLineSpeed)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->ComputeStatistics("min", [](const std::vector<double>& v) {
            return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
        });
    return true;
}();

} // namespace
} // namespace bench
