// The game's events for scripts: Game.On(event, handler) and
// Game.Off(event, handler), and the dispatch the game fires them through.
//
// Each event keeps its handlers in the order they were added; firing an event
// calls each with the event's arguments, through the same call as a click
// handler (engine/script/script_callback): an error is reported once per place with
// its file:line and the game goes on. A handler added while the event is
// being fired runs from the next firing; one removed before its turn does not
// run.
#ifndef ZARVOK_ENGINE_GAME_API_GAME_EVENTS_H
#define ZARVOK_ENGINE_GAME_API_GAME_EVENTS_H

#include <lua.hpp>

enum class GameEvent {
    Frame,            // (dt) once a frame, on every screen
    KeyPressed,       // (key name, engine/input/key_names)
    KeyReleased,      // (key name)
    Screen,           // (screen name) after the screen changed
    RoundStart,       // ()
    RoundEnd,         // (time survived, most bullets in flight, packets collected)
    PacketCollected,  // (packets collected so far in the round)
    PlayerHit,        // (the bullet's x, y) before the hit ends the round
    MousePressed,     // (x, y, button name) in the picture's coordinates
    MouseReleased,    // (x, y, button name)
    PadPressed,       // (button number, pad number)
    PadReleased,      // (button number, pad number)
    Language,         // (language, "zh" or "en") after the player chose another
};

constexpr int kGameEventCount = 13;

// "frame", "keyPressed", ...: the event's name for Game.On.
const char* GameEventName(GameEvent event);

// Script functions, registered in the table "Game".
// Game.On(event, handler) -> true when added; false with a message for an
// unknown event name or a handler that is not a function.
int GameOn(lua_State* L);
// Game.Off(event, handler) -> true when the handler was there and is removed
// (the earliest, when it was added more than once).
int GameOff(lua_State* L);

// Firing. Each does nothing quickly when the event has no handler.
void FireFrame(float dt);
// A key went down (`pressed`) or up; `key` is an sf::Keyboard::Key value.
void FireKey(int key, bool pressed);
void FireScreen(const char* screen);
void FireRoundStart();
void FireRoundEnd(double timeSurvived, int maxBullets, int packets);
void FirePacketCollected(int packets);
// A bullet at (x, y) hits the player: true when a handler returned true (the
// hit is absorbed). Every handler hears it, whatever the others answered.
bool FirePlayerHit(float x, float y);
// Whether "playerHit" has a handler: without one, a hit ends the round
// without a call.
bool HasPlayerHitHandlers();
// A mouse button (an sf::Mouse::Button value; "Left", "Right", "Middle",
// "XButton1", "XButton2") went down or up at (x, y) of the picture. The
// caller leaves out presses outside the picture.
void FireMouse(int button, bool pressed, int x, int y);
// A gamepad's button went down or up.
void FirePad(unsigned int pad, unsigned int button, bool pressed);
// The game's language changed to `language`.
void FireLanguage(const char* language);

// The number of handlers of `event` still to be called at its next firing.
int CountGameEventHandlers(GameEvent event);
// Forgets every handler (tests start each case without any).
void ClearGameEvents();

#endif  // ZARVOK_ENGINE_GAME_API_GAME_EVENTS_H
