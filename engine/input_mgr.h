// Per-frame keyboard and mouse state built from window events.
#ifndef ZARVOK_ENGINE_INPUT_MGR_H
#define ZARVOK_ENGINE_INPUT_MGR_H

#include <vector>

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "util/singleton.h"

class InputManager : public util::IGetInstance<InputManager> {
public:
    // A key that went down or up in the frame.
    struct KeyEdge {
        int key;  // an sf::Keyboard::Key value
        bool pressed;
    };

    // Updates the state from one window event.
    virtual void OnEvent(const sf::Event& event);

    // Clears the pressed and released flags; held flags and the pointer stay.
    void ResetFrame();
    // Clears every flag; the pointer stays.
    void ResetAll();

    // Key codes are sf::Keyboard::Key values; anything outside 0 to
    // KeyCount - 1 (sf::Keyboard::Unknown included) reads as false.
    bool IsKeyPressed(int key) const;
    bool IsKeyDown(int key) const;
    bool IsKeyReleased(int key) const;
    // Buttons are sf::Mouse::Button values, 0 to ButtonCount - 1.
    bool IsMouseButtonPressed(int button) const;
    bool IsMouseButtonDown(int button) const;
    bool IsMouseButtonReleased(int button) const;

    // The keys that went down or up since the frame began, in the order of
    // their events. A key held down counts once (no repeats), and a release
    // counts only for a key that was down.
    const std::vector<KeyEdge>& FrameKeys() const { return frameKeys_; }

    int GetMouseX() const { return mouseX_; }
    int GetMouseY() const { return mouseY_; }

private:
    friend class util::IGetInstance<InputManager>;
    InputManager();

    static bool ValidKey(int key) { return key >= 0 && key < sf::Keyboard::KeyCount; }
    static bool ValidButton(int button) { return button >= 0 && button < sf::Mouse::ButtonCount; }

    bool keyPressed_[sf::Keyboard::KeyCount];
    bool buttonPressed_[sf::Mouse::ButtonCount];
    bool keyDown_[sf::Keyboard::KeyCount];
    bool buttonDown_[sf::Mouse::ButtonCount];
    bool keyReleased_[sf::Keyboard::KeyCount];
    bool buttonReleased_[sf::Mouse::ButtonCount];
    std::vector<KeyEdge> frameKeys_;
    int mouseX_ = 0;
    int mouseY_ = 0;
};

// True when `event` is the release of `key`.
bool IsKeyReleasedEvent(const sf::Event& event, int key);

#endif  // ZARVOK_ENGINE_INPUT_MGR_H
