// The devices' state beside the simulator: one table per simulator, owned by
// its command handlers, reachable from tests through withDeviceState().
#include <mutex>

#include "reader_sim/commands.h"
#include "reader_sim/devices.h"

namespace readersim {

namespace devices_detail {

namespace {

// Each simulator maps to a weak reference to its state table, so a table lives only while
// something holds its shared pointer, normally the command handlers registered through on(). The
// mutex guards the map for tests and the simulator thread alike.
struct Registry {
    std::mutex mutex;
    std::map<const ReaderSimulator*, std::weak_ptr<States>> tables;
};

Registry& registry()
{
    // Built on the first call and shared by every simulator in the process.
    static Registry r;
    return r;
}

int daysIn(int month, int year)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2024 and 2000 give 29, 2100 gives 28.
    if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))
        return 29;
    // The month must be 1 to 12. validDate checks that first, since && stops at the first false
    // test.
    return days[month - 1];
}

} // namespace

void on(ReaderSimulator& sim, const StatesPtr& states, uint8_t code, StateHandler h)
{
    // The handler keeps the table alive as long as the simulator keeps it.
    sim.registerCommand(code, [states, h = std::move(h)](ReaderSimulator& s, Device& d,
                                                         const Request& req) {
        // operator[] creates a default DeviceState the first time an address is used, so a handler
        // never sees a missing entry.
        return h(s, d, (*states)[d.address], *states, req);
    });
}

void onReader(ReaderSimulator& sim, const StatesPtr& states, uint8_t code, size_t size, ReaderHandler f)
{
    on(sim, states, code,
       [size, f = std::move(f)](ReaderSimulator&, Device& d, DeviceState& s, States&,
                                const Request& req) {
           if (!isReader(d.address))
               return Reply::none();
           if (req.payload.size() != size)
               return malformed();
           return f(s.reader, req.payload, d);
       });
}

bool validTime(int hour, int minute, int second)
{
    return hour <= 23 && minute <= 59 && second <= 59;
}

bool validDate(int day, int month, int yearSince2000)
{
    // For example, 29, 2, 24 is valid because 2024 is a leap year, while 29, 2, 23 is not.
    return yearSince2000 <= 99 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysIn(month, 2000 + yearSince2000);
}

} // namespace devices_detail

void registerDeviceCommands(ReaderSimulator& sim)
{
    using namespace devices_detail;
    auto states = std::make_shared<States>();
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // Entries whose table has been freed are dropped first, so the map does not grow with
        // every simulator a test run creates.
        for (auto it = r.tables.begin(); it != r.tables.end();)
            it = it->second.expired() ? r.tables.erase(it) : std::next(it);
        // Only a weak reference is kept here. The handlers registered below hold the shared
        // owners.
        r.tables[&sim] = states;
    }
    registerReaderDevice(sim, states);
    registerInternalReaderDevice(sim, states);
    registerTimeStandardDevice(sim, states);
    registerRfidDevice(sim, states);
}

void withDeviceState(ReaderSimulator& sim, uint8_t address,
                     const std::function<void(Device&, DeviceState&)>& f)
{
    std::shared_ptr<devices_detail::States> states;
    {
        auto& r = devices_detail::registry();
        std::lock_guard lock(r.mutex);
        auto it = r.tables.find(&sim);
        if (it != r.tables.end())
            states = it->second.lock();
    }
    if (!states)
        return;
    // The local shared pointer keeps the table alive through the call. withDevice creates the
    // device if it is absent and runs f under the simulator's lock.
    sim.withDevice(address, [&](Device& d) { f(d, (*states)[address]); });
}

} // namespace readersim
