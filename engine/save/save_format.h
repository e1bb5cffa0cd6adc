// The text a store of saved values is kept as: plain text that is parsed,
// never run.
//   zarvok-save 2
//   <tag> TAB <key> TAB <value>
// one entry a line, tag "s" (string), "n" (number), "b" (boolean, "true" or
// "false") or "t" (table, written as a one-line Lua table constructor:
// {[1]=2,["name"]="Ada",["inner"]={}} with keys in order, numbers first);
// keys and string values escape backslash, tab, line breaks and the other
// control bytes (\\ \t \n \r \xHH; in a table a double quote is \x22). A file
// of the first version ("zarvok-save 1", no tables) is read as well.
#ifndef ZARVOK_ENGINE_SAVE_SAVE_FORMAT_H
#define ZARVOK_ENGINE_SAVE_SAVE_FORMAT_H

#include <string>
#include <vector>

#include "engine/save/save_value.h"

// The header line the text starts with, and the first version's.
extern const char* const kSaveHeader;
extern const char* const kSaveFirstHeader;

// The text `values` are written as.
std::string SerializeSave(const SaveMap& values);
// The reverse: false with the reason (and `into` untouched) when `text` is
// not a well-formed store within the limits (engine/save/save_value.h).
bool ParseSave(const std::string& text, SaveMap& into, std::string& problem);
// Reads what it can of `text` into `into`: false (and `into` empty) when it
// is no store at all, with the reason in `problems`; otherwise true, with one
// line in `problems` for each line left out ("line 3: not a number").
// `firstVersion` says whether the text was of version 1.
bool ParseSaveLines(const std::string& text, SaveMap& into, std::vector<std::string>& problems,
                    bool* firstVersion = nullptr);

#endif  // ZARVOK_ENGINE_SAVE_SAVE_FORMAT_H
