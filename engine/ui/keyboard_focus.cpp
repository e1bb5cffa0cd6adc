/*
 * KeyboardFocus stores only an index into the target list, and Targets rebuilds that list from the
 * widget tree on every call. Move, Focused, Activate and Draw therefore always work on the current
 * tree. When widgets are hidden, disabled or removed, the same index can point at another widget,
 * or past the end and so at none. Draw outlines the focused widget with a frame.
 */
#include "engine/ui/keyboard_focus.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include "engine/ui/ui_widget.h"

namespace {

const sf::Color kFrameColour(255, 208, 80);
constexpr float kFrameWidth = 2.0f;

// Walks depth first and skips a hidden or disabled widget together with its whole subtree. A
// widget's clickable descendants come before it: a clickable panel with a button inside lists the
// button and then the panel.
void Collect(const UIWidget& widget, std::vector<UIWidget*>& into) {
    for (const auto& child : widget.GetChildren()) {
        UIWidget* each = child.second;
        if (!each->IsVisible() || !each->IsEnabled()) {
            continue;
        }
        Collect(*each, into);
        if (each->AnswersClicks()) {
            into.push_back(each);
        }
    }
}

}  // namespace

std::vector<UIWidget*> KeyboardFocus::Targets(const UIWidget& root) {
    std::vector<UIWidget*> targets;
    Collect(root, targets);
    return targets;
}

void KeyboardFocus::Move(const UIWidget& root, int step) {
    const int count = static_cast<int>(Targets(root).size());
    if (count == 0) {
        index_ = -1;
        return;
    }
    // An index that was hidden or has fallen past a shrunken list restarts at an end rather than
    // wrapping.
    if (index_ < 0 || index_ >= count) {
        index_ = step >= 0 ? 0 : count - 1;
        return;
    }
    // The second modulo keeps negative steps in range: with index 0, step -1 and count 5, (-1 % 5
    // + 5) % 5 gives 4.
    index_ = ((index_ + step) % count + count) % count;
}

UIWidget* KeyboardFocus::Focused(const UIWidget& root) const {
    if (index_ < 0) {
        return nullptr;
    }
    const std::vector<UIWidget*> targets = Targets(root);
    // An index past the end of the list, after the tree shrank since the last Move, gives null.
    return index_ < static_cast<int>(targets.size()) ? targets[index_] : nullptr;
}

bool KeyboardFocus::Activate(const UIWidget& root) {
    UIWidget* focused = Focused(root);
    if (focused == nullptr) {
        return false;
    }
    focused->Click();
    return true;
}

void KeyboardFocus::Draw(const UIWidget& root, sf::RenderTarget& target) const {
    const UIWidget* focused = Focused(root);
    if (focused == nullptr) {
        return;
    }
    // The rectangle is larger than the widget by the frame width on each side: a 100 by 30 widget
    // at (10, 10) gives 104 by 34 at (8, 8). SFML draws a positive outline outside the shape.
    sf::RectangleShape frame(focused->GetSize() + sf::Vector2f(2 * kFrameWidth, 2 * kFrameWidth));
    frame.setPosition(focused->GetPosition() - sf::Vector2f(kFrameWidth, kFrameWidth));
    frame.setFillColor(sf::Color::Transparent);
    frame.setOutlineColor(kFrameColour);
    frame.setOutlineThickness(kFrameWidth);
    target.draw(frame);
}
