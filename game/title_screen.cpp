#include "game/title_screen.h"

#include "engine/image_mgr.h"
#include "game/config.h"

TitleScreen::TitleScreen() {
    banner_.setTexture(ImageManager::GetInstance().GetImage("start"), true);
    banner_.setPosition(kWidth * 0.5f, kHeight * 0.85f);
    SetCenterRelative(banner_, 0.5f, 0.5f);
}

void TitleScreen::DrawBehind(sf::RenderTarget& target) const {
    target.draw(banner_);
}

void TitleScreen::DrawNotice(sf::RenderTarget& target) const {
    target.draw(notice_);
}
