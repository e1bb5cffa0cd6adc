/*
 * Declares in one pass every event scripts can hear, and fires the screen event with the new
 * screen's name as its only argument.
 */
#include "game/screens/script_events.h"

#include "engine/game_api/game_events.h"
#include "game/round/round_events.h"
#include "game/settings/language_choice.h"

const char* const kScreenEvent = "screen";

void DeclareScriptEvents() {
    const char* const events[] = {
        kFrameEvent,        kKeyPressedEvent,    kKeyReleasedEvent,     kScreenEvent,
        kRoundStartEvent,   kRoundEndEvent,      kPacketCollectedEvent, kPlayerHitEvent,
        kMousePressedEvent, kMouseReleasedEvent, kPadPressedEvent,      kPadReleasedEvent,
        kLanguageEvent,     kUpdateEvent,
    };
    for (const char* event : events) {
        DeclareGameEvent(event);
    }
}

void FireScreen(Screen screen) {
    const HandlerArg arg = HandlerArg::Of(ScreenName(screen));
    // DeclareGameEvent is called again only for what it returns, which FireGameEvent takes;
    // declaring an event twice changes nothing.
    FireGameEvent(DeclareGameEvent(kScreenEvent), &arg, 1);
}
