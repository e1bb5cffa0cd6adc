#include "engine/resources/text_bounds.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include <ft2build.h>
#include FT_GLYPH_H

#include "engine/resources/font_face.h"
#include "engine/resources/textureless.h"

namespace {

// What the graphics library keeps of a glyph for layout: how far it moves
// the pen, and its box about the pen (empty for a glyph that draws nothing).
struct GlyphBox {
    float advance = 0.0f;
    sf::FloatRect bounds;
};

// Where a font's file is: a path, or bytes that live until exit.
struct FontSource {
    std::string path;
    const void* data = nullptr;
    std::size_t size = 0;

    bool operator<(const FontSource& other) const {
        return std::tie(path, data) < std::tie(other.path, other.data);
    }
};

// A font file opened as the graphics library opens it, with the glyphs
// measured so far.
class MeasuredFace {
public:
    explicit MeasuredFace(const FontSource& source)
        : file_(source.data != nullptr ? FontFace(source.data, source.size)
                                       : FontFace(source.path)) {}

    const GlyphBox& Glyph(sf::Uint32 character, unsigned int size, bool bold) {
        const auto key = std::make_tuple(size, bold, character);
        const auto found = glyphs_.find(key);
        if (found != glyphs_.end()) {
            return found->second;
        }
        return glyphs_.emplace(key, Load(character, size, bold)).first->second;
    }

private:
    // The glyph as the graphics library loads it: hinted, its advance and box
    // from the outline's metrics, a box only for a glyph whose bitmap has
    // pixels, and a bold glyph one pixel wider apart.
    GlyphBox Load(sf::Uint32 character, unsigned int size, bool bold) const {
        GlyphBox box;
        const FT_Face face = file_.get();
        if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, size) != 0 ||
            FT_Load_Char(face, character, FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT) != 0) {
            return box;
        }
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
            return box;
        }
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
        const FT_Bitmap& bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph)->bitmap;
        const FT_Glyph_Metrics& metrics = face->glyph->metrics;
        const float unit = static_cast<float>(1 << 6);
        box.advance = static_cast<float>(metrics.horiAdvance) / unit;
        if (bold) {
            box.advance += 1.0f;
        }
        if (bitmap.width > 0 && bitmap.rows > 0) {
            box.bounds.left = static_cast<float>(metrics.horiBearingX) / unit;
            box.bounds.top = -static_cast<float>(metrics.horiBearingY) / unit;
            box.bounds.width = static_cast<float>(metrics.width) / unit;
            box.bounds.height = static_cast<float>(metrics.height) / unit;
        }
        FT_Done_Glyph(glyph);
        return box;
    }

    FontFace file_;
    std::map<std::tuple<unsigned int, bool, sf::Uint32>, GlyphBox> glyphs_;
};

// Each noted font's source.
std::map<const sf::Font*, FontSource>& NotedFonts() {
    static std::map<const sf::Font*, FontSource> fonts;
    return fonts;
}

// The face of `font`'s source, opened on first use and shared by the fonts
// read from one file; null when `font` was never noted.
MeasuredFace* FaceOf(const sf::Font& font) {
    static std::map<FontSource, std::unique_ptr<MeasuredFace>> faces;
    const auto noted = NotedFonts().find(&font);
    if (noted == NotedFonts().end()) {
        return nullptr;
    }
    std::unique_ptr<MeasuredFace>& face = faces[noted->second];
    if (!face) {
        face = std::make_unique<MeasuredFace>(noted->second);
    }
    return face.get();
}

}  // namespace

void NoteFontFile(const sf::Font& font, const std::string& path) {
    NotedFonts()[&font] = FontSource{path, nullptr, 0};
}

void NoteFontBytes(const sf::Font& font, const void* data, std::size_t size) {
    NotedFonts()[&font] = FontSource{std::string(), data, size};
}

// The graphics library's layout of a text, with the bounds alone: the pen
// starts a line's height down, spaces and tabs move it by the space's
// advance, line breaks by the font's line spacing, kerning between pairs,
// and each glyph widens the box by its own (sheared when italic).
sf::FloatRect MeasureWithoutTextures(const sf::Text& text) {
    const sf::Font* font = text.getFont();
    const sf::String& string = text.getString();
    if (font == nullptr || string.isEmpty()) {
        return sf::FloatRect();
    }
    MeasuredFace* face = FaceOf(*font);
    const unsigned int size = text.getCharacterSize();
    const bool bold = (text.getStyle() & sf::Text::Bold) != 0;
    const auto glyph = [face, size, bold](sf::Uint32 character) {
        return face != nullptr ? face->Glyph(character, size, bold) : GlyphBox();
    };
    const float italicShear = (text.getStyle() & sf::Text::Italic) != 0 ? 0.209f : 0.0f;
    float whitespaceWidth = glyph(L' ').advance;
    const float letterSpacing = (whitespaceWidth / 3.0f) * (text.getLetterSpacing() - 1.0f);
    whitespaceWidth += letterSpacing;
    const float lineSpacing = font->getLineSpacing(size) * text.getLineSpacing();

    float x = 0.0f;
    float y = static_cast<float>(size);
    float minX = static_cast<float>(size);
    float minY = static_cast<float>(size);
    float maxX = 0.0f;
    float maxY = 0.0f;
    sf::Uint32 previous = 0;
    for (const sf::Uint32 character : string) {
        if (character == L'\r') {
            continue;
        }
        x += font->getKerning(previous, character, size);
        previous = character;
        if (character == L' ' || character == L'\n' || character == L'\t') {
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            if (character == L' ') {
                x += whitespaceWidth;
            } else if (character == L'\t') {
                x += whitespaceWidth * 4;
            } else {
                y += lineSpacing;
                x = 0.0f;
            }
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            continue;
        }
        const GlyphBox box = glyph(character);
        const float left = box.bounds.left;
        const float top = box.bounds.top;
        const float right = box.bounds.left + box.bounds.width;
        const float bottom = box.bounds.top + box.bounds.height;
        minX = std::min(minX, x + left - italicShear * bottom);
        maxX = std::max(maxX, x + right - italicShear * top);
        minY = std::min(minY, y + top);
        maxY = std::max(maxY, y + bottom);
        x += box.advance + letterSpacing;
    }
    return sf::FloatRect(minX, minY, maxX - minX, maxY - minY);
}

sf::FloatRect TextBounds(const sf::Text& text) {
    return WithoutTextures() ? MeasureWithoutTextures(text) : text.getLocalBounds();
}

sf::FloatRect TextGlobalBounds(const sf::Text& text) {
    return text.getTransform().transformRect(TextBounds(text));
}
