// The title and fail screens without a mouse: keys and a pad move a visible
// focus over the buttons of the screen's interface (engine/ui/keyboard_focus)
// and click the chosen one.
#ifndef ZARVOK_GAME_SCREEN_FOCUS_H
#define ZARVOK_GAME_SCREEN_FOCUS_H

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

#include "engine/ui/keyboard_focus.h"
#include "game/app/screen.h"

// Tab moves the focus on and Shift+Tab back, on the title and the fail
// screen; on the fail screen, where nothing the player does moves, the arrows
// and a pad's stick move it too (on the title screen they move the figure).
// While the focus shows, the frame's start key (Return, Space, a pad's first
// or start button) clicks the focused button instead of starting a round; a
// mouse button hides the focus. Nothing shows until a key moves it, so the
// screens look as they always did.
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
    // The pad's direction in the last frame, for its edges.
    sf::Vector2i padBefore_;
};

#endif  // ZARVOK_GAME_SCREEN_FOCUS_H
