// Named fonts with their glyphs rendered at load time.
#ifndef ZARVOK_ENGINE_FONT_MGR_H
#define ZARVOK_ENGINE_FONT_MGR_H

#include <map>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/System/String.hpp>

#include "util/singleton.h"

class FontManager : public util::IGetInstance<FontManager> {
public:
    // Loads the font file at `path` under `name` and renders the glyphs of
    // `charset` (printable ISO-8859-1 when empty) at `characterSize`. A file
    // that cannot be read is reported and stores a font without glyphs. True
    // when `name` was new.
    bool LoadFont(const std::string& path, const std::string& name, unsigned int characterSize,
                  const sf::String& charset);

    // The font under `name`; an unknown name is reported and yields the one
    // shared font without glyphs.
    sf::Font& GetFont(const std::string& name);

private:
    friend class util::IGetInstance<FontManager>;
    FontManager();

    std::map<std::string, sf::Font> fonts_;
};

#endif  // ZARVOK_ENGINE_FONT_MGR_H
