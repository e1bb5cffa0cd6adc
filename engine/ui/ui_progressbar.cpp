#include "engine/ui/ui_progressbar.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/image_mgr.h"

namespace {
const char kMid[] = "_mid";
}

UIProgressbar::UIProgressbar() = default;

void UIProgressbar::Update(float elapsedTime) {
    if (!IsVisible()) {
        return;
    }
    UIWidget::Update(elapsedTime);
    for (auto& entry : Animations()) {
        entry.second.Update(elapsedTime);
    }
}

void UIProgressbar::Draw(sf::RenderTarget& target) {
    if (!IsVisible()) {
        return;
    }
    for (auto& entry : Animations()) {
        target.draw(entry.second);
    }
    UIWidget::Draw(target);
}

void UIProgressbar::SetMax(float max) {
    max_ = max;
    UpdateMid();
}

void UIProgressbar::SetValue(float value) {
    value_ = value;
    UpdateMid();
}

void UIProgressbar::UpdateMid() {
    if (!hasMid_) {
        return;
    }
    float fraction = max_ > 0.0f ? value_ / max_ : 0.0f;
    if (!std::isfinite(fraction)) {
        fraction = 0.0f;
    }
    const float width = std::max(fraction * GetWidth(), 1.0f);
    ResizeSprite(GetAnimation(kMid), sf::Vector2f(width, GetHeight()));
}

void UIProgressbar::OnAnimationAdded(std::string name, Animation& animation) {
    UIWidget::OnAnimationAdded(name, animation);
    if (name == kMid) {
        hasMid_ = true;
        UpdateMid();
        SetCenterRelative(animation, 0.0f, 0.5f);
        animation.setPosition(GetLeft(), animation.getPosition().y);
    }
}

void UIProgressbar::OnPositionChanged() {
    UIWidget::OnPositionChanged();
    if (hasMid_) {
        Animation& mid = GetAnimation(kMid);
        mid.setPosition(GetLeft(), mid.getPosition().y);
    }
}

void UIProgressbar::OnSizeChanged() {
    UIWidget::OnSizeChanged();
    UpdateMid();
}
