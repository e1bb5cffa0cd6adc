#include "game/screens/options_screen.h"

#include <algorithm>
#include <cmath>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "engine/audio/music_player.h"
#include "engine/audio/mute.h"
#include "engine/audio/sound_mgr.h"
#include "engine/input/input_mgr.h"
#include "game/settings/config.h"
#include "game/screens/hud.h"

namespace {

// Every word the screen draws, in one place.
struct OptionsTexts {
    const char* title = "Options";
    const char* rows[OptionsScreen::kRowCount] = {
        "Music volume", "Effects volume", "Mute all sound",    "Display",    "Frame cap",
        "Move up",      "Move down",      "Move left",         "Move right", "Start a round",
        "Pause",        "Mute",           "Reset to defaults", "Back",
    };
    const char* on = "on";
    const char* off = "off";
    const char* window = "window";
    const char* fullScreen = "full screen";
    const char* noCap = "off";
    const char* perSecond = " a second";
    const char* tenths = " / 10";
    const char* pressKey = "press a key; Backspace keeps these";
    const char* defaults = "keys, display and frame cap";
    const char* hint =
        "Up and Down choose, Left and Right change, Return switches or changes a key; "
        "Backspace or O goes back";
};
const OptionsTexts kTexts;

constexpr unsigned int kTitleSize = 28;
constexpr unsigned int kRowSize = 16;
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

OptionsHost* gHost = nullptr;

using Row = OptionsScreen::Row;

bool IsKeyRow(int row) {
    return row >= static_cast<int>(Row::KeyUp) && row <= static_cast<int>(Row::KeyMute);
}

Action ActionOf(int row) {
    return static_cast<Action>(row - static_cast<int>(Row::KeyUp));
}

int Tenths(float volume) {
    return static_cast<int>(std::lround(volume / 10.0f));
}

float StepVolume(float volume, int step) {
    return static_cast<float>(std::clamp(Tenths(volume) + step, 0, 10) * 10);
}

// The cap after (step +1) or before (-1) `current` in FrameCaps, "off" last.
int StepFrameCap(int current, int step) {
    const std::vector<int>& caps = OptionsScreen::FrameCaps();
    // Off (0) ranks above every number.
    const auto rank = [](int cap) { return cap == 0 ? 1 << 30 : cap; };
    if (step > 0) {
        for (const int cap : caps) {
            if (rank(cap) > rank(current)) {
                return cap;
            }
        }
        return caps.back();
    }
    for (auto it = caps.rbegin(); it != caps.rend(); ++it) {
        if (rank(*it) < rank(current)) {
            return *it;
        }
    }
    return caps.front();
}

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
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setPosition(std::round(kWidth / 2 - bounds.left - bounds.width / 2),
                     std::round(top - bounds.top));
}

}  // namespace

OptionsHost* InstallOptionsHost(OptionsHost* host) {
    OptionsHost* previous = gHost;
    gHost = host;
    return previous;
}

const std::vector<int>& OptionsScreen::FrameCaps() {
    static const std::vector<int> caps = {30, 60, 120, 144, 0};
    return caps;
}

OptionsScreen::OptionsScreen()
    : title_(MakeHudText(ScaledSize(kTitleSize))),
      hint_(MakeHudText(ScaledSize(kHintSize))),
      background_(sf::Vector2f(kWidth, kHeight)) {
    background_.setFillColor(kBackground);
    focusBar_.setFillColor(kFocusColour);
    focusBar_.setSize(sf::Vector2f(Scaled(kRowWidth), Scaled(kRowStep)));
    title_.setString(kTexts.title);
    hint_.setString(kTexts.hint);
    hint_.setFillColor(kHintColour);
    for (int row = 0; row < kRowCount; ++row) {
        labels_[row] = MakeHudText(ScaledSize(kRowSize));
        labels_[row].setString(kTexts.rows[row]);
        labels_[row].setFillColor(kLabelColour);
        values_[row] = MakeHudText(ScaledSize(kRowSize));
        values_[row].setFillColor(kValueColour);
    }
}

std::string OptionsScreen::Label(Row row) {
    return kTexts.rows[static_cast<int>(row)];
}

std::string OptionsScreen::Value(Row row) const {
    switch (row) {
        case Row::MusicVolume:
            return std::to_string(Tenths(MusicPlayer::GetInstance().GetVolume())) + kTexts.tenths;
        case Row::EffectsVolume:
            return std::to_string(Tenths(SoundManager::GetInstance().GetEffectsVolume())) +
                   kTexts.tenths;
        case Row::Mute:
            return IsAllMuted() ? kTexts.on : kTexts.off;
        case Row::Display:
            return gHost != nullptr && gHost->IsFullScreen() ? kTexts.fullScreen : kTexts.window;
        case Row::FrameCap:
            return kFrameLimit == 0 ? std::string(kTexts.noCap)
                                    : std::to_string(kFrameLimit) + kTexts.perSecond;
        case Row::Defaults:
            return kTexts.defaults;
        case Row::Back:
            return "";
        default:
            break;
    }
    const int index = static_cast<int>(row);
    if (awaitingKey_ && index == focus_) {
        return kTexts.pressKey;
    }
    return KeysText(ActionOf(index));
}

sf::FloatRect OptionsScreen::RowRect(int row) const {
    const float gap = row >= static_cast<int>(Row::KeyUp) ? kControlsGap : 0.0f;
    return sf::FloatRect((kWidth - Scaled(kRowWidth)) / 2,
                         Scaled(kFirstRow + gap + kRowStep * static_cast<float>(row)),
                         Scaled(kRowWidth), Scaled(kRowStep));
}

void OptionsScreen::Open() {
    focus_ = 0;
    awaitingKey_ = false;
    boundKey_ = -1;
    leaving_ = false;
    pressedRow_ = -1;
    padBefore_ = sf::Vector2i(0, 0);
    const InputManager& input = InputManager::GetInstance();
    pointerBefore_ = sf::Vector2i(input.GetMouseX(), input.GetMouseY());
}

void OptionsScreen::Move(int step) {
    focus_ = (focus_ + step + kRowCount) % kRowCount;
}

void OptionsScreen::Change(int step) {
    switch (static_cast<Row>(focus_)) {
        case Row::MusicVolume: {
            MusicPlayer& music = MusicPlayer::GetInstance();
            music.SetVolume(StepVolume(music.GetVolume(), step));
            break;
        }
        case Row::EffectsVolume: {
            SoundManager& sounds = SoundManager::GetInstance();
            sounds.SetEffectsVolume(StepVolume(sounds.GetEffectsVolume(), step));
            break;
        }
        case Row::FrameCap:
            kFrameLimit = StepFrameCap(kFrameLimit, step);
            break;
        case Row::Mute:
        case Row::Display:
            Activate();
            break;
        default:
            break;
    }
}

void OptionsScreen::Activate() {
    const Row row = static_cast<Row>(focus_);
    if (IsKeyRow(focus_)) {
        awaitingKey_ = true;
        return;
    }
    switch (row) {
        case Row::MusicVolume:
        case Row::EffectsVolume:
        case Row::FrameCap:
            Change(1);
            break;
        case Row::Mute:
            SetAllMuted(!IsAllMuted());
            break;
        case Row::Display:
            if (gHost != nullptr) {
                gHost->SetFullScreen(!gHost->IsFullScreen());
            }
            break;
        case Row::Defaults:
            if (gHost != nullptr) {
                const bool fullScreen = gHost->ForgetChoices();
                if (fullScreen != gHost->IsFullScreen()) {
                    gHost->SetFullScreen(fullScreen);
                }
            } else {
                ResetKeyBindings();
            }
            break;
        case Row::Back:
            leaving_ = true;
            break;
        default:
            break;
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
            BindKeys(ActionOf(focus_), {edge.key});
        }
        // Its release, when it came in this frame too, is over with.
        boundKey_ = InputManager::GetInstance().IsKeyReleased(edge.key) ? -1 : edge.key;
        awaitingKey_ = false;
        return;
    }
}

void OptionsScreen::AnswerMouse() {
    const InputManager& input = InputManager::GetInstance();
    const sf::Vector2f pointer(static_cast<float>(input.GetMouseX()),
                               static_cast<float>(input.GetMouseY()));
    int under = -1;
    for (int row = 0; row < kRowCount; ++row) {
        if (RowRect(row).contains(pointer)) {
            under = row;
        }
    }
    for (const InputManager::MouseEdge& edge : input.GetMouseEdges()) {
        if (edge.button != sf::Mouse::Left) {
            continue;
        }
        const sf::Vector2f at(static_cast<float>(edge.x), static_cast<float>(edge.y));
        int row = -1;
        for (int r = 0; r < kRowCount; ++r) {
            if (RowRect(r).contains(at)) {
                row = r;
            }
        }
        if (edge.down) {
            pressedRow_ = row;
            continue;
        }
        if (row < 0 || row != pressedRow_) {
            pressedRow_ = -1;
            continue;
        }
        pressedRow_ = -1;
        focus_ = row;
        awaitingKey_ = false;
        // On a number, the left half of its column lowers it.
        const Row kind = static_cast<Row>(row);
        const bool number =
            kind == Row::MusicVolume || kind == Row::EffectsVolume || kind == Row::FrameCap;
        const sf::FloatRect rect = RowRect(row);
        const float column = Scaled(kValueColumn);
        if (number && at.x >= rect.left + column) {
            Change(at.x < rect.left + column + (rect.width - column) / 2 ? -1 : 1);
        } else {
            Activate();
        }
    }
    // The pointer moved onto a row: the focus follows it. A pointer at rest
    // leaves the focus to the keys.
    const sf::Vector2i place(input.GetMouseX(), input.GetMouseY());
    if (place != pointerBefore_ && under >= 0 && !awaitingKey_) {
        focus_ = under;
    }
    pointerBefore_ = place;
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
    Centre(hint_, kHeight - Scaled(kHintAboveBottom));
    laidOut_ = true;
}

void OptionsScreen::Draw(sf::RenderTarget& target) {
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
        const sf::FloatRect rect = RowRect(row);
        labels_[row].setPosition(rect.left + Scaled(kLabelInset), rect.top + Scaled(kTextDrop));
        target.draw(labels_[row]);
        values_[row].setString(Value(static_cast<Row>(row)));
        values_[row].setPosition(rect.left + Scaled(kValueColumn), rect.top + Scaled(kTextDrop));
        target.draw(values_[row]);
    }
    target.draw(hint_);
}
