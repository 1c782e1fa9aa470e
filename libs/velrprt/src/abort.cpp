#include "velrprt/results.h"

namespace velrprt {
namespace {
// Set from a cancel button that runs inside one of the engine's pumps, on
// the same thread.
bool abortFlagValue = false;
} // namespace

void requestAbort() { abortFlagValue = true; }
void clearAbort() { abortFlagValue = false; }
bool abortRequested() { return abortFlagValue; }

} // namespace velrprt
