/*
 * Builds each round event's arguments as a small HandlerArg array, looks the event up by name with
 * DeclareGameEvent and passes both to FireGameEvent. Integer counts are widened to doubles for
 * handlers. FirePlayerHit passes back the dispatcher's answer, and HasPlayerHitHandlers only
 * counts handlers without firing.
 */
#include "game/round/round_events.h"

#include "engine/game_api/game_events.h"

const char* const kRoundStartEvent = "roundStart";
const char* const kRoundEndEvent = "roundEnd";
const char* const kPacketCollectedEvent = "packetCollected";
const char* const kPlayerHitEvent = "playerHit";
const char* const kUpdateEvent = "update";

void FireRoundStart() {
    FireGameEvent(DeclareGameEvent(kRoundStartEvent), nullptr, 0);
}

void FireRoundEnd(double timeSurvived, int maxBullets, int packets, bool cleared) {
    // Handlers get their arguments in this order: time, most bullets, packets, then cleared. The
    // integers are widened to doubles and cleared is passed as a flag.
    const HandlerArg args[] = {
        HandlerArg::Of(timeSurvived),
        HandlerArg::Of(static_cast<double>(maxBullets)),
        HandlerArg::Of(static_cast<double>(packets)),
        HandlerArg::Flag(cleared),
    };
    FireGameEvent(DeclareGameEvent(kRoundEndEvent), args, 4);
}

void FirePacketCollected(int packets, const char* kind) {
    // Without a kind the second value is left out: the handlers read nil.
    const HandlerArg args[] = {
        HandlerArg::Of(static_cast<double>(packets)),
        HandlerArg::Of(kind),
    };
    FireGameEvent(DeclareGameEvent(kPacketCollectedEvent), args, kind != nullptr ? 2 : 1);
}

void FireUpdate(float step) {
    // A single argument is passed by address, as an array of one.
    const HandlerArg arg = HandlerArg::Of(static_cast<double>(step));
    FireGameEvent(DeclareGameEvent(kUpdateEvent), &arg, 1);
}

bool FirePlayerHit(float x, float y) {
    const HandlerArg args[] = {
        HandlerArg::Of(static_cast<double>(x)),
        HandlerArg::Of(static_cast<double>(y)),
    };
    // The dispatcher's boolean is returned unchanged, so the caller can tell whether the hit was
    // absorbed.
    return FireGameEvent(DeclareGameEvent(kPlayerHitEvent), args, 2);
}

bool HasPlayerHitHandlers() {
    // Uses FindGameEvent instead of DeclareGameEvent, so it only looks the event up.
    return CountGameEventHandlers(FindGameEvent(kPlayerHitEvent)) > 0;
}
