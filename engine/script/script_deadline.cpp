#include "engine/script/script_deadline.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "util/never_destroyed.h"
#include "util/report.h"

namespace {

// The deadline in force; main thread only.
ScriptDeadline::State gCurrent;

// What the watcher thread reads and the main thread writes, under `mutex`.
// The watcher only ever sets hooks (lua_sethook may be called from another
// thread or a signal handler: it writes four fields and allocates nothing);
// the main thread's own hook changes take the same lock, so the two never
// interleave.
struct Watch {
    std::mutex mutex;
    std::condition_variable wake;
    bool started = false;
    lua_State* main = nullptr;     // the thread of the deadline in force
    lua_State* running = nullptr;  // the coroutine being resumed, if any
    bool armed = false;            // a deadline is in force
    double at = 0.0;               // ... and passes then
    bool kicked = false;           // ... and the watcher has set the count-1 hook
    double armedSince = 0.0;       // when the outermost deadline was armed
    bool frameOpen = false;
    double frameBegan = 0.0;
    double watchdogSeconds = kWatchdogSeconds;
    char label[256] = "";  // the call of the outermost deadline
    bool closing = false;  // a ScriptCloseBound is in force
    double closeBy = 0.0;  // ... and ends the game then
    double closeSeconds = 0.0;
    char closeLabel[128] = "";
    // When the watcher wakes next on its own: a change that needs it earlier
    // wakes it, any other it sees then (a handler call costs no wake-up).
    double sleepsUntil = 0.0;
};

// Wakes the watcher when something is due before it wakes on its own; call
// with the lock held.
void WakeBy(Watch& watch, double due) {
    if (due < watch.sleepsUntil) {
        watch.wake.notify_one();
    }
}

Watch& TheWatch() {
    static util::NeverDestroyed<Watch> watch;
    return watch.Get();
}

// Set by the watcher when a frame has run past the watchdog's period: the
// hook then ends the game where the script is.
std::atomic<bool> gWatchdogFired{false};

// The frame budget; main thread only.
struct FrameBudget {
    bool open = false;
    double used = 0.0;
    double budget = kFrameBudgetSeconds;
    bool skipped = false;
};
FrameBudget gFrame;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Hook(lua_State* L, lua_Debug* event);

// Sets the count-1 hook from the watcher thread while the main thread may be
// running script code on the same state. Why this is sound: lua_sethook only
// stores four plain fields of the lua_State (hook, mask, base count, count)
// and allocates nothing; Lua 5.1 documents it as callable asynchronously (its
// stand-alone interpreter calls it from a signal handler to stop a script).
// The interpreter reads the fields between instructions without a lock, so
// under the C++ memory model this is a race a thread checker reports; on the
// platforms we build for each field is one aligned word store, and a reader
// that sees some fields new and others old only checks the clock at another
// instruction: the hook itself decides from the clock and the deadline (main
// thread data), never from the fields, so the worst outcome is a stop one
// check later. Every other hook change (the main thread's own) takes `mutex`,
// so the watcher's writes never interleave with them.
void Kick(Watch& watch) {
    if (watch.main != nullptr) {
        lua_sethook(watch.main, Hook, LUA_MASKCOUNT, 1);
    }
    if (watch.running != nullptr) {
        lua_sethook(watch.running, Hook, LUA_MASKCOUNT, 1);
    }
}

// The watchdog's last word when the hook could not run (hooks are off in a
// finaliser, or the main thread is inside one native call). Written straight
// to standard error: the main thread may be inside the message path itself.
[[noreturn]] void WatchdogExit(const Watch& watch, double seconds) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "zarvok: stopped: a frame did not finish %g s after it began; %s%s\n", seconds,
                  watch.label[0] != '\0' ? "it was held by " : "no script call was running",
                  watch.label);
    const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
    _exit(1);
}

// The watcher thread: sleeps until the deadline in force or the watchdog's
// time, whichever comes first.
void WatchLoop() {
    Watch& watch = TheWatch();
    std::unique_lock<std::mutex> lock(watch.mutex);
    double dogKickedAt = -1.0;
    for (;;) {
        const double now = Now();
        double wake = std::numeric_limits<double>::infinity();
        if (watch.armed && !watch.kicked) {
            if (now >= watch.at) {
                Kick(watch);
                watch.kicked = true;
            } else {
                wake = std::min(wake, watch.at);
            }
        }
        double since = std::numeric_limits<double>::infinity();
        if (watch.frameOpen) {
            since = watch.frameBegan;
        }
        if (watch.armed) {
            since = std::min(since, watch.armedSince);
        }
        if (since != std::numeric_limits<double>::infinity()) {
            const double due = since + watch.watchdogSeconds;
            if (now < due) {
                dogKickedAt = -1.0;
                wake = std::min(wake, due);
            } else if (dogKickedAt < 0.0) {
                // Let the hook end the game where the script is, with its
                // file and line; if it cannot run, say what is known.
                gWatchdogFired = true;
                Kick(watch);
                dogKickedAt = now;
                wake = std::min(wake, now + 0.5);
            } else if (now >= dogKickedAt + 0.5) {
                WatchdogExit(watch, watch.watchdogSeconds);
            } else {
                wake = std::min(wake, dogKickedAt + 0.5);
            }
        } else {
            dogKickedAt = -1.0;
        }
        if (watch.closing) {
            if (now >= watch.closeBy) {
                char text[256];
                std::snprintf(text, sizeof text,
                              "zarvok: stopped: %s took longer than %g s; the game ends\n",
                              watch.closeLabel, watch.closeSeconds);
                const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
                (void)ignored;
                _exit(1);
            }
            wake = std::min(wake, watch.closeBy);
        }
        watch.sleepsUntil = wake;
        if (wake == std::numeric_limits<double>::infinity()) {
            watch.wake.wait(lock);
        } else {
            watch.wake.wait_for(lock, std::chrono::duration<double>(wake - now));
        }
    }
}

// Starts the watcher on first use; call with the lock held.
void StartWatcher(Watch& watch) {
    if (watch.started) {
        return;
    }
    watch.started = true;
    std::thread(WatchLoop).detach();
}

void SetHook(lua_State* L, lua_Hook hook, int mask, int count) {
    Watch& watch = TheWatch();
    watch.mutex.lock();
    lua_sethook(L, hook, mask, count);
    watch.mutex.unlock();
}

// Ends the game from the hook: the watchdog fired while script code runs.
[[noreturn]] void WatchdogStop(lua_State* L) {
    Watch& watch = TheWatch();
    char where[LUA_IDSIZE + 24] = "";
    lua_Debug frame;
    for (int level = 0; lua_getstack(L, level, &frame) != 0; ++level) {
        if (lua_getinfo(L, "Sl", &frame) != 0 && frame.currentline > 0) {
            std::snprintf(where, sizeof where, " at %s:%d", frame.short_src, frame.currentline);
            break;
        }
    }
    char label[256];
    watch.mutex.lock();
    std::snprintf(label, sizeof label, "%s", watch.label);
    const double seconds = watch.watchdogSeconds;
    watch.mutex.unlock();
    char text[640];
    std::snprintf(text, sizeof text, "stopped: a frame did not finish %g s after it began; %s%s%s",
                  seconds, label[0] != '\0' ? "it was held by " : "it was held by script code",
                  label, where);
    util::ReportOnce(text);
    std::fflush(nullptr);
    _exit(1);
}

// The count hook. Raises the time-limit error once the deadline has passed;
// uses no C++ object with a destructor, as it leaves by longjmp.
void Hook(lua_State* L, lua_Debug* /*event*/) {
    if (gWatchdogFired) {
        WatchdogStop(L);
    }
    if (!gCurrent.active) {
        SetHook(L, nullptr, 0, 0);
        return;
    }
    if (Now() < gCurrent.at) {
        if (lua_gethookcount(L) != kHookInstructions) {
            // Back to the sparse count, unless the watcher has just asked
            // for the next instruction.
            Watch& watch = TheWatch();
            watch.mutex.lock();
            if (!watch.kicked) {
                lua_sethook(L, Hook, LUA_MASKCOUNT, kHookInstructions);
            }
            watch.mutex.unlock();
        }
        return;
    }
    SetHook(L, Hook, LUA_MASKCOUNT, 1);
    char where[LUA_IDSIZE + 24] = "";
    lua_Debug frame;
    if (lua_getstack(L, 0, &frame) != 0 && lua_getinfo(L, "Sl", &frame) != 0 &&
        frame.currentline > 0) {
        std::snprintf(where, sizeof where, "%s:%d: ", frame.short_src, frame.currentline);
    }
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g s", gCurrent.seconds);
    lua_pushfstring(L, "%sstopped: ran longer than the time limit of %s", where, limit);
    lua_error(L);
}

// Hands the deadline in force to the watcher; call with the lock held.
void Publish(Watch& watch) {
    watch.armed = gCurrent.active;
    watch.at = gCurrent.at;
    watch.kicked = false;
    if (gCurrent.active) {
        watch.main = gCurrent.L;
        WakeBy(watch, std::min(watch.at, watch.armedSince + watch.watchdogSeconds));
    }
}

}  // namespace

ScriptDeadline::ScriptDeadline(lua_State* L, double seconds, const char* label) : L_(L) {
    outer_ = gCurrent;
    const double now = Now();
    const double at = now + seconds;
    if (!gCurrent.active || at < gCurrent.at) {
        gCurrent.at = at;
        gCurrent.seconds = seconds;
    }
    gCurrent.active = true;
    gCurrent.L = L;
    Watch& watch = TheWatch();
    watch.mutex.lock();
    StartWatcher(watch);
    if (!outer_.active) {
        watch.armedSince = now;
        std::snprintf(watch.label, sizeof watch.label, "%s", label != nullptr ? label : "");
    }
    Publish(watch);
    lua_sethook(L_, Hook, LUA_MASKCOUNT, kHookInstructions);
    watch.mutex.unlock();
}

ScriptDeadline::~ScriptDeadline() {
    gCurrent = outer_;
    Watch& watch = TheWatch();
    watch.mutex.lock();
    Publish(watch);
    if (gCurrent.active) {
        // An outer deadline that has passed meanwhile stops the outer call
        // at its next instruction.
        lua_sethook(L_, Hook, LUA_MASKCOUNT, Now() >= gCurrent.at ? 1 : kHookInstructions);
    } else {
        watch.label[0] = '\0';
        lua_sethook(L_, nullptr, 0, 0);
    }
    watch.mutex.unlock();
}

bool ScriptDeadlinePassed() {
    return gCurrent.active && Now() >= gCurrent.at;
}

lua_State* EnterCoroutine(lua_State* from, lua_State* co) {
    Watch& watch = TheWatch();
    watch.mutex.lock();
    lua_State* const previous = watch.running;
    watch.running = co;
    lua_sethook(co, lua_gethook(from), lua_gethookmask(from), lua_gethookcount(from));
    watch.mutex.unlock();
    return previous;
}

void LeaveCoroutine(lua_State* previous) {
    Watch& watch = TheWatch();
    watch.mutex.lock();
    watch.running = previous;
    watch.mutex.unlock();
}

void BeginScriptFrame() {
    gFrame.open = true;
    gFrame.used = 0.0;
    gFrame.skipped = false;
    Watch& watch = TheWatch();
    watch.mutex.lock();
    StartWatcher(watch);
    watch.frameOpen = true;
    watch.frameBegan = Now();
    WakeBy(watch, watch.frameBegan + watch.watchdogSeconds);
    watch.mutex.unlock();
}

void EndScriptFrame() {
    gFrame.open = false;
    Watch& watch = TheWatch();
    watch.mutex.lock();
    watch.frameOpen = false;
    watch.mutex.unlock();
}

bool ScriptFrameHasRoom() {
    return !gFrame.open || gFrame.used < gFrame.budget;
}

bool TakeFirstFrameSkip() {
    const bool first = !gFrame.skipped;
    gFrame.skipped = true;
    return first;
}

void ChargeScriptFrame(double seconds) {
    if (gFrame.open) {
        gFrame.used += seconds;
    }
}

double ScriptFrameBudgetSeconds() {
    return gFrame.budget;
}

void SetScriptFrameBudget(double seconds) {
    gFrame.budget = seconds;
}

void SetScriptWatchdogSeconds(double seconds) {
    Watch& watch = TheWatch();
    watch.mutex.lock();
    watch.watchdogSeconds = seconds;
    watch.wake.notify_one();
    watch.mutex.unlock();
}

double ScriptClockNow() {
    return Now();
}

ScriptCloseBound::ScriptCloseBound(lua_State* L, double seconds, const char* label) {
    Watch& watch = TheWatch();
    watch.mutex.lock();
    StartWatcher(watch);
    if (watch.main == L) {
        watch.main = nullptr;
    }
    watch.running = nullptr;
    watch.closing = true;
    watch.closeBy = Now() + seconds;
    watch.closeSeconds = seconds;
    std::snprintf(watch.closeLabel, sizeof watch.closeLabel, "%s", label);
    WakeBy(watch, watch.closeBy);
    watch.mutex.unlock();
}

ScriptCloseBound::~ScriptCloseBound() {
    Watch& watch = TheWatch();
    watch.mutex.lock();
    watch.closing = false;
    watch.mutex.unlock();
}
