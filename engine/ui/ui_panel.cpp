/*
 * Draws the widget's state look, or, when no look exists and a fill colour was set, a rectangle in
 * that colour, then its children. PlaceFill keeps the rectangle matched to the widget's position,
 * size and alpha. Each setter and change hook calls it, so Draw only draws the rectangle.
 */
#include "engine/ui/ui_panel.h"

#include "engine/ui/ui_alpha.h"

UIPanel::UIPanel() = default;

const char* UIPanel::CurrentLookName() const {
    return StateLookName(false);
}

void UIPanel::Update(float elapsedTime) {
    if (!IsVisible()) {
        return;
    }
    UpdateLook(CurrentLookName(), elapsedTime);
    UIWidget::Update(elapsedTime);
}

void UIPanel::Draw(sf::RenderTarget& target) {
    if (!IsVisible()) {
        return;
    }
    const char* look = CurrentLookName();
    // The look name is empty only when neither look exists, so any look hides the fill.
    if (look[0] == '\0' && hasFill_) {
        target.draw(fill_);
    } else {
        DrawLook(look, target);
    }
    UIWidget::Draw(target);
}

void UIPanel::SetAlpha(float alpha) {
    UIWidget::SetAlpha(alpha);
    PlaceFill();
}

void UIPanel::SetFillColor(const sf::Color& color) {
    hasFill_ = true;
    fillColor_ = color;
    PlaceFill();
}

void UIPanel::OnPositionChanged() {
    UIWidget::OnPositionChanged();
    PlaceFill();
}

void UIPanel::OnSizeChanged() {
    UIWidget::OnSizeChanged();
    PlaceFill();
}

void UIPanel::PlaceFill() {
    if (!hasFill_) {
        return;
    }
    fill_.setPosition(GetPosition());
    fill_.setSize(GetSize());
    sf::Color color = fillColor_;
    // For example, a fill alpha of 200 and an alpha byte of 128 give 200 * 128 / 255, which is
    // about 100.
    color.a = static_cast<sf::Uint8>(color.a * AlphaByte(GetAlpha()) / 255);
    fill_.setFillColor(color);
}
