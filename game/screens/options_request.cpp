/*
 * A one-shot flag: RequestOptions sets it, and TakeOptionsRequest reads and clears it.
 */
#include "game/screens/options_request.h"

namespace {

bool gOptionsRequested = false;

}  // namespace

void RequestOptions() {
    gOptionsRequested = true;
}

bool TakeOptionsRequest() {
    const bool requested = gOptionsRequested;
    gOptionsRequested = false;
    return requested;
}
