/*
 * Draws the Scores panel: the best results as rows under column headings, a summary line and a
 * hint, plus a separately drawn button. It answers the keys and clicks that open or leave the
 * screen, pick a replay, or press the button. Show copies the records and notes which rows have a
 * replay file. MakeWords rebuilds every game-word text and the layout, and Draw and DrawButton
 * call it through FollowLanguage whenever LanguageSerial has changed. Column edges come from one
 * of two sets, chosen by whether the records are scored.
 */
#include "game/screens/scores_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <SFML/Window/Mouse.hpp>

#include "engine/input/input_mgr.h"
#include "engine/resources/text_bounds.h"
#include "game/round/replay_files.h"
#include "game/screens/hud.h"
#include "game/settings/config.h"
#include "game/settings/language_choice.h"

namespace {

const sf::Color kPanelFill(8, 14, 28, 240);
const sf::Color kPanelEdge(80, 150, 210);
const sf::Color kHeaderColour(120, 190, 240);
const sf::Color kRowColour(225, 232, 240);
const sf::Color kQuiet(150, 160, 175);
const sf::Color kButtonFill(12, 24, 44);

constexpr float kPanelLeft = 100.0f;
constexpr float kPanelTop = 50.0f;
constexpr float kPanelWidth = 560.0f;
constexpr float kPanelHeight = 420.0f;
constexpr unsigned int kHeadingSize = 26;
constexpr unsigned int kHeaderSize = 14;
constexpr unsigned int kRowSize = 16;
constexpr unsigned int kHintSize = 13;
constexpr float kHeadingTop = 66.0f;
constexpr float kHeaderTop = 118.0f;
constexpr float kFirstRowTop = 144.0f;
// Each row's top is kFirstRowTop plus kRowStep per row, so row 3 starts at 144 + 23 * 3 = 213.
constexpr float kRowStep = 23.0f;
constexpr float kSummaryTop = 392.0f;
constexpr float kHintTop = 428.0f;
// Right edges of the number columns, left edge of the date.
constexpr float kPlaceRight = 150.0f;
constexpr float kTimeRight = 268.0f;
constexpr float kPacketsRight = 370.0f;
constexpr float kBulletsRight = 480.0f;
constexpr float kDateLeft = 505.0f;

// The columns' edges: as above, or, once the folder's scripts keep scores
// (Records::scored), with the score's column after the place.
struct Columns {
    float place;
    float score;
    float time;
    float packets;
    float bullets;
    float date;
};
constexpr Columns kPlainColumns{kPlaceRight,   0.0f,          kTimeRight,
                                kPacketsRight, kBulletsRight, kDateLeft};
// With scores shown, the other columns shift so that the score's column fits after the place. The
// plain set's score edge is 0 and goes unused, because the score is drawn only when scored.
constexpr Columns kScoredColumns{140.0f, 225.0f, 315.0f, 395.0f, 490.0f, 510.0f};

std::string ScoreShown(const TopResult& result) {
    // %.14g drops trailing zeros: 1250.5 shows as "1250.5" and 3 as "3".
    if (!result.hasScore) {
        return "-";
    }
    char number[40];
    std::snprintf(number, sizeof number, "%.14g", result.score);
    return number;
}

constexpr unsigned int kButtonTextSize = 14;
const sf::Vector2f kButtonSize(120.0f, 24.0f);
// Under the title's best time line (top at 165 pixels).
constexpr float kButtonTop = 190.0f;

// Places `text` with its visible left (or right) edge at `x` and its top at
// `top`, on whole pixels.
void PlaceLeft(sf::Text& text, float x, float top) {
    const sf::FloatRect bounds = TextBounds(text);
    // Subtracting bounds.left puts the glyphs' visible edge, not the text's origin, at x. Rounding
    // keeps the glyphs on whole pixels.
    text.setPosition(std::round(x - bounds.left), std::round(top));
}

void PlaceRight(sf::Text& text, float x, float top) {
    const sf::FloatRect bounds = TextBounds(text);
    // With bounds.left 1 and width 40, a right edge of 268 puts the text at 227.
    text.setPosition(std::round(x - bounds.left - bounds.width), std::round(top));
}

void PlaceCentred(sf::Text& text, float top) {
    const sf::FloatRect bounds = TextBounds(text);
    text.setPosition(std::round(kWidth / 2 - bounds.left - bounds.width / 2), std::round(top));
}

sf::Text MakeText(unsigned int size, const sf::Color& colour, const std::string& string) {
    sf::Text text = MakeHudText(size);
    text.setFillColor(colour);
    text.setString(string);
    return text;
}

// `word` in its look (font, size, style), in `colour`.
sf::Text WordText(GameWord word, const sf::Color& colour) {
    sf::Text text = GameText(word);
    text.setFillColor(colour);
    return text;
}

std::string Utf8(const sf::String& text) {
    const auto bytes = text.toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

bool Released(sf::Keyboard::Key key) {
    return InputManager::GetInstance().IsKeyReleased(key);
}

}  // namespace

ScoresScreen::ScoresScreen() {
    panel_.setPosition(kPanelLeft, kPanelTop);
    panel_.setSize(sf::Vector2f(kPanelWidth, kPanelHeight));
    panel_.setFillColor(kPanelFill);
    panel_.setOutlineColor(kPanelEdge);
    panel_.setOutlineThickness(2.0f);
    button_.setSize(kButtonSize);
    // The button is centred across the picture's width.
    button_.setPosition(std::round(kWidth / 2 - kButtonSize.x / 2), kButtonTop);
    button_.setFillColor(kButtonFill);
    button_.setOutlineColor(kPanelEdge);
    button_.setOutlineThickness(1.0f);
    MakeWords();
}

void ScoresScreen::MakeWords() {
    // The serial is stored first, so FollowLanguage finds it current until the language changes
    // again.
    languageSerial_ = LanguageSerial();
    heading_ = WordText(GameWord::ScoresHeading, sf::Color::White);
    PlaceCentred(heading_, kHeadingTop);
    header_.place = WordText(GameWord::ScoresPlace, kHeaderColour);
    header_.time = WordText(GameWord::ScoresTime, kHeaderColour);
    header_.packets = WordText(GameWord::ScoresPackets, kHeaderColour);
    header_.bullets = WordText(GameWord::ScoresBullets, kHeaderColour);
    header_.date = WordText(GameWord::ScoresDate, kHeaderColour);
    header_.score = WordText(GameWord::Score, kHeaderColour);
    PlaceHeader();
    empty_ = WordText(GameWord::ScoresEmpty, kQuiet);
    // The "no results" text sits at the fifth row's top: 144 + 23 * 4 = 236.
    PlaceCentred(empty_, kFirstRowTop + kRowStep * 4);
    hint_ = WordText(GameWord::ScoresHint, kQuiet);
    PlaceCentred(hint_, kHintTop);

    buttonText_ = WordText(GameWord::ScoresButton, kRowColour);
    const sf::FloatRect bounds = TextBounds(buttonText_);
    // This centres the visible text inside the button. A text 80 wide sits (120 - 80) / 2 = 20
    // pixels in, less its own left bearing.
    buttonText_.setPosition(
        std::round(button_.getPosition().x + (kButtonSize.x - bounds.width) / 2 - bounds.left),
        std::round(kButtonTop + (kButtonSize.y - bounds.height) / 2 - bounds.top));
    // The rows and the summary also use game words, so they are laid out again with the new
    // language.
    LayOutRecords();
}

void ScoresScreen::FollowLanguage() {
    if (languageSerial_ != LanguageSerial()) {
        MakeWords();
    }
}

void ScoresScreen::PlaceHeader() {
    const Columns& at = records_.scored ? kScoredColumns : kPlainColumns;
    PlaceRight(header_.place, at.place, kHeaderTop);
    PlaceRight(header_.score, at.score, kHeaderTop);
    PlaceRight(header_.time, at.time, kHeaderTop);
    PlaceRight(header_.packets, at.packets, kHeaderTop);
    PlaceRight(header_.bullets, at.bullets, kHeaderTop);
    PlaceLeft(header_.date, at.date, kHeaderTop);
}

void ScoresScreen::Show(const Records& records) {
    // The selection is cleared on each Show. watchable_ runs parallel to records_.top.
    records_ = records;
    chosen_ = -1;
    watchable_.clear();
    for (const TopResult& row : records_.top) {
        // A row can be watched only when TopReplayFile names a file for it.
        watchable_.push_back(!TopReplayFile(row).empty());
    }
    if (languageSerial_ != LanguageSerial()) {
        MakeWords();
    } else {
        // In the same language only the layout is redone, since the new records may switch between
        // the scored and plain columns.
        PlaceHeader();
        LayOutRecords();
    }
}

void ScoresScreen::LayOutRecords() {
    rows_.clear();
    const Columns& at = records_.scored ? kScoredColumns : kPlainColumns;
    for (std::size_t i = 0; i < records_.top.size(); ++i) {
        const TopResult& result = records_.top[i];
        const float top = kFirstRowTop + kRowStep * static_cast<float>(i);
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", result.time);
        Row row;
        row.place = MakeText(kRowSize, kHeaderColour, std::to_string(i + 1));
        row.time = WordText(GameWord::ScoresSeconds, kRowColour);
        // WithNumber fills the seconds word with the time at two decimals, so 12.5 becomes
        // "12.50".
        row.time.setString(WithNumber(row.time.getString(), time));
        row.packets = MakeText(kRowSize, kRowColour, std::to_string(result.packets));
        row.bullets = MakeText(kRowSize, kRowColour, std::to_string(result.maxBullets));
        row.date = MakeText(kRowSize - 2, kQuiet, result.date);
        row.score = MakeText(kRowSize, kRowColour, ScoreShown(result));
        PlaceRight(row.place, at.place, top);
        PlaceRight(row.score, at.score, top);
        PlaceRight(row.time, at.time, top);
        PlaceRight(row.packets, at.packets, top);
        PlaceRight(row.bullets, at.bullets, top);
        PlaceLeft(row.date, at.date, top + 1.0f);
        rows_.push_back(std::move(row));
    }
    // The rounds played and the most packets fill the summary's two "{}" in
    // that order.
    summary_ = WordText(GameWord::ScoresSummary, kRowColour);
    summary_.setString(WithNumber(WithNumber(summary_.getString(), std::to_string(records_.rounds)),
                                  std::to_string(records_.mostPackets)));
    PlaceCentred(summary_, kSummaryTop);
}

void ScoresScreen::Draw(sf::RenderTarget& target) {
    FollowLanguage();
    target.draw(panel_);
    target.draw(heading_);
    for (const sf::Text* text :
         {&header_.place, &header_.time, &header_.packets, &header_.bullets, &header_.date}) {
        target.draw(*text);
    }
    if (records_.scored) {
        target.draw(header_.score);
    }
    // The frame is drawn only for a chosen row that exists. chosen_ is -1 after Show.
    if (chosen_ >= 0 && static_cast<std::size_t>(chosen_) < rows_.size()) {
        chosenFrame_.setSize(sf::Vector2f(kPanelWidth - 24.0f, kRowStep));
        // The frame starts 3 pixels above the row's text and is inset 12 pixels from each side of
        // the panel. WatchRequested measures clicks from this same top.
        chosenFrame_.setPosition(kPanelLeft + 12.0f,
                                 kFirstRowTop - 3.0f + kRowStep * static_cast<float>(chosen_));
        chosenFrame_.setFillColor(sf::Color::Transparent);
        chosenFrame_.setOutlineColor(kHeaderColour);
        chosenFrame_.setOutlineThickness(1.0f);
        target.draw(chosenFrame_);
    }
    for (const Row& row : rows_) {
        for (const sf::Text* text :
             {&row.place, &row.time, &row.packets, &row.bullets, &row.date}) {
            target.draw(*text);
        }
        if (records_.scored) {
            target.draw(row.score);
        }
    }
    // The empty message appears only when there are no rows at all.
    if (rows_.empty()) {
        target.draw(empty_);
    }
    target.draw(summary_);
    target.draw(hint_);
}

bool ScoresScreen::OpenRequested() {
    return Released(kOpenKey);
}

bool ScoresScreen::BackRequested() {
    // kOpenKey both opens the screen and leaves it, and kBackKey also leaves it.
    return Released(kOpenKey) || Released(kBackKey);
}

void ScoresScreen::DrawButton(sf::RenderTarget& target) {
    FollowLanguage();
    target.draw(button_);
    target.draw(buttonText_);
}

int ScoresScreen::WatchRequested() {
    // Taking the smaller size keeps the watchable lookups within both vectors.
    const int rows = static_cast<int>(std::min(watchable_.size(), rows_.size()));
    const auto watchable = [this](int row) { return watchable_[static_cast<std::size_t>(row)]; };
    // Up and Down skip the rows without a replay.
    const int step = Released(sf::Keyboard::Down) ? 1 : Released(sf::Keyboard::Up) ? -1 : 0;
    if (step != 0) {
        // The search starts next to the choice. From -1, Down starts at row 0, while Up starts at
        // -2 and finds nothing. When no watchable row lies that way, the choice stays as it was.
        for (int row = chosen_ + step; row >= 0 && row < rows; row += step) {
            if (watchable(row)) {
                chosen_ = row;
                break;
            }
        }
    }
    if (chosen_ >= 0 && Released(sf::Keyboard::Return)) {
        return chosen_;
    }
    for (const InputManager::MouseEdge& edge : InputManager::GetInstance().GetMouseEdges()) {
        // Only left-button releases inside the panel's width count.
        if (edge.button != sf::Mouse::Left || edge.down || edge.x < kPanelLeft ||
            edge.x > kPanelLeft + kPanelWidth) {
            continue;
        }
        const float y = static_cast<float>(edge.y) - (kFirstRowTop - 3.0f);
        // y is measured from the first row's frame top. A release at y 190 gives 190 - 141 = 49,
        // which is row 2. Negative values are rejected before the cast, because truncation would
        // turn -10 into row 0.
        const int row = y < 0.0f ? -1 : static_cast<int>(y / kRowStep);
        // A click picks a row directly, without needing chosen_.
        if (row >= 0 && row < rows && watchable(row)) {
            return row;
        }
    }
    return -1;
}

bool ScoresScreen::ButtonClicked() const {
    const sf::FloatRect area = button_.getGlobalBounds();
    // Any left-button release inside the button counts, wherever the press began.
    for (const InputManager::MouseEdge& edge : InputManager::GetInstance().GetMouseEdges()) {
        if (edge.button == sf::Mouse::Left && !edge.down &&
            area.contains(static_cast<float>(edge.x), static_cast<float>(edge.y))) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> ScoresScreen::RowsShown() const {
    std::vector<std::string> shown;
    for (const Row& row : rows_) {
        // The score appears in the line only when the records are scored.
        const std::string score = records_.scored ? Utf8(row.score.getString()) + " " : "";
        shown.push_back(Utf8(row.place.getString()) + " " + score + Utf8(row.time.getString()) +
                        " " + Utf8(row.packets.getString()) + " " + Utf8(row.bullets.getString()) +
                        " " + Utf8(row.date.getString()));
    }
    if (shown.empty()) {
        // With no rows, the single line is the empty message.
        shown.push_back(Utf8(empty_.getString()));
    }
    return shown;
}

const sf::Text& ScoresScreen::ColumnHeading(int column) const {
    const sf::Text* headings[] = {&header_.place,   &header_.time, &header_.packets,
                                  &header_.bullets, &header_.date, &header_.score};
    // Column indices run place, time, packets, bullets, date, score, so the score is index 5 even
    // though it is drawn second. Indices out of range clamp to place or to score.
    return *headings[std::clamp(column, 0, 5)];
}

std::string ScoresScreen::SummaryShown() const {
    return Utf8(summary_.getString());
}
