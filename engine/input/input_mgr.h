// Per-frame keyboard, mouse and gamepad state built from window events.
#ifndef ZARVOK_ENGINE_INPUT_INPUT_MGR_H
#define ZARVOK_ENGINE_INPUT_INPUT_MGR_H

#include <cstddef>
#include <vector>

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "engine/input/key_bindings.h"
#include "util/singleton.h"

class PadSource;

class InputManager : public util::IGetInstance<InputManager> {
public:
    // A key that went down or up in the frame.
    struct KeyEdge {
        int key;  // an sf::Keyboard::Key value
        bool pressed;
    };

    // A mouse button going down or up, where the event put it.
    struct MouseEdge {
        int button;
        bool down;
        int x;
        int y;
        // Counts every edge since the start, across frames: an edge with a
        // lower serial came earlier. Widgets use it to answer only the edges
        // that came while they were shown.
        unsigned long long serial = 0;
    };

    // A gamepad's button going down or up.
    struct PadEdge {
        unsigned int pad;
        unsigned int button;
        bool down;
    };

    // Updates the state from one window event.
    virtual void OnEvent(const sf::Event& event);

    // Clears the pressed and released flags and this frame's mouse edges;
    // held flags and the pointer stay.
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
    // counts only for a key that was down. At most kMaxKeyEdges a frame are
    // kept; later ones are dropped.
    const std::vector<KeyEdge>& FrameKeys() const { return frameKeys_; }
    static constexpr std::size_t kMaxKeyEdges = 64;

    int GetMouseX() const { return mouseX_; }
    int GetMouseY() const { return mouseY_; }
    // True when a mouse move event took the pointer to another place in this
    // frame: the player moved the mouse.
    bool PointerMoved() const { return pointerMoved_; }
    // The window changed under a pointer at rest (made anew, resized): the
    // pointer stands at (x, y) of the picture now. It is no move of the
    // player's, so PointerMoved stays as it was.
    void PlacePointer(int x, int y);
    // How far the vertical mouse wheel turned in this frame, in notches:
    // positive away from the player (up), negative towards.
    float GetWheelDelta() const { return wheel_; }

    // Every press and release of a mouse button in this frame, in the order
    // the events came, so a press and a release within one frame are both
    // there (the flags above keep only the last of each). A press of a button
    // already held and a release of one never seen pressed are no edges. At
    // most kMaxMouseEdges a frame are kept; later ones are dropped.
    const std::vector<MouseEdge>& GetMouseEdges() const { return mouseEdges_; }
    static constexpr std::size_t kMaxMouseEdges = 64;
    // The serial the next mouse edge will carry.
    unsigned long long NextMouseEdgeSerial() const { return nextEdgeSerial_; }

    // Every press and release of a pad's button in this frame, in the order
    // the events came: presses only while the window has the focus, and a
    // release only of a button seen pressed. At most kMaxPadEdges a frame
    // are kept.
    const std::vector<PadEdge>& GetPadEdges() const { return padEdges_; }
    static constexpr std::size_t kMaxPadEdges = 64;

    // A key bound to the start action (Space or Return by default,
    // engine/input/key_bindings.h) went up this frame, or a pad's first or
    // start button (IsPadStartButton) did, pressed and released while the
    // window had the focus: what starts a round.
    bool IsStartReleased() const;
    // A key bound to `action` went up this frame.
    bool IsActionReleased(Action action) const;
    // A pad's start button (IsPadPauseButton) went up this frame: it pauses
    // a round as well as starting one.
    bool IsPadPauseReleased() const { return padPauseReleased_; }
    // A pad's first or start button went up this frame (IsPadStartButton),
    // whatever the keys did.
    bool IsPadStartReleased() const { return padStartReleased_; }
    // A pad's select (back, view, share) button (IsPadMenuButton) went up
    // this frame: what opens a menu.
    bool IsPadMenuReleased() const { return padMenuReleased_; }

    // False from a lost keyboard focus until it comes back (window events);
    // true before any such event.
    bool HasFocus() const { return focused_; }

    // Where the connected pads point (PadDirection), while the window has the
    // focus; (0, 0) otherwise.
    sf::Vector2f GetPadDirection() const;
    // Pads are read from `source`, which must outlive its use; nullptr
    // restores the library's own joysticks. Returns the source it replaces
    // (nullptr for the library's). Tests feed pads through this without a
    // device.
    PadSource* SetPadSource(PadSource* source);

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
    bool pointerMoved_ = false;
    float wheel_ = 0.0f;
    std::vector<MouseEdge> mouseEdges_;
    unsigned long long nextEdgeSerial_ = 1;
    bool padDown_[sf::Joystick::Count][sf::Joystick::ButtonCount];
    bool padStartReleased_ = false;
    std::vector<PadEdge> padEdges_;
    bool padPauseReleased_ = false;
    bool padMenuReleased_ = false;
    // Lost with the window's focus, back when it returns: pads are read from
    // the whole system, so this keeps them from steering a game in the
    // background, as keys cannot.
    bool focused_ = true;
    PadSource* padSource_ = nullptr;
};

// True when `event` is the release of `key`.
bool IsKeyReleasedEvent(const sf::Event& event, int key);

#endif  // ZARVOK_ENGINE_INPUT_INPUT_MGR_H
