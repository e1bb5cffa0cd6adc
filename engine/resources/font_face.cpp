/*
 * Opens a FreeType library and the first face of a font, from a path or from bytes in memory. Keep
 * nulls a face that failed to open or has no Unicode map, and the destructor releases whichever
 * handles remain.
 */
#include "engine/resources/font_face.h"

FontFace::FontFace(const std::string& path) {
    if (FT_Init_FreeType(&library_) != 0) {
        // Reset so the destructor skips a library that was never made, and face_ stays null.
        library_ = nullptr;
        return;
    }
    Keep(FT_New_Face(library_, path.c_str(), 0, &face_));
}

FontFace::FontFace(const void* data, std::size_t size) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    Keep(FT_New_Memory_Face(library_, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size),
                            0, &face_));
}

FontFace::~FontFace() {
    if (face_ != nullptr) {
        FT_Done_Face(face_);
    }
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
}

void FontFace::Keep(FT_Error opened) {
    if (opened != 0) {
        face_ = nullptr;
        return;
    }
    if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
}
