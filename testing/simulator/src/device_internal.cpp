// The internal reader at address 255 and the card in it (commands 33, 64,
// 65, 67..75).
#include <algorithm>

#include "reader_sim/commands.h"
#include "reader_sim/devices.h"

namespace readersim::devices_detail {

namespace {

// Only this address gets answers from the handlers registered in this file.
constexpr uint8_t kInternal = 255;
// The high bit of the card type marks a blocked card. Command 71 sets it and 72 clears it. While
// it is set, writes are refused.
constexpr uint8_t kBlocked = 0x80;

// What a command needs from the card in the reader before its handler may run.
enum class Needs { Nothing, Card, WritableCard };

// The checks run in a fixed order: address, then exact payload size, then a card present
// (cardState 0 gives NoCard), then for writes the blocked bit. So a wrong-sized request to a
// reader with no card reports Malformed, not NoCard.
void internal(ReaderSimulator& sim, const StatesPtr& states, uint8_t code, size_t size, Needs needs,
              std::function<Reply(InternalReaderState&, const Bytes&, Device&, States&)> f)
{
    on(sim, states, code,
       [size, needs, f = std::move(f)](ReaderSimulator&, Device& d, DeviceState& s,
                                       States& all, const Request& req) {
           if (d.address != kInternal)
               return Reply::none();
           if (req.payload.size() != size)
               return Reply::deviceError(deverr::Malformed);
           InternalReaderState& in = s.internal;
           if (needs != Needs::Nothing && in.cardState == 0)
               return Reply::deviceError(deverr::NoCard);
           if (needs == Needs::WritableCard && (in.type & kBlocked))
               return Reply::deviceError(deverr::CardBlocked);
           return f(in, req.payload, d, all);
       });
}

// The first seven payload bytes, starting with the date, identify a card record. Command 73 adds
// the record, 74 removes it, and 75 sets its change byte from p[7].
Reply recordCommand(InternalReaderState& in, const Bytes& p, uint8_t code)
{
    // The date is checked before any lookup, so a bad date never changes the records.
    if (!validDate(p[0], p[1], p[2]))
        return Reply::deviceError(deverr::BadDate);
    const Bytes fields(p.begin(), p.begin() + 7);
    // Only the first match is found. Records stay unique because 73 never adds one that is already
    // there.
    auto it = std::find_if(in.records.begin(), in.records.end(),
                           [&](const CardRecord& r) { return r.fields == fields; });
    switch (code) {
    case 73:  // the record is there afterwards, however often it was sent
        if (it == in.records.end())
            in.records.push_back({fields, 0});
        return ok();
    case 74:  // and gone afterwards
        if (it != in.records.end())
            in.records.erase(it);
        return ok();
    // Only command 75 reaches this branch, since it is the only other code registered with this
    // function. Changing a record that does not exist is a device error.
    default:
        if (it == in.records.end())
            return Reply::deviceError(deverr::NoSuchRecord);
        it->change = p[7];
        return ok();
    }
}

} // namespace

void registerInternalReaderDevice(ReaderSimulator& sim, const StatesPtr& st)
{
    // 33: whichever reader stood in for the internal reader stops.
    internal(sim, st, 33, 0, Needs::Nothing,
             [](InternalReaderState&, const Bytes&, Device&, States& all) {
                 // The flag is cleared in every device state in the map, not just in one reader's.
                 for (auto& [address, s] : all)
                     s.reader.emulatesInternal = false;
                 return ok();
             });
    internal(sim, st, 64, 0, Needs::Nothing,
             [](InternalReaderState& in, const Bytes&, Device&, States&) {
                 // This needs no card, so a caller can ask for the card state before anything
                 // else.
                 return Reply::data({in.cardState});
             });
    internal(sim, st, 65, 0, Needs::Card,
             [](InternalReaderState& in, const Bytes&, Device& d, States&) {
                 // The counter override wins when it is set. With no override and 12 bytes of card
                 // memory, the count is 12.
                 const uint16_t bytes =
                     d.cardCounter.value_or(static_cast<uint16_t>(d.cardMemory.size()));
                 // The system number, card number and byte count each go low byte first. Then
                 // comes the type byte, blocked bit included, followed by the surname and first
                 // name arrays.
                 Bytes data{static_cast<uint8_t>(in.systemNumber),
                            static_cast<uint8_t>(in.systemNumber >> 8),
                            static_cast<uint8_t>(d.cardNumber),
                            static_cast<uint8_t>(d.cardNumber >> 8),
                            static_cast<uint8_t>(bytes),
                            static_cast<uint8_t>(bytes >> 8),
                            in.type};
                 data.insert(data.end(), in.surname.begin(), in.surname.end());
                 data.insert(data.end(), in.firstName.begin(), in.firstName.end());
                 return Reply::data(std::move(data));
             });
    internal(sim, st, 67, 0, Needs::WritableCard,
             [](InternalReaderState&, const Bytes&, Device& d, States&) {
                 // This empties the card's memory and counter but keeps its numbers, type, names
                 // and records.
                 d.cardMemory.clear();
                 d.cardCounter.reset();
                 return ok();
             });
    // 68 formats the card for a system and a card number.
    internal(sim, st, 68, 5, Needs::Card,
             [](InternalReaderState& in, const Bytes& p, Device& d, States&) {
                 // This needs only a card, not a writable one, so it works on a blocked card. The
                 // new type byte from p[4] decides whether the card stays blocked.
                 in.systemNumber = word(p, 0);
                 d.cardNumber = word(p, 2);
                 in.type = p[4];
                 in.surname.fill(0);
                 in.firstName.fill(0);
                 in.records.clear();
                 d.cardMemory.clear();
                 d.cardCounter.reset();
                 return ok();
             });
    internal(sim, st, 69, 30, Needs::WritableCard,
             [](InternalReaderState& in, const Bytes& p, Device&, States&) {
                 // The wrapper fixes the payload at 30 bytes. They are copied over the surname in
                 // order, with no terminator added.
                 std::copy(p.begin(), p.end(), in.surname.begin());
                 return ok();
             });
    internal(sim, st, 70, 16, Needs::WritableCard,
             [](InternalReaderState& in, const Bytes& p, Device&, States&) {
                 std::copy(p.begin(), p.end(), in.firstName.begin());
                 return ok();
             });
    internal(sim, st, 71, 0, Needs::Card,
             [](InternalReaderState& in, const Bytes&, Device&, States&) {
                 in.type |= kBlocked;
                 return ok();
             });
    internal(sim, st, 72, 0, Needs::Card,
             [](InternalReaderState& in, const Bytes&, Device&, States&) {
                 in.type &= static_cast<uint8_t>(~kBlocked);
                 return ok();
             });
    // Commands 73 and 74 carry the seven identifying bytes. Command 75 also carries the new change
    // byte.
    for (uint8_t code : {uint8_t(73), uint8_t(74), uint8_t(75)}) {
        internal(sim, st, code, code == 75 ? 8 : 7, Needs::WritableCard,
                 [code](InternalReaderState& in, const Bytes& p, Device&, States&) {
                     return recordCommand(in, p, code);
                 });
    }
}

} // namespace readersim::devices_detail
