#include "game/screens/startup_notice.h"

#include <algorithm>
#include <utility>

#include <SFML/Graphics/RenderTarget.hpp>

#include "engine/interpreter/script_mgr.h"
#include "engine/resources/default_font.h"
#include "engine/resources/text_bounds.h"
#include "game/settings/game_texts.h"

namespace {

// The picture the layout was drawn for, and the band's place in it.
constexpr float kBaseHeight = 520.0f;
constexpr float kBandTop = 290.0f;
constexpr float kBandBottom = 395.0f;
constexpr float kMargin = 12.0f;    // left and right of the text
constexpr float kPadding = 5.0f;    // above the first line
constexpr float kLineStep = 16.0f;  // from one line to the next
constexpr unsigned int kTextSize = 13;

const sf::Color kBandColor(12, 12, 20, 235);
const sf::Color kHeadlineColor(255, 208, 80);
const sf::Color kMessageColor(235, 235, 235);
const sf::Color kClosingColor(165, 170, 195);

// Messages are bytes: names from scripts in code page 936, paths in the
// system's encoding. The built-in font shows ASCII; other bytes show as "?",
// so a notice never draws a wrong letter.
sf::String Printable(const std::string& bytes) {
    sf::String text;
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        text += static_cast<sf::Uint32>(byte >= 0x20 && byte < 0x7F ? byte : '?');
    }
    return text;
}

// Cuts `text` with "..." until it is at most `width` wide.
void FitWidth(sf::Text& text, const std::string& bytes, float width) {
    if (TextBounds(text).width <= width) {
        return;
    }
    std::size_t low = 0;
    std::size_t high = bytes.size();
    // The longest prefix that fits with the ellipsis after it.
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        text.setString(Printable(bytes.substr(0, middle) + "..."));
        if (TextBounds(text).width <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    text.setString(Printable(bytes.substr(0, low) + "..."));
}

// Cuts the characters of `text` with "..." until it is at most `width` wide.
void FitWidth(sf::Text& text, float width) {
    const sf::String whole = text.getString();
    if (TextBounds(text).width <= width) {
        return;
    }
    std::size_t low = 0;
    std::size_t high = whole.getSize();
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        text.setString(whole.substring(0, middle) + "...");
        if (TextBounds(text).width <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    text.setString(whole.substring(0, low) + "...");
}

// The notice's heading (the game word NoticeHeading) at its size scaled with
// the window's height.
sf::Text HeadingText(float scale) {
    sf::Text text = GameText(GameWord::NoticeHeading);
    text.setCharacterSize(std::max(
        1u, static_cast<unsigned int>(static_cast<float>(text.getCharacterSize()) * scale + 0.5f)));
    return text;
}

std::string ScriptHeadline(const std::string& script) {
    return script + " failed; the game runs without what it did not set up.";
}

// The longest prefix of `bytes` from `from` that fits `width`, ending at a
// space when one lets it (the space is dropped); at least one byte.
std::size_t LineEnd(sf::Text& text, const std::string& bytes, std::size_t from, float width) {
    std::size_t low = from + 1;
    std::size_t high = bytes.size();
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        text.setString(Printable(bytes.substr(from, middle - from)));
        if (TextBounds(text).width <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    if (low < bytes.size()) {
        const std::size_t space = bytes.rfind(' ', low);
        if (space != std::string::npos && space > from) {
            return space;
        }
    }
    return low;
}

// `bytes` broken into lines at most `width` wide, at spaces where it can.
std::vector<std::string> Wrap(const std::string& bytes, float width, unsigned int size) {
    sf::Text text(sf::String(), GetDefaultFont(), size);
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = LineEnd(text, bytes, from, width);
        lines.push_back(bytes.substr(from, end - from));
        from = end;
        while (from < bytes.size() && bytes[from] == ' ') {
            ++from;
        }
    }
    return lines;
}

std::string ClosingLine(std::size_t shown, std::size_t total, const std::string& messagesFile) {
    std::string line;
    if (shown < total) {
        line = "... and " + std::to_string(total - shown) + " more. ";
    }
    if (messagesFile.empty()) {
        return line + "Standard error has " +
               (total == 1 ? std::string("this message") : "all " + std::to_string(total)) +
               "; this notice goes at the first key or click.";
    }
    return line + "This notice goes at the first key or click; " +
           (total == 1 ? std::string("the message is") : "all " + std::to_string(total) + " are") +
           " in " + messagesFile;
}

}  // namespace

StartupNotice::StartupNotice(const std::vector<std::string>& failedScripts,
                             const std::vector<std::string>& messages, float width, float height,
                             const std::string& messagesFile, std::size_t wholeMessages,
                             float textScale) {
    if (failedScripts.empty() && messages.empty()) {
        return;
    }
    const float bandScale = height / kBaseHeight;
    // Larger text takes as much more room a line: the band keeps its place
    // and holds fewer lines.
    const float scale = bandScale * textScale;
    const std::size_t maxLines = std::max<std::size_t>(
        3, static_cast<std::size_t>(static_cast<float>(kMaxLines) / textScale));
    bandRect_ =
        sf::FloatRect(0.0f, kBandTop * bandScale, width, (kBandBottom - kBandTop) * bandScale);
    band_.setPosition(bandRect_.left, bandRect_.top);
    band_.setSize(sf::Vector2f(bandRect_.width, bandRect_.height));
    band_.setFillColor(kBandColor);
    const unsigned int size =
        std::max(1u, static_cast<unsigned int>(static_cast<float>(kTextSize) * scale + 0.5f));
    const float textWidth = width - 2.0f * kMargin * bandScale;

    // Rows are drawn one a line; a row wider than the text is cut when drawn.
    std::vector<std::pair<std::string, sf::Color>> rows;
    for (const std::string& script : failedScripts) {
        if (rows.size() + 2 > maxLines) {
            break;
        }
        rows.emplace_back(ScriptHeadline(script), kHeadlineColor);
    }
    // The general heading is a game word: its row stays empty here and takes
    // the word's text below.
    const bool wordHeading = rows.empty();
    if (wordHeading) {
        rows.emplace_back(std::string(), kHeadlineColor);
    }
    // The closing line's room, taken at its longest (every message left out).
    const std::size_t closingRoom =
        messagesFile.empty()
            ? 1
            : Wrap(ClosingLine(0, messages.size(), messagesFile), textWidth, size).size();
    std::size_t shown = 0;
    while (shown < messages.size() && rows.size() + closingRoom < maxLines) {
        if (shown < wholeMessages) {
            const std::vector<std::string> lines = Wrap(messages[shown], textWidth, size);
            // A reason too long for the band shows as much as fits.
            const std::size_t room = maxLines - closingRoom - rows.size();
            for (std::size_t i = 0; i < lines.size() && i < room; ++i) {
                rows.emplace_back(lines[i], kMessageColor);
            }
        } else {
            // A message that fits the room left on a few lines is wrapped
            // whole, so its end (often the cause: "the folder is
            // read-only") shows; a longer one is cut to one line.
            const std::vector<std::string> lines = Wrap(messages[shown], textWidth, size);
            if (lines.size() > 1 && rows.size() + lines.size() + closingRoom <= kMaxLines) {
                for (const std::string& line : lines) {
                    rows.emplace_back(line, kMessageColor);
                }
            } else {
                rows.emplace_back(messages[shown], kMessageColor);
            }
        }
        ++shown;
    }
    const std::string closing = ClosingLine(shown, messages.size(), messagesFile);
    if (messagesFile.empty()) {
        rows.emplace_back(closing, kClosingColor);
    } else {
        for (const std::string& line : Wrap(closing, textWidth, size)) {
            rows.emplace_back(line, kClosingColor);
        }
    }

    for (std::size_t i = 0; i < rows.size() && i < maxLines; ++i) {
        sf::Text text(Printable(rows[i].first), GetDefaultFont(), size);
        if (i == 0 && wordHeading) {
            text = HeadingText(scale);
            FitWidth(text, textWidth);
        } else {
            FitWidth(text, rows[i].first, textWidth);
        }
        text.setFillColor(rows[i].second);
        text.setPosition(
            kMargin * bandScale,
            bandRect_.top + (kPadding + kLineStep * static_cast<float>(i) * textScale) * bandScale);
        lines_.push_back(text);
    }
}

std::vector<std::string> StartupNotice::Lines() const {
    std::vector<std::string> lines;
    for (const sf::Text& text : lines_) {
        lines.push_back(text.getString().toAnsiString());
    }
    return lines;
}

void StartupNotice::draw(sf::RenderTarget& target, sf::RenderStates states) const {
    if (lines_.empty()) {
        return;
    }
    target.draw(band_, states);
    for (const sf::Text& text : lines_) {
        target.draw(text, states);
    }
}

StartupMessages::StartupMessages() {
    previous_ = util::SetReportSink([this](const std::string& message) {
        messages_.push_back(message);
        if (previous_) {
            previous_(message);
        }
    });
    collecting_ = true;
}

StartupMessages::~StartupMessages() {
    Stop();
}

void StartupMessages::Stop() {
    if (collecting_) {
        collecting_ = false;
        util::SetReportSink(std::move(previous_));
    }
}

void StartupMessages::NoteScriptRun(const std::string& script) {
    const std::string& error = ScriptManager::GetInstance().LastError();
    if (error.empty()) {
        return;
    }
    failedScripts_.push_back(script);
    // The message that told the failure, the latest one ending in the error.
    for (std::size_t i = messages_.size(); i-- > 0;) {
        const std::string& message = messages_[i];
        if (message.size() >= error.size() &&
            message.compare(message.size() - error.size(), error.size(), error) == 0) {
            reasons_.push_back(i);
            break;
        }
    }
}

std::vector<std::string> StartupMessages::ReasonsFirst() const {
    std::vector<std::string> ordered;
    for (const std::size_t i : reasons_) {
        ordered.push_back(messages_[i]);
    }
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        if (std::find(reasons_.begin(), reasons_.end(), i) == reasons_.end()) {
            ordered.push_back(messages_[i]);
        }
    }
    return ordered;
}

StartupNotice StartupMessages::Finish(float width, float height, const std::string& messagesFile,
                                      float textScale) {
    Stop();
    return StartupNotice(failedScripts_, ReasonsFirst(), width, height, messagesFile,
                         reasons_.size(), textScale);
}
