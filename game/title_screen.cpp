/*
 * Builds the title screen's banner and best-time line and draws them behind the round; the
 * start-up notice is drawn on its own, over everything else.
 */
#include "game/title_screen.h"

#include <cmath>
#include <cstdio>

#include "engine/resources/image_mgr.h"
#include "game/config.h"
#include "game/hud.h"

namespace {

constexpr unsigned int kBestTimeSize = 15;
constexpr float kBestTimeTop = 165.0f;
const sf::Color kBestTimeColour(170, 170, 170);

}  // namespace

TitleScreen::TitleScreen() {
    banner_.setTexture(ImageManager::GetInstance().GetImage("start"), true);
    banner_.setPosition(kWidth * 0.5f, kHeight * 0.85f);
    SetCenterRelative(banner_, 0.5f, 0.5f);
    bestTime_ = MakeHudText(kBestTimeSize);
    bestTime_.setFillColor(kBestTimeColour);
}

void TitleScreen::SetBestTime(double seconds) {
    char line[64];
    std::snprintf(line, sizeof line, "Best time: %.2f s", seconds);
    bestTime_.setString(line);
    const sf::FloatRect bounds = bestTime_.getLocalBounds();
    // Centres the line on kWidth / 2 with its top at kBestTimeTop by subtracting the local bounds'
    // offsets, rounded to whole pixels.
    bestTime_.setPosition(std::round(kWidth / 2 - bounds.left - bounds.width / 2),
                          std::round(kBestTimeTop - bounds.top));
    showsBestTime_ = true;
}

void TitleScreen::DrawBehind(sf::RenderTarget& target) const {
    target.draw(banner_);
    // The line stays undrawn until SetBestTime has been called once.
    if (showsBestTime_) {
        target.draw(bestTime_);
    }
}

void TitleScreen::DrawNotice(sf::RenderTarget& target) const {
    target.draw(notice_);
}
