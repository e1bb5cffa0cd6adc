#include "engine/ui/ui_tooltip.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/ui/ui_alpha.h"

namespace {

constexpr long long kDelayMs = 800;  // 0.8 s before the tooltip appears
constexpr long long kFadeMs = 150;   // then 0.15 s of fade-in
const sf::Color kBackgroundColor(97, 104, 255, 240);
constexpr float kInsetX = 10.0f;
constexpr float kInsetY = 8.0f;

long long SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct TooltipState {
    sf::Text text;
    sf::RectangleShape background;
    bool hidden = true;
    long long shownAt = 0;
    TooltipClock clock = &SteadyMilliseconds;
};

TooltipState& State() {
    static TooltipState state;
    return state;
}

}  // namespace

bool IsEmptyText(const sf::Text& text) {
    return text.getLocalBounds().width == 0.0f;
}

void ShowTooltip(const sf::Text& text, float x, float y) {
    TooltipState& state = State();
    state.text = text;
    state.hidden = IsEmptyText(text);
    state.text.setPosition(x + kInsetX, y + kInsetY);
    const sf::FloatRect bounds = state.text.getLocalBounds();
    state.background.setPosition(x, y);
    state.background.setSize(
        sf::Vector2f(bounds.width + 2.0f * kInsetX, bounds.height + 2.0f * kInsetY));
    state.background.setFillColor(kBackgroundColor);
    state.shownAt = state.clock();
}

void HideTooltip() {
    ShowTooltip(sf::Text(), 0.0f, 0.0f);
}

void DrawTooltip(sf::RenderTarget& target) {
    TooltipState& state = State();
    if (state.hidden) {
        return;
    }
    const long long elapsed = state.clock() - state.shownAt;
    if (elapsed <= kDelayMs) {
        return;
    }
    const long long alpha = std::min<long long>((elapsed - kDelayMs) * 255 / kFadeMs, 255);
    SetDrawableAlpha(state.background, static_cast<float>(alpha));
    SetDrawableAlpha(state.text, static_cast<float>(alpha));
    target.draw(state.background);
    target.draw(state.text);
}

const sf::Text& GetTooltipText() {
    return State().text;
}
const sf::RectangleShape& GetTooltipBackground() {
    return State().background;
}
bool IsTooltipHidden() {
    return State().hidden;
}

TooltipClock SetTooltipClock(TooltipClock clock) {
    TooltipState& state = State();
    const TooltipClock previous = state.clock;
    state.clock = clock != nullptr ? clock : &SteadyMilliseconds;
    return previous;
}
