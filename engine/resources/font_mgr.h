// Named fonts with their glyphs rendered at load time.
#ifndef ZARVOK_ENGINE_RESOURCES_FONT_MGR_H
#define ZARVOK_ENGINE_RESOURCES_FONT_MGR_H

#include <map>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/System/String.hpp>

#include "util/singleton.h"

class FontManager : public util::IGetInstance<FontManager> {
public:
    // The character size of fonts and texts given none, or given one below 1.
    static constexpr unsigned int kDefaultCharacterSize = 30;
    // The largest character size used: taller than the game's window already.
    // Rendering a character set at larger sizes takes seconds to minutes and
    // gigabytes, and soon overflows the glyph texture.
    static constexpr unsigned int kMaxCharacterSize = 500;
    // How long rendering one font's set at load may take, in seconds.
    static constexpr double kFontRenderSeconds = 2.0;

    // Loads the font file at `path` under `name` and renders the glyphs of
    // `charset` (printable ISO-8859-1 when empty) at `characterSize`. A file
    // that cannot be read is reported and stores a font without glyphs; the
    // characters of a given `charset` the file has no glyphs for are listed
    // in one message. True when `name` was new (a taken name is told). The
    // size passes through UsableCharacterSize. A font with a glyph of the set
    // larger than GlyphSideLimit (engine/resources/font_glyph_boxes.h), or
    // whose set takes longer than kFontRenderSeconds to render, is told once
    // and replaced by the built-in default font under `name`.
    bool LoadFont(const std::string& path, const std::string& name, unsigned int characterSize,
                  const sf::String& charset);

    // The font under `name`; an unknown name yields the one shared font
    // without glyphs. The callers tell what it means for
    // them (see HasFont).
    sf::Font& GetFont(const std::string& name);

    // Whether a font was loaded under `name`; tells and asserts nothing.
    bool HasFont(const std::string& name) const;

    // Tells, once per `what` (such as "the text \"title\""), the characters
    // of `text` that `font` (a font of this manager) has no glyphs for: they
    // would show as blanks or boxes without a word. Fonts from elsewhere (the
    // built-in one) and fonts whose file did not load are not checked.
    void TellMissingGlyphsOfText(const sf::Font& font, const sf::String& text,
                                 const std::string& what) const;

private:
    friend class util::IGetInstance<FontManager>;
    FontManager();

    // Tells, once, which characters of `charset` the file at `path` has no
    // glyphs for.
    static void TellMissingGlyphs(const std::string& path, const std::string& name,
                                  const sf::String& charset);

    std::map<std::string, sf::Font> fonts_;
    // The file each loaded font was read from, by name.
    std::map<std::string, std::string> paths_;
};

// `requested` rounded to the nearest integer (ties to even), as a character
// size: below 1 (or not a number) gives kDefaultCharacterSize, above
// kMaxCharacterSize gives kMaxCharacterSize, each with a message
// (util::ReportOnce) that names `what` (the font or text asking, such as
// "the font \"zh16\"").
unsigned int UsableCharacterSize(double requested, const std::string& what);

#endif  // ZARVOK_ENGINE_RESOURCES_FONT_MGR_H
