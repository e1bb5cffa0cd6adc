/*
 * Draws the title screen: either the "start" banner image or, when the banner's lines would not
 * match the controls in use or large text is chosen, two hint lines made from game words and the
 * current controls. It also draws an optional best-time line and a start-up notice that the first
 * key, click or pad start dismisses. DrawBehind decides each frame which of these to show and
 * calls FollowPlayer. FollowPlayer rebuilds the hint texts only when the language serial, the text
 * scale or the hint strings changed. A language change also rebuilds the best-time text through
 * SetBestTime.
 */
#include "game/screens/title_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_mgr.h"
#include "engine/resources/image_mgr.h"
#include "engine/resources/text_bounds.h"
#include "game/screens/hud.h"
#include "game/settings/config.h"
#include "game/settings/control_hints.h"
#include "game/settings/language_choice.h"
#include "game/settings/player_choices.h"

namespace {

constexpr float kBestTimeTop = 165.0f;
const sf::Color kBestTimeColour(170, 170, 170);
// The hint lines stand where the banner's lines are drawn: its first line
// 6 pixels and its second 56 pixels under the top of the 84 pixels high
// banner, centred at 0.85 of the window's height.
constexpr float kBannerHalfHeight = 42.0f;
constexpr float kStartHintDrop = 10.0f;
constexpr float kMoveHintDrop = 58.0f;
const sf::Color kMoveHintColour(150, 200, 225);
// The lines keep this far from the window's sides, smaller if they must.
constexpr float kHintMargin = 10.0f;

// Centres `text` across the window with its top at `top`, first making it
// smaller until it fits between the margins.
void PlaceHint(sf::Text& text, float top) {
    // The size drops one step at a time until the line fits within kWidth minus both margins, but
    // never below 8, so a very long line may still be wider than that.
    while (text.getCharacterSize() > 8 && TextBounds(text).width > kWidth - 2 * kHintMargin) {
        text.setCharacterSize(text.getCharacterSize() - 1);
    }
    const sf::FloatRect bounds = TextBounds(text);
    // Subtracting the bounds' left and top offsets makes the visible glyphs, not the text's
    // origin, land centred and at `top`; positions are rounded to whole pixels.
    text.setPosition(std::round(kWidth / 2 - bounds.left - bounds.width / 2),
                     std::round(top - bounds.top));
}

}  // namespace

TitleScreen::TitleScreen() {
    ShowImage(banner_, ImageManager::GetInstance().GetImage("start"));
    banner_.setPosition(kWidth * 0.5f, kHeight * 0.85f);
    SetCenterRelative(banner_, 0.5f, 0.5f);
    // Built at the origin; SetBestTime gives it its place.
    bestTime_ = NumberText(GameWord::BestTime, sf::Vector2f(0.0f, 0.0f));
    bestTime_.Text().setFillColor(kBestTimeColour);
    // Remembered so that FollowPlayer can tell when the language changed.
    languageSerial_ = LanguageSerial();
}

void TitleScreen::SetBestTime(double seconds) {
    bestSeconds_ = seconds;
    // For example, 12.3 seconds shows as "12.30".
    bestTime_.Set("%.2f", seconds);
    sf::Text& text = bestTime_.Text();
    const sf::FloatRect bounds = TextBounds(text);
    text.setPosition(std::round(kWidth / 2 - bounds.left - bounds.width / 2),
                     std::round(kBestTimeTop - bounds.top));
    showsBestTime_ = true;
}

void TitleScreen::FollowPlayer() {
    const bool language = languageSerial_ != LanguageSerial();
    const float scale = TextScale();
    const sf::String start = WithText(GameText(GameWord::StartHint).getString(), StartControls());
    const sf::String move = WithText(GameText(GameWord::MoveHint).getString(), MoveControls());
    // Nothing changed, so the built texts and their positions stay as they are.
    if (!language && scale == hintScale_ && start == startHintShown_ && move == moveHintShown_) {
        return;
    }
    languageSerial_ = LanguageSerial();
    hintScale_ = scale;
    startHintShown_ = start;
    moveHintShown_ = move;
    // Starting from a fresh GameText resets the base character size, so the scaling and
    // PlaceHint's shrinking do not pile up over calls.
    startHint_ = GameText(GameWord::StartHint);
    startHint_.setCharacterSize(ScaledTextSize(startHint_.getCharacterSize()));
    startHint_.setString(start);
    moveHint_ = GameText(GameWord::MoveHint);
    moveHint_.setCharacterSize(ScaledTextSize(moveHint_.getCharacterSize()));
    moveHint_.setString(move);
    moveHint_.setFillColor(kMoveHintColour);
    // This is the banner's top edge: the first line goes 10 pixels under it, the second 58 pixels
    // under it.
    const float top = kHeight * 0.85f - kBannerHalfHeight;
    PlaceHint(startHint_, top + kStartHintDrop);
    // Larger text pushes the second line down as far as the first grew.
    const sf::FloatRect first = TextGlobalBounds(startHint_);
    PlaceHint(moveHint_, std::max(top + kMoveHintDrop, first.top + first.height + 8.0f));
    // The best-time word is in the old language, so it is rebuilt and, if shown, placed again with
    // the kept seconds.
    if (language) {
        bestTime_ = NumberText(GameWord::BestTime, sf::Vector2f(0.0f, 0.0f));
        bestTime_.Text().setFillColor(kBestTimeColour);
        if (showsBestTime_) {
            SetBestTime(bestSeconds_);
        }
    }
}

void TitleScreen::DrawBehind(sf::RenderTarget& target) {
    showsHintLines_ = !TitleBannerIsTrue() || Choices().largeText;
    // While the banner shows, FollowPlayer still runs on a language change, so the best-time line
    // follows the language.
    if (showsHintLines_ || languageSerial_ != LanguageSerial()) {
        FollowPlayer();
    }
    if (showsHintLines_) {
        target.draw(startHint_);
        target.draw(moveHint_);
    } else {
        target.draw(banner_);
    }
    if (showsBestTime_ && GameNumbersShown()) {
        target.draw(bestTime_.Text());
    }
}

void TitleScreen::DrawNotice(sf::RenderTarget& target) const {
    if (!noticeDismissed_) {
        target.draw(notice_);
    }
}

void TitleScreen::DismissNoticeOnInput() {
    if (!ShowsNotice()) {
        return;
    }
    const InputManager& input = InputManager::GetInstance();
    bool answered = input.IsStartReleased();
    for (const InputManager::KeyEdge& edge : input.FrameKeys()) {
        answered = answered || edge.pressed;
    }
    for (const InputManager::MouseEdge& edge : input.GetMouseEdges()) {
        answered = answered || edge.down;
    }
    // The result is assigned rather than combined, but once the notice is dismissed ShowsNotice is
    // false and the early return keeps it that way.
    noticeDismissed_ = answered;
}
