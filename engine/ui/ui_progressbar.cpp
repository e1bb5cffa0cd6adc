/*
 * Draws a bar in this order: a back rectangle, a fill rectangle, every look in the map's order,
 * then its children. SetMax, SetValue, size changes and a newly added "_mid" look all go through
 * UpdateMid. UpdateMid redoes both rectangles through PlaceColors and stretches "_mid" to the
 * value's share of the width. Position and alpha changes redo only the rectangles, and the
 * position change also puts "_mid" back at the left edge.
 */
#include "engine/ui/ui_progressbar.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/image_mgr.h"
#include "engine/ui/ui_alpha.h"

namespace {
const char kMid[] = "_mid";
}

UIProgressbar::UIProgressbar() = default;

void UIProgressbar::Update(float elapsedTime) {
    if (!IsVisible()) {
        return;
    }
    UIWidget::Update(elapsedTime);
    // Every look is advanced here, not just one chosen by state.
    for (auto& entry : Animations()) {
        entry.second.Update(elapsedTime);
    }
}

void UIProgressbar::Draw(sf::RenderTarget& target) {
    if (!IsVisible()) {
        return;
    }
    if (hasBackColor_) {
        target.draw(backShape_);
    }
    if (hasFillColor_) {
        target.draw(fillShape_);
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

float UIProgressbar::Fraction() const {
    // For example, value 50 with max 200 gives 0.25. A max of 0 or below gives 0 with no division.
    // This share is not clamped, so a value above max gives more than 1.
    const float fraction = max_ > 0.0f ? value_ / max_ : 0.0f;
    return std::isfinite(fraction) ? fraction : 0.0f;
}

void UIProgressbar::UpdateMid() {
    PlaceColors();
    if (!hasMid_) {
        return;
    }
    // With a share of 0.25 and a width of 200, this gives 50 pixels. A share of 0 still gives 1
    // pixel.
    const float width = std::max(Fraction() * GetWidth(), 1.0f);
    ResizeSprite(GetAnimation(kMid), sf::Vector2f(width, GetHeight()));
}

void UIProgressbar::SetAlpha(float alpha) {
    UIWidget::SetAlpha(alpha);
    PlaceColors();
}

void UIProgressbar::SetFillColor(const sf::Color& color) {
    hasFillColor_ = true;
    fillColor_ = color;
    PlaceColors();
}

void UIProgressbar::SetBackColor(const sf::Color& color) {
    hasBackColor_ = true;
    backColor_ = color;
    PlaceColors();
}

void UIProgressbar::PlaceColors() {
    const sf::Uint8 alpha = AlphaByte(GetAlpha());
    auto faded = [alpha](sf::Color color) {
        color.a = static_cast<sf::Uint8>(color.a * alpha / 255);
        return color;
    };
    backShape_.setPosition(GetPosition());
    backShape_.setSize(GetSize());
    backShape_.setFillColor(faded(backColor_));
    // The fill has the look's one-pixel least width only when it has a look;
    // a rectangle of no width is an empty bar.
    const float share = std::min(std::max(Fraction(), 0.0f), 1.0f);
    fillShape_.setPosition(GetPosition());
    fillShape_.setSize(sf::Vector2f(share * GetWidth(), GetHeight()));
    fillShape_.setFillColor(faded(fillColor_));
}

void UIProgressbar::OnAnimationAdded(std::string name, Animation& animation) {
    UIWidget::OnAnimationAdded(name, animation);
    // hasMid_ must be set before UpdateMid, which returns early without it.
    if (name == kMid) {
        hasMid_ = true;
        UpdateMid();
        SetCenterRelative(animation, 0.0f, 0.5f);
        animation.setPosition(GetLeft(), animation.getPosition().y);
    }
}

void UIProgressbar::OnPositionChanged() {
    UIWidget::OnPositionChanged();
    PlaceColors();
    if (hasMid_) {
        Animation& mid = GetAnimation(kMid);
        // Only x is reset, to the left edge; y keeps the value it already has.
        mid.setPosition(GetLeft(), mid.getPosition().y);
    }
}

void UIProgressbar::OnSizeChanged() {
    UIWidget::OnSizeChanged();
    UpdateMid();
}
