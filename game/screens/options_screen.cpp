#include "game/screens/options_screen.h"

#include <algorithm>
#include <cmath>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "engine/input/input_mgr.h"
#include "engine/resources/text_bounds.h"
#include "game/screens/hud.h"
#include "game/settings/config.h"
#include "game/settings/language_choice.h"
#include "game/settings/player_choices.h"

namespace {

constexpr unsigned int kRowSize = 16;
// The hint's shipped size: the list leaves room for it at this size.
constexpr unsigned int kHintSize = 12;
constexpr float kTitleTop = 24.0f;
constexpr float kFirstRow = 72.0f;
constexpr float kRowStep = 24.0f;
// The controls stand a little apart from the sound and display rows.
constexpr float kControlsGap = 10.0f;
constexpr float kRowWidth = 560.0f;
constexpr float kValueColumn = 240.0f;  // from the row's left edge
constexpr float kLabelInset = 12.0f;
constexpr float kTextDrop = 2.0f;
constexpr float kHintAboveBottom = 30.0f;
// Between the list's last row and the hint.
constexpr float kListAboveHint = 10.0f;
// The scroll arrows stand right of the rows.
constexpr float kArrowGap = 8.0f;
constexpr float kArrowWidth = 20.0f;

// The layout is made for 760 x 520; a smaller picture shrinks all of it
// alike, a larger one keeps it at that size, centred across.
float Scale() {
    return std::min({1.0f, kWidth / 760.0f, kHeight / 520.0f});
}
float Scaled(float length) {
    return length * Scale();
}
unsigned int ScaledSize(unsigned int size) {
    return std::max(1u, static_cast<unsigned int>(std::lround(static_cast<float>(size) * Scale())));
}
const sf::Color kBackground(10, 14, 28);
const sf::Color kFocusColour(60, 80, 170);
const sf::Color kLabelColour(220, 220, 230);
const sf::Color kValueColour(255, 208, 80);
const sf::Color kHintColour(165, 170, 195);

// A pad direction counts as pushed past half its travel.
constexpr float kPadPush = 0.5f;

// The mouse button went down on a scroll arrow rather than a row.
constexpr int kPressedUpArrow = -2;
constexpr int kPressedDownArrow = -3;

using Row = OptionsScreen::Row;

bool KeyPressed(int key) {
    return InputManager::GetInstance().IsKeyPressed(key);
}

// A pressed key of the fixed menu keys or of the action's bound ones.
bool MenuKeyPressed(int fixedKey, Action action) {
    if (KeyPressed(fixedKey)) {
        return true;
    }
    for (const int key : KeysOf(action)) {
        if (KeyPressed(key)) {
            return true;
        }
    }
    return false;
}

void Centre(sf::Text& text, float top) {
    const sf::FloatRect bounds = TextBounds(text);
    text.setPosition(std::round(kWidth / 2 - bounds.left - bounds.width / 2),
                     std::round(top - bounds.top));
}

// With large text the hint is 1.5 times as large, on two lines: its second
// line takes this much more room above the bottom, before scaling.
constexpr float kLargeHintLine = kHintSize * 1.5f * 1.2f;

float HintRise() {
    return Choices().largeText ? Scaled(kLargeHintLine) : 0.0f;
}

// The bottom of the room for the list, in the picture.
float ListBottom() {
    return kHeight - Scaled(kHintAboveBottom + kListAboveHint) - HintRise();
}

// `hint` on two lines: after its "; " (or a Chinese semicolon) when it has
// one, else at the space nearest its middle, else at its middle.
sf::String OnTwoLines(const sf::String& hint) {
    const sf::String newLine("\n");
    std::size_t cut = hint.find("; ");
    if (cut != sf::String::InvalidPos) {
        return hint.substring(0, cut + 1) + newLine + hint.substring(cut + 2);
    }
    cut = hint.find(sf::String(static_cast<sf::Uint32>(0xFF1B)));
    if (cut != sf::String::InvalidPos) {
        std::size_t next = cut + 1;
        while (next < hint.getSize() && hint[next] == ' ') {
            ++next;
        }
        return hint.substring(0, cut + 1) + newLine + hint.substring(next);
    }
    const std::size_t middle = hint.getSize() / 2;
    std::size_t before = sf::String::InvalidPos;
    std::size_t after = sf::String::InvalidPos;
    for (std::size_t i = 0; i < hint.getSize(); ++i) {
        if (hint[i] != ' ') {
            continue;
        }
        if (i <= middle) {
            before = i;
        } else if (after == sf::String::InvalidPos) {
            after = i;
        }
    }
    if (before == sf::String::InvalidPos && after == sf::String::InvalidPos) {
        // Characters without spaces between them (Chinese) break anywhere.
        return middle == 0 ? hint : hint.substring(0, middle) + newLine + hint.substring(middle);
    }
    cut = before == sf::String::InvalidPos    ? after
          : after == sf::String::InvalidPos   ? before
          : middle - before <= after - middle ? before
                                              : after;
    return hint.substring(0, cut) + newLine + hint.substring(cut + 1);
}

// `word` as the screen draws it: the game word's characters and look, at
// its size scaled with the picture, in `colour`.
sf::Text ScreenText(GameWord word, const sf::Color& colour) {
    sf::Text text = GameText(word);
    text.setCharacterSize(ScaledSize(text.getCharacterSize()));
    text.setFillColor(colour);
    return text;
}

}  // namespace

OptionsScreen::OptionsScreen()
    : scrollUp_(MakeHudText(ScaledSize(kRowSize))),
      scrollDown_(MakeHudText(ScaledSize(kRowSize))),
      background_(sf::Vector2f(kWidth, kHeight)) {
    background_.setFillColor(kBackground);
    focusBar_.setFillColor(kFocusColour);
    focusBar_.setSize(sf::Vector2f(Scaled(kRowWidth), Scaled(kRowStep)));
    // Black up- and down-pointing triangles.
    scrollUp_.setString(sf::String(static_cast<sf::Uint32>(0x25B2)));
    scrollDown_.setString(sf::String(static_cast<sf::Uint32>(0x25BC)));
    scrollUp_.setFillColor(kHintColour);
    scrollDown_.setFillColor(kHintColour);
    MakeWords();
}

void OptionsScreen::MakeWords() {
    languageSerial_ = LanguageSerial();
    title_ = ScreenText(GameWord::OptionsTitle, sf::Color::White);
    hintWords_ = GameText(GameWord::OptionsHint);
    hintSize_ = ScaledSize(hintWords_.getCharacterSize());
    hint_ = hintWords_;
    hint_.setCharacterSize(hintSize_);
    hint_.setFillColor(kHintColour);
    // The hint is sized and cut for large text at the next draw.
    textScale_ = 0.0f;
    for (int row = 0; row < kRowCount; ++row) {
        labels_[row] = ScreenText(OptionsRowLabelWord(static_cast<Row>(row)), kLabelColour);
        valueLooks_[row] = kNoLook;
    }
    laidOut_ = false;
}

OptionsValue OptionsScreen::Shown(Row row) const {
    if (IsKeyRow(row) && awaitingKey_ && static_cast<int>(row) == focus_) {
        return {GameText(GameWord::OptionsPressKey).getString(), GameWord::OptionsPressKey};
    }
    return OptionsRowShown(row);
}

std::string OptionsScreen::Value(Row row) const {
    const auto bytes = Shown(row).text.toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

void OptionsScreen::ShowValue(int row) {
    const OptionsValue value = Shown(static_cast<Row>(row));
    // A value's font, size and style change only with its word.
    const int look = value.word ? static_cast<int>(*value.word) : kBuiltInLook;
    if (look != valueLooks_[row]) {
        valueLooks_[row] = look;
        values_[row] =
            value.word ? ScreenText(*value.word, kValueColour) : MakeHudText(ScaledSize(kRowSize));
        values_[row].setFillColor(kValueColour);
    }
    values_[row].setString(value.text);
}

float OptionsScreen::ListTop(int row) {
    const float gap = row >= static_cast<int>(Row::KeyUp) ? kControlsGap : 0.0f;
    return kFirstRow + gap + kRowStep * static_cast<float>(row);
}

int OptionsScreen::ShownFrom(int first) const {
    int shown = 0;
    const float bottom = ListBottom() + 0.01f;
    for (int row = first; row < kRowCount; ++row) {
        if (Scaled(ListTop(row) - ListTop(first) + kFirstRow + kRowStep) > bottom) {
            break;
        }
        ++shown;
    }
    // A picture too small for even one row shows the focused one all the same.
    return std::max(shown, 1);
}

bool OptionsScreen::IsRowShown(int row) const {
    return row >= firstShown_ && row < firstShown_ + ShownFrom(firstShown_);
}

sf::FloatRect OptionsScreen::RowRect(int row) const {
    if (row < 0 || row >= kRowCount || !IsRowShown(row)) {
        return sf::FloatRect();
    }
    return sf::FloatRect((kWidth - Scaled(kRowWidth)) / 2,
                         Scaled(ListTop(row) - ListTop(firstShown_) + kFirstRow), Scaled(kRowWidth),
                         Scaled(kRowStep));
}

sf::FloatRect OptionsScreen::ScrollUpRect() const {
    if (firstShown_ == 0) {
        return sf::FloatRect();
    }
    const sf::FloatRect first = RowRect(firstShown_);
    return sf::FloatRect(first.left + first.width + Scaled(kArrowGap), first.top,
                         Scaled(kArrowWidth), first.height);
}

sf::FloatRect OptionsScreen::ScrollDownRect() const {
    const int last = firstShown_ + ShownFrom(firstShown_) - 1;
    if (last >= kRowCount - 1) {
        return sf::FloatRect();
    }
    const sf::FloatRect rect = RowRect(last);
    return sf::FloatRect(rect.left + rect.width + Scaled(kArrowGap), rect.top, Scaled(kArrowWidth),
                         rect.height);
}

void OptionsScreen::Open() {
    focus_ = 0;
    firstShown_ = 0;
    awaitingKey_ = false;
    boundKey_ = -1;
    leaving_ = false;
    pressedRow_ = -1;
    wheelLeft_ = 0.0f;
    padBefore_ = sf::Vector2i(0, 0);
}

void OptionsScreen::Scroll(int rows) {
    int first = firstShown_ + rows;
    // No further down than the list's end at the bottom.
    int last = kRowCount - 1;
    while (last > 0 && last - 1 + ShownFrom(last - 1) >= kRowCount) {
        --last;
    }
    first = std::clamp(first, 0, last);
    firstShown_ = first;
    // The focus stays among the rows shown.
    const int shown = ShownFrom(firstShown_);
    focus_ = std::clamp(focus_, firstShown_, firstShown_ + shown - 1);
}

void OptionsScreen::ShowFocus() {
    if (focus_ < firstShown_) {
        firstShown_ = focus_;
    }
    while (focus_ >= firstShown_ + ShownFrom(firstShown_)) {
        ++firstShown_;
    }
}

void OptionsScreen::Move(int step) {
    focus_ = (focus_ + step + kRowCount) % kRowCount;
    ShowFocus();
}

void OptionsScreen::Change(int step) {
    ChangeOptionsRow(static_cast<Row>(focus_), step);
}

void OptionsScreen::Activate() {
    const Row row = static_cast<Row>(focus_);
    if (IsKeyRow(row)) {
        awaitingKey_ = true;
    } else if (row == Row::Back) {
        leaving_ = true;
    } else {
        SwitchOptionsRow(row);
    }
}

// The first key pressed in the frame binds the awaited action; Backspace
// keeps the keys it has. Escape still quits and F11 still switches: neither
// can be bound.
void OptionsScreen::TakeKey() {
    for (const InputManager::KeyEdge& edge : InputManager::GetInstance().FrameKeys()) {
        if (!edge.pressed || IsReservedKey(edge.key)) {
            continue;
        }
        if (edge.key != sf::Keyboard::Backspace) {
            BindKeys(ActionOfRow(static_cast<Row>(focus_)), {edge.key});
        }
        // Its release, when it came in this frame too, is over with.
        boundKey_ = InputManager::GetInstance().IsKeyReleased(edge.key) ? -1 : edge.key;
        awaitingKey_ = false;
        return;
    }
}

void OptionsScreen::AnswerMouse() {
    const InputManager& input = InputManager::GetInstance();
    // The row (or the scroll arrow) at a place of the picture, or -1.
    const auto rowAt = [this](sf::Vector2f at) {
        if (ScrollUpRect().contains(at)) {
            return kPressedUpArrow;
        }
        if (ScrollDownRect().contains(at)) {
            return kPressedDownArrow;
        }
        for (int row = 0; row < kRowCount; ++row) {
            if (RowRect(row).contains(at)) {
                return row;
            }
        }
        return -1;
    };
    for (const InputManager::MouseEdge& edge : input.GetMouseEdges()) {
        if (edge.button != sf::Mouse::Left) {
            continue;
        }
        const sf::Vector2f at(static_cast<float>(edge.x), static_cast<float>(edge.y));
        const int row = rowAt(at);
        if (edge.down) {
            pressedRow_ = row;
            continue;
        }
        if (row == -1 || row != pressedRow_) {
            pressedRow_ = -1;
            continue;
        }
        pressedRow_ = -1;
        if (row == kPressedUpArrow || row == kPressedDownArrow) {
            const int page = std::max(1, ShownFrom(firstShown_) - 1);
            Scroll(row == kPressedUpArrow ? -page : page);
            continue;
        }
        focus_ = row;
        awaitingKey_ = false;
        // On a number, the left half of its column lowers it.
        const sf::FloatRect rect = RowRect(row);
        const float column = Scaled(kValueColumn);
        if (IsSteppedRow(static_cast<Row>(row)) && at.x >= rect.left + column) {
            Change(at.x < rect.left + column + (rect.width - column) / 2 ? -1 : 1);
        } else {
            Activate();
        }
    }
    // The wheel scrolls a row a notch.
    wheelLeft_ += input.GetWheelDelta();
    if (!awaitingKey_ && std::abs(wheelLeft_) >= 1.0f) {
        const int rows = static_cast<int>(wheelLeft_);
        wheelLeft_ -= static_cast<float>(rows);
        Scroll(-rows);
    }
    // The player moved the pointer onto a row: the focus follows it. A
    // pointer at rest leaves the focus to the keys, also when the window
    // changed under it (full screen, a new size) and the picture moved.
    const int under = rowAt(
        sf::Vector2f(static_cast<float>(input.GetMouseX()), static_cast<float>(input.GetMouseY())));
    if (input.PointerMoved() && under >= 0 && !awaitingKey_) {
        focus_ = under;
    }
}

void OptionsScreen::AnswerPad() {
    const InputManager& input = InputManager::GetInstance();
    const sf::Vector2f direction = input.GetPadDirection();
    const sf::Vector2i now(direction.x > kPadPush    ? 1
                           : direction.x < -kPadPush ? -1
                                                     : 0,
                           direction.y > kPadPush    ? 1
                           : direction.y < -kPadPush ? -1
                                                     : 0);
    if (now.y != 0 && now.y != padBefore_.y) {
        Move(now.y);
    }
    if (now.x != 0 && now.x != padBefore_.x) {
        Change(now.x);
    }
    padBefore_ = now;
    if (input.IsPadStartReleased()) {
        Activate();
    }
    if (input.IsPadMenuReleased()) {
        leaving_ = true;
    }
}

bool OptionsScreen::KeyReleased(int key) {
    if (!InputManager::GetInstance().IsKeyReleased(key)) {
        return false;
    }
    // The release of the key just bound belongs to binding it.
    if (key == boundKey_) {
        boundKey_ = -1;
        return false;
    }
    return true;
}

bool OptionsScreen::Update() {
    if (boundKey_ >= 0 && !InputManager::GetInstance().IsKeyDown(boundKey_) &&
        !InputManager::GetInstance().IsKeyReleased(boundKey_)) {
        boundKey_ = -1;
    }
    if (awaitingKey_) {
        TakeKey();
        AnswerMouse();
        return true;
    }
    if (MenuKeyPressed(sf::Keyboard::Up, Action::Up)) {
        Move(-1);
    }
    if (MenuKeyPressed(sf::Keyboard::Down, Action::Down)) {
        Move(1);
    }
    if (MenuKeyPressed(sf::Keyboard::Left, Action::Left)) {
        Change(-1);
    }
    if (MenuKeyPressed(sf::Keyboard::Right, Action::Right)) {
        Change(1);
    }
    // Switching and leaving answer a release, as the title screen does: a
    // key let go on the title screen after leaving here would start a round
    // or open this screen again.
    if (KeyReleased(sf::Keyboard::Enter) || KeyReleased(sf::Keyboard::Space)) {
        Activate();
    }
    if (KeyReleased(sf::Keyboard::Backspace) || KeyReleased(sf::Keyboard::O)) {
        leaving_ = true;
    }
    AnswerPad();
    AnswerMouse();
    const bool stay = !leaving_;
    leaving_ = false;
    return stay;
}

void OptionsScreen::LayOut() {
    // Measuring a text renders its glyphs: done at the first draw, where the
    // target's graphics context is active.
    Centre(title_, Scaled(kTitleTop));
    Centre(hint_, kHeight - Scaled(kHintAboveBottom) - HintRise());
    laidOut_ = true;
}

void OptionsScreen::Draw(sf::RenderTarget& target) {
    // The words follow the language in use (game/settings/language_choice.h).
    if (languageSerial_ != LanguageSerial()) {
        MakeWords();
    }
    // The hint follows large text (game/settings/player_choices.h).
    if (textScale_ != TextScale()) {
        textScale_ = TextScale();
        hint_.setCharacterSize(std::max(1u, static_cast<unsigned int>(std::lround(
                                                static_cast<float>(hintSize_) * textScale_))));
        hint_.setString(textScale_ > 1.0f ? OnTwoLines(hintWords_.getString())
                                          : hintWords_.getString());
        laidOut_ = false;
        ShowFocus();
    }
    if (!laidOut_) {
        LayOut();
    }
    // The whole picture in one colour. Clearing costs far less than drawing a
    // rectangle over it, but clears the letterbox's bars too: only when the
    // picture fills the target.
    const sf::IntRect port = target.getViewport(target.getView());
    if (port.left == 0 && port.top == 0 && port.width == static_cast<int>(target.getSize().x) &&
        port.height == static_cast<int>(target.getSize().y)) {
        target.clear(kBackground);
    } else {
        target.draw(background_);
    }
    target.draw(title_);
    const sf::FloatRect focused = RowRect(focus_);
    focusBar_.setPosition(focused.left, focused.top);
    target.draw(focusBar_);
    for (int row = 0; row < kRowCount; ++row) {
        if (!IsRowShown(row)) {
            continue;
        }
        const sf::FloatRect rect = RowRect(row);
        labels_[row].setPosition(rect.left + Scaled(kLabelInset), rect.top + Scaled(kTextDrop));
        target.draw(labels_[row]);
        ShowValue(row);
        values_[row].setPosition(rect.left + Scaled(kValueColumn), rect.top + Scaled(kTextDrop));
        target.draw(values_[row]);
    }
    const sf::FloatRect up = ScrollUpRect();
    if (up.width > 0.0f) {
        scrollUp_.setPosition(up.left, up.top + Scaled(kTextDrop));
        target.draw(scrollUp_);
    }
    const sf::FloatRect down = ScrollDownRect();
    if (down.width > 0.0f) {
        scrollDown_.setPosition(down.left, down.top + Scaled(kTextDrop));
        target.draw(scrollDown_);
    }
    target.draw(hint_);
}
