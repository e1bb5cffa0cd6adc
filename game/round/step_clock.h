// The round's fixed step: frames hand over their time, and the round, the
// timers and the scripts' "update" event advance in steps of kStep seconds,
// as many as the frames' time holds. So a round plays the same at any frame
// rate, and a replay plays it again step by step.
#ifndef ZARVOK_GAME_STEP_CLOCK_H
#define ZARVOK_GAME_STEP_CLOCK_H

// Steps a second, and the length of one in seconds. At 60 frames a second
// each frame is one step, as the round was before it had steps of its own.
constexpr int kStepsPerSecond = 60;
constexpr double kStepSeconds = 1.0 / kStepsPerSecond;
constexpr float kStep = static_cast<float>(kStepSeconds);

class StepClock {
public:
    // The longest time one frame counts for, in seconds: the rest of a
    // longer frame (the process stopped, the window dragged) is dropped.
    static constexpr float kLongestFrame = 0.1f;

    // Counts a frame of `seconds` (kLongestFrame at most, times `speed` for
    // a replay watched faster) and returns the whole steps now due. A frame
    // within a fifth of a step of a whole number of steps counts as that
    // number, the difference carried to the next frame: at 60 frames a
    // second every frame is one step however the frames jitter.
    int Take(float seconds, float speed = 1.0f);
    // Forgets the time carried over (a paused round starts again from a
    // whole step).
    void Drop() { carried_ = 0.0; }

private:
    // Time counted and not yet stepped, in steps; may be a little below 0.
    double carried_ = 0.0;
};

#endif  // ZARVOK_GAME_STEP_CLOCK_H
