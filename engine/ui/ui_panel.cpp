#include "engine/ui/ui_panel.h"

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
    DrawLook(CurrentLookName(), target);
    UIWidget::Draw(target);
}
