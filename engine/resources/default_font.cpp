#include "engine/resources/default_font.h"

#include <cstddef>

#include "engine/resources/text_bounds.h"
#include "util/report.h"

// The font file is embedded at build time: the assembler copies its bytes into
// read-only data between two symbols. ZARVOK_DEFAULT_FONT_PATH is set by the
// build, which also rebuilds this file when the font changes.
#ifndef ZARVOK_DEFAULT_FONT_PATH
#error "ZARVOK_DEFAULT_FONT_PATH must name the TrueType file to embed"
#endif

asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".globl zarvok_default_font_begin\n"
    ".hidden zarvok_default_font_begin\n"
    ".type zarvok_default_font_begin, @object\n"
    "zarvok_default_font_begin:\n"
    ".incbin \"" ZARVOK_DEFAULT_FONT_PATH
    "\"\n"
    ".globl zarvok_default_font_end\n"
    ".hidden zarvok_default_font_end\n"
    ".type zarvok_default_font_end, @object\n"
    "zarvok_default_font_end:\n"
    ".byte 0\n"
    ".popsection\n");

extern "C" const unsigned char zarvok_default_font_begin[];
extern "C" const unsigned char zarvok_default_font_end[];

namespace {

std::size_t DefaultFontSize() {
    return static_cast<std::size_t>(zarvok_default_font_end - zarvok_default_font_begin);
}

}  // namespace

const sf::Font& GetDefaultFont() {
    // Loaded on first use and kept until exit; the font reads its glyphs from
    // the embedded bytes, which live as long as the program.
    static const sf::Font font = [] {
        sf::Font loaded;
        if (!loaded.loadFromMemory(zarvok_default_font_begin, DefaultFontSize())) {
            util::ReportOnce(
                "the built-in default font cannot be read; texts without a font are not drawn");
        }
        return loaded;
    }();
    static const bool noted = (NoteDefaultFontCopy(font), true);
    static_cast<void>(noted);
    return font;
}

void NoteDefaultFontCopy(const sf::Font& copy) {
    NoteFontBytes(copy, zarvok_default_font_begin, DefaultFontSize());
}
