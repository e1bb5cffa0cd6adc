/*
 * Draws a panel as one of two named animations, "_disabled" while disabled and "_normal"
 * otherwise. Flags set as each animation is added decide which one; Update advances it and Draw
 * draws it before the base widget's own work.
 */
#include "engine/ui_panel.h"

UIPanel::UIPanel() = default;

// A disabled panel without "_disabled" falls back to "_normal"; with neither, "" means no
// animation is touched.
const char* UIPanel::CurrentLookName() const {
    if (!IsEnabled() && hasDisabled_) {
        return "_disabled";
    }
    if (hasNormal_) {
        return "_normal";
    }
    return "";
}

void UIPanel::Update(float elapsedTime) {
    if (!IsVisible()) {
        return;
    }
    const char* look = CurrentLookName();
    if (*look != '\0') {
        GetAnimation(look).Update(elapsedTime);
    }
    UIWidget::Update(elapsedTime);
}

void UIPanel::Draw(sf::RenderTarget& target) {
    if (!IsVisible()) {
        return;
    }
    const char* look = CurrentLookName();
    if (*look != '\0') {
        target.draw(GetAnimation(look));
    }
    UIWidget::Draw(target);
}

void UIPanel::OnAnimationAdded(std::string name, Animation& animation) {
    UIWidget::OnAnimationAdded(name, animation);
    if (name == "_normal") {
        hasNormal_ = true;
    } else if (name == "_disabled") {
        hasDisabled_ = true;
    }
}
