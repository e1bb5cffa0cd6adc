// The interfaces scripts attach to the game's screens.
//
// Two invisible root widgets per screen, its layers, hold the trees that
// scripts attach with Screens.Attach. The engine knows no screens of its own:
// the game declares its screens by name before its scripts run, and scripts
// and the game then name a screen by the name it was declared under. The game
// updates both layers of the screen it shows; it draws the front layer last,
// over everything else on that screen, and the back layer first, under what
// moves on it.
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
#ifndef ZARVOK_ENGINE_UI_SCREEN_ROOTS_H
#define ZARVOK_ENGINE_UI_SCREEN_ROOTS_H

#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderTarget.hpp>

#include "util/singleton.h"

class UIWidget;

class ScreenRoots : public util::IGetInstance<ScreenRoots> {
public:
    enum class AttachResult { Attached, UnknownScreen, NullWidget, HasParent };
    // Where a tree is drawn among what the game draws on its screen.
    enum class Layer { Front, Back };

    ~ScreenRoots() override;

    // Makes a screen called `name` known, with an empty root. A name declared
    // before keeps its root and everything attached to it. Screens are never
    // taken back.
    void Declare(const std::string& name);
    bool IsDeclared(const std::string& name) const;
    // The names declared, in the order of declaring.
    std::vector<std::string> Names() const;

    // Makes `widget` (with its subtree) a child of the root of the layer
    // `layer` of the screen called `screen`, under the widget's own name, and
    // takes ownership of it. A screen never declared, a null widget, or a
    // widget that already has a parent (inside another widget, or attached
    // already) is refused and the widget stays as it was.
    AttachResult Attach(const std::string& screen, UIWidget* widget, Layer layer = Layer::Front);

    // Updates the screen's two roots, front first (mouse events, hover,
    // press, click, tooltips). Attachments made meanwhile join their roots at
    // the end. A screen never declared has nothing attached: nothing happens.
    void Update(const std::string& screen, float elapsedTime);
    // Draws the root of one layer of the screen: every tree attached there,
    // in name order. Nothing for a screen never declared.
    void Draw(const std::string& screen, sf::RenderTarget& target, Layer layer = Layer::Front);
    // True when a shown tree of either layer of the screen plays a look of
    // more than one cell (UIWidget::HasMovingLooks).
    bool HasMovingLooks(const std::string& screen) const;

    // Deletes every attached tree, each once, and leaves the declared
    // screens with empty roots.
    void Clear();

    // The root of one layer of the screen called `screen`, whose children
    // are the trees attached there; null for a screen never declared.
    const UIWidget* Root(const std::string& screen, Layer layer = Layer::Front) const;

private:
    friend class util::IGetInstance<ScreenRoots>;
    ScreenRoots();

    struct Declared {
        std::string name;
        std::unique_ptr<UIWidget> root;  // the front layer
        std::unique_ptr<UIWidget> back;

        UIWidget& Of(Layer layer) const { return layer == Layer::Back ? *back : *root; }
    };

    // What waits in pending_ to join a root.
    struct Pending {
        int place;
        Layer layer;
        UIWidget* widget;
    };

    // The place of the screen called `name` in screens_, or -1.
    int Find(const std::string& name) const;
    // Moves the trees held aside during an update to their roots.
    void JoinPending();

    // A handful of screens: found by name in order.
    std::vector<Declared> screens_;
    // Holds trees attached during an update; never updated or drawn.
    std::unique_ptr<UIWidget> pending_;
    // Each tree held aside with the place of the screen it joins (screens
    // are never taken back, so the place stays valid) and its layer.
    std::vector<Pending> pendingOrder_;
    bool updating_ = false;
};

#endif  // ZARVOK_ENGINE_UI_SCREEN_ROOTS_H
