#include "engine/font_mgr.h"

#include <cstdio>

#include "util/assert.h"
#include "util/container.h"
#include "util/file.h"
#include "util/lua_base.h"
#include "util/report.h"

namespace {

// The characters rendered when no set is given: printable ISO-8859-1.
const sf::String& DefaultCharset() {
    static const sf::String charset = [] {
        sf::String text;
        for (sf::Uint32 c = 0x20; c <= 0x7E; ++c) {
            text += c;
        }
        for (sf::Uint32 c = 0xA0; c <= 0xFF; ++c) {
            text += c;
        }
        return text;
    }();
    return charset;
}

// Renders every glyph of `charset` at `characterSize` now, so drawing later
// finds them ready. Characters outside the set still render on demand.
void RenderGlyphs(const sf::Font& font, unsigned int characterSize, const sf::String& charset) {
    const sf::String& characters = charset.isEmpty() ? DefaultCharset() : charset;
    for (const sf::Uint32 c : characters) {
        font.getGlyph(c, characterSize, false);
    }
}

}  // namespace

unsigned int UsableCharacterSize(double requested, const std::string& what) {
    const int rounded = util::RoundToInt(requested);
    if (rounded < 1) {
        std::fprintf(stderr, "zarvok: %s: character size %.14g is not positive; using %u\n",
                     what.c_str(), requested, FontManager::kDefaultCharacterSize);
        return FontManager::kDefaultCharacterSize;
    }
    if (static_cast<unsigned int>(rounded) > FontManager::kMaxCharacterSize) {
        std::fprintf(stderr, "zarvok: %s: character size %.14g is too large; using %u\n",
                     what.c_str(), requested, FontManager::kMaxCharacterSize);
        return FontManager::kMaxCharacterSize;
    }
    return static_cast<unsigned int>(rounded);
}

FontManager::FontManager() = default;

bool FontManager::LoadFont(const std::string& path, const std::string& name,
                           unsigned int characterSize, const sf::String& charset) {
    characterSize = UsableCharacterSize(characterSize, "font \"" + name + "\"");
    sf::Font font;
    // Only a regular file reaches the font library, which would wait forever
    // on a pipe.
    const bool isFile = util::IsRegularFile(path);
    if (!isFile) {
        util::ReportOnce("font file " + path + " is missing or not a file; font \"" + name +
                         "\" shows nothing");
    }
    const bool result = isFile && font.loadFromFile(path);
    ZV_ASSERT(result != false);
    // Copy the font before any glyph exists (a copy would copy its glyph
    // pages), then render the glyphs into the stored one.
    if (!util::Insert(fonts_, std::make_pair(name, font))) {
        return false;
    }
    if (result) {
        RenderGlyphs(fonts_.find(name)->second, characterSize, charset);
    }
    return true;
}

sf::Font& FontManager::GetFont(const std::string& name) {
    if (util::HasKey(fonts_, name)) {
        return fonts_.find(name)->second;
    }
    ZV_ASSERT_TEXT("false");
    static sf::Font missing;
    return missing;
}
