#include "game/screens/screen_focus.h"

#include <SFML/Window/Keyboard.hpp>

#include "engine/game_api/quit_request.h"
#include "engine/input/input_mgr.h"
#include "engine/ui/screen_roots.h"

bool ScreenFocus::Update(Screen screen) {
    const UIWidget* root = ScreenRoots::GetInstance().Root(ScreenName(screen));
    if (root == nullptr || (screen != Screen::Title && screen != Screen::Fail)) {
        focus_.Hide();
        return false;
    }
    const InputManager& input = InputManager::GetInstance();
    if (!input.GetMouseEdges().empty()) {
        focus_.Hide();
    }
    if (input.IsKeyPressed(sf::Keyboard::Tab)) {
        const bool back =
            input.IsKeyDown(sf::Keyboard::LShift) || input.IsKeyDown(sf::Keyboard::RShift);
        focus_.Move(*root, back ? -1 : 1);
    }
    if (!focus_.IsShown() || !input.IsStartReleased()) {
        return false;
    }
    // The start key clicks the button; a button gone meanwhile (hidden by a
    // script) leaves the key to start a round.
    const bool quitBefore = IsQuitRequested();
    if (!focus_.Activate(*root)) {
        focus_.Hide();
        return false;
    }
    if (!quitBefore && IsQuitRequested()) {
        // The key that starts rounds does not end the game: the quit the
        // click asked for is withdrawn and the key starts a round.
        ClearQuitRequest();
        focus_.Hide();
        return false;
    }
    return true;
}

void ScreenFocus::Draw(Screen screen, sf::RenderTarget& target) const {
    const UIWidget* root = ScreenRoots::GetInstance().Root(ScreenName(screen));
    if (root != nullptr && focus_.IsShown()) {
        focus_.Draw(*root, target);
    }
}
