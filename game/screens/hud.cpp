#include "game/screens/hud.h"

#include "game/settings/config.h"

namespace {

bool gNumbersShown = true;

}  // namespace

bool GameNumbersShown() {
    return gNumbersShown;
}

void ShowGameNumbers(bool shown) {
    gNumbersShown = shown;
}

Hud::Hud()
    : time_(GameWord::CounterTime, {20.0f, 10.0f}),
      bullets_(GameWord::CounterBullets, {kWidth / 2 - 35, 10.0f}),
      packets_(GameWord::CounterPackets, {kWidth - 100, 10.0f}) {}

void Hud::Draw(const Round& round, sf::RenderTarget& target) {
    if (!GameNumbersShown()) {
        return;
    }
    time_.Draw("%f", round.GetTime(), target);
    bullets_.Draw("%d", round.BulletsInFlight(), target);
    packets_.Draw("%d", round.PacketsOnField(), target);
}
