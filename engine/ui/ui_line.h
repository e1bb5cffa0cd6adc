// A widget that draws a straight line across its rectangle.
#ifndef ZARVOK_ENGINE_UI_UI_LINE_H
#define ZARVOK_ENGINE_UI_UI_LINE_H

#include <SFML/Graphics/ConvexShape.hpp>

#include "engine/ui/ui_widget.h"

// The line runs from the position to position + size. It is built on every
// move, resize, thickness or colour change; until then it is empty and draws
// nothing. A line has no mouse events and draws no children or tooltip.
class UILine : public UIWidget {
public:
    UILine();

    void Update(float elapsedTime) override;
    void Draw(sf::RenderTarget& target) override;
    // Also the line's alpha, until the next rebuild.
    void SetAlpha(float alpha) override;

    void SetThickness(float thickness);
    void SetColor(const sf::Color& color);
    float GetThickness() const { return thickness_; }
    const sf::Color& GetColor() const { return color_; }

    // Rebuilds the shape: a quad `thickness_` wide around the segment, filled
    // with `color_`, without outline. A segment of zero length has no
    // direction and gives an empty shape.
    void RebuildLine();
    const sf::ConvexShape& GetShape() const { return line_; }

protected:
    void OnPositionChanged() override;
    void OnSizeChanged() override;

private:
    sf::ConvexShape line_;
    float thickness_ = 1.0f;
    sf::Color color_;
};

#endif  // ZARVOK_ENGINE_UI_UI_LINE_H
