#include "game/screens/title_screen.h"

#include <cmath>

#include "engine/input/input_mgr.h"
#include "engine/resources/image_mgr.h"
#include "game/settings/config.h"
#include "game/screens/hud.h"

namespace {

constexpr float kBestTimeTop = 165.0f;
const sf::Color kBestTimeColour(170, 170, 170);

}  // namespace

TitleScreen::TitleScreen() {
    banner_.setTexture(ImageManager::GetInstance().GetImage("start"), true);
    banner_.setPosition(kWidth * 0.5f, kHeight * 0.85f);
    SetCenterRelative(banner_, 0.5f, 0.5f);
    bestTime_ = NumberText(GameWord::BestTime, sf::Vector2f(0.0f, 0.0f));
    bestTime_.Text().setFillColor(kBestTimeColour);
}

void TitleScreen::SetBestTime(double seconds) {
    bestTime_.Set("%.2f", seconds);
    sf::Text& text = bestTime_.Text();
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setPosition(std::round(kWidth / 2 - bounds.left - bounds.width / 2),
                     std::round(kBestTimeTop - bounds.top));
    showsBestTime_ = true;
}

void TitleScreen::DrawBehind(sf::RenderTarget& target) const {
    target.draw(banner_);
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
    noticeDismissed_ = answered;
}
