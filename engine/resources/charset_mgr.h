// Named character sets: sorted strings of distinct characters.
#ifndef ZARVOK_ENGINE_RESOURCES_CHARSET_MGR_H
#define ZARVOK_ENGINE_RESOURCES_CHARSET_MGR_H

#include <map>
#include <string>

#include <SFML/System/String.hpp>

#include "util/singleton.h"

class CharsetManager : public util::IGetInstance<CharsetManager> {
public:
    // Stores the characters of `characters` (code page 936) sorted and unique
    // under `name`, and prints the stored set on standard output. True when
    // `name` was new; the first set under a name stays.
    bool AddCharset(const std::string& name, const std::string& characters);

    // Reads a character-set file (lines joined without their line ends, LF or
    // CR LF) and adds it under `name`; the first line over 254 bytes ends the
    // reading. False when the file cannot be opened.
    bool LoadCharsetFile(const std::string& name, const std::string& path);

    // The set under `name`; an unknown name yields the shared empty set
    // (callers tell what it means for them, see HasCharset).
    sf::String& GetCharset(const std::string& name);

    // Whether a set was added under `name`; tells and asserts nothing.
    bool HasCharset(const std::string& name) const;

private:
    friend class util::IGetInstance<CharsetManager>;
    CharsetManager();

    std::map<std::string, sf::String> charsets_;
};

#endif  // ZARVOK_ENGINE_RESOURCES_CHARSET_MGR_H
