// The application window.
#ifndef ZARVOK_GAME_APP_H
#define ZARVOK_GAME_APP_H

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/View.hpp>

#include <string>
#include <vector>

#include <SFML/System/String.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/Window/Event.hpp>

#include "util/singleton.h"

// The window's title for the configured `title`: code page 936 bytes like
// every text of the resource folder, decoded; bytes that are not code page
// 936 are told once and show as U+FFFD.
sf::String WindowTitle(const std::string& title);

// The game always draws its kWidth x kHeight picture; a window of another
// size (resized by hand, or full screen) shows it scaled uniformly and
// centred, with black bars on the spare sides (game/app/letterbox.h), and mouse
// positions are mapped into the picture before the input manager sees them.
class App : public sf::RenderWindow, public util::IGetInstance<App> {
public:
    ~App() override;

    // Opens the window with the configured size and title: 32 bits per pixel,
    // resizable with a close button, a 24-bit depth and 8-bit stencil buffer;
    // or, with kFullscreen, full screen at once.
    void Open();

    // Drains the window's event queue: every event goes to the input manager,
    // mouse positions in picture coordinates; a new size fits the picture to
    // the window again. After the last event the window closes if a close
    // request or a released Escape was among them (or a stop signal came,
    // game/app/stop_signals.h), and otherwise a released
    // F11 switches between the window and full screen. After a new size or a
    // switch the pointer is mapped into the picture again where it stands.
    // Returns the number of events drained.
    int DrainEvents();

    // Waits up to `longest` for the window's next event, checking every few
    // milliseconds (the window library has no wait with a time limit); the
    // event waits for the next DrainEvents. True when one came.
    bool WaitForEvent(sf::Time longest);

    // True when the window lost the keyboard focus since the last call
    // (another window was clicked, a notification took it).
    bool TakeFocusLost();

    // Switches between the window and full screen. The window is made anew;
    // textures, fonts and everything else the game holds carry on.
    void ToggleFullScreen();
    bool IsFullScreen() const { return fullScreen_; }
    // Gives a window the size the player chose (game/settings/
    // player_choices.h WindowSize), centred on the screen; full screen keeps
    // the choice for the next window.
    void ApplyWindowSize();
    // The window's size when it is not full screen.
    sf::Vector2u WindowedSize() const;

    // The size of the picture the game draws, in pixels.
    sf::Vector2f PictureSize() const { return picture_; }

private:
    friend class util::IGetInstance<App>;
    App();

    // What a newly made window needs again: the letterboxed view, key repeat,
    // the icon and the frame pacing.
    void SetUpWindow();
    // Makes the window anew, full screen or of the picture's size.
    void MakeWindow();
    void FitPicture();
    void MapMouse(sf::Event& event) const;
    // The picture moved under a pointer that may not have: hands the input
    // manager the pointer's place in the picture as it is now, so the next
    // click goes to what is drawn under it.
    void RemapPointer();

    // Events taken from the window while waiting, before any newer one.
    bool NextEvent(sf::Event& event);

    std::vector<sf::Event> waiting_;
    sf::Vector2f picture_;
    sf::View view_;
    sf::Image icon_;
    bool hasIcon_ = false;
    bool fullScreen_ = false;
    bool focusLost_ = false;
};

#endif  // ZARVOK_GAME_APP_H
