/*
 * ScreenRoots keeps declared screens in a vector, each with a front and a back root widget, and
 * also keeps a separate pending_ widget. Attach adds a widget straight to a root. While an Update
 * is running, it parks the widget under pending_ instead and records where it belongs in
 * pendingOrder_. The outermost Update calls JoinPending once both roots are updated. Clear swaps
 * every root and pending_ for new empty widgets. Each method that takes a name finds the screen
 * with Find's linear search.
 */
#include "engine/ui/screen_roots.h"

#include "engine/ui/ui_widget.h"

// pending_ exists from the start, so an attach during an update always has a place to hold the
// widget.
ScreenRoots::ScreenRoots() : pending_(std::make_unique<UIWidget>()) {}

ScreenRoots::~ScreenRoots() = default;

int ScreenRoots::Find(const std::string& name) const {
    for (std::size_t i = 0; i < screens_.size(); ++i) {
        if (screens_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ScreenRoots::Declare(const std::string& name) {
    if (Find(name) < 0) {
        // A name that is already declared is ignored, which keeps its roots and attached trees.
        screens_.push_back({name, std::make_unique<UIWidget>(), std::make_unique<UIWidget>()});
    }
}

bool ScreenRoots::IsDeclared(const std::string& name) const {
    return Find(name) >= 0;
}

std::vector<std::string> ScreenRoots::Names() const {
    std::vector<std::string> names;
    for (const Declared& screen : screens_) {
        names.push_back(screen.name);
    }
    return names;
}

ScreenRoots::AttachResult ScreenRoots::Attach(const std::string& screen, UIWidget* widget,
                                              Layer layer) {
    const int place = Find(screen);
    if (place < 0) {
        return AttachResult::UnknownScreen;
    }
    if (widget == nullptr) {
        return AttachResult::NullWidget;
    }
    // This also refuses a widget held in pending_, because it is already a child there.
    if (widget->GetParent() != nullptr) {
        return AttachResult::HasParent;
    }
    if (updating_) {
        // Held aside with a parent, so it cannot be attached or adopted
        // twice before it joins its root.
        pending_->AddChild(widget, widget->GetName());
        pendingOrder_.push_back({place, layer, widget});
    } else {
        // The widget becomes a child under its own name, so trees on one root are ordered by name.
        screens_[place].Of(layer).AddChild(widget, widget->GetName());
    }
    return AttachResult::Attached;
}

void ScreenRoots::Update(const std::string& screen, float elapsedTime) {
    const int place = Find(screen);
    if (place < 0) {
        return;
    }
    // A handler may update another root only through a nested world update,
    // which the game never makes; keep the flag as it was for that case.
    const bool outer = !updating_;
    updating_ = true;
    // Front is updated before back, and both see the same trees, since attachments wait until the
    // end.
    screens_[place].root->Update(elapsedTime);
    screens_[place].back->Update(elapsedTime);
    if (outer) {
        updating_ = false;
        JoinPending();
    }
}

void ScreenRoots::Draw(const std::string& screen, sf::RenderTarget& target, Layer layer) {
    const int place = Find(screen);
    if (place >= 0) {
        screens_[place].Of(layer).Draw(target);
    }
}

bool ScreenRoots::HasMovingLooks(const std::string& screen) const {
    const int place = Find(screen);
    return place >= 0 &&
           (screens_[place].root->HasMovingLooks() || screens_[place].back->HasMovingLooks());
}

void ScreenRoots::JoinPending() {
    // In the order of attaching, which decides the order among equal names.
    for (const Pending& held : pendingOrder_) {
        // Only widgets that pending_ still holds are moved, each to the layer and screen recorded
        // for it.
        if (pending_->RemoveChild(held.widget)) {
            screens_[held.place].Of(held.layer).AddChild(held.widget, held.widget->GetName());
        }
    }
    // The list is emptied after joining, so a later update does not move the same widgets again.
    pendingOrder_.clear();
}

void ScreenRoots::Clear() {
    pendingOrder_.clear();
    // Replacing each unique_ptr deletes the old widget along with the trees under it, both
    // held-aside and attached.
    pending_ = std::make_unique<UIWidget>();
    for (Declared& screen : screens_) {
        screen.root = std::make_unique<UIWidget>();
        screen.back = std::make_unique<UIWidget>();
    }
}

const UIWidget* ScreenRoots::Root(const std::string& screen, Layer layer) const {
    const int place = Find(screen);
    // The pointer refers to the layer's current root, which Clear later replaces.
    return place < 0 ? nullptr : &screens_[place].Of(layer);
}
