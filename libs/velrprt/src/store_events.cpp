/*
 * Adapts the event store's merge to the engine's EventSource, copying each merged event's minute,
 * card, type and reader.
 */
#include "eventstore/merge.h"
#include "velrprt/engine.h"

namespace velrprt {
namespace {

class StoreEvents : public EventSource {
public:
    eventstore::EventMerge merge;

    uint8_t next(MergedEvent& event, int32_t skip) override
    {
        eventstore::MergedEvent e;
        const uint8_t r = merge.nextLive(e, skip);
        if (r == kOk)
            event = MergedEvent{e.minute, e.card, e.type, e.reader};
        return r;
    }
};

} // namespace

uint8_t openStoreEvents(int32_t from, const uint8_t* mask, const VelProgress* progress,
                        std::unique_ptr<EventSource>& source)
{
    auto events = std::make_unique<StoreEvents>();
    eventstore::MergeOptions options;
    // Events are merged from the current directory, starting at from.
    options.dataDir = ".";
    options.from = from;
    options.readerMask = mask;
    options.progress = progress;
    options.aborted = [] { return abortRequested(); };
    const uint8_t r = events->merge.open(options);
    // source is set only when the merge opened with kOk; any other result leaves it as it was.
    if (r == kOk)
        source = std::move(events);
    return r;
}

} // namespace velrprt
