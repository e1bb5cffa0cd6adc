// Events for scripts: Game.On(event, handler) and Game.Off(event, handler),
// and the dispatch the program fires them through.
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

#include "engine/script/script_callback.h"

// Events are known by name. The program declares the events its scripts may
// hear, each once, before its scripts run; messages list them in the order
// declared. The engine's own events, about the frame and the input, are
// declared by the same function under these names (their firing declares
// them too, when the program did not).
extern const char* const kFrameEvent;          // (dt) once a frame
extern const char* const kKeyPressedEvent;     // (key name, engine/input/key_names)
extern const char* const kKeyReleasedEvent;    // (key name)
extern const char* const kMousePressedEvent;   // (x, y, button name) in the picture
extern const char* const kMouseReleasedEvent;  // (x, y, button name)
extern const char* const kPadPressedEvent;     // (button number, pad number)
extern const char* const kPadReleasedEvent;    // (button number, pad number)

// The number of the event called `name`, declared now when it was not. The
// name must live as long as the program (a string literal).
int DeclareGameEvent(const char* name);
// The number of the event called `name`, or -1 when it was never declared.
int FindGameEvent(const char* name);
// How many events are declared; their numbers run from 0.
int GameEventCount();
// The name of the event numbered `event`.
const char* GameEventName(int event);

// Script functions, registered in the table "Game".
// Game.On(event, handler) -> true when added; false with a message for an
// unknown event name or a handler that is not a function.
int GameOn(lua_State* L);
// Game.Off(event, handler) -> true when the handler was there and is removed
// (the earliest, when it was added more than once).
int GameOff(lua_State* L);

// Firing. Each does nothing quickly when the event has no handler.
// Calls every handler of the event numbered `event` with `args`; true when
// one of them returned true. Every handler hears it, whatever the others
// answered.
bool FireGameEvent(int event, const HandlerArg* args, int count);
void FireFrame(float dt);
// A key went down (`pressed`) or up; `key` is an sf::Keyboard::Key value.
void FireKey(int key, bool pressed);
// A mouse button (an sf::Mouse::Button value; "Left", "Right", "Middle",
// "XButton1", "XButton2") went down or up at (x, y) of the picture. The
// caller leaves out presses outside the picture.
void FireMouse(int button, bool pressed, int x, int y);
// A gamepad's button went down or up.
void FirePad(unsigned int pad, unsigned int button, bool pressed);

// The number of handlers of `event` still to be called at its next firing.
int CountGameEventHandlers(int event);
// Forgets every handler (tests start each case without any).
void ClearGameEvents();

#endif  // ZARVOK_ENGINE_GAME_API_GAME_EVENTS_H
