/*
 * Keeps every timer in one process-wide registry, a vector in the order the timers were made.
 * AddTimer appends a timer with the next handle, and AdvanceTimers takes `dt` off each timer that
 * was there when it began. It runs the ones that are due, sets repeating ones going again and
 * marks one-shot ones done, then sweeps out the done ones and those whose callback is no longer
 * live. While AdvanceTimers runs, CancelTimer and ClearTimers only mark timers, because erasing
 * would shift the indices the loop walks.
 */
#include "engine/game_api/timers.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/script/script_callback.h"

namespace {

struct Timer {
    std::unique_ptr<ScriptCallback> callback;
    double handle = 0.0;
    double left = 0.0;    // seconds until it is due
    double period = 0.0;  // 0: runs once
    bool done = false;
};

struct Registry {
    std::vector<Timer> timers;
    double lastHandle = 0.0;
    // AdvanceTimers in progress: finished timers stay, marked, until it ends.
    bool running = false;
};

Registry& Timers() {
    static Registry registry;
    return registry;
}

void Sweep(std::vector<Timer>& timers) {
    timers.erase(
        std::remove_if(timers.begin(), timers.end(),
                       [](const Timer& timer) { return timer.done || !timer.callback->IsLive(); }),
        timers.end());
}

}  // namespace

double AddTimer(ScriptCallback* callback, double seconds, double period) {
    Registry& registry = Timers();
    Timer timer;
    timer.callback.reset(callback);
    // lastHandle only grows, and ClearTimers leaves it as it is, so the handles run 1, 2, 3 and no
    // number is handed out twice.
    timer.handle = ++registry.lastHandle;
    timer.left = seconds;
    timer.period = period;
    registry.timers.push_back(std::move(timer));
    return registry.lastHandle;
}

bool CancelTimer(double handle) {
    Registry& registry = Timers();
    for (Timer& timer : registry.timers) {
        // A timer whose callback is no longer live counts as not waiting, so cancelling it gives
        // false.
        if (timer.handle == handle && !timer.done && timer.callback->IsLive()) {
            timer.done = true;
            // Inside AdvanceTimers the entry stays, marked, and the sweep at its end removes it.
            if (!registry.running) {
                Sweep(registry.timers);
            }
            return true;
        }
    }
    return false;
}

void AdvanceTimers(float dt) {
    Registry& registry = Timers();
    // A nested call from inside a timer returns at once, so no time is counted twice.
    if (registry.timers.empty() || registry.running) {
        return;
    }
    registry.running = true;
    // Timers made by a timer come after `end`; the list may grow (and move)
    // under a call, so each turn looks its timer up again.
    const std::size_t end = registry.timers.size();
    for (std::size_t i = 0; i < end; ++i) {
        Timer* timer = &registry.timers[i];
        if (timer->done) {
            continue;
        }
        timer->left -= dt;
        if (timer->left > 0.0) {
            continue;
        }
        if (timer->period > 0.0) {
            // With period 0.5 and left -0.2 after `dt`, the next run is 0.3 away. An overshoot
            // beyond a whole period clamps to 0, so the timer is due at the next call and never
            // runs twice in one.
            timer->left = std::max(timer->left + timer->period, 0.0);
        } else {
            timer->done = true;
        }
        // The callback object lives on the heap, so it stays put when a new timer moves the
        // vector. No sweep can free it while `running` is set.
        ScriptCallback* callback = timer->callback.get();
        callback->CallWith(nullptr, 0);
    }
    registry.running = false;
    Sweep(registry.timers);
}

std::size_t HeldTimers() {
    return Timers().timers.size();
}

int CountTimers() {
    int count = 0;
    for (const Timer& timer : Timers().timers) {
        // Unlike HeldTimers, this leaves out timers that are marked but not yet swept.
        if (!timer.done && timer.callback->IsLive()) {
            ++count;
        }
    }
    return count;
}

void ClearTimers() {
    Registry& registry = Timers();
    // Clearing inside a run only marks, and the sweep at the end of AdvanceTimers drops them all.
    if (registry.running) {
        for (Timer& timer : registry.timers) {
            timer.done = true;
        }
    } else {
        registry.timers.clear();
    }
}
