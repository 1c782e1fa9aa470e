// What the simulated devices keep beyond their event memories: a reader's
// clock, door, settings, card rights and RFID tables; the internal reader's
// card; the time standard's clock, update time and tables. Tests script and
// inspect it through withDeviceState().
//
// Commands that change a device set a state rather than toggle one, so a
// command repeated after its reply was lost ends where the caller asked.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "reader_sim/simulator.h"

namespace readersim {

using Rfid = std::array<uint8_t, 5>;  // all zeros: no number

// Device error numbers the simulated devices answer with.
namespace deverr {
inline constexpr uint8_t Malformed = 0;  // a request the device cannot take
inline constexpr uint8_t BadTime = 5;
inline constexpr uint8_t BadDate = 6;
inline constexpr uint8_t CardBlocked = 18;
inline constexpr uint8_t NoCard = 21;
inline constexpr uint8_t NoSuchRecord = 22;
} // namespace deverr

struct ReaderSettings {
    uint8_t hour = 12, minute = 0, second = 0;
    uint8_t day = 1, month = 1, year = 24;  // year: years since 2000
    bool doorOpen = false;
    uint8_t doorOpenValue = 0;  // the value of the latest opening
    uint8_t doorTime = 5;
    std::array<uint8_t, 1000> rights{};  // by card 0..999
    bool on = true;                      // recording; 17 switches off, 18 on
    bool active = true;                  // 24 / 25
    uint8_t config = 0;
    uint16_t systemNumber = 0;
    uint8_t errorFlags = 0;
    uint8_t firmwareMajor = 2, firmwareMinor = 10;
    uint8_t memoryKb = 64;
    // A new bus address from command 19, 0 when none. The simulated reader
    // goes on answering at its old address.
    uint8_t newAddress = 0;
    bool emulatesInternal = false;  // 32 .. 33
    int resets = 0;
    std::array<Rfid, 1000> cardRfid{};  // by card 0..999
    std::array<Rfid, 256> officeRfid{};
    std::vector<Bytes> officeBitClears;  // the 7 bytes of every command 106
};

// A record written onto the card by 73..75: the 7 bytes as they came, and
// the eighth byte of the latest change.
struct CardRecord {
    Bytes fields;
    uint8_t change = 0;
    bool operator==(const CardRecord&) const = default;
};

// The card in the internal reader. Its number and event memory are the
// Device's cardNumber and cardMemory (read by command 66).
struct InternalReaderState {
    uint8_t cardState = 0;  // what 64 reports; 0: no card
    uint16_t systemNumber = 0;
    uint8_t type = 0;  // bit 7: blocked
    std::array<uint8_t, 30> surname{};
    std::array<uint8_t, 16> firstName{};
    std::vector<CardRecord> records;
};

struct TimeStandardState {
    uint8_t hour = 12, minute = 0, second = 0;
    uint8_t day = 1, month = 1, year = 24;
    uint8_t config = 0;
    uint8_t actHour = 2, actMinute = 0;  // daily update time
    std::array<uint8_t, 32> actTable{};  // readers to update
    std::array<uint8_t, 4> status{};
    std::array<uint8_t, 32> notUpdated{};  // readers the last update missed
    int updates = 0;
    int breaks = 0;
};

// Only the part that fits the address is used: readers 1..250, the time
// standard 254, the internal reader 255.
struct DeviceState {
    ReaderSettings reader;
    InternalReaderState internal;
    TimeStandardState clock;
};

// Runs `f` with the device (added when missing) and its state under the
// simulator's lock.
void withDeviceState(ReaderSimulator& sim, uint8_t address,
                     const std::function<void(Device&, DeviceState&)>& f);

// Bit of reader n (1..250) in a 32-byte reader table.
inline bool readerBit(const std::array<uint8_t, 32>& t, int n)
{
    return (t[(n - 1) / 8] >> ((n - 1) % 8)) & 1;
}
inline void setReaderBit(std::array<uint8_t, 32>& t, int n, bool on)
{
    const auto mask = static_cast<uint8_t>(1u << ((n - 1) % 8));
    t[(n - 1) / 8] = on ? (t[(n - 1) / 8] | mask) : (t[(n - 1) / 8] & ~mask);
}

namespace devices_detail {
using States = std::map<uint8_t, DeviceState>;
using StatesPtr = std::shared_ptr<States>;
// A handler that also gets the device's state.
using StateHandler =
    std::function<Reply(ReaderSimulator&, Device&, DeviceState&, States&, const Request&)>;
void on(ReaderSimulator& sim, const StatesPtr& states, uint8_t code, StateHandler h);

void registerReaderDevice(ReaderSimulator& sim, const StatesPtr& states);
void registerInternalReaderDevice(ReaderSimulator& sim, const StatesPtr& states);
void registerTimeStandardDevice(ReaderSimulator& sim, const StatesPtr& states);
void registerRfidDevice(ReaderSimulator& sim, const StatesPtr& states);

inline bool isReader(uint8_t a) { return a >= 1 && a <= 250; }
inline constexpr size_t kCards = 1000;  // cards 0..999 in a reader's tables
inline Reply ok() { return Reply::data({}); }
inline Reply malformed() { return Reply::deviceError(deverr::Malformed); }

// Registers a command that readers 1..250 answer and that takes exactly
// `size` payload bytes (any other size is malformed); the other addresses
// stay silent.
using ReaderHandler = std::function<Reply(ReaderSettings&, const Bytes&, Device&)>;
void onReader(ReaderSimulator& sim, const StatesPtr& states, uint8_t code, size_t size, ReaderHandler f);
inline uint16_t word(const Bytes& b, size_t k) { return static_cast<uint16_t>(b[k] | (b[k + 1] << 8)); }
bool validTime(int hour, int minute, int second);
bool validDate(int day, int month, int yearSince2000);
} // namespace devices_detail

} // namespace readersim
