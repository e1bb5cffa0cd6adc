// A font file opened with the font library alone, as the graphics library
// opens it: its first face, through its Unicode character map. For what the
// graphics library does not tell: which characters have glyphs, how large
// they are before any is rendered, and their boxes without a texture.
#ifndef ZARVOK_ENGINE_RESOURCES_FONT_FACE_H
#define ZARVOK_ENGINE_RESOURCES_FONT_FACE_H

#include <cstddef>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

// One library handle and one face, released on every path out.
class FontFace {
public:
    // The file at `path`.
    explicit FontFace(const std::string& path);
    // A file's bytes, which must outlive the face.
    FontFace(const void* data, std::size_t size);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face; null when the file cannot be read or has no Unicode map.
    FT_Face get() const { return face_; }

private:
    // Keeps the face `opened` gave, or none, and selects its Unicode map.
    void Keep(FT_Error opened);

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

#endif  // ZARVOK_ENGINE_RESOURCES_FONT_FACE_H
