#include "game/app.h"

#include <SFML/Window/Event.hpp>

#include "engine/input_mgr.h"
#include "game/config.h"
#include "game/letterbox.h"
#include "util/file.h"

namespace {

const sf::ContextSettings kContext(24, 8, 0);
constexpr sf::Uint32 kWindowStyle = sf::Style::Resize | sf::Style::Close;

// Shipped with the resources; a folder without it leaves the desktop's
// default icon.
const char* const kIconFile = "icons/zarvok_64.png";

}  // namespace

App::App() = default;

App::~App() = default;

void App::Open() {
    const auto width = static_cast<unsigned int>(kWidth);
    const auto height = static_cast<unsigned int>(kHeight);
    // The picture is the window's first size: a fraction of kWidth is cut off
    // here as it always has been.
    picture_ = sf::Vector2f(static_cast<float>(width), static_cast<float>(height));
    const std::string iconPath = kResDir + kIconFile;
    hasIcon_ = util::IsRegularFile(iconPath) && icon_.loadFromFile(iconPath);
    create(sf::VideoMode(width, height, 32), kTitle, kWindowStyle, kContext);
    fullScreen_ = false;
    SetUpWindow();
}

void App::ToggleFullScreen() {
    if (fullScreen_) {
        create(sf::VideoMode(static_cast<unsigned int>(picture_.x),
                             static_cast<unsigned int>(picture_.y), 32),
               kTitle, kWindowStyle, kContext);
    } else {
        create(sf::VideoMode::getDesktopMode(), kTitle, sf::Style::Fullscreen, kContext);
    }
    fullScreen_ = !fullScreen_;
    SetUpWindow();
}

void App::SetUpWindow() {
    // Making a window resets these to the library's defaults.
    setKeyRepeatEnabled(true);
    setVerticalSyncEnabled(kVerticalSync);
    setFramerateLimit(static_cast<unsigned int>(kFrameLimit));
    if (hasIcon_) {
        setIcon(icon_.getSize().x, icon_.getSize().y, icon_.getPixelsPtr());
    }
    FitPicture();
}

void App::FitPicture() {
    view_.reset(sf::FloatRect(0.0f, 0.0f, picture_.x, picture_.y));
    view_.setViewport(LetterboxViewport(getSize(), picture_));
    setView(view_);
}

void App::MapMouse(sf::Event& event) const {
    const auto map = [this](int& x, int& y) {
        const sf::Vector2i point = MapToPicture(sf::Vector2i(x, y), getSize(), picture_);
        x = point.x;
        y = point.y;
    };
    switch (event.type) {
        case sf::Event::MouseMoved:
            map(event.mouseMove.x, event.mouseMove.y);
            break;
        case sf::Event::MouseButtonPressed:
        case sf::Event::MouseButtonReleased:
            map(event.mouseButton.x, event.mouseButton.y);
            break;
        case sf::Event::MouseWheelMoved:
            map(event.mouseWheel.x, event.mouseWheel.y);
            break;
        case sf::Event::MouseWheelScrolled:
            map(event.mouseWheelScroll.x, event.mouseWheelScroll.y);
            break;
        default:
            break;
    }
}

void App::DrainEvents() {
    // Closing the window empties its queue, and so does making it anew for a
    // switch to or from full screen: both wait until the last queued event
    // has reached the input manager.
    bool closeRequested = false;
    bool switchRequested = false;
    sf::Event event;
    while (pollEvent(event)) {
        if (event.type == sf::Event::Closed) {
            closeRequested = true;
        }
        if (IsKeyReleasedEvent(event, sf::Keyboard::Escape)) {
            closeRequested = true;
        }
        if (IsKeyReleasedEvent(event, sf::Keyboard::F11)) {
            switchRequested = true;
        }
        if (event.type == sf::Event::LostFocus) {
            focusLost_ = true;
        }
        if (event.type == sf::Event::Resized) {
            FitPicture();
        }
        MapMouse(event);
        InputManager::GetInstance().OnEvent(event);
    }
    if (closeRequested) {
        close();
    } else if (switchRequested) {
        ToggleFullScreen();
    }
}

bool App::TakeFocusLost() {
    const bool lost = focusLost_;
    focusLost_ = false;
    return lost;
}
