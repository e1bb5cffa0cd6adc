// Script functions run later: once after a delay (Game.After) or again and
// again (Game.Every), until cancelled (Game.Cancel).
//
// Timers count the time the game hands to AdvanceTimers, which it does once
// a step of its fixed step, except while a round is paused: a timer stands
// still meanwhile. Each due timer is called through the same call as every
// handler of the game's events (engine/script/script_callback), so it runs
// under the handler time limit and a failing timer is told once per place,
// with its file:line, and keeps its turn. A timer runs at most once a call:
// an Every timer whose period is shorter than the step runs once in it and
// is due again at the next. Timers made while timers run start counting at
// the next call; one cancelled before its turn does not run.
#ifndef ZARVOK_ENGINE_GAME_API_TIMERS_H
#define ZARVOK_ENGINE_GAME_API_TIMERS_H

#include <cstddef>

#include <lua.hpp>

class ScriptCallback;

// The shortest period of an Every timer, in seconds.
constexpr double kMinTimerPeriod = 0.001;

// Keeps `callback` (owned from here on) to run after `seconds`, and then
// every `period` seconds when `period` is above 0. Returns the timer's
// handle: a whole number above 0, never reused in the process.
double AddTimer(ScriptCallback* callback, double seconds, double period);
// Stops the timer `handle`; false when it is not waiting (it ran, was
// cancelled, or never was).
bool CancelTimer(double handle);
// Counts `dt` seconds and runs the timers that are then due, in the order
// they were made.
void AdvanceTimers(float dt);
// Timers still waiting.
int CountTimers();
// Timers kept now, those that ran and wait to be let go included; cheap.
std::size_t HeldTimers();
// The most timers scripts may have waiting at once: each holds its function
// and a few hundred bytes of the game's own memory beyond the script's.
inline constexpr std::size_t kMaxTimers = 100000;
// Forgets every timer (tests start each case without any).
void ClearTimers();

#endif  // ZARVOK_ENGINE_GAME_API_TIMERS_H
