// The application window.
#ifndef ZARVOK_GAME_APP_H
#define ZARVOK_GAME_APP_H

#include <SFML/Graphics/RenderWindow.hpp>

#include "util/singleton.h"

class App : public sf::RenderWindow, public util::IGetInstance<App> {
public:
    ~App() override;

    // Opens the window with the configured size and title: 32 bits per pixel,
    // resizable with a close button, a 24-bit depth and 8-bit stencil buffer.
    void Open();

    // Drains the window's event queue: every event goes to the input manager,
    // and after the last one the window closes if a close request or a
    // released Escape was among them.
    void DrainEvents();

private:
    friend class util::IGetInstance<App>;
    App();
};

#endif  // ZARVOK_GAME_APP_H
