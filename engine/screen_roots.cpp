#include "engine/screen_roots.h"

#include "engine/ui_widget.h"

const char* const kScreenNames[kScreenCount] = {"title", "play", "fail"};

bool ScreenFromName(const std::string& name, Screen& screen) {
    for (int i = 0; i < kScreenCount; ++i) {
        if (name == kScreenNames[i]) {
            screen = static_cast<Screen>(i);
            return true;
        }
    }
    return false;
}

bool ScreenFromState(int state, Screen& screen) {
    if (state < 0 || state >= kScreenCount) {
        return false;
    }
    screen = static_cast<Screen>(state);
    return true;
}

ScreenRoots::ScreenRoots() : pending_(std::make_unique<UIWidget>()) {
    for (auto& root : roots_) {
        root = std::make_unique<UIWidget>();
    }
}

ScreenRoots::~ScreenRoots() = default;

ScreenRoots::AttachResult ScreenRoots::Attach(Screen screen, UIWidget* widget) {
    if (widget == nullptr) {
        return AttachResult::NullWidget;
    }
    if (widget->GetParent() != nullptr) {
        return AttachResult::HasParent;
    }
    if (updating_) {
        // Held aside with a parent, so it cannot be attached or adopted
        // twice before it joins its root.
        pending_->AddChild(widget, widget->GetName());
        pendingOrder_.emplace_back(screen, widget);
    } else {
        roots_[static_cast<int>(screen)]->AddChild(widget, widget->GetName());
    }
    return AttachResult::Attached;
}

void ScreenRoots::Update(Screen screen, float elapsedTime) {
    // A handler may update another root only through a nested world update,
    // which the game never makes; keep the flag as it was for that case.
    const bool outer = !updating_;
    updating_ = true;
    roots_[static_cast<int>(screen)]->Update(elapsedTime);
    if (outer) {
        updating_ = false;
        JoinPending();
    }
}

void ScreenRoots::Draw(Screen screen, sf::RenderTarget& target) {
    roots_[static_cast<int>(screen)]->Draw(target);
}

void ScreenRoots::JoinPending() {
    // In the order of attaching, which decides the order among equal names.
    for (const auto& [screen, widget] : pendingOrder_) {
        if (pending_->RemoveChild(widget)) {
            roots_[static_cast<int>(screen)]->AddChild(widget, widget->GetName());
        }
    }
    pendingOrder_.clear();
}

void ScreenRoots::Clear() {
    pendingOrder_.clear();
    pending_ = std::make_unique<UIWidget>();
    for (auto& root : roots_) {
        root = std::make_unique<UIWidget>();
    }
}

const UIWidget& ScreenRoots::Root(Screen screen) const {
    return *roots_[static_cast<int>(screen)];
}
