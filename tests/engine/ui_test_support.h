// Shared helpers of the widget tests: mouse frames through the real input
// manager, recorded widget events, generated images and off-screen rendering.
#ifndef ZARVOK_TESTS_ENGINE_UI_TEST_SUPPORT_H
#define ZARVOK_TESTS_ENGINE_UI_TEST_SUPPORT_H

#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>

#include "engine/input/input_mgr.h"
#include "engine/resources/image_mgr.h"
#include "engine/ui/ui_widget.h"
#include "support/temp_dir.h"

namespace uitest {

inline void Feed(const sf::Event& event) {
    InputManager::GetInstance().OnEvent(event);
}

inline void MoveMouse(int x, int y) {
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    Feed(event);
}

// A left button event where the pointer is, as the window reports it.
inline void LeftButton(sf::Event::EventType type) {
    sf::Event event{};
    event.type = type;
    event.mouseButton.button = sf::Mouse::Left;
    event.mouseButton.x = InputManager::GetInstance().GetMouseX();
    event.mouseButton.y = InputManager::GetInstance().GetMouseY();
    Feed(event);
}
inline void PressLeft() {
    LeftButton(sf::Event::MouseButtonPressed);
}
inline void ReleaseLeft() {
    LeftButton(sf::Event::MouseButtonReleased);
}

// What the main loop does after updating: the per-frame flags go.
inline void EndFrame() {
    InputManager::GetInstance().ResetFrame();
}

// No button held, no per-frame flag, the pointer far from every widget.
inline void ResetInput() {
    InputManager::GetInstance().ResetAll();
    MoveMouse(-10000, -10000);
}

// One frame: the events already fed, then the update, then the reset.
inline void Frame(UIWidget& widget, float elapsed = 1.0f / 60.0f) {
    widget.Update(elapsed);
    EndFrame();
}

// The events raised by widgets given Record, as "enter:<name>", "leave:...",
// "press:..." and "click:...", in order.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}
inline void OnEnterRecord(UIWidget* w) {
    Events().push_back("enter:" + w->GetName());
}
inline void OnLeaveRecord(UIWidget* w) {
    Events().push_back("leave:" + w->GetName());
}
inline void OnPressRecord(UIWidget* w) {
    Events().push_back("press:" + w->GetName());
}
inline void OnClickRecord(UIWidget* w) {
    Events().push_back("click:" + w->GetName());
}

inline WidgetDelegateList* ListOf(void (*function)(UIWidget*)) {
    WidgetDelegateList* list = new WidgetDelegateList();  // owned by the widget it goes to
    list->Add(util::MakeFuncDelegate(function));
    return list;
}

// Gives `widget` four lists that record its events.
inline void Record(UIWidget& widget) {
    widget.SetEnterDelegates(ListOf(&OnEnterRecord));
    widget.SetLeaveDelegates(ListOf(&OnLeaveRecord));
    widget.SetPressDelegates(ListOf(&OnPressRecord));
    widget.SetClickDelegates(ListOf(&OnClickRecord));
}

// Saves `pixels` as a PNG in `dir` and loads it into the image manager under a
// name no other test uses; returns that name. Smoothing is switched off so
// that scaled pixels keep their exact colours.
inline std::string LoadTestImage(const TempDir& dir, const sf::Image& pixels) {
    static int counter = 0;
    const std::string name = "uitest_image_" + std::to_string(++counter);
    const std::string path = dir.File(name + ".png");
    pixels.saveToFile(path);
    ImageManager::GetInstance().LoadImage(path, name);
    ImageManager::GetInstance().GetImage(name).SetSmooth(false);
    return name;
}

inline std::string LoadTestImage(const TempDir& dir, unsigned width, unsigned height,
                                 sf::Color color) {
    sf::Image pixels;
    pixels.create(width, height, color);
    return LoadTestImage(dir, pixels);
}

// An animation showing the whole of the managed image `name`.
inline Animation AnimationOf(const std::string& name) {
    Animation animation;
    animation.SetSheet(ImageManager::GetInstance().GetImage(name));
    return animation;
}

// Draws `widget` on a `width` x `height` target cleared to `background`.
inline sf::Image Render(UIWidget& widget, unsigned width, unsigned height,
                        sf::Color background = sf::Color::White) {
    sf::RenderTexture target;
    target.create(width, height);
    target.clear(background);
    widget.Draw(target);
    target.display();
    return target.getTexture().copyToImage();
}

}  // namespace uitest

#endif  // ZARVOK_TESTS_ENGINE_UI_TEST_SUPPORT_H
