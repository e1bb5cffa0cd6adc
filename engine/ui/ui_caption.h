// Literal texts on labels: a caption a script gives as it is, without a
// display-text key (Label{text = ...}, UI.SetCaption). Nothing is kept under
// a name: the label holds the one copy of its text, and a new caption frees
// the old one, so a value that changes every frame costs no memory over time.
#ifndef ZARVOK_ENGINE_UI_UI_CAPTION_H
#define ZARVOK_ENGINE_UI_UI_CAPTION_H

#include <string>

#include <SFML/Graphics/Font.hpp>

#include "engine/ui/ui_label.h"

// What a caption changes besides its characters: a null font keeps the
// label's font, a size of 0 keeps its character size.
struct CaptionLook {
    const sf::Font* font = nullptr;
    unsigned int size = 0;
};

// The font called `name` for a caption: the loaded font, or the built-in one
// after telling (util::ReportOnce, with the script call in force) that no
// font has that name.
const sf::Font& CaptionFont(const std::string& name);

// Shows `gbkText` (code page 936 bytes, as every script string; bytes that
// are not valid show as U+FFFD, told once) on `label` in the look `look`,
// keeping the label's colour, style and place, and fits the label to it.
void SetCaption(UILabel& label, const std::string& gbkText, const CaptionLook& look);

// Changes only the font and size of the text `label` shows, and fits it.
void SetCaptionLook(UILabel& label, const CaptionLook& look);

#endif  // ZARVOK_ENGINE_UI_UI_CAPTION_H
