// The one tooltip shared by every widget: a text on a tinted box that appears
// 0.8 seconds after it was shown and fades in over 0.15 seconds.
#ifndef ZARVOK_ENGINE_UI_UI_TOOLTIP_H
#define ZARVOK_ENGINE_UI_UI_TOOLTIP_H

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

// Replaces the shared text with a copy of `text`, places its box at (x, y)
// and restarts the delay. An empty text hides the tooltip.
void ShowTooltip(const sf::Text& text, float x, float y);
// The same for the tooltip of a widget that covers `owner`: where drawn, the
// box is moved off the owner when (x, y) would put it over it.
void ShowTooltip(const sf::Text& text, float x, float y, const sf::FloatRect& owner);

// ShowTooltip with an empty text at (0, 0).
void HideTooltip();

// Draws the tooltip once its delay has passed, with the fade-in alpha,
// wholly inside the target's view (PlaceTooltip).
void DrawTooltip(sf::RenderTarget& target);

// Where a tooltip box of `size` wanted at `wanted` goes: the first of these
// places that, moved inside `area` (the visible part of the picture), does
// not overlap `owner` (the widget it describes): where it was wanted, right
// of the owner, left of it, above it, below it. When none is free it is the
// wanted place moved inside `area`. A box larger than `area` keeps its
// top-left corner at the area's.
sf::Vector2f PlaceTooltip(sf::Vector2f wanted, sf::Vector2f size, const sf::FloatRect& area,
                          const sf::FloatRect& owner);

// True when the text's bounding rectangle has zero width (no font, no
// characters, or only characters without ink).
bool IsEmptyText(const sf::Text& text);

// Read access to the shared state, for callers that lay out around it.
const sf::Text& GetTooltipText();
const sf::RectangleShape& GetTooltipBackground();
bool IsTooltipHidden();
// Seconds until the tooltip's look changes by itself: the rest of its delay
// while it waits to appear, 0 while it fades in, and a negative number when
// nothing is pending (hidden, or wholly shown). A still screen waits that
// long before it draws again.
double TooltipChangesIn();

// The clock the delay is measured with, in milliseconds. By default a
// monotonic wall clock; a replacement (null restores the default) returns the
// previous function, so tests can step time without sleeping.
using TooltipClock = long long (*)();
TooltipClock SetTooltipClock(TooltipClock clock);

#endif  // ZARVOK_ENGINE_UI_UI_TOOLTIP_H
