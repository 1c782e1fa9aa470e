#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// A pseudo-terminal pair standing in for a serial line. The test keeps the
// master side; the environment variable ZELVARO_COM<port> names the slave
// device, so opening serial port <port> opens the slave. The previous value
// of the variable comes back when the object goes.
class PseudoTerminal {
public:
    explicit PseudoTerminal(int port = 1);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0; }
    int port() const { return port_; }
    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slave_; }

    // Sends bytes to the port's side; false when not all could be written.
    bool write(std::string_view bytes);
    // Reads from the port's side until `n` bytes came or `timeoutMs` of real
    // time passed; returns what came.
    std::string read(size_t n, int timeoutMs);
    // What the port's side has sent so far, without waiting.
    std::string readAvailable();

private:
    int port_;
    int master_ = -1;
    std::string slave_;
    std::string variable_;
    std::optional<std::string> previous_;
};

} // namespace testing_support
