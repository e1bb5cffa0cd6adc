#include "game/app.h"

#include <SFML/Window/Event.hpp>

#include "engine/input_mgr.h"
#include "game/config.h"

App::App() = default;

App::~App() = default;

void App::Open() {
    const auto width = static_cast<unsigned int>(kWidth);
    const auto height = static_cast<unsigned int>(kHeight);
    create(sf::VideoMode(width, height, 32), kTitle, sf::Style::Resize | sf::Style::Close,
           sf::ContextSettings(24, 8, 0));
}

void App::DrainEvents() {
    // Closing the window empties its queue, so the window closes only after
    // the last queued event has reached the input manager.
    bool closeRequested = false;
    sf::Event event;
    while (pollEvent(event)) {
        if (event.type == sf::Event::Closed) {
            closeRequested = true;
        }
        if (IsKeyReleasedEvent(event, sf::Keyboard::Escape)) {
            closeRequested = true;
        }
        InputManager::GetInstance().OnEvent(event);
    }
    if (closeRequested) {
        close();
    }
}
