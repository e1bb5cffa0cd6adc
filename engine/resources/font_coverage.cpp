/*
 * Finds the characters a font file has no glyph for, using FreeType's FT_Get_Char_Index, where
 * index 0 means no glyph. CharactersWithoutGlyph opens the face for each call and lists every
 * miss, repeats included. The cached variant keeps one face per path and skips line breaks and
 * tabs. It lists each character once. A face that fails to open yields an empty list, just as full
 * coverage does. DescribeCharacters turns such a list into message text.
 */
#include "engine/resources/font_coverage.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/resources/font_face.h"

std::vector<sf::Uint32> CharactersWithoutGlyph(const std::string& path,
                                               const sf::String& characters) {
    std::vector<sf::Uint32> missing;
    const FontFace face(path);
    if (face.get() == nullptr) {
        return missing;
    }
    for (const sf::Uint32 c : characters) {
        if (FT_Get_Char_Index(face.get(), c) == 0) {
            missing.push_back(c);
        }
    }
    return missing;
}

std::vector<sf::Uint32> CharactersWithoutGlyphCached(const std::string& path,
                                                     const sf::String& characters) {
    // Faces stay open for the next text in the same font; few fonts are
    // loaded, and each is kept until exit anyway.
    static std::map<std::string, std::unique_ptr<FontFace>> faces;
    // The lookup inserts an empty entry for a new path. A face that failed to open stays cached,
    // so later calls do not retry it.
    std::unique_ptr<FontFace>& face = faces[path];
    if (!face) {
        face = std::make_unique<FontFace>(path);
    }
    std::vector<sf::Uint32> missing;
    if (face->get() == nullptr) {
        return missing;
    }
    for (const sf::Uint32 c : characters) {
        // Line breaks and tabs are laid out, never drawn.
        if (c != '\n' && c != '\r' && c != '\t' && FT_Get_Char_Index(face->get(), c) == 0 &&
            std::find(missing.begin(), missing.end(), c) == missing.end()) {
            missing.push_back(c);
        }
    }
    return missing;
}

std::string DescribeCharacters(const std::vector<sf::Uint32>& characters, std::size_t limit) {
    std::string text;
    std::size_t shown = 0;
    for (const sf::Uint32 c : characters) {
        // With a limit of 2 and five characters, the result is "'a', 'b' and 3 more".
        if (shown == limit) {
            text += " and " + std::to_string(characters.size() - shown) + " more";
            break;
        }
        if (shown > 0) {
            text += ", ";
        }
        // Only printable ASCII other than the space is quoted; a space shows as "U+0020".
        if (c > 0x20 && c < 0x7F) {
            text += '\'';
            text += static_cast<char>(c);
            text += '\'';
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            text += code;
        }
        ++shown;
    }
    return text;
}
