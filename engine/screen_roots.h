// The interfaces scripts attach to the game's screens.
//
// One invisible root widget per screen (title, play, fail) holds the trees
// that scripts attach with Screens.Attach. The world updates and draws the
// root of the screen it shows, last, over everything else on that screen.
//
// Ownership: the roots and every tree attached to them belong to ScreenRoots.
// They live for the whole run (a new round keeps them) and are deleted once,
// by Clear, which the world calls as it goes at exit; whatever is still
// attached when ScreenRoots itself goes is deleted then.
//
// The trees never change under the update that walks them: a tree attached
// while an update runs (by a click handler) is held aside, already counted as
// having a parent, and joins its root when that update ends. Hiding or
// showing a widget only sets flags and takes effect at once.
#ifndef ZARVOK_ENGINE_SCREEN_ROOTS_H
#define ZARVOK_ENGINE_SCREEN_ROOTS_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SFML/Graphics/RenderTarget.hpp>

#include "util/singleton.h"

class UIWidget;

// The world's states, by the names scripts use.
enum class Screen { Title = 0, Play = 1, Fail = 2 };

constexpr int kScreenCount = 3;

// "title", "play" and "fail", in the order of Screen.
extern const char* const kScreenNames[kScreenCount];

// The screen called `name`; false when no screen has that name.
bool ScreenFromName(const std::string& name, Screen& screen);

// The screen of the world's state number; false for a number outside 0 to 2.
bool ScreenFromState(int state, Screen& screen);

class ScreenRoots : public util::IGetInstance<ScreenRoots> {
public:
    enum class AttachResult { Attached, NullWidget, HasParent };

    ~ScreenRoots() override;

    // Makes `widget` (with its subtree) a child of the screen's root, under
    // the widget's own name, and takes ownership of it. A null widget or one
    // that already has a parent (inside another widget, or attached already)
    // is refused and stays as it was.
    AttachResult Attach(Screen screen, UIWidget* widget);

    // Updates the screen's root (mouse events, hover, press, click,
    // tooltips). Attachments made meanwhile join their roots at the end.
    void Update(Screen screen, float elapsedTime);
    // Draws the screen's root: every attached tree, in name order.
    void Draw(Screen screen, sf::RenderTarget& target);

    // Deletes every attached tree, each once, and leaves empty roots.
    void Clear();

    // The root of `screen`; its children are the attached trees.
    const UIWidget& Root(Screen screen) const;

private:
    friend class util::IGetInstance<ScreenRoots>;
    ScreenRoots();

    // Moves the trees held aside during an update to their roots.
    void JoinPending();

    std::unique_ptr<UIWidget> roots_[kScreenCount];
    // Holds trees attached during an update; never updated or drawn.
    std::unique_ptr<UIWidget> pending_;
    std::vector<std::pair<Screen, UIWidget*>> pendingOrder_;
    bool updating_ = false;
};

#endif  // ZARVOK_ENGINE_SCREEN_ROOTS_H
