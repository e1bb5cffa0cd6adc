#include "game/screens/screen_focus.h"

#include <SFML/Window/Keyboard.hpp>

#include "engine/input/input_mgr.h"
#include "engine/ui/screen_roots.h"

namespace {

// A pad direction counts as pushed past half its travel.
constexpr float kPadPush = 0.5f;

int Sign(float value) {
    return value > kPadPush ? 1 : value < -kPadPush ? -1 : 0;
}

}  // namespace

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
    int step = 0;
    if (input.IsKeyPressed(sf::Keyboard::Tab)) {
        const bool back =
            input.IsKeyDown(sf::Keyboard::LShift) || input.IsKeyDown(sf::Keyboard::RShift);
        step = back ? -1 : 1;
    }
    const sf::Vector2f pad = input.GetPadDirection();
    const sf::Vector2i padNow(Sign(pad.x), Sign(pad.y));
    if (screen == Screen::Fail) {
        if (input.IsKeyPressed(sf::Keyboard::Right) || input.IsKeyPressed(sf::Keyboard::Down)) {
            step = 1;
        }
        if (input.IsKeyPressed(sf::Keyboard::Left) || input.IsKeyPressed(sf::Keyboard::Up)) {
            step = -1;
        }
        const int padStep = padNow.x != 0 && padNow.x != padBefore_.x   ? padNow.x
                            : padNow.y != 0 && padNow.y != padBefore_.y ? padNow.y
                                                                        : 0;
        if (padStep != 0) {
            step = padStep;
        }
    }
    padBefore_ = padNow;
    if (step != 0) {
        focus_.Move(*root, step);
    }
    if (focus_.IsShown() && input.IsStartReleased()) {
        // The start key clicks the button; a button gone meanwhile (hidden by
        // a script) leaves the key to start a round.
        const bool clicked = focus_.Activate(*root);
        if (!clicked) {
            focus_.Hide();
        }
        return clicked;
    }
    return false;
}

void ScreenFocus::Draw(Screen screen, sf::RenderTarget& target) const {
    const UIWidget* root = ScreenRoots::GetInstance().Root(ScreenName(screen));
    if (root != nullptr && focus_.IsShown()) {
        focus_.Draw(*root, target);
    }
}
