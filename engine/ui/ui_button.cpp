/*
 * Each update picks the look for the mouse state, advances it, steps the zoom of the normal look,
 * then runs the base update; drawing uses the same look choice.
 */
#include "engine/ui/ui_button.h"

UIButton::UIButton() = default;

const char* UIButton::CurrentLookName() const {
    return StateLookName(true);
}

void UIButton::Update(float elapsedTime) {
    if (!IsVisible()) {
        return;
    }
    // A disabled button still advances its look.
    UpdateLook(CurrentLookName(), elapsedTime);
    Zoom();
    UIWidget::Update(elapsedTime);
}

void UIButton::Zoom() {
    // A hoverScale_ of -1 turns the zoom off, and without a "_normal" look there is nothing to
    // scale.
    if (hoverScale_ == -1.0f || !HasNormal()) {
        return;
    }
    Animation& normal = GetAnimation("_normal");
    const int rectWidth = normal.getTextureRect().width;
    if (rectWidth <= 0) {
        return;  // nothing to fit
    }
    const float cur = normal.getScale().x;
    // The scale at which the look's frame fills the widget's width: a 120-wide button over a
    // 100-pixel frame gives fit 1.2 and, with hoverScale_ 1.2, a hover target of 1.44.
    const float fit = GetWidth() / static_cast<float>(rectWidth);
    const float hoverTarget = fit * hoverScale_;
    const float pressTarget = fit * pressScale_;
    if (IsHovered() && !IsPressed()) {
        if (cur < hoverTarget) {
            // Multiplying can overshoot the target; the next update then snaps back to it.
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
    DrawLook(CurrentLookName(), target);
    UIWidget::Draw(target);
}
