#include "engine/resources/font_mgr.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "engine/resources/default_font.h"
#include "engine/resources/font_coverage.h"
#include "engine/resources/font_glyph_boxes.h"
#include "engine/resources/text_bounds.h"
#include "engine/resources/textureless.h"
#include "util/container.h"
#include "util/file.h"
#include "util/lua_base.h"
#include "util/never_destroyed.h"
#include "util/report.h"

namespace {

// The characters rendered when no set is given: printable ISO-8859-1.
const sf::String& DefaultCharset() {
    // Never destroyed: a script finaliser may load a font while the program
    // exits, after function statics are gone.
    static util::NeverDestroyed<sf::String> charset([] {
        sf::String text;
        for (sf::Uint32 c = 0x20; c <= 0x7E; ++c) {
            text += c;
        }
        for (sf::Uint32 c = 0xA0; c <= 0xFF; ++c) {
            text += c;
        }
        return text;
    }());
    return charset.Get();
}

// Renders every glyph of `charset` at `characterSize` now, so drawing later
// finds them ready. Characters outside the set still render on demand.
// Memory running out part way is told, and the glyphs rendered so far stay.
// Returns false, having told nothing, when rendering took longer than
// kFontRenderSeconds: the rest is left to the caller.
bool RenderGlyphs(const sf::Font& font, unsigned int characterSize, const sf::String& charset,
                  const std::string& path) {
    // Glyphs render into a texture; a run without textures measures them
    // from the file when asked (engine/resources/text_bounds.h).
    if (WithoutTextures()) {
        return true;
    }
    const sf::String& characters = charset.isEmpty() ? DefaultCharset() : charset;
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(FontManager::kFontRenderSeconds));
    try {
        for (const sf::Uint32 c : characters) {
            font.getGlyph(c, characterSize, false);
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
        }
    } catch (const std::exception& error) {
        util::ReportOnce("font file " + path + " could not render its glyphs (" + error.what() +
                         "); some characters show nothing");
    }
    return true;
}

// Opens the font file, telling an exception of the font library as a file
// that could not be loaded.
bool OpenFont(sf::Font& font, const std::string& path) {
    try {
        return font.loadFromFile(path);
    } catch (const std::exception& error) {
        util::ReportOnce("font file " + path + " could not be opened (" + error.what() + ")");
        font = sf::Font();
        return false;
    }
}

// The most characters one message lists.
constexpr std::size_t kListedCharacters = 40;

std::string SizeText(double size) {
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", size);
    return text;
}

}  // namespace

unsigned int UsableCharacterSize(double requested, const std::string& what) {
    const int rounded = util::RoundToInt(requested);
    if (rounded < 1) {
        util::ReportOnce("character size " + SizeText(requested) + " for " + what +
                         " is not positive; using " +
                         std::to_string(FontManager::kDefaultCharacterSize));
        return FontManager::kDefaultCharacterSize;
    }
    if (static_cast<unsigned int>(rounded) > FontManager::kMaxCharacterSize) {
        util::ReportOnce("character size " + SizeText(requested) + " for " + what +
                         " is too large; using " + std::to_string(FontManager::kMaxCharacterSize));
        return FontManager::kMaxCharacterSize;
    }
    return static_cast<unsigned int>(rounded);
}

FontManager::FontManager() = default;

bool FontManager::LoadFont(const std::string& path, const std::string& name,
                           unsigned int characterSize, const sf::String& charset) {
    characterSize = UsableCharacterSize(characterSize, "the font \"" + name + "\"");
    sf::Font font;
    // Only a regular file reaches the font library, which would wait forever
    // on a pipe.
    const bool special = util::IsSpecialFile(path);
    bool result = !special && util::IsRegularFile(path) && OpenFont(font, path);
    if (!result) {
        util::ReportOnce("font file " + path +
                         (special ? " is not a regular file (a folder, pipe or device)"
                                  : " could not be loaded") +
                         "; the font \"" + name + "\" has no glyphs and its texts show nothing");
    }
    // A damaged outline can make one glyph's bitmap gigabytes: the boxes are
    // measured before anything is rendered.
    const std::string oversized =
        result
            ? GlyphBoxProblem(path, charset.isEmpty() ? DefaultCharset() : charset, characterSize)
            : std::string();
    if (!oversized.empty()) {
        util::ReportOnce("font file " + path + " " + oversized + "; the font \"" + name +
                         "\" uses the built-in default font");
        font = GetDefaultFont();
        result = false;
    }
    // Copy the font before any glyph exists (a copy would copy its glyph
    // pages), then render the glyphs into the stored one.
    if (!util::Insert(fonts_, std::make_pair(name, font))) {
        util::ReportOnce("a font named \"" + name + "\" is loaded already; it stays, " + path +
                         " is not used for it");
        return false;
    }
    sf::Font& stored = fonts_.find(name)->second;
    if (result) {
        if (!RenderGlyphs(stored, characterSize, charset, path)) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g s", kFontRenderSeconds);
            util::ReportOnce("font file " + path + " took longer than " + seconds +
                             " to render its glyphs at size " + std::to_string(characterSize) +
                             "; the font \"" + name + "\" uses the built-in default font");
            stored = GetDefaultFont();
            NoteDefaultFontCopy(stored);
            RenderGlyphs(stored, characterSize, charset, path);
            return true;
        }
        paths_[name] = path;
        NoteFontFile(stored, path);
        TellMissingGlyphs(path, name, charset);
    } else if (!oversized.empty()) {
        NoteDefaultFontCopy(stored);
        RenderGlyphs(stored, characterSize, charset, path);
    }
    return true;
}

// A set chosen by the script should be drawable whole: list once what the
// file lacks. The default set is not checked; a font for other scripts need
// not hold Latin-1.
void FontManager::TellMissingGlyphs(const std::string& path, const std::string& name,
                                    const sf::String& charset) {
    if (charset.isEmpty()) {
        return;
    }
    const std::vector<sf::Uint32> missing = CharactersWithoutGlyph(path, charset);
    if (missing.empty()) {
        return;
    }
    util::ReportOnce("font file " + path + " has no glyphs for " + std::to_string(missing.size()) +
                     " character" + (missing.size() == 1 ? "" : "s") +
                     " of the set of the font \"" + name +
                     "\": " + DescribeCharacters(missing, kListedCharacters) +
                     "; texts in it show them as blanks or boxes");
}

void FontManager::TellMissingGlyphsOfText(const sf::Font& font, const sf::String& text,
                                          const std::string& what) const {
    for (const auto& entry : fonts_) {
        if (&entry.second != &font) {
            continue;
        }
        const auto path = paths_.find(entry.first);
        if (path == paths_.end()) {
            return;
        }
        const std::vector<sf::Uint32> missing = CharactersWithoutGlyphCached(path->second, text);
        if (!missing.empty()) {
            util::ReportOnce(what + " has " + std::to_string(missing.size()) + " character" +
                             (missing.size() == 1 ? "" : "s") + " the font \"" + entry.first +
                             "\" (" + path->second + ") has no glyphs for: " +
                             DescribeCharacters(missing, kListedCharacters) +
                             "; they show as blanks or boxes");
        }
        return;
    }
}

bool FontManager::HasFont(const std::string& name) const {
    return util::HasKey(fonts_, name);
}

sf::Font& FontManager::GetFont(const std::string& name) {
    if (util::HasKey(fonts_, name)) {
        return fonts_.find(name)->second;
    }
    static sf::Font missing;
    return missing;
}
