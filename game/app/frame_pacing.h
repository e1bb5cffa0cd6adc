// The frame rate the window is paced at: the configured cap (kFrameLimit)
// while the game moves, a lower idle rate while nothing needs it, and no
// frames at all on a screen where nothing moves until something changes.
#ifndef ZARVOK_GAME_FRAME_PACING_H
#define ZARVOK_GAME_FRAME_PACING_H

#include <SFML/System/Time.hpp>
#include <SFML/Window/Window.hpp>

// Frames a second while idle: a paused round, a screen where nothing the
// player does moves, or a window without the keyboard focus. Enough for the
// overlays and for a prompt answer to the keys.
constexpr unsigned int kIdleFrameRate = 20;

// The limit for a cap of `configured` frames a second (0 for none): the cap
// itself while not `idle`; while idle, kIdleFrameRate unless the cap is
// lower already.
unsigned int PacedFrameLimit(unsigned int configured, bool idle);

// Once a frame: paces `window` at PacedFrameLimit(kFrameLimit, ...), idle
// while `idle` (World::IsIdle) or while the window lacks the keyboard focus
// (as the input manager heard from the window's events). Setting the limit
// costs nothing and a window made anew (F11) gets it again in its next frame.
// Returns the limit set.
unsigned int PaceFrames(sf::Window& window, bool idle);

// How the picture changes by itself from one frame to the next.
enum class Motion {
    // Something moves: every frame is drawn, paced as above.
    Moving,
    // Only a background runs on that the player does not steer (the round
    // behind the fail screen): drawn kSlowFrameRate times a second.
    Slow,
    // Nothing moves: drawn only after a change.
    Still,
};

// Pictures a second of a Motion::Slow screen.
constexpr unsigned int kSlowFrameRate = 4;
// The longest a slow or still screen waits for the window's next event
// before its next frame (which updates the game without drawing): the
// saved data, the pads and the round behind the fail screen go on at that
// rate.
const sf::Time kLongestEventWait = sf::milliseconds(50);
// A still screen is drawn again at least this often: a change nothing tells
// of (a window uncovered, which the window library does not report) shows
// within that time.
const sf::Time kStillRedraw = sf::seconds(1);
// After a change (window events, or something moving) a slow or still screen
// is drawn every frame for this long: what follows from a change a frame or
// a few later (a key's release answered the frame after its press, a sound's
// state, a script's answer) shows at once, not at the next redraw.
const sf::Time kSettleTime = sf::milliseconds(250);

// Decides, frame by frame, whether the frame is drawn and how long the loop
// waits for an event after it. A frame's picture is drawn before its update,
// so what an update changed shows in the next frame: after a frame with
// window events (a key, the pointer, the focus, a new size: everything the
// player does) or one in which something moved, the frames of the next
// kSettleTime are drawn.
// Times are those of one clock of the caller's, from any start.
class FramePacer {
public:
    // Whether the frame starting at `now` is drawn.
    bool Draws(sf::Time now);
    // After the frame's update: `motion` is the world's now (World::GetMotion),
    // `hadEvents` whether the frame handled window events, `tooltipIn` what
    // TooltipChangesIn says (seconds until a tooltip appears, 0 while it
    // fades in, negative when none is pending). Returns how long the loop may
    // wait for the window's next event before the next frame: zero while
    // something moves or a picture is due.
    sf::Time EndFrame(Motion motion, bool hadEvents, double tooltipIn, sf::Time now);

private:
    Motion before_ = Motion::Moving;
    bool drawNext_ = true;
    // When the next picture is due on a slow or still screen.
    sf::Time dueAt_;
    sf::Time lastDrawn_;
    // The last frame with events or something moving.
    sf::Time lastChange_;
};

#endif  // ZARVOK_GAME_FRAME_PACING_H
