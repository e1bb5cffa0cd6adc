#include "game/app/app.h"

#include <algorithm>
#include <string>

#include <SFML/System/Clock.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include "engine/input/input_mgr.h"
#include "game/app/letterbox.h"
#include "game/app/stop_signals.h"
#include "game/settings/config.h"
#include "game/settings/player_choices.h"
#include "util/encoding.h"
#include "util/file.h"
#include "util/image_header.h"
#include "util/line_filter.h"
#include "util/never_destroyed.h"
#include "util/report.h"

namespace {

// The longest side an icon file may declare.
constexpr unsigned long kMaxIconSide = 1024;

const sf::ContextSettings kContext(24, 8, 0);
// How often a wait for an event looks at the window: a key is answered
// within this much, a frame's time at 60 a second. Each look is cheap, but
// waking up is not: shorter steps cost more on a screen where nothing moves.
const sf::Time kEventCheckStep = sf::milliseconds(16);
constexpr sf::Uint32 kWindowStyle = sf::Style::Resize | sf::Style::Close;

// Shipped with the resources; a folder without it leaves the desktop's
// default icon.
const char* const kIconFile = "icons/zarvok_64.png";

// Every window the graphics library makes switches vertical sync off, and
// where the driver has no control over it the library then prints a bare
// "Setting vertical sync not supported". Off is what such a driver does
// anyway, so that line says nothing to a player and is kept from standard
// error, unless the configuration asked for vertical sync.
const char* const kVerticalSyncLine = "Setting vertical sync not supported";
bool gVerticalSyncAsked = false;

void FilterLibraryMessages() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // Never destroyed: the library may print while statics go at exit.
    static util::NeverDestroyed<util::LineFilterBuf> filter(
        sf::err().rdbuf(),
        [](const std::string& line) { return !gVerticalSyncAsked && line == kVerticalSyncLine; });
    sf::err().rdbuf(&filter.Get());
}

void SetVerticalSync(sf::Window& window, bool enabled) {
    gVerticalSyncAsked = enabled;
    window.setVerticalSyncEnabled(enabled);
    gVerticalSyncAsked = false;
}

}  // namespace

sf::String WindowTitle(const std::string& title) {
    return sf::String(util::MbToWideReported(title, "the window title (kTitle)"));
}

App::App() = default;

App::~App() = default;

void App::Open() {
    // The picture is the window's size: a fraction of kWidth is cut off here
    // as it always has been.
    picture_ = sf::Vector2f(static_cast<float>(static_cast<unsigned int>(kWidth)),
                            static_cast<float>(static_cast<unsigned int>(kHeight)));
    const std::string iconPath = kResDir + kIconFile;
    // The icon passes the checks every image file passes: a forged header
    // would otherwise be decoded whole before the window opens.
    const bool iconFile = util::IsRegularFile(iconPath);
    const std::string refused = iconFile ? util::CheckImageFile(iconPath, kMaxIconSide) : "";
    if (!refused.empty()) {
        util::ReportOnce("icon file " + iconPath + " " + refused + "; the window has no icon");
    }
    hasIcon_ = iconFile && refused.empty() && icon_.loadFromFile(iconPath);
    FilterLibraryMessages();
    fullScreen_ = kFullscreen;
    MakeWindow();
}

void App::ToggleFullScreen() {
    fullScreen_ = !fullScreen_;
    MakeWindow();
    RemapPointer();
}

void App::MakeWindow() {
    if (fullScreen_) {
        create(sf::VideoMode::getDesktopMode(), WindowTitle(kTitle), sf::Style::Fullscreen,
               kContext);
    } else {
        const sf::Vector2u size = WindowedSize();
        create(sf::VideoMode(size.x, size.y, 32), WindowTitle(kTitle), kWindowStyle, kContext);
    }
    SetUpWindow();
}

sf::Vector2u App::WindowedSize() const {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    return WindowSizeFor(Choices().windowSize, picture_,
                         sf::Vector2u(desktop.width, desktop.height));
}

void App::ApplyWindowSize() {
    if (fullScreen_ || !isOpen()) {
        return;
    }
    const sf::Vector2u size = WindowedSize();
    if (size == getSize()) {
        return;
    }
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    setSize(size);
    setPosition(sf::Vector2i((static_cast<int>(desktop.width) - static_cast<int>(size.x)) / 2,
                             (static_cast<int>(desktop.height) - static_cast<int>(size.y)) / 2));
    FitPicture();
    RemapPointer();
}

void App::SetUpWindow() {
    // Making a window resets these to the library's defaults.
    setKeyRepeatEnabled(true);
    SetVerticalSync(*this, kVerticalSync);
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

void App::RemapPointer() {
    sf::Event moved{};
    moved.type = sf::Event::MouseMoved;
    const sf::Vector2i pixel = sf::Mouse::getPosition(*this);
    moved.mouseMove.x = pixel.x;
    moved.mouseMove.y = pixel.y;
    MapMouse(moved);
    // The player did not move the mouse: what follows the pointer's moves
    // (the Options screen's selection) stays where it is.
    InputManager::GetInstance().PlacePointer(moved.mouseMove.x, moved.mouseMove.y);
}

bool App::NextEvent(sf::Event& event) {
    if (!waiting_.empty()) {
        event = waiting_.front();
        waiting_.erase(waiting_.begin());
        return true;
    }
    return pollEvent(event);
}

bool App::WaitForEvent(sf::Time longest) {
    sf::Clock waited;
    sf::Event event;
    while (!pollEvent(event)) {
        const sf::Time left = longest - waited.getElapsedTime();
        if (left <= sf::Time::Zero) {
            return false;
        }
        sf::sleep(std::min(left, kEventCheckStep));
    }
    waiting_.push_back(event);
    return true;
}

int App::DrainEvents() {
    // Closing the window empties its queue, and so does making it anew for a
    // switch to or from full screen: both wait until the last queued event
    // has reached the input manager.
    bool closeRequested = false;
    bool switchRequested = false;
    int drained = 0;
    sf::Event event;
    while (NextEvent(event)) {
        ++drained;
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
            RemapPointer();
        }
        MapMouse(event);
        InputManager::GetInstance().OnEvent(event);
    }
    // A stop signal (SIGTERM, SIGINT, SIGHUP) ends the game as Escape does.
    if (closeRequested || StopSignalReceived() != 0) {
        close();
    } else if (switchRequested) {
        ToggleFullScreen();
    }
    return drained;
}

bool App::TakeFocusLost() {
    const bool lost = focusLost_;
    focusLost_ = false;
    return lost;
}
