/*
 * Draws the three counters along the top of the window and keeps the shared switch that hides the
 * game's own numbers. Draw rebuilds the counters whenever the language serial has moved, then
 * takes one of two paths. With no choice in effect and an unscaled text, it draws time, bullets
 * and packets at fixed places. Otherwise it resizes through FollowTextScale, may freeze the values
 * at the hit, and right-aligns the packets counter from its measured bounds. MakeCounters must
 * fill baseSizes_ before FollowTextScale indexes it.
 */
#include "game/screens/hud.h"

#include <cmath>

#include "engine/resources/text_bounds.h"
#include "game/settings/config.h"
#include "game/settings/language_choice.h"
#include "game/settings/player_choices.h"

namespace {

// With large text or clear counters the packets counter ends this far from
// the right edge, as the default one about does, however wide it grows.
constexpr float kRightMargin = 16.0f;

}  // namespace

namespace {

// One flag for the whole program, read by every screen; it starts true, so the numbers show until
// a script hides them.
bool gNumbersShown = true;

}  // namespace

bool GameNumbersShown() {
    return gNumbersShown;
}

void ShowGameNumbers(bool shown) {
    gNumbersShown = shown;
}

Hud::Hud() {
    MakeCounters();
}

// Rebuilding puts textScale_ back to 1, so the next scaled Draw resizes the fresh counters from
// their new base sizes. The serial taken here keeps Draw from rebuilding again until the language
// changes. Both packets counters share one place; only one of them is drawn in a frame.
void Hud::MakeCounters() {
    time_ = NumberText(GameWord::CounterTime, {20.0f, 10.0f});
    bullets_ = NumberText(GameWord::CounterBullets, {kWidth / 2 - 35, 10.0f});
    packets_ = NumberText(GameWord::CounterPackets, {kWidth - 100, 10.0f});
    packetsOnField_ = NumberText(GameWord::CounterPacketsOnField, {kWidth - 100, 10.0f});
    baseSizes_.clear();
    for (NumberText* counter : {&time_, &bullets_, &packets_, &packetsOnField_}) {
        baseSizes_.push_back(counter->Text().getCharacterSize());
    }
    textScale_ = 1.0f;
    languageSerial_ = LanguageSerial();
}

void Hud::FollowTextScale() {
    const float scale = TextScale();
    if (scale == textScale_) {
        return;
    }
    textScale_ = scale;
    int i = 0;
    // i walks baseSizes_ in the same counter order that MakeCounters filled it.
    for (NumberText* counter : {&time_, &bullets_, &packets_, &packetsOnField_}) {
        counter->Text().setCharacterSize(ScaledTextSize(baseSizes_[i++]));
    }
}

void Hud::Draw(const Round& round, sf::RenderTarget& target) {
    if (!GameNumbersShown()) {
        return;
    }
    // The captions follow the language chosen.
    if (languageSerial_ != LanguageSerial()) {
        MakeCounters();
    }
    const PlayerChoices& choices = Choices();
    // A textScale_ left over from an earlier frame sends this frame through FollowTextScale first,
    // so the sizes follow TextScale() before the fixed path draws them.
    if (!choices.clearCounters && !choices.largeText && textScale_ == 1.0f) {
        // Where they always stood (the choices may have moved them).
        bullets_.Text().setPosition(kWidth / 2 - 35, 10.0f);
        packets_.Text().setPosition(kWidth - 100, 10.0f);
        time_.Draw("%f", round.GetTime(), target);
        bullets_.Draw("%d", round.BulletsInFlight(), target);
        packets_.Draw("%d", round.PacketsOnField(), target);
        return;
    }
    FollowTextScale();
    // Clear counters stop at the hit, where the round's result was made.
    const bool stopped = choices.clearCounters && round.IsOver();
    const float time = stopped ? round.GetDeathTime() : round.GetTime();
    const int bullets = stopped ? round.BulletsAtEnd() : round.BulletsInFlight();
    const int packets = stopped ? round.PacketsOnFieldAtEnd() : round.PacketsOnField();
    if (choices.clearCounters) {
        time_.Draw("%.2f", static_cast<double>(time), target);
    } else {
        time_.Draw("%f", time, target);
    }
    // The offset from the centre grows with the scale: at 1.5 the bullets counter starts 52.5 left
    // of the centre, rounded to a whole pixel.
    bullets_.Text().setPosition(std::round(kWidth / 2 - 35 * textScale_), 10.0f);
    bullets_.Draw("%d", bullets, target);
    NumberText& counter = choices.clearCounters ? packetsOnField_ : packets_;
    // The text is set before it is measured, because the place comes from its bounds.
    counter.Set("%d", packets);
    const sf::FloatRect bounds = TextBounds(counter.Text());
    // Subtracting bounds.left as well as the width makes the drawn glyphs, not the origin, end
    // kRightMargin from the edge: a width of 90 with a left of 1 gives x = kWidth - 16 - 91.
    counter.Text().setPosition(std::round(kWidth - kRightMargin - bounds.left - bounds.width),
                               10.0f);
    target.draw(counter.Text());
}
