/*
 * Draws a line widget as a four-point filled shape, rebuilt from its position, size, thickness and
 * colour whenever any of them changes.
 */
#include "engine/ui/ui_line.h"

#include <cmath>

#include "engine/ui/ui_alpha.h"

UILine::UILine() : color_(0, 0, 0, 255) {}

// There is nothing to advance, and the base widget's update is not run either.
void UILine::Update(float /*elapsedTime*/) {}

void UILine::Draw(sf::RenderTarget& target) {
    if (IsVisible()) {
        target.draw(line_);
    }
}

void UILine::SetAlpha(float alpha) {
    UIWidget::SetAlpha(alpha);
    SetDrawableAlpha(line_, GetAlpha());
}

void UILine::SetThickness(float thickness) {
    thickness_ = thickness;
    RebuildLine();
}

void UILine::SetColor(const sf::Color& color) {
    color_ = color;
    RebuildLine();
}

void UILine::RebuildLine() {
    const sf::Vector2f from = GetPosition();
    const sf::Vector2f to = from + GetSize();
    const sf::Vector2f direction = to - from;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Reset first, so a rebuild that stops early leaves an empty shape, not the old quad.
    line_ = sf::ConvexShape();
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return;
    }
    // Half the thickness to either side of the segment.
    const sf::Vector2f normal(-direction.y / length * thickness_ / 2.0f,
                              direction.x / length * thickness_ / 2.0f);
    line_.setPointCount(4);
    line_.setPoint(0, from - normal);
    line_.setPoint(1, to - normal);
    line_.setPoint(2, to + normal);
    line_.setPoint(3, from + normal);
    line_.setFillColor(color_);
    line_.setOutlineThickness(0.0f);
}

void UILine::OnPositionChanged() {
    UIWidget::OnPositionChanged();
    RebuildLine();
}

void UILine::OnSizeChanged() {
    UIWidget::OnSizeChanged();
    RebuildLine();
}
