#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The serial line as the communication library sees it. The real port is
// termios (9600 8E1, parity checked, no flow control, DTR off, RTS on);
// tests put a fake under the library through the same interface.
class SerialTransport {
public:
    enum class Read { Byte, Nothing, Failed };

    virtual ~SerialTransport() = default;
    // Waits up to the port's read interval (10 ms) for one byte.
    virtual Read readByte(uint8_t& byte) = 0;
    // Writes all bytes within 100 ms + 10 ms per byte; false on failure or a
    // short write.
    virtual bool write(const uint8_t* data, size_t n) = 0;
    // Discards pending output and all unread input.
    virtual void purge() = 0;
    // True when a line error (parity, framing, overrun, break) was seen since
    // the last call; clears the state.
    virtual bool takeLineError() = 0;
};

// The device of port n: $ZELVARO_COMn when set, else /dev/ttyS(n-1).
std::string serialDeviceForPort(int port);

// Why a port did not open.
enum class SerialOpenError {
    None,         // it opened
    NoDevice,     // no such device (or no hardware behind the device file)
    NoPermission, // the user may not open the device file
    Busy,         // another program holds the port
    NotSerial,    // the file is no terminal device
    Failed,       // anything else: the device refused to open or to be set up
};

// Opens and sets up port n, not shared (TIOCEXCL plus an exclusive flock);
// nullptr when it cannot be opened or set up, with the cause in `why`.
std::unique_ptr<SerialTransport> openSerialPort(int port, SerialOpenError* why = nullptr);

// Opens port n the same way and closes it at once: the cause of a failed
// open for a program whose open went through a library that reports no
// cause. None when the port opens now.
SerialOpenError probeSerialPort(int port);

} // namespace platform
