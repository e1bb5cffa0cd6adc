// A widget that draws stacked looks with the middle one cut to a value's
// fraction of a maximum.
#ifndef ZARVOK_ENGINE_UI_UI_PROGRESSBAR_H
#define ZARVOK_ENGINE_UI_UI_PROGRESSBAR_H

#include <SFML/Graphics/RectangleShape.hpp>

#include "engine/ui/ui_widget.h"

// Looks are conventionally "_bottom" (background), "_mid" (the fill) and
// "_top" (overlay), drawn in ascending name order. The fill is anchored at the
// bar's left edge, vertically centred, and is value / max of the bar's width
// (at least one pixel).
//
// A bar needs no images: given a back colour it draws a rectangle of its size
// in it, and given a fill colour a rectangle of the fill's width over that;
// both come under any looks. Their opacity is the colour's alpha times the
// widget's.
class UIProgressbar : public UIWidget {
public:
    UIProgressbar();

    void Update(float elapsedTime) override;
    void Draw(sf::RenderTarget& target) override;

    void SetMax(float max);
    void SetValue(float value);
    float GetMax() const { return max_; }
    float GetValue() const { return value_; }
    bool HasMid() const { return hasMid_; }
    void SetAlpha(float alpha) override;

    void SetFillColor(const sf::Color& color);
    void SetBackColor(const sf::Color& color);
    bool HasFillColor() const { return hasFillColor_; }
    bool HasBackColor() const { return hasBackColor_; }
    const sf::RectangleShape& GetFillShape() const { return fillShape_; }

    // Fits the "_mid" look to the current fraction. A maximum that is not
    // positive, or a fraction that is not a number, counts as an empty bar.
    void UpdateMid();

protected:
    void OnAnimationAdded(std::string name, Animation& animation) override;
    void OnPositionChanged() override;
    void OnSizeChanged() override;

private:
    // The share of the bar the value fills, 0 to 1 (0 for a maximum that is
    // not positive or a share that is not a number).
    float Fraction() const;
    // Places, sizes and colours the two rectangles.
    void PlaceColors();

    bool hasMid_ = false;
    bool hasFillColor_ = false;
    bool hasBackColor_ = false;
    sf::Color fillColor_;
    sf::Color backColor_;
    sf::RectangleShape fillShape_;
    sf::RectangleShape backShape_;
    float max_ = 100.0f;
    float value_ = 0.0f;
};

#endif  // ZARVOK_ENGINE_UI_UI_PROGRESSBAR_H
