/*
 * Turns window events into InputManager's held and per-frame input state. OnEvent updates the held
 * arrays (keyDown_, buttonDown_, padDown_), and only on a real change it sets the frame's pressed
 * and released flags and appends to the capped edge lists. ResetFrame must be called once a frame
 * to clear the frame-only part. ResetAll also drops held state; it runs at construction and when
 * focus is lost. The queries read those arrays after bounds checks, and the pad direction is read
 * on demand from the set PadSource or from one shared SystemPadSource.
 */
#include "engine/input/input_mgr.h"

#include <algorithm>
#include <iterator>

#include "engine/input/gamepad.h"
#include "engine/input/key_bindings.h"

namespace {

// Both bounds guard the padDown_ index, so an id or button beyond the library's counts is ignored.
bool ValidPadButton(unsigned int pad, unsigned int button) {
    return pad < sf::Joystick::Count && button < sf::Joystick::ButtonCount;
}

// This is built on first use and shared, so GetPadDirection works with no source set.
PadSource& SystemPads() {
    static SystemPadSource source;
    return source;
}

}  // namespace

InputManager::InputManager() {
    // With capacity reserved up to each cap, and sizes never passing the caps, push_back never
    // reallocates.
    mouseEdges_.reserve(kMaxMouseEdges);
    frameKeys_.reserve(kMaxKeyEdges);
    padEdges_.reserve(kMaxPadEdges);
    // The flag arrays have no initialisers, so this call gives them their first values.
    ResetAll();
}

void InputManager::OnEvent(const sf::Event& event) {
    switch (event.type) {
        case sf::Event::KeyPressed: {
            const int k = event.key.code;
            if (ValidKey(k)) {
                // The flag comes from the held state before it is updated: true only when the key
                // was up, so an auto-repeat while held writes false and adds no edge.
                keyPressed_[k] = !keyDown_[k];
                if (!keyDown_[k] && frameKeys_.size() < kMaxKeyEdges) {
                    frameKeys_.push_back({k, true});
                }
                keyDown_[k] = true;
            }
            break;
        }
        case sf::Event::KeyReleased: {
            const int k = event.key.code;
            if (ValidKey(k)) {
                // A release counts only for a key seen down, so a key held when focus was lost
                // (ResetAll cleared it) gives no release.
                keyReleased_[k] = keyDown_[k];
                if (keyDown_[k] && frameKeys_.size() < kMaxKeyEdges) {
                    frameKeys_.push_back({k, false});
                }
                keyDown_[k] = false;
            }
            break;
        }
        case sf::Event::MouseButtonPressed: {
            const int b = event.mouseButton.button;
            if (ValidButton(b)) {
                if (!buttonDown_[b] && mouseEdges_.size() < kMaxMouseEdges) {
                    // A serial is taken only when an edge is stored, so an edge dropped at the cap
                    // uses none and kept serials stay consecutive.
                    mouseEdges_.push_back(
                        {b, true, event.mouseButton.x, event.mouseButton.y, nextEdgeSerial_++});
                }
                buttonPressed_[b] = !buttonDown_[b];
                buttonDown_[b] = true;
            }
            break;
        }
        case sf::Event::MouseButtonReleased: {
            const int b = event.mouseButton.button;
            if (ValidButton(b)) {
                if (buttonDown_[b] && mouseEdges_.size() < kMaxMouseEdges) {
                    mouseEdges_.push_back(
                        {b, false, event.mouseButton.x, event.mouseButton.y, nextEdgeSerial_++});
                }
                buttonReleased_[b] = buttonDown_[b];
                buttonDown_[b] = false;
            }
            break;
        }
        case sf::Event::MouseMoved:
            // Comparing with the last position keeps a move event to the same spot, such as one
            // after PlacePointer already put the pointer there, from counting as the player's
            // move.
            if (event.mouseMove.x != mouseX_ || event.mouseMove.y != mouseY_) {
                pointerMoved_ = true;
            }
            mouseX_ = event.mouseMove.x;
            mouseY_ = event.mouseMove.y;
            break;
        case sf::Event::MouseWheelScrolled:
            if (event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel) {
                // Deltas add up over the frame: two notches up and one down give 1.
                wheel_ += event.mouseWheelScroll.delta;
            }
            break;
        case sf::Event::JoystickButtonPressed: {
            const sf::Event::JoystickButtonEvent& pad = event.joystickButton;
            // Presses count only with focus. Losing focus also clears padDown_, so a later release
            // finds the button up and is ignored as well.
            if (focused_ && ValidPadButton(pad.joystickId, pad.button)) {
                bool& down = padDown_[pad.joystickId][pad.button];
                if (!down && padEdges_.size() < kMaxPadEdges) {
                    padEdges_.push_back({pad.joystickId, pad.button, true});
                }
                down = true;
            }
            break;
        }
        case sf::Event::JoystickButtonReleased: {
            const sf::Event::JoystickButtonEvent& pad = event.joystickButton;
            if (ValidPadButton(pad.joystickId, pad.button)) {
                bool& down = padDown_[pad.joystickId][pad.button];
                // The start, pause and menu flags, like the edges, need the button to have been
                // seen down; button 7 or 9 sets both the start and pause flags.
                if (down && IsPadStartButton(pad.button)) {
                    padStartReleased_ = true;
                }
                if (down && padEdges_.size() < kMaxPadEdges) {
                    padEdges_.push_back({pad.joystickId, pad.button, false});
                }
                if (down && IsPadPauseButton(pad.button)) {
                    padPauseReleased_ = true;
                }
                if (down && IsPadMenuButton(pad.button)) {
                    padMenuReleased_ = true;
                }
                down = false;
            }
            break;
        }
        case sf::Event::LostFocus:
            // ResetAll runs before focused_ is cleared, so no key, mouse button or pad button
            // stays held while events go elsewhere.
            ResetAll();
            focused_ = false;
            break;
        case sf::Event::GainedFocus:
            focused_ = true;
            break;
        default:
            break;
    }
}

void InputManager::PlacePointer(int x, int y) {
    // Only the position changes and pointerMoved_ keeps its value, so a later move event to this
    // same spot does not count as a move.
    mouseX_ = x;
    mouseY_ = y;
}

void InputManager::ResetFrame() {
    // Held arrays, pointer position, focus and nextEdgeSerial_ are left as they are, so serials
    // keep growing across frames.
    frameKeys_.clear();
    std::fill(std::begin(keyPressed_), std::end(keyPressed_), false);
    std::fill(std::begin(buttonPressed_), std::end(buttonPressed_), false);
    std::fill(std::begin(keyReleased_), std::end(keyReleased_), false);
    std::fill(std::begin(buttonReleased_), std::end(buttonReleased_), false);
    mouseEdges_.clear();
    pointerMoved_ = false;
    wheel_ = 0.0f;
    padEdges_.clear();
    padStartReleased_ = false;
    padPauseReleased_ = false;
    padMenuReleased_ = false;
}

void InputManager::ResetAll() {
    ResetFrame();
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(buttonDown_), std::end(buttonDown_), false);
    for (auto& buttons : padDown_) {
        std::fill(std::begin(buttons), std::end(buttons), false);
    }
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

bool InputManager::IsStartReleased() const {
    // The key test and the pad flag are joined with or; the pad flag already requires a press that
    // was seen while focused.
    return IsActionReleased(Action::Start) || padStartReleased_;
}

bool InputManager::IsActionReleased(Action action) const {
    // The current bindings are looked up on each call, so a rebinding takes effect at once.
    for (const int key : KeysOf(action)) {
        if (IsKeyReleased(key)) {
            return true;
        }
    }
    return false;
}

sf::Vector2f InputManager::GetPadDirection() const {
    if (!focused_) {
        return sf::Vector2f(0.0f, 0.0f);
    }
    // Without focus the result is zero and no source is read; otherwise a set source is used in
    // place of the shared system one.
    return PadDirection(padSource_ != nullptr ? *padSource_ : SystemPads());
}

PadSource* InputManager::SetPadSource(PadSource* source) {
    // Only the pointer is stored, and the caller keeps ownership.
    PadSource* previous = padSource_;
    padSource_ = source;
    return previous;
}

bool IsKeyReleasedEvent(const sf::Event& event, int key) {
    // The raw code is compared, so a code outside the valid key range still matches when equal.
    return event.type == sf::Event::KeyReleased && event.key.code == key;
}
