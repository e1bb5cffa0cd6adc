// A focus that keys and a pad move over the widgets of one screen's
// interface, for players without a mouse: a frame drawn round the chosen
// widget, and a key that clicks it.
#ifndef ZARVOK_ENGINE_UI_KEYBOARD_FOCUS_H
#define ZARVOK_ENGINE_UI_KEYBOARD_FOCUS_H

#include <vector>

#include <SFML/Graphics/RenderTarget.hpp>

class UIWidget;

class KeyboardFocus {
public:
    // The widgets under `root` a click does something on, shown and enabled,
    // in the order they are drawn (depth first, children in name order).
    static std::vector<UIWidget*> Targets(const UIWidget& root);

    // Shows the focus, on the first target (`step` > 0) or the last (< 0)
    // when none was shown, and otherwise moves it `step` targets on, round
    // the end. Nothing without targets.
    void Move(const UIWidget& root, int step);
    bool IsShown() const { return index_ >= 0; }
    // Hides the focus (a new screen, the mouse in use).
    void Hide() { index_ = -1; }
    // The focused widget, or null when none is shown or it is gone.
    UIWidget* Focused(const UIWidget& root) const;
    // Clicks the focused widget; false when none is shown.
    bool Activate(const UIWidget& root);
    // A frame two pixels wide round the focused widget, over everything.
    void Draw(const UIWidget& root, sf::RenderTarget& target) const;

private:
    int index_ = -1;
};

#endif  // ZARVOK_ENGINE_UI_KEYBOARD_FOCUS_H
