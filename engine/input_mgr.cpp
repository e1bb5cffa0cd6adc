/*
 * Builds InputManager's keyboard and mouse state from window events. OnEvent keeps held flags and
 * sets the pressed or released flags only on a real change, and frameKeys_ collects key edges in
 * order with no limit. ResetFrame clears the per-frame part once a frame. ResetAll clears held
 * state too; it runs at construction and when focus is lost.
 */
#include "engine/input_mgr.h"

#include <algorithm>
#include <iterator>

InputManager::InputManager() {
    // The flag arrays have no initialisers, so this call gives them their first values.
    ResetAll();
}

void InputManager::OnEvent(const sf::Event& event) {
    switch (event.type) {
        case sf::Event::KeyPressed: {
            const int k = event.key.code;
            if (ValidKey(k)) {
                // The flag is set from the held state before the update: an auto-repeat while held
                // writes false and adds no edge, so holding a key yields one edge.
                keyPressed_[k] = !keyDown_[k];
                if (!keyDown_[k]) {
                    frameKeys_.push_back({k, true});
                }
                keyDown_[k] = true;
            }
            break;
        }
        case sf::Event::KeyReleased: {
            const int k = event.key.code;
            if (ValidKey(k)) {
                // A release counts only for a key seen down; a key held across a focus loss gives
                // none.
                keyReleased_[k] = keyDown_[k];
                if (keyDown_[k]) {
                    frameKeys_.push_back({k, false});
                }
                keyDown_[k] = false;
            }
            break;
        }
        case sf::Event::MouseButtonPressed: {
            const int b = event.mouseButton.button;
            if (ValidButton(b)) {
                // A press of a button already held gives false, like a key repeat.
                buttonPressed_[b] = !buttonDown_[b];
                buttonDown_[b] = true;
            }
            break;
        }
        case sf::Event::MouseButtonReleased: {
            const int b = event.mouseButton.button;
            if (ValidButton(b)) {
                buttonReleased_[b] = buttonDown_[b];
                buttonDown_[b] = false;
            }
            break;
        }
        case sf::Event::MouseMoved:
            // The position is stored as given, with no check that it changed.
            mouseX_ = event.mouseMove.x;
            mouseY_ = event.mouseMove.y;
            break;
        case sf::Event::LostFocus:
            // Held keys and buttons are dropped, since their releases may go to another window
            // while this one lacks focus.
            ResetAll();
            break;
        default:
            break;
    }
}

void InputManager::ResetFrame() {
    // Only frame data is cleared; held flags and the mouse position carry over to the next frame.
    frameKeys_.clear();
    std::fill(std::begin(keyPressed_), std::end(keyPressed_), false);
    std::fill(std::begin(buttonPressed_), std::end(buttonPressed_), false);
    std::fill(std::begin(keyReleased_), std::end(keyReleased_), false);
    std::fill(std::begin(buttonReleased_), std::end(buttonReleased_), false);
}

void InputManager::ResetAll() {
    ResetFrame();
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(buttonDown_), std::end(buttonDown_), false);
}

bool InputManager::IsKeyPressed(int key) const {
    return ValidKey(key) && keyPressed_[key];
}
bool InputManager::IsKeyDown(int key) const {
    return ValidKey(key) && keyDown_[key];
}
bool InputManager::IsKeyReleased(int key) const {
    return ValidKey(key) && keyReleased_[key];
}

bool InputManager::IsMouseButtonPressed(int button) const {
    return ValidButton(button) && buttonPressed_[button];
}
bool InputManager::IsMouseButtonDown(int button) const {
    return ValidButton(button) && buttonDown_[button];
}
bool InputManager::IsMouseButtonReleased(int button) const {
    return ValidButton(button) && buttonReleased_[button];
}

bool IsKeyReleasedEvent(const sf::Event& event, int key) {
    // The raw code is compared, so any key value works, valid or not.
    return event.type == sf::Event::KeyReleased && event.key.code == key;
}
