#include "game/settings/game_texts.h"

#include "engine/resources/default_font.h"
#include "engine/resources/string_mgr.h"

namespace {

struct Entry {
    GameWord word;
    const char* key;
    const char* text;
    unsigned int size;
};

// The game's words, their keys, shipped texts and sizes (pixels).
constexpr Entry kEntries[] = {
    {GameWord::CounterTime, "zarvok.counterTime", "Time : {}", 15},
    {GameWord::CounterBullets, "zarvok.counterBullets", "Bullets : {}", 15},
    {GameWord::CounterPackets, "zarvok.counterPackets", "Packets : {}", 15},
    {GameWord::ResultTime, "zarvok.resultTime", "{}", 19},
    {GameWord::ResultBullets, "zarvok.resultBullets", "{}", 19},
    {GameWord::ResultPackets, "zarvok.resultPackets", "{}", 19},
    {GameWord::NewBestTime, "zarvok.newBestTime", "New best time!", 15},
    {GameWord::BestTime, "zarvok.bestTime", "Best time: {} s", 15},
    {GameWord::Paused, "zarvok.paused", "Paused", 32},
    {GameWord::PausedHint, "zarvok.pausedHint", "Press P, SPACE or RETURN to go on - ESCAPE quits",
     15},
    {GameWord::NoticeHeading, "zarvok.noticeHeading", "Zarvok started with problems:", 13},
    {GameWord::CounterPacketsOnField, "zarvok.counterPacketsOnField", "Packets on field : {}", 15},
    {GameWord::Practice, "zarvok.practice", "Practice", 15},
};

const Entry& EntryOf(GameWord word) {
    for (const Entry& entry : kEntries) {
        if (entry.word == word) {
            return entry;
        }
    }
    return kEntries[0];
}

sf::Text ShippedText(const Entry& entry) {
    sf::Text text = MakeHudText(entry.size);
    text.setString(entry.text);
    return text;
}

}  // namespace

sf::Text MakeHudText(unsigned int size, sf::Vector2f position) {
    sf::Text text;
    text.setFont(GetDefaultFont());
    text.setFillColor(sf::Color::White);
    text.setStyle(sf::Text::Regular);
    text.setCharacterSize(size);
    text.setPosition(position);
    return text;
}

const char* GameTextKey(GameWord word) {
    return EntryOf(word).key;
}

const char* GameTextDefault(GameWord word) {
    return EntryOf(word).text;
}

unsigned int GameTextSize(GameWord word) {
    return EntryOf(word).size;
}

sf::Text GameText(GameWord word) {
    const Entry& entry = EntryOf(word);
    StringManager& strings = StringManager::GetInstance();
    if (!strings.HasString(entry.key)) {
        return ShippedText(entry);
    }
    sf::Text text = strings.GetString(entry.key);
    // The game gives the place and the colour.
    text.setPosition(0.0f, 0.0f);
    text.setOrigin(0.0f, 0.0f);
    text.setFillColor(sf::Color::White);
    return text;
}

void AddGameTextDefaults() {
    StringManager& strings = StringManager::GetInstance();
    for (const Entry& entry : kEntries) {
        if (!strings.HasString(entry.key)) {
            strings.AddString(entry.key, sf::String(entry.text).toWideString(), GetDefaultFont(),
                              static_cast<float>(entry.size));
        }
    }
}

sf::String WithNumber(const sf::String& caption, const std::string& number) {
    const std::size_t slot = caption.find("{}");
    if (slot == sf::String::InvalidPos) {
        return caption + sf::String(number);
    }
    sf::String text = caption;
    text.replace(slot, 2, sf::String(number));
    return text;
}

NumberText::NumberText(GameWord word, sf::Vector2f position)
    : caption_(GameText(word).getString()), text_(GameText(word)) {
    text_.setPosition(position);
}

void NumberText::Show(const char* number) {
    if (set_ && shown_ == number) {
        return;
    }
    set_ = true;
    shown_ = number;
    text_.setString(WithNumber(caption_, shown_));
}
