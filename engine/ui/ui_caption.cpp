#include "engine/ui/ui_caption.h"

#include "engine/resources/default_font.h"
#include "engine/resources/font_mgr.h"
#include "util/encoding.h"
#include "util/report.h"

const sf::Font& CaptionFont(const std::string& name) {
    FontManager& fonts = FontManager::GetInstance();
    if (fonts.HasFont(name)) {
        return fonts.GetFont(name);
    }
    // The glyph-less stand-in font would show nothing at all.
    util::ReportOnce("no font named \"" + name + "\"; using the built-in font");
    return GetDefaultFont();
}

namespace {

void ApplyLook(sf::Text& text, const CaptionLook& look) {
    if (look.font != nullptr) {
        text.setFont(*look.font);
    }
    if (look.size != 0) {
        text.setCharacterSize(look.size);
    }
}

}  // namespace

void SetCaption(UILabel& label, const std::string& gbkText, const CaptionLook& look) {
    sf::Text& text = label.GetText();
    ApplyLook(text, look);
    // setString replaces the characters the text held: nothing of the old
    // caption stays.
    text.setString(sf::String(util::MbToWideReported(gbkText, "a caption")));
    label.FitToText();
}

void SetCaptionLook(UILabel& label, const CaptionLook& look) {
    ApplyLook(label.GetText(), look);
    label.FitToText();
}
