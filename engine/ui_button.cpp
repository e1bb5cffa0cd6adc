/*
 * UIButton shows one of four named looks, chosen by state in the order disabled, pressed, hovered,
 * normal, but only among looks already added (OnAnimationAdded sets the flags). Update advances
 * the chosen look and eases the "_normal" look's scale towards a hover or press target; Draw draws
 * the chosen look and then the children.
 */
#include "engine/ui_button.h"

UIButton::UIButton() = default;

// A state whose look was never added falls through to the next; with no looks it returns "", which
// Update and Draw skip.
const char* UIButton::CurrentLookName() const {
    if (!IsEnabled() && hasDisabled_) {
        return "_disabled";
    }
    if (IsPressed() && hasPressed_) {
        return "_pressed";
    }
    if (IsHovered() && hasHovered_) {
        return "_hovered";
    }
    if (hasNormal_) {
        return "_normal";
    }
    return "";
}

void UIButton::Update(float elapsedTime) {
    if (!IsVisible()) {
        return;
    }
    // A disabled button still advances its look.
    const char* look = CurrentLookName();
    if (*look != '\0') {
        GetAnimation(look).Update(elapsedTime);
    }
    Zoom();
    UIWidget::Update(elapsedTime);
}

// A hoverScale_ of -1 turns zooming off. Example: width 100 over a 50-pixel texture rect gives fit
// 2, and hoverScale_ 1.1 gives a hover target of 2.2, approached by zoomStep_ growth per update
// and then snapped.
void UIButton::Zoom() {
    if (hoverScale_ == -1.0f || !hasNormal_) {
        return;
    }
    Animation& normal = GetAnimation("_normal");
    const int rectWidth = normal.getTextureRect().width;
    if (rectWidth <= 0) {
        return;  // nothing to fit
    }
    const float cur = normal.getScale().x;
    const float fit = GetWidth() / static_cast<float>(rectWidth);
    const float hoverTarget = fit * hoverScale_;
    const float pressTarget = fit * pressScale_;
    if (IsHovered() && !IsPressed()) {
        if (cur < hoverTarget) {
            normal.scale(1.0f + zoomStep_, 1.0f + zoomStep_);
        } else if (cur > hoverTarget) {
            normal.setScale(hoverTarget, hoverTarget);
        }
    } else if (IsHovered()) {
        if (cur > pressTarget) {
            normal.scale(1.0f - pressStep_, 1.0f - pressStep_);
        } else if (cur < pressTarget) {
            normal.setScale(pressTarget, pressTarget);
        }
    } else {
        if (cur > fit) {
            normal.scale(1.0f - zoomStep_, 1.0f - zoomStep_);
        } else if (fit - cur > zoomStep_) {
            normal.scale(1.0f + zoomStep_, 1.0f + zoomStep_);
        } else {
            normal.setScale(fit, fit);
        }
    }
}

void UIButton::Draw(sf::RenderTarget& target) {
    if (!IsVisible()) {
        return;
    }
    const char* look = CurrentLookName();
    if (*look != '\0') {
        target.draw(GetAnimation(look));
    }
    UIWidget::Draw(target);
}

// The flags let CurrentLookName name only looks that exist.
void UIButton::OnAnimationAdded(std::string name, Animation& animation) {
    UIWidget::OnAnimationAdded(name, animation);
    if (name == "_normal") {
        hasNormal_ = true;
    } else if (name == "_hovered") {
        hasHovered_ = true;
    } else if (name == "_pressed") {
        hasPressed_ = true;
    } else if (name == "_disabled") {
        hasDisabled_ = true;
    }
}
