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
// Deadlines nest: a limited call that leads to another (a handler whose call
// reaches code that calls another handler) arms an inner deadline; the
// earlier of the two holds while it lasts, and the outer one is back when the
// inner ends. Script code only is counted: a loop inside one native function
// (a huge string.rep) is not interrupted. Coroutines inherit the hook from the
// thread that creates them; outside every deadline the hook removes itself.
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

class ScriptDeadline {
public:
    // Arms a deadline `seconds` from now for script code run on `L` (a main
    // thread) until this object goes.
    ScriptDeadline(lua_State* L, double seconds);
    // Restores the deadline that was current before, or removes the hook.
    ~ScriptDeadline();

    ScriptDeadline(const ScriptDeadline&) = delete;
    ScriptDeadline& operator=(const ScriptDeadline&) = delete;

    // The deadline in force: plain data, so a longjmp may cross its users.
    struct State {
        bool active = false;
        double at = 0.0;       // seconds on the monotonic clock
        double seconds = 0.0;  // the limit that gives `at`, for the message
    };

private:
    lua_State* L_;
    State outer_;
};

#endif  // ZARVOK_ENGINE_SCRIPT_SCRIPT_DEADLINE_H
