// A widget that draws stacked looks with the middle one cut to a value's
// fraction of a maximum.
#ifndef ZARVOK_ENGINE_UI_UI_PROGRESSBAR_H
#define ZARVOK_ENGINE_UI_UI_PROGRESSBAR_H

#include "engine/ui/ui_widget.h"

// Looks are conventionally "_bottom" (background), "_mid" (the fill) and
// "_top" (overlay), drawn in ascending name order. The fill is anchored at the
// bar's left edge, vertically centred, and is value / max of the bar's width
// (at least one pixel).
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

    // Fits the "_mid" look to the current fraction. A maximum that is not
    // positive, or a fraction that is not a number, counts as an empty bar.
    void UpdateMid();

protected:
    void OnAnimationAdded(std::string name, Animation& animation) override;
    void OnPositionChanged() override;
    void OnSizeChanged() override;

private:
    bool hasMid_ = false;
    float max_ = 100.0f;
    float value_ = 0.0f;
};

#endif  // ZARVOK_ENGINE_UI_UI_PROGRESSBAR_H
