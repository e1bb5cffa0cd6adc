// The frame rate the window is paced at: the configured cap (kFrameLimit)
// while the game moves, and a lower idle rate while nothing needs it.
#ifndef ZARVOK_GAME_FRAME_PACING_H
#define ZARVOK_GAME_FRAME_PACING_H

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

#endif  // ZARVOK_GAME_FRAME_PACING_H
