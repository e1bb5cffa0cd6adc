/*
 * Keeps the widget's rectangle fitted to an sf::Text: a change of characters or size refits the
 * widget to the text's bounds, and moves carry the text along. Mouse enter, leave and press add or
 * clear an underline when a hovered style is set.
 */
#include "engine/ui/ui_label.h"

#include "engine/resources/default_font.h"
#include "engine/resources/text_bounds.h"
#include "engine/ui/ui_alpha.h"

UILabel::UILabel() {
    text_.setFont(GetDefaultFont());
}

void UILabel::Draw(sf::RenderTarget& target) {
    if (!IsVisible()) {
        return;
    }
    UIWidget::Draw(target);
    target.draw(text_);
}

void UILabel::SetAlpha(float alpha) {
    UIWidget::SetAlpha(alpha);
    SetDrawableAlpha(text_, GetAlpha());
}

void UILabel::SetText(const sf::Text& text) {
    // The copied text brings its own position, so it is moved back onto the widget before fitting.
    text_ = text;
    text_.setPosition(GetPosition());
    FitToText();
}

void UILabel::SetText(const std::string& text) {
    text_.setString(text);
    FitToText();
}

void UILabel::SetText(const std::wstring& text) {
    text_.setString(text);
    FitToText();
}

void UILabel::FitToText() {
    const sf::FloatRect bounds = TextBounds(text_);
    // Glyph ink starts below and right of the text's origin; moving the origin
    // there makes the drawn text cover exactly the widget's rectangle.
    text_.setOrigin(bounds.left, bounds.top);
    SetSize(sf::Vector2f(bounds.width, bounds.height));
}

void UILabel::SetTextSize(float size) {
    // Zero, negatives and NaN give 0, and a fraction truncates, so 12.7 becomes 12.
    text_.setCharacterSize(size > 0.0f ? static_cast<unsigned int>(size) : 0u);
    FitToText();
}

void UILabel::SetColor(const sf::Color& color) {
    // Colour does not change the bounds, so there is no refit.
    text_.setFillColor(color);
}

void UILabel::OnPositionChanged() {
    UIWidget::OnPositionChanged();
    text_.setPosition(GetPosition());
}

void UILabel::OnMouseEnter() {
    UIWidget::OnMouseEnter();
    if (hoveredStyle_ != -1) {
        text_.setStyle(text_.getStyle() | sf::Text::Underlined);
    }
}

void UILabel::OnMouseLeave() {
    UIWidget::OnMouseLeave();
    RemoveUnderline();
}

void UILabel::OnMousePressed() {
    UIWidget::OnMousePressed();
    RemoveUnderline();
}

void UILabel::RemoveUnderline() {
    if (hoveredStyle_ != -1) {
        // Clears only the underline bit; bold or italic set on the text stay.
        text_.setStyle(text_.getStyle() & ~static_cast<sf::Uint32>(sf::Text::Underlined));
    }
}
