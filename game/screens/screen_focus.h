// The title and fail screens without a mouse: Tab moves a visible focus over
// the buttons of the screen's interface (engine/ui/keyboard_focus) and the
// start key clicks the chosen one.
#ifndef ZARVOK_GAME_SCREEN_FOCUS_H
#define ZARVOK_GAME_SCREEN_FOCUS_H

#include <SFML/Graphics/RenderTarget.hpp>

#include "engine/ui/keyboard_focus.h"
#include "game/app/screen.h"

// Tab moves the focus on and Shift+Tab back, on the title and the fail
// screen. Nothing else moves it: the arrows and a pad's stick steer the
// figure, and a player still steering when the round ends reaches the fail
// screen with them pressed. While the focus shows, the frame's start key
// (Return, Space, a pad's first or start button) clicks the focused button
// instead of starting a round; a mouse button hides the focus. A start key
// never ends the game: when the focused button's click asks to quit, the
// request is withdrawn and the key starts a round as it would without the
// focus (a mouse click on such a button quits at once). Nothing shows until
// Tab moves it, so the screens look as they always did.
class ScreenFocus {
public:
    // One frame on `screen`: true when the frame's start key clicked the
    // focused button (the world then starts no round).
    bool Update(Screen screen);
    void Draw(Screen screen, sf::RenderTarget& target) const;
    // A new screen starts without a focus.
    void Hide() { focus_.Hide(); }
    bool IsShown() const { return focus_.IsShown(); }

private:
    KeyboardFocus focus_;
};

#endif  // ZARVOK_GAME_SCREEN_FOCUS_H
