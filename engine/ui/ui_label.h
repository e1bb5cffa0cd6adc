// A widget that draws a text and can underline it while hovered.
#ifndef ZARVOK_ENGINE_UI_UI_LABEL_H
#define ZARVOK_ENGINE_UI_UI_LABEL_H

#include <string>

#include <SFML/Graphics/Text.hpp>

#include "engine/ui/ui_widget.h"

// The label's rectangle is its text's bounding rectangle (FitToText), so
// hovering follows the text. The text is drawn on top of the children and the
// tooltip.
class UILabel : public UIWidget {
public:
    // An empty text in the default font at the default character size.
    UILabel();

    void Draw(sf::RenderTarget& target) override;
    void SetAlpha(float alpha) override;

    // Copies `text` (font, size, style and colour included), places it on the
    // widget and fits the widget to it.
    void SetText(const sf::Text& text);
    // Replace only the characters, then fit.
    void SetText(const std::string& text);
    void SetText(const std::wstring& text);

    // Sizes the widget to the text's bounding rectangle and aligns that
    // rectangle's top-left corner with the widget's position.
    void FitToText();

    void SetTextSize(float size);
    void SetColor(const sf::Color& color);
    // -1: nothing happens on hover; any other value underlines while hovered.
    void SetHoveredStyle(int style) { hoveredStyle_ = style; }
    int GetHoveredStyle() const { return hoveredStyle_; }
    sf::Text& GetText() { return text_; }

protected:
    void OnPositionChanged() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMousePressed() override;

private:
    void RemoveUnderline();

    sf::Text text_;
    int hoveredStyle_ = -1;
};

#endif  // ZARVOK_ENGINE_UI_UI_LABEL_H
