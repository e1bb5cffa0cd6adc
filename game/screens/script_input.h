// The mouse and gamepad presses of the frame, told to scripts as the game's
// events "mousePressed", "mouseReleased", "padPressed" and "padReleased"
// (engine/game_api/game_events.h).
#ifndef ZARVOK_GAME_SCRIPT_INPUT_H
#define ZARVOK_GAME_SCRIPT_INPUT_H

// Fires an event for each edge the input manager kept this frame, in the
// order they came: mouse buttons in the picture's coordinates (a press or
// release in the bars of a resized window, outside the picture, is left
// out; one on a widget is told too), then pad buttons.
void FireMouseAndPadEvents();

#endif  // ZARVOK_GAME_SCRIPT_INPUT_H
