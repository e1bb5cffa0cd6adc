/*
 * Plays a replay's round again with nothing drawn and sets what it came to against the result the
 * replay records, then words the outcome as one line. CheckReplay drives the world one fixed step
 * at a time, and DescribeCheck formats both results through Figures.
 */
#include "game/screens/replay_check.h"

#include <cstdio>

#include "engine/input/input_mgr.h"
#include "engine/script/script_deadline.h"
#include "game/round/step_clock.h"
#include "game/screens/world.h"

namespace {

std::string Figures(const ReplayResult& result) {
    char text[160];
    std::snprintf(text, sizeof text, "%.2f s survived (%lu steps), %d packets, %d bullets at most",
                  static_cast<double>(result.timeSurvived),
                  static_cast<unsigned long>(result.steps), result.packets, result.mostBullets);
    return text;
}

}  // namespace

ReplayCheck CheckReplay(World& world, const Replay& replay) {
    ReplayCheck check;
    // If the world will not watch this replay, the check stays unended and unmatched, so
    // DescribeCheck reports that the round did not end.
    if (!world.WatchReplay(replay)) {
        return check;
    }
    // The round gets a minute's worth of steps past its recorded end. A replay of 600 steps may
    // run 600 + 60 * kStepsPerSecond steps.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(replay.result.steps) + 60 * kStepsPerSecond;
    for (std::uint64_t step = 0; world.IsWatching() && step < limit; ++step) {
        // Each step is a frame of its own, under the scripts' time limits.
        BeginScriptFrame();
        world.Update(kStep);
        InputManager::GetInstance().ResetFrame();
        EndScriptFrame();
    }
    check.ended = !world.IsWatching();
    if (check.ended) {
        check.got = world.GetLastResult();
    }
    // A match needs both an ended round and a result equal to the recorded one.
    check.matches = check.ended && check.got == replay.result;
    return check;
}

std::string DescribeCheck(const ReplayCheck& check, const Replay& replay) {
    if (!check.ended) {
        return "the round did not end within a minute after the replay's end: does not match (" +
               Figures(replay.result) + " recorded)";
    }
    if (check.matches) {
        return Figures(check.got) + ": matches";
    }
    return Figures(check.got) + ": does not match (" + Figures(replay.result) + " recorded)";
}
