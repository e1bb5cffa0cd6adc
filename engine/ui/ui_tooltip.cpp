/*
 * Keeps a single tooltip in a function-local static state that ShowTooltip fills, HideTooltip
 * empties and DrawTooltip paints. ShowTooltip copies the text and sizes the box from the text
 * bounds plus the insets. It also records where the box was wanted, which rectangle it describes,
 * and the time it was shown, read from the replaceable clock. DrawTooltip waits until more than
 * kDelayMs has passed, then places the box inside the target's view with PlaceTooltip and raises
 * its alpha linearly over kFadeMs. TooltipChangesIn reads the same clock so a caller knows when to
 * draw again.
 */
#include "engine/ui/ui_tooltip.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/resources/text_bounds.h"
#include "engine/ui/ui_alpha.h"

namespace {

constexpr long long kDelayMs = 800;  // 0.8 s before the tooltip appears
constexpr long long kFadeMs = 150;   // then 0.15 s of fade-in
const sf::Color kBackgroundColor(97, 104, 255, 240);
constexpr float kInsetX = 10.0f;
constexpr float kInsetY = 8.0f;
// Between a moved box and the widget it describes.
constexpr float kOwnerGap = 4.0f;

long long SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct TooltipState {
    sf::Text text;
    sf::RectangleShape background;
    bool hidden = true;
    long long shownAt = 0;
    // Where the box was asked for, and the widget it must not cover.
    sf::Vector2f wanted;
    sf::FloatRect owner;
    TooltipClock clock = &SteadyMilliseconds;
};

TooltipState& State() {
    static TooltipState state;
    return state;
}

}  // namespace

bool IsEmptyText(const sf::Text& text) {
    return TextBounds(text).width == 0.0f;
}

void ShowTooltip(const sf::Text& text, float x, float y) {
    ShowTooltip(text, x, y, sf::FloatRect());
}

void ShowTooltip(const sf::Text& text, float x, float y, const sf::FloatRect& owner) {
    TooltipState& state = State();
    state.wanted = sf::Vector2f(x, y);
    state.owner = owner;
    state.text = text;
    // An empty text marks the state hidden, but the box is still laid out, so the getters return
    // values that match each other.
    state.hidden = IsEmptyText(text);
    state.text.setPosition(x + kInsetX, y + kInsetY);
    const sf::FloatRect bounds = TextBounds(state.text);
    state.background.setPosition(x, y);
    state.background.setSize(
        sf::Vector2f(bounds.width + 2.0f * kInsetX, bounds.height + 2.0f * kInsetY));
    state.background.setFillColor(kBackgroundColor);
    // Every call restarts the delay, even one that repeats the same text.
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
    // An elapsed time equal to the delay still waits, so the box first shows at 801 ms;
    // TooltipChangesIn adds 1 to match.
    if (elapsed <= kDelayMs) {
        return;
    }
    const sf::View& view = target.getView();
    // The view's centre minus half its size is its top-left corner, so the area is exactly the
    // part of the world the view shows.
    const sf::FloatRect area(view.getCenter() - view.getSize() / 2.0f, view.getSize());
    const sf::Vector2f at =
        PlaceTooltip(state.wanted, state.background.getSize(), area, state.owner);
    state.background.setPosition(at);
    state.text.setPosition(at.x + kInsetX, at.y + kInsetY);
    // Example: at 875 ms, (75 * 255) / 150 = 127 in integer arithmetic; from 950 ms on the value
    // is capped at 255.
    const long long alpha = std::min<long long>((elapsed - kDelayMs) * 255 / kFadeMs, 255);
    SetDrawableAlpha(state.background, static_cast<float>(alpha));
    SetDrawableAlpha(state.text, static_cast<float>(alpha));
    target.draw(state.background);
    target.draw(state.text);
}

sf::Vector2f PlaceTooltip(sf::Vector2f wanted, sf::Vector2f size, const sf::FloatRect& area,
                          const sf::FloatRect& owner) {
    const auto inside = [&](sf::Vector2f at) {
        // std::min runs before std::max, so a box wider than the area ends with at.x equal to
        // area.left. Example: a width of 100 and a size of 150 give min(x, -50), then max(0, that)
        // = 0.
        at.x = std::max(area.left, std::min(at.x, area.left + area.width - size.x));
        at.y = std::max(area.top, std::min(at.y, area.top + area.height - size.y));
        return at;
    };
    const sf::Vector2f candidates[] = {
        wanted,
        {owner.left + owner.width + kOwnerGap, wanted.y},
        {owner.left - kOwnerGap - size.x, wanted.y},
        {wanted.x, owner.top - kOwnerGap - size.y},
        {wanted.x, owner.top + owner.height + kOwnerGap},
    };
    for (const sf::Vector2f& candidate : candidates) {
        const sf::Vector2f at = inside(candidate);
        // The 3-argument ShowTooltip passes a zero-size owner, which never intersects, so the
        // first candidate, the wanted place clamped, is taken.
        if (!sf::FloatRect(at, size).intersects(owner)) {
            return at;
        }
    }
    return inside(wanted);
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
    // Null is replaced by the default, so DrawTooltip and TooltipChangesIn always have a clock to
    // call.
    state.clock = clock != nullptr ? clock : &SteadyMilliseconds;
    return previous;
}

double TooltipChangesIn() {
    const TooltipState& state = State();
    if (state.hidden) {
        return -1.0;
    }
    const long long elapsed = state.clock() - state.shownAt;
    if (elapsed <= kDelayMs) {
        // Example: at 300 ms elapsed this gives (800 - 300 + 1) / 1000 = 0.501 s.
        return static_cast<double>(kDelayMs - elapsed + 1) / 1000.0;
    }
    // 0 during the fade asks for a redraw every frame until the alpha reaches 255.
    return elapsed <= kDelayMs + kFadeMs ? 0.0 : -1.0;
}
