// Event sources that can name the card of their next event before it is
// asked for, so a report can have that card's state at hand in time.
#pragma once
#include "velrprt/engine.h"

namespace velrprt {

class UpcomingCardSource : public EventSource {
public:
    // The card of the next event, or -1 when unknown or none is left. Only a
    // hint: the event may still be skipped.
    virtual int upcomingCard() const = 0;
};

} // namespace velrprt
