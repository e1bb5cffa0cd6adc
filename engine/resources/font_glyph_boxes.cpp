/*
 * Measures each requested glyph's unhinted outline box at a pixel size with FreeType alone, and
 * describes the first glyph with a side past GlyphSideLimit. A face that cannot be opened or sized
 * gives an empty result, and so do missing or unloadable glyphs.
 */
#include "engine/resources/font_glyph_boxes.h"

#include <vector>

#include <ft2build.h>
#include FT_OUTLINE_H

#include "engine/resources/font_coverage.h"
#include "engine/resources/font_face.h"

unsigned long GlyphSideLimit(unsigned int characterSize) {
    // At size 30 the limit is 4 * 30 + 16 = 136 pixels; at size 1 it is 20.
    return 4ul * characterSize + 16ul;
}

std::string GlyphBoxProblem(const std::string& path, const sf::String& characters,
                            unsigned int characterSize) {
    const FontFace file(path);
    const FT_Face face = file.get();
    // The graphics library tells a file it cannot open.
    if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, characterSize) != 0) {
        return "";
    }
    const unsigned long limit = GlyphSideLimit(characterSize);
    for (const sf::Uint32 c : characters) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        // Index 0 means the face has no glyph for c; FT_LOAD_NO_BITMAP makes the outline, not an
        // embedded bitmap, the thing measured.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        unsigned long width = 0;
        unsigned long height = 0;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            // The box is in 26.6 fixed point, so shifting right by 6 gives whole pixels: 8704
            // units become 136.
            width = static_cast<unsigned long>((box.xMax - box.xMin) >> 6);
            height = static_cast<unsigned long>((box.yMax - box.yMin) >> 6);
        } else {
            width = static_cast<unsigned long>(slot->metrics.width >> 6);
            height = static_cast<unsigned long>(slot->metrics.height >> 6);
        }
        if (width > limit || height > limit) {
            return "has a glyph for " + DescribeCharacters({c}, 1) + " of " +
                   std::to_string(width) + " x " + std::to_string(height) + " pixels at size " +
                   std::to_string(characterSize) + ", more than the " + std::to_string(limit) +
                   " a glyph may have on a side there";
        }
    }
    return "";
}
