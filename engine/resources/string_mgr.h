// Named display texts, ready to draw, each with its font and size.
#ifndef ZARVOK_ENGINE_RESOURCES_STRING_MGR_H
#define ZARVOK_ENGINE_RESOURCES_STRING_MGR_H

#include <map>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

#include "util/singleton.h"

class StringManager : public util::IGetInstance<StringManager> {
public:
    // Stores `text` drawn in `font` at `characterSize` (white, regular, at the
    // origin) under `key`. True when `key` was new; the first text stays.
    bool AddString(const std::string& key, const std::wstring& text, const sf::Font& font,
                   float characterSize);

    // The text under `key`; an unknown key is reported and yields one shared
    // empty text.
    sf::Text& GetString(const std::string& key);
    // Whether a text is stored under `key`, without reporting anything.
    bool HasString(const std::string& key) const;
    // How many texts are stored (they are never freed).
    std::size_t Count() const { return strings_.size(); }

    // Reads a strings file: one "key text" entry per line, code page 936, each
    // added in the default font at size 30 and logged. Blank lines are skipped;
    // a line without a space or with a key over 31 bytes is skipped and a text
    // over 1023 bytes cut, each with a message on standard error; a line that
    // begins with a space ends the reading. Always true; a file that cannot be
    // opened is logged.
    bool LoadStringsFile(const std::string& path);

private:
    friend class util::IGetInstance<StringManager>;
    StringManager();

    std::map<std::string, sf::Text> strings_;
};

#endif  // ZARVOK_ENGINE_RESOURCES_STRING_MGR_H
