// A widget that shows a normal look, or a disabled look while disabled.
#ifndef ZARVOK_ENGINE_UI_UI_PANEL_H
#define ZARVOK_ENGINE_UI_UI_PANEL_H

#include <SFML/Graphics/RectangleShape.hpp>

#include "engine/ui/ui_widget.h"

// Without a look to show, a panel given a fill colour draws a rectangle of
// its size in that colour instead (a plain coloured panel needs no image);
// without either it draws nothing of its own, as always.
class UIPanel : public UIWidget {
public:
    UIPanel();

    void Update(float elapsedTime) override;
    void Draw(sf::RenderTarget& target) override;
    // Also the fill's opacity: the fill colour's own alpha times this.
    void SetAlpha(float alpha) override;

    // The colour of the rectangle drawn while no look shows.
    void SetFillColor(const sf::Color& color);
    bool HasFill() const { return hasFill_; }
    const sf::Color& GetFillColor() const { return fillColor_; }

    bool HasNormal() const { return HasAnimation("_normal"); }
    bool HasDisabled() const { return HasAnimation("_disabled"); }

    // "_disabled" while disabled and present, else "_normal" when present,
    // else "".
    const char* CurrentLookName() const;

protected:
    void OnPositionChanged() override;
    void OnSizeChanged() override;

private:
    void PlaceFill();

    bool hasFill_ = false;
    sf::Color fillColor_;
    sf::RectangleShape fill_;
};

#endif  // ZARVOK_ENGINE_UI_UI_PANEL_H
