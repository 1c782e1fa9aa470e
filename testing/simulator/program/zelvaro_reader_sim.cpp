// zelvaro-reader-sim ADDRESS...
//
// Simulated readers to try the system on without hardware: the readers at
// the given addresses answer on a pseudo-terminal, each holding the events
// of the last three days. The device path goes to standard output as the
// first line; start the administrator program with ZELVARO_COM1 set to it.
// Runs until interrupted. A testing tool, not part of an installation.
#include "reader_sim/simulator.h"
#include "testing/pty.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Whole days before today, as a calendar date.
std::tm daysAgo(int days)
{
    std::time_t t = std::time(nullptr) - static_cast<std::time_t>(days) * 24 * 3600;
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// Three cards coming in in the morning and going out in the afternoon, on
// each of the last three days (today included); the minutes differ per
// reader so the events of two readers can be told apart.
void fillEvents(readersim::Device& reader)
{
    for (int ago = 2; ago >= 0; --ago) {
        const std::tm day = daysAgo(ago);
        reader.addDate(day.tm_mday, day.tm_mon + 1, day.tm_year + 1900);
        for (int card = 1; card <= 3; ++card)
            reader.addEvent(7, (reader.address + card * 5) % 60, card, 0);
        for (int card = 1; card <= 3; ++card)
            reader.addEvent(15, (reader.address + card * 7) % 60, card, 1);
    }
}

bool parseAddress(const char* text, int& address)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > 250)
        return false;
    address = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> addresses;
    for (int i = 1; i < argc; ++i) {
        int address = 0;
        if (!parseAddress(argv[i], address)) {
            std::fprintf(stderr, "zelvaro-reader-sim: not a reader address (1..250): %s\n", argv[i]);
            return 2;
        }
        addresses.push_back(address);
    }
    if (addresses.empty()) {
        std::fprintf(stderr, "usage: zelvaro-reader-sim ADDRESS...  (reader addresses 1..250)\n");
        return 2;
    }

    // Interrupts are waited for below, not delivered.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    testing_support::PseudoTerminal line(1);
    if (!line.ok()) {
        std::fprintf(stderr, "zelvaro-reader-sim: no pseudo-terminal could be opened\n");
        return 1;
    }
    readersim::ReaderSimulator sim(line.masterFd());
    for (int address : addresses)
        fillEvents(sim.addDevice(static_cast<uint8_t>(address)));

    std::printf("%s\n", line.slavePath().c_str());
    std::fflush(stdout);
    std::fprintf(stderr,
                 "Readers answer on %s. Start the administrator program with\n"
                 "  ZELVARO_COM1=%s bash scripts/run\n"
                 "(port COM1 in its settings). Ctrl+C ends the simulation.\n",
                 line.slavePath().c_str(), line.slavePath().c_str());

    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
