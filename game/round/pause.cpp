#include "game/round/pause.h"

#include <cmath>

#include <SFML/Window/Keyboard.hpp>

#include "engine/audio/music_player.h"
#include "engine/input/input_mgr.h"
#include "engine/resources/text_bounds.h"
#include "game/settings/config.h"
#include "game/settings/control_hints.h"
#include "game/settings/game_texts.h"
#include "game/settings/language_choice.h"
#include "game/settings/player_choices.h"

namespace {

const sf::Color kShade(0, 0, 0, 150);

// Places `text` with its middle at x and its top at y, on whole pixels so
// the glyphs stay sharp.
void CentreAt(sf::Text& text, float x, float y) {
    const sf::FloatRect bounds = TextBounds(text);
    text.setPosition(std::round(x - bounds.left - bounds.width / 2), std::round(y - bounds.top));
}

}  // namespace

Pause::Pause()
    : shade_(sf::Vector2f(kWidth, kHeight)),
      title_(GameText(GameWord::Paused)),
      hint_(GameText(GameWord::PausedHint)),
      hintSize_(hint_.getCharacterSize()),
      hintCaption_(hint_.getString()),
      languageSerial_(LanguageSerial()) {
    shade_.setFillColor(kShade);
}

void Pause::FollowPlayer() {
    if (languageSerial_ != LanguageSerial()) {
        languageSerial_ = LanguageSerial();
        title_ = GameText(GameWord::Paused);
        hint_ = GameText(GameWord::PausedHint);
        hintSize_ = hint_.getCharacterSize();
        hintCaption_ = hint_.getString();
        hintShown_.clear();
        textScale_ = 1.0f;
        laidOut_ = false;
    }
    // The hint follows large text (game/settings/player_choices.h) and names
    // the keys bound, or the pad's button while a pad is in use.
    if (textScale_ != TextScale()) {
        textScale_ = TextScale();
        hint_.setCharacterSize(ScaledTextSize(hintSize_));
        laidOut_ = false;
    }
    const sf::String shown = WithText(hintCaption_, ResumeControls());
    if (shown != hintShown_) {
        hintShown_ = shown;
        hint_.setString(shown);
        laidOut_ = false;
    }
}

void Pause::LayOut() {
    // Measuring a text renders its glyphs: done at the first draw, where the
    // target's graphics context is active, not when the world is made.
    CentreAt(title_, kWidth / 2, kHeight / 2 - 110);
    CentreAt(hint_, kWidth / 2, kHeight / 2 - 65);
    laidOut_ = true;
}

Pause::~Pause() {
    if (paused_) {
        MusicPlayer::GetInstance().SetDucked(false);
    }
}

void Pause::Update() {
    const InputManager& input = InputManager::GetInstance();
    if (input.IsActionReleased(Action::Pause)) {
        Set(!paused_);
    } else if (paused_ && input.IsStartReleased()) {
        Set(false);
    } else if (!paused_ && input.IsPadPauseReleased()) {
        // The pad's start button pauses too; released again, it resumes.
        Set(true);
    }
}

void Pause::Hold() {
    Set(true);
}

void Pause::Clear() {
    Set(false);
}

void Pause::Set(bool paused) {
    if (paused != paused_) {
        paused_ = paused;
        MusicPlayer::GetInstance().SetDucked(paused);
    }
}

void Pause::Draw(sf::RenderTarget& target) {
    if (!paused_) {
        return;
    }
    FollowPlayer();
    if (!laidOut_) {
        LayOut();
    }
    target.draw(shade_);
    target.draw(title_);
    target.draw(hint_);
}
