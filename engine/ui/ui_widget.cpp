/*
 * Implements the widget tree. Each widget owns its children in a name-keyed multimap and up to
 * four delegate lists, and passes position, visibility, enablement and alpha down its subtree.
 * Update recurses into the children first, then turns the input manager's pointer position and
 * ordered mouse edges into enter, press, click and leave events. After each step it rechecks
 * visibility and enablement, because delegates can change them. Looks are sprites stored by name,
 * kept centred on the widget's rectangle and scaled to it by OnAnimationAdded, OnPositionChanged
 * and OnSizeChanged. Entering shows the shared tooltip and leaving hides it, and a static destroy
 * hook is called with each widget before its teardown.
 */
#include "engine/ui/ui_widget.h"

#include <utility>

#include "engine/audio/sound_mgr.h"
#include "engine/input/input_mgr.h"
#include "engine/resources/image_mgr.h"
#include "engine/ui/ui_alpha.h"
#include "engine/ui/ui_tooltip.h"
#include "util/assert.h"
#include "util/container.h"

namespace {

// Shared by every widget; while it is null the destructor calls nothing.
UIWidget::DestroyHook& CurrentDestroyHook() {
    static UIWidget::DestroyHook hook = nullptr;
    return hook;
}

// Fires `list` with `widget` when the list exists.
void Fire(WidgetDelegateList* list, UIWidget* widget) {
    if (list != nullptr) {
        list->Call(widget);
    }
}

// Deletes the list held in `slot` and stores `list` in its place.
void ReplaceList(WidgetDelegateList*& slot, WidgetDelegateList* list) {
    // Comparing first keeps a list passed again to its own setter from being deleted while it is
    // still stored.
    if (slot != list) {
        delete slot;
        slot = list;
    }
}

}  // namespace

void ResizeSprite(sf::Sprite& sprite, sf::Vector2f size) {
    const sf::IntRect rect = sprite.getTextureRect();
    if (rect.width > 0 && rect.height > 0) {
        sprite.setScale(size.x / static_cast<float>(rect.width),
                        size.y / static_cast<float>(rect.height));
    }
}

UIWidget::UIWidget() : position_(0.0f, 0.0f), size_(100.0f, 100.0f), tooltipTopleft_(0.0f, 0.0f) {}

UIWidget::~UIWidget() {
    // The hook runs before the children are deleted, so it sees this widget whole; each child's
    // destructor calls the hook again for that child.
    if (DestroyHook hook = CurrentDestroyHook()) {
        hook(this);
    }
    for (auto& child : children_) {
        delete child.second;
        // The multimap is ordered by key, so the children are deleted in name order.
        child.second = nullptr;
    }
    children_.clear();
    ReplaceList(enterDelegates_, nullptr);
    ReplaceList(leaveDelegates_, nullptr);
    ReplaceList(pressDelegates_, nullptr);
    ReplaceList(clickDelegates_, nullptr);
}

UIWidget::DestroyHook UIWidget::SetDestroyHook(DestroyHook hook) {
    return std::exchange(CurrentDestroyHook(), hook);
}

void UIWidget::Update(float elapsedTime) {
    if (!(enabled_ && visible_)) {
        return;
    }
    for (auto& child : children_) {
        child.second->Update(elapsedTime);
    }
    // A child's delegate may have hidden or disabled this widget.
    if (!(enabled_ && visible_)) {
        return;
    }
    const InputManager& input = InputManager::GetInstance();
    const float x = static_cast<float>(input.GetMouseX());
    const float y = static_cast<float>(input.GetMouseY());
    // All four edges count as inside: a widget at (10, 10) of size 100 contains a pointer at (110,
    // 110).
    const auto contains = [this](float px, float py) {
        return position_.x <= px && px <= position_.x + size_.x && position_.y <= py &&
               py <= position_.y + size_.y;
    };
    // Hover uses the pointer's current position, while each edge below is tested at the
    // coordinates recorded with it.
    const bool inside = contains(x, y);
    if (inside && !hovered_) {
        OnMouseEnter();
        // An enter delegate may have hidden or disabled this widget.
        if (!(enabled_ && visible_)) {
            return;
        }
    }
    // Every edge of the left button in this frame, in order, where the event
    // put it: a press and a release within one frame make a press and then a
    // click, and a tap (the pointer arriving, pressing and releasing at once)
    // counts in the frame it arrives. Edges that came before the widget was
    // last shown belong to what was shown before it.
    for (const InputManager::MouseEdge& edge : input.GetMouseEdges()) {
        // A delegate may have hidden or disabled this widget.
        if (!(enabled_ && visible_)) {
            return;
        }
        // shownAtEdge_ is stamped in SetVisible, so a click that happened before the widget was
        // shown is skipped.
        if (edge.button != sf::Mouse::Left || edge.serial < shownAtEdge_) {
            continue;
        }
        const bool at = contains(static_cast<float>(edge.x), static_cast<float>(edge.y));
        if (edge.down) {
            if (at) {
                OnMousePressed();
            }
        } else if (pressed_) {
            if (at) {
                OnMouseReleased();
            } else {
                // Pressing, dragging off the widget and releasing there fires no click.
                pressed_ = false;  // released elsewhere: no click
            }
        }
    }
    // Leave comes after the edges, so the frame's presses and releases are handled while hovered_
    // is still true; OnMouseLeave then clears pressed_.
    if (!inside && hovered_) {
        OnMouseLeave();
    }
}

void UIWidget::Draw(sf::RenderTarget& target) {
    if (!visible_) {
        return;
    }
    for (auto& child : children_) {
        child.second->Draw(target);
    }
    // The tooltip is drawn after the children so it lies over them; DrawTooltip paints whatever
    // ShowTooltip last stored.
    if (hovered_ && !IsEmptyText(tooltip_)) {
        DrawTooltip(target);
    }
}

void UIWidget::Move(sf::Vector2f offset) {
    // Move goes through SetPosition, so overrides of OnPositionChanged run and the children move
    // by the same offset.
    SetPosition(position_ + offset);
}

void UIWidget::SetAlpha(float alpha) {
    alpha_ = alpha;
    for (auto& entry : animations_) {
        SetDrawableAlpha(entry.second, alpha);
    }
    for (auto& child : children_) {
        child.second->SetAlpha(alpha);
    }
}

// Walks the parent chain upward from this widget itself.
bool UIWidget::IsSelfOrAncestor(const UIWidget* widget) const {
    for (const UIWidget* at = this; at != nullptr; at = at->parent_) {
        if (at == widget) {
            return true;
        }
    }
    return false;
}

void UIWidget::AddChild(UIWidget* widget, const std::string& name) {
    if (!ZV_ASSERT(widget != NULL)) {
        return;
    }
    // A second parent would delete the widget a second time.
    if (widget->parent_ != nullptr) {
        ZV_ASSERT_TEXT("parent_ == NULL");
        return;
    }
    // Adopting itself or an ancestor would make the tree a cycle.
    if (!ZV_ASSERT(!IsSelfOrAncestor(widget))) {
        return;
    }
    // The widget is inserted before SetParent; that assert cannot fail here, because parent_ was
    // checked as null above.
    util::Insert(children_, std::make_pair(name, widget));
    widget->SetParent(this);
}

bool UIWidget::RemoveChild(UIWidget* widget) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->second == widget) {
            // The removed widget is not deleted: clearing its parent lets it be added elsewhere,
            // and the caller becomes its owner.
            children_.erase(it);
            widget->parent_ = nullptr;
            return true;
        }
    }
    return false;
}

void UIWidget::SetParent(UIWidget* parent) {
    if (!ZV_ASSERT(parent_ == NULL)) {
        return;
    }
    parent_ = parent;
}

UIWidget* UIWidget::GetChild(const std::string& name) {
    return util::GetValue(children_, name);
}

void UIWidget::SetPosition(sf::Vector2f position) {
    // The offset is taken before position_ changes. Example: from (10, 10) to (30, 5) each child
    // moves by (20, -5), recursively through its own SetPosition.
    const sf::Vector2f offset = position - position_;
    position_ = position;
    for (auto& child : children_) {
        child.second->Move(offset);
    }
    OnPositionChanged();
}

void UIWidget::SetSize(sf::Vector2f size) {
    size_ = size;
    OnSizeChanged();
}

void UIWidget::SetLeft(float x) {
    SetPosition(sf::Vector2f(x, position_.y));
}
void UIWidget::SetTop(float y) {
    SetPosition(sf::Vector2f(position_.x, y));
}
void UIWidget::SetWidth(float w) {
    SetSize(sf::Vector2f(w, size_.y));
}
void UIWidget::SetHeight(float h) {
    SetSize(sf::Vector2f(size_.x, h));
}

void UIWidget::SetVisible(bool visible) {
    if (visible && !visible_) {
        // The serial is stamped only when a hidden widget is shown; showing a widget that is
        // already visible keeps its earlier stamp.
        shownAtEdge_ = InputManager::GetInstance().NextMouseEdgeSerial();
    }
    visible_ = visible;
    for (auto& child : children_) {
        // Children take the parent's value, so showing a parent also shows a child that was hidden
        // on its own.
        child.second->SetVisible(visible);
    }
}

void UIWidget::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        // Both flags are cleared without calling OnMouseLeave, so no leave delegates fire and the
        // tooltip is not touched.
        hovered_ = false;
        pressed_ = false;
    }
    for (auto& child : children_) {
        child.second->SetEnabled(enabled);
    }
}

void UIWidget::AddAnimation(const std::string& name, Animation animation) {
    // operator[] creates the entry when the name is new. The reference to the stored copy goes to
    // OnAnimationAdded, so the fitting applies to the map entry.
    Animation& stored = animations_[name];
    stored = std::move(animation);
    OnAnimationAdded(name, stored);
}

bool UIWidget::HasAnimation(const std::string& name) const {
    return util::HasKey(animations_, name);
}

Animation& UIWidget::GetAnimation(const std::string& name) {
    return util::GetValue(animations_, name);
}

void UIWidget::SetEnterDelegates(WidgetDelegateList* list) {
    ReplaceList(enterDelegates_, list);
}
void UIWidget::SetLeaveDelegates(WidgetDelegateList* list) {
    ReplaceList(leaveDelegates_, list);
}
void UIWidget::SetPressDelegates(WidgetDelegateList* list) {
    ReplaceList(pressDelegates_, list);
}
void UIWidget::SetClickDelegates(WidgetDelegateList* list) {
    ReplaceList(clickDelegates_, list);
}

void UIWidget::OnPositionChanged() {
    // OnAnimationAdded puts each look's origin at its centre, so the widget's centre is the right
    // position here.
    const sf::Vector2f center = position_ + size_ / 2.0f;
    for (auto& entry : animations_) {
        entry.second.setPosition(center);
    }
}

void UIWidget::OnSizeChanged() {
    for (auto& entry : animations_) {
        ResizeSprite(entry.second, size_);
    }
}

const char* UIWidget::StateLookName(bool mouseLooks) const {
    // The checks run in priority order: disabled beats pressed, pressed beats hovered, and hovered
    // beats normal.
    if (!IsEnabled() && HasAnimation("_disabled")) {
        return "_disabled";
    }
    if (mouseLooks && IsPressed() && HasAnimation("_pressed")) {
        return "_pressed";
    }
    if (mouseLooks && IsHovered() && HasAnimation("_hovered")) {
        return "_hovered";
    }
    if (HasAnimation("_normal")) {
        return "_normal";
    }
    return "";
}

bool UIWidget::HasMovingLooks() const {
    if (!visible_) {
        return false;
    }
    for (const auto& look : animations_) {
        // A look with a single cell, or a rate of 0, shows the same picture every frame and does
        // not count.
        if (look.second.GetFrameCount() > 1 && look.second.GetFps() > 0.0f) {
            return true;
        }
    }
    for (const auto& child : children_) {
        if (child.second->HasMovingLooks()) {
            return true;
        }
    }
    return false;
}

void UIWidget::UpdateLook(const char* look, float elapsedTime) {
    // The "" from StateLookName means no look; skipping it avoids GetAnimation's report of a
    // missing name.
    if (*look != '\0') {
        GetAnimation(look).Update(elapsedTime);
    }
}

void UIWidget::DrawLook(const char* look, sf::RenderTarget& target) {
    if (*look != '\0') {
        target.draw(GetAnimation(look));
    }
}

void UIWidget::OnAnimationAdded(std::string /*name*/, Animation& animation) {
    // The origin is set to the centre first, so that placing the sprite at the rectangle's centre
    // below covers the rectangle once ResizeSprite has scaled it.
    SetCenterRelative(animation, 0.5f, 0.5f);
    ResizeSprite(animation, size_);
    animation.setPosition(position_ + size_ / 2.0f);
}

void UIWidget::OnMouseEnter() {
    hovered_ = true;
    if (!IsEmptyText(tooltip_)) {
        // Example: (0, 40) with the relative flag on a widget at (200, 100) puts the box at (200,
        // 140); without the flag, (0, 40) is used as is.
        sf::Vector2f at = tooltipTopleft_;
        if (useRelativeTooltipTopleft_) {
            at += position_;
        }
        // The widget's own rectangle goes along as the owner, so PlaceTooltip can move the box off
        // the widget.
        ShowTooltip(tooltip_, at.x, at.y, sf::FloatRect(position_, size_));
    }
    Fire(enterDelegates_, this);
}

void UIWidget::OnMouseLeave() {
    // Leave delegates fire before the flags clear, so they still see IsHovered and IsPressed as
    // true.
    Fire(leaveDelegates_, this);
    // Only a widget with a tooltip of its own hides the shared one, so leaving a widget without
    // one leaves another widget's tooltip standing.
    if (!IsEmptyText(tooltip_)) {
        HideTooltip();
    }
    hovered_ = false;
    pressed_ = false;
}

void UIWidget::OnMousePressed() {
    // pressed_ is set before the sound and the delegates, so press delegates see IsPressed as
    // true.
    pressed_ = true;
    if (!pressedSoundKey_.empty()) {
        SoundManager::GetInstance().Play(pressedSoundKey_, false, 1.0f, 100.0f,
                                         sf::Vector3f(0.0f, 0.0f, 0.0f));
    }
    Fire(pressDelegates_, this);
}

bool UIWidget::AnswersClicks() const {
    return clickDelegates_ != nullptr && clickDelegates_->Size() > 0;
}

void UIWidget::Click() {
    // Click leaves pressed_ untouched, unlike a release of the mouse.
    Fire(clickDelegates_, this);
}

void UIWidget::OnMouseReleased() {
    // Click delegates fire while IsPressed is still true, and the flag clears afterwards.
    Fire(clickDelegates_, this);
    pressed_ = false;
}
