/*
 * One flag: RequestQuit sets it, IsQuitRequested reads it without clearing, ClearQuitRequest
 * resets it.
 */
#include "engine/game_api/quit_request.h"

namespace {

bool gQuitRequested = false;

}  // namespace

void RequestQuit() {
    gQuitRequested = true;
}

bool IsQuitRequested() {
    return gQuitRequested;
}

void ClearQuitRequest() {
    gQuitRequested = false;
}
