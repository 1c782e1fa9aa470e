// The time standard at address 254 (commands 80..92). An update (91) sets
// the clock of every reader in its table that is on the line at once and
// notes the ones it could not reach.
#include <algorithm>

#include "reader_sim/commands.h"
#include "reader_sim/devices.h"

namespace readersim::devices_detail {

namespace {

// Only this address gets answers from the handlers registered in this file.
constexpr uint8_t kTimeStandard = 254;

// Wraps a clock handler. For any address but the time standard it returns Reply::none. A payload
// of any length other than `size` gets a Malformed device error before `f` runs. Otherwise `f`
// gets the standard's clock state and the whole state map, so an update can change other readers
// too.
void standard(ReaderSimulator& sim, const StatesPtr& states, uint8_t code, size_t size,
              std::function<Reply(TimeStandardState&, const Bytes&, ReaderSimulator&, States&)> f)
{
    on(sim, states, code,
       [size, f = std::move(f)](ReaderSimulator& s, Device& d, DeviceState& ds, States& all,
                                const Request& req) {
           if (d.address != kTimeStandard)
               return Reply::none();
           if (req.payload.size() != size)
               return Reply::deviceError(deverr::Malformed);
           return f(ds.clock, req.payload, s, all);
       });
}

} // namespace

void registerTimeStandardDevice(ReaderSimulator& sim, const StatesPtr& st)
{
    standard(sim, st, 80, 3, [](TimeStandardState& c, const Bytes& p, ReaderSimulator&, States&) {
        // The payload runs second, minute, hour, so 30, 15, 8 sets 08:15:30. The check takes the
        // bytes in the reverse order, and a failed check stores nothing.
        if (!validTime(p[2], p[1], p[0]))
            return Reply::deviceError(deverr::BadTime);
        c.second = p[0];
        c.minute = p[1];
        c.hour = p[2];
        return ok();
    });
    standard(sim, st, 81, 0, [](TimeStandardState& c, const Bytes&, ReaderSimulator&, States&) {
        // Reads back in the same order that command 80 writes.
        return Reply::data({c.second, c.minute, c.hour});
    });
    standard(sim, st, 82, 3, [](TimeStandardState& c, const Bytes& p, ReaderSimulator&, States&) {
        // The date comes as day, month, year, one byte each, and is stored only if the check
        // passes.
        if (!validDate(p[0], p[1], p[2]))
            return Reply::deviceError(deverr::BadDate);
        c.day = p[0];
        c.month = p[1];
        c.year = p[2];
        return ok();
    });
    standard(sim, st, 83, 0, [](TimeStandardState& c, const Bytes&, ReaderSimulator&, States&) {
        return Reply::data({c.day, c.month, c.year});
    });
    standard(sim, st, 84, 1, [](TimeStandardState& c, const Bytes& p, ReaderSimulator&, States&) {
        // The configuration byte is stored as it comes, with no check.
        c.config = p[0];
        return ok();
    });
    standard(sim, st, 85, 0, [](TimeStandardState& c, const Bytes&, ReaderSimulator&, States&) {
        return Reply::data({c.config});
    });
    standard(sim, st, 86, 2, [](TimeStandardState& c, const Bytes& p, ReaderSimulator&, States&) {
        // The activation time comes as minute, hour. It is checked as a time with second 0.
        if (!validTime(p[1], p[0], 0))
            return Reply::deviceError(deverr::BadTime);
        c.actMinute = p[0];
        c.actHour = p[1];
        return ok();
    });
    standard(sim, st, 87, 0, [](TimeStandardState& c, const Bytes&, ReaderSimulator&, States&) {
        return Reply::data({c.actMinute, c.actHour});
    });
    standard(sim, st, 88, 32, [](TimeStandardState& c, const Bytes& p, ReaderSimulator&, States&) {
        // The wrapper has already required exactly 32 bytes. Command 91 reads this table as one
        // bit per reader address through readerBit.
        std::copy(p.begin(), p.end(), c.actTable.begin());
        return ok();
    });
    standard(sim, st, 89, 0, [](TimeStandardState& c, const Bytes&, ReaderSimulator&, States&) {
        return Reply::data(Bytes(c.actTable.begin(), c.actTable.end()));
    });
    standard(sim, st, 90, 0, [](TimeStandardState& c, const Bytes&, ReaderSimulator&, States&) {
        // The status bytes come first, then the table of readers that the last update (91) could
        // not reach.
        Bytes data(c.status.begin(), c.status.end());
        data.insert(data.end(), c.notUpdated.begin(), c.notUpdated.end());
        return Reply::data(std::move(data));
    });
    standard(sim, st, 91, 0, [](TimeStandardState& c, const Bytes&, ReaderSimulator& s, States& all) {
        ++c.updates;
        // The table is cleared first, so after an update it lists only the readers this update
        // missed.
        c.notUpdated.fill(0);
        // Only addresses 1..250 are walked, so bits for the time standard or the internal reader
        // are never acted on.
        for (int n = 1; n <= 250; ++n) {
            if (!readerBit(c.actTable, n))
                continue;
            const auto address = static_cast<uint8_t>(n);
            // Suppose the table has bits 3 and 7 set and only reader 3 is on the line. Reader 3
            // gets the clock. Bit 7 is set in notUpdated, and command 90 then reports it.
            if (!s.findDevice(address)) {
                setReaderBit(c.notUpdated, n, true);
                continue;
            }
            // The reader gets the standard's full time and date at once, not just the time.
            ReaderSettings& r = all[address].reader;
            r.hour = c.hour;
            r.minute = c.minute;
            r.second = c.second;
            r.day = c.day;
            r.month = c.month;
            r.year = c.year;
        }
        return ok();
    });
    standard(sim, st, 92, 0, [](TimeStandardState& c, const Bytes&, ReaderSimulator&, States&) {
        // Command 92 only counts breaks; nothing else in the clock changes.
        ++c.breaks;
        return ok();
    });
}

} // namespace readersim::devices_detail
