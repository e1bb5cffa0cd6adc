// A widget that shows a normal look, or a disabled look while disabled.
#ifndef ZARVOK_ENGINE_UI_UI_PANEL_H
#define ZARVOK_ENGINE_UI_UI_PANEL_H

#include "engine/ui/ui_widget.h"

class UIPanel : public UIWidget {
public:
    UIPanel();

    void Update(float elapsedTime) override;
    void Draw(sf::RenderTarget& target) override;

    bool HasNormal() const { return HasAnimation("_normal"); }
    bool HasDisabled() const { return HasAnimation("_disabled"); }

    // "_disabled" while disabled and present, else "_normal" when present,
    // else "".
    const char* CurrentLookName() const;
};

#endif  // ZARVOK_ENGINE_UI_UI_PANEL_H
