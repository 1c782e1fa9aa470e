#pragma once
// Undoes the terminal driver's marking of received bytes (PARMRK): a real
// 0xFF arrives doubled, and a byte received with a parity or framing error,
// or a break, arrives as FF 00 x.
#include <cstdint>

namespace platform {

class ParmrkDecoder {
public:
    enum class Out { None, Byte, ErrorByte };

    // Feeds one byte from the driver; returns what it completes.
    Out feed(uint8_t in, uint8_t& out)
    {
        switch (state_) {
        case State::Plain:
            if (in == 0xFF) {
                state_ = State::SawFF;
                return Out::None;
            }
            out = in;
            return Out::Byte;
        case State::SawFF:
            if (in == 0x00) {
                state_ = State::Marked;
                return Out::None;
            }
            state_ = State::Plain;
            // FF FF is one 0xFF; anything else after FF cannot come from the
            // driver, so the FF is taken as it stands and `in` is lost to it.
            out = 0xFF;
            return in == 0xFF ? Out::Byte : Out::ErrorByte;
        case State::Marked:
            state_ = State::Plain;
            out = in;
            return Out::ErrorByte;
        }
        return Out::None;
    }
    void reset() { state_ = State::Plain; }

private:
    enum class State { Plain, SawFF, Marked };
    State state_ = State::Plain;
};

} // namespace platform
