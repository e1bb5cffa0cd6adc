// Time limits for script calls: a call that runs too long is stopped with a
// script error naming the file and line where it was.
//
// A ScriptDeadline arms a count hook on the interpreter's thread (checked
// every kHookInstructions instructions) that compares a monotonic clock with
// the deadline and, once it has passed, raises "<file>:<line>: stopped: ran
// longer than the time limit of <limit>". The error unwinds to the nearest
// protected call. After the deadline the hook runs at every instruction, so a
// script that catches the error with pcall is stopped again at its next
// instruction, and the error reaches the protected call of the game.
//
// The count bounds how late the check comes in instructions, not in time:
// one concatenation of a huge string is one instruction. So a watcher thread
// also sleeps until the deadline and then sets a hook that runs at the very
// next instruction (as the stand-alone interpreter stops a script on an
// interrupt), on the main thread and on the coroutine being resumed. A loop
// inside one native function (a huge string.rep) still runs to its end.
//
// Deadlines nest: a limited call that leads to another (a handler whose call
// reaches code that calls another handler) arms an inner deadline; the
// earlier of the two holds while it lasts, and the outer one is back when the
// inner ends. Coroutines get the hook when they are resumed (see
// engine/script/script_confine.h); outside every deadline the hook removes
// itself.
//
// Frames. Between BeginScriptFrame and EndScriptFrame (the game's frame loop)
// all handler calls share a frame budget of kFrameBudgetSeconds: once the
// handlers of a frame have used it, the rest of that frame's handlers are
// skipped. And a watchdog ends the game when a frame has not finished
// kWatchdogSeconds after it began: a script stuck where no hook can stop it
// (a finaliser, which runs with hooks off, or one slow native call) would
// otherwise hang the window for good. It tells which script call held the
// frame and where, then leaves with _exit(1): another thread cannot unwind
// the interpreter.
//
// Make a ScriptDeadline in the C++ frame that makes the protected call, never
// inside a protected body: a script error (a longjmp) must not skip its
// destructor, which restores the outer deadline. One deadline is current in
// the process at a time (the game runs one interpreter on one thread).
#ifndef ZARVOK_ENGINE_SCRIPT_SCRIPT_DEADLINE_H
#define ZARVOK_ENGINE_SCRIPT_SCRIPT_DEADLINE_H

#include <lua.hpp>

// The time limit of a start-up script (cfg.lua, load_res.lua), in seconds.
inline constexpr double kStartupScriptSeconds = 5.0;
// The time limit of one call of a handler (onClick or an event), in seconds.
inline constexpr double kHandlerSeconds = 0.25;
// How many instructions run between two looks at the clock.
inline constexpr int kHookInstructions = 10000;
// What all handler calls of one frame may use together, in seconds.
inline constexpr double kFrameBudgetSeconds = 0.5;
// How long closing the interpreter may take, finalisers included, in seconds.
inline constexpr double kCloseScriptSeconds = 2.0;
// How long a frame may last before the watchdog ends the game, in seconds.
inline constexpr double kWatchdogSeconds = 10.0;

class ScriptDeadline {
public:
    // Arms a deadline `seconds` from now for script code run on `L` (a main
    // thread) until this object goes. `label` (copied; may be null) names the
    // call for the watchdog's message: "onClick handler (menu.lua:12)".
    ScriptDeadline(lua_State* L, double seconds, const char* label = nullptr);
    // Restores the deadline that was current before, or removes the hook.
    ~ScriptDeadline();

    ScriptDeadline(const ScriptDeadline&) = delete;
    ScriptDeadline& operator=(const ScriptDeadline&) = delete;

    // The deadline in force: plain data, so a longjmp may cross its users.
    struct State {
        bool active = false;
        double at = 0.0;       // seconds on the monotonic clock
        double seconds = 0.0;  // the limit that gives `at`, for the message
        lua_State* L = nullptr;
    };

private:
    lua_State* L_;
    State outer_;
};

// The bound on closing an interpreter: from construction until it goes, the
// watcher ends the game (with a message naming `label`, _exit(1)) once
// `seconds` have passed. Nothing can stop script code inside lua_close
// (finalisers run with hooks off), so this only makes sure the game ends.
// The watcher forgets `L`: it no longer sets hooks on a state being closed.
class ScriptCloseBound {
public:
    ScriptCloseBound(lua_State* L, double seconds, const char* label);
    ~ScriptCloseBound();

    ScriptCloseBound(const ScriptCloseBound&) = delete;
    ScriptCloseBound& operator=(const ScriptCloseBound&) = delete;
};

// True while a deadline is in force and has passed: the call under it is
// being stopped, and nothing of the script's own may run unbounded (a message
// handler given to xpcall is skipped).
bool ScriptDeadlinePassed();

// Sets on `co` (a coroutine about to be resumed from `from`) the hook `from`
// has, and makes it the thread the watcher stops at the deadline until
// LeaveCoroutine(`previous`). Returns the thread that was running before.
lua_State* EnterCoroutine(lua_State* from, lua_State* co);
void LeaveCoroutine(lua_State* previous);

// The frame loop: begins and ends one frame for the frame budget and the
// watchdog. Outside frames (start-up, tests) handler calls have no budget.
void BeginScriptFrame();
void EndScriptFrame();

// Whether the handlers of the current frame may still run; false once the
// frame's handler calls have used kFrameBudgetSeconds.
bool ScriptFrameHasRoom();
// True for the first handler skipped in the current frame, false for the
// rest: the first skip of a frame is told, the others follow from it.
bool TakeFirstFrameSkip();
// Counts `seconds` of handler time against the current frame's budget.
void ChargeScriptFrame(double seconds);

// The frame budget in force, in seconds.
double ScriptFrameBudgetSeconds();

// Seams for tests: the frame budget and the watchdog's period (seconds).
void SetScriptFrameBudget(double seconds);
void SetScriptWatchdogSeconds(double seconds);

// The monotonic clock the deadlines use, in seconds.
double ScriptClockNow();

#endif  // ZARVOK_ENGINE_SCRIPT_SCRIPT_DEADLINE_H
