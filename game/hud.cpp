/*
 * Builds the three counters along the top row and draws them each frame from the round's state,
 * unless the counters are hidden.
 */
#include "game/hud.h"

#include "engine/game_api/game_control.h"
#include "engine/resources/default_font.h"
#include "game/config.h"

namespace {

constexpr unsigned int kCounterSize = 15;

}  // namespace

sf::Text MakeHudText(unsigned int size, sf::Vector2f position) {
    sf::Text text;
    text.setFont(GetDefaultFont());
    text.setFillColor(sf::Color::White);
    text.setStyle(sf::Text::Regular);
    text.setCharacterSize(size);
    text.setPosition(position);
    return text;
}

// The positions use kWidth as it stands when the Hud is built; with kWidth 800, the bullets
// counter starts at x 365 and the packets counter at x 700.
Hud::Hud()
    : time_(MakeHudText(kCounterSize, {20.0f, 10.0f})),
      bullets_(MakeHudText(kCounterSize, {kWidth / 2 - 35, 10.0f})),
      packets_(MakeHudText(kCounterSize, {kWidth - 100, 10.0f})) {}

void Hud::Draw(const Round& round, sf::RenderTarget& target) {
    if (!CountersShown()) {
        return;
    }
    DrawHudText(time_, "Time : %f", round.GetTime(), target);
    DrawHudText(bullets_, "Bullets : %d", round.BulletsInFlight(), target);
    DrawHudText(packets_, "Packets : %d", round.PacketsOnField(), target);
}
