// A widget that shows one of four looks by its mouse state, with a zoom effect
// on its normal look.
#ifndef ZARVOK_ENGINE_UI_UI_BUTTON_H
#define ZARVOK_ENGINE_UI_UI_BUTTON_H

#include "engine/ui/ui_widget.h"

// Looks: "_normal", "_hovered", "_pressed" and "_disabled". The first that
// applies is drawn: disabled, pressed, hovered, normal. While the zoom is on
// (hoverScale_ != -1) the "_normal" look grows towards hoverScale_ times its
// fitting scale while hovered, shrinks towards pressScale_ times it while
// pressed and returns to it otherwise, one step per update, whatever look is
// drawn.
class UIButton : public UIWidget {
public:
    UIButton();

    void Update(float elapsedTime) override;
    void Draw(sf::RenderTarget& target) override;

    bool HasNormal() const { return HasAnimation("_normal"); }
    bool HasHovered() const { return HasAnimation("_hovered"); }
    bool HasPressed() const { return HasAnimation("_pressed"); }
    bool HasDisabled() const { return HasAnimation("_disabled"); }
    float GetHoverScale() const { return hoverScale_; }
    float GetZoomStep() const { return zoomStep_; }
    float GetPressScale() const { return pressScale_; }
    float GetPressStep() const { return pressStep_; }

    // The name of the look drawn now, or "" when there is none.
    const char* CurrentLookName() const;

private:
    void Zoom();

    float hoverScale_ = 1.2f;
    float zoomStep_ = 1.0f / 120.0f;
    float pressScale_ = 1.0f;
    float pressStep_ = 0.05f;
};

#endif  // ZARVOK_ENGINE_UI_UI_BUTTON_H
