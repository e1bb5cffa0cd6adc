// The base of every widget: a rectangle in window coordinates with a tree of
// owned children, named looks, mouse events and delegate lists.
#ifndef ZARVOK_ENGINE_UI_UI_WIDGET_H
#define ZARVOK_ENGINE_UI_UI_WIDGET_H

#include <map>
#include <string>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include "engine/resources/animation.h"
#include "engine/ui/ui_alpha.h"
#include "util/delegate.h"

class UIWidget;

using WidgetDelegateList = util::DelegateList1<UIWidget*>;

// Ownership: a widget owns its children and its four delegate lists. Children
// are allocated one by one with `new` and handed to AddChild; the parent
// deletes them, in name order, in its destructor, and a widget has at most one
// parent. Delegate lists are allocated with `new` and handed to the setters;
// the widget deletes a list when it is replaced and when the widget goes. A
// root widget belongs to whoever made it. Widgets are not copyable.
//
// A plain widget draws nothing of its own: it is a container whose children
// draw. Positions are absolute window pixels; moving a widget moves its whole
// subtree. The mouse is polled from the input manager in Update: the frame
// that brings the pointer in gives only the enter; after that every press and
// release of the left button in the frame counts in order, so a quick click
// inside one frame is a press and a click. No event is consumed, so
// overlapping widgets and a parent and its child react independently,
// children first.
class UIWidget {
public:
    using AnimationMap = std::map<std::string, Animation>;
    using ChildMap = std::multimap<std::string, UIWidget*>;

    UIWidget();
    virtual ~UIWidget();
    UIWidget(const UIWidget&) = delete;
    UIWidget& operator=(const UIWidget&) = delete;

    // Children first (name order), then this widget's mouse events.
    virtual void Update(float elapsedTime);
    // Children (name order), then the tooltip while hovered.
    virtual void Draw(sf::RenderTarget& target);
    virtual void Move(sf::Vector2f offset);
    // Opacity 0 to 255 for this widget's looks and, recursively, its children.
    virtual void SetAlpha(float alpha);

    // Adds `widget` under `name` and becomes its parent. A null widget, a
    // widget that already has a parent, this widget itself or one of its
    // ancestors is reported and not added. Among equal names, a child whose
    // name is not greater than the smallest name present goes first; any
    // other child goes after the children of its name.
    void AddChild(UIWidget* widget, const std::string& name);
    // Takes `widget` out of this widget's children and clears its parent;
    // the caller owns it afterwards. False (and nothing changes) when it is
    // not a child of this widget.
    bool RemoveChild(UIWidget* widget);
    void SetParent(UIWidget* parent);
    UIWidget* GetParent() const { return parent_; }
    // The first child under `name`; a missing name is reported and gives null.
    UIWidget* GetChild(const std::string& name);
    const ChildMap& GetChildren() const { return children_; }

    void SetName(const std::string& name) { name_ = name; }
    std::string GetName() const { return name_; }

    void SetPosition(sf::Vector2f position);
    void SetSize(sf::Vector2f size);
    void SetLeft(float x);
    void SetTop(float y);
    void SetWidth(float w);
    void SetHeight(float h);
    sf::Vector2f GetPosition() const { return position_; }
    sf::Vector2f GetSize() const { return size_; }
    float GetLeft() const { return position_.x; }
    float GetTop() const { return position_.y; }
    float GetWidth() const { return size_.x; }
    float GetHeight() const { return size_.y; }

    // Both apply to the whole subtree. Disabling also clears the hover and
    // press state without any event.
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    bool IsVisible() const { return visible_; }
    bool IsEnabled() const { return enabled_; }
    bool IsHovered() const { return hovered_; }
    bool IsPressed() const { return pressed_; }
    float GetAlpha() const { return alpha_; }

    // Stores a copy of `animation` under `name` (replacing one of that name),
    // fitted to the widget's rectangle.
    void AddAnimation(const std::string& name, Animation animation);
    bool HasAnimation(const std::string& name) const;
    // The look under `name`; a missing name is reported and gives a shared
    // empty animation.
    Animation& GetAnimation(const std::string& name);
    const AnimationMap& GetAnimations() const { return animations_; }
    // True when this widget, shown, or a shown widget under it has a look
    // that plays more than one cell of its sheet: the picture changes with
    // every frame then, whatever else stands still.
    bool HasMovingLooks() const;

    void SetTooltip(const sf::Text& text) { tooltip_ = text; }
    const sf::Text& GetTooltip() const { return tooltip_; }
    void SetTooltipTopleft(sf::Vector2f point) { tooltipTopleft_ = point; }
    sf::Vector2f GetTooltipTopleft() const { return tooltipTopleft_; }
    void SetUseRelativeTooltipTopleft(bool relative) { useRelativeTooltipTopleft_ = relative; }
    bool GetUseRelativeTooltipTopleft() const { return useRelativeTooltipTopleft_; }
    void SetPressedSoundKey(const std::string& name) { pressedSoundKey_ = name; }
    const std::string& GetPressedSoundKey() const { return pressedSoundKey_; }
    void SetTextUserData(const std::string& text) { textUserData_ = text; }
    const std::string& GetTextUserData() const { return textUserData_; }

    // Each setter deletes the list it replaces and takes ownership of `list`
    // (null removes the list).
    void SetEnterDelegates(WidgetDelegateList* list);
    void SetLeaveDelegates(WidgetDelegateList* list);
    void SetPressDelegates(WidgetDelegateList* list);
    void SetClickDelegates(WidgetDelegateList* list);
    // True when a click does something here: the widget has click handlers.
    bool AnswersClicks() const;
    // Fires the click handlers as a click of the mouse would (a key or a pad
    // button on the focused widget, engine/ui/keyboard_focus.h).
    void Click();

    // Called with every widget as its destructor starts; the script builder
    // uses it to forget widgets it handed out. Returns the previous hook.
    using DestroyHook = void (*)(UIWidget*);
    static DestroyHook SetDestroyHook(DestroyHook hook);

protected:
    virtual void OnPositionChanged();
    virtual void OnSizeChanged();
    virtual void OnAnimationAdded(std::string name, Animation& animation);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnMousePressed();
    virtual void OnMouseReleased();

    AnimationMap& Animations() { return animations_; }

    // The look a widget with state looks draws now: "_disabled" while
    // disabled, then, with `mouseLooks`, "_pressed" while pressed and
    // "_hovered" while hovered, else "_normal"; each only when the widget has
    // that look, the first that applies counts; "" when none does.
    const char* StateLookName(bool mouseLooks) const;
    // Advances or draws the look named `look`; "" does nothing.
    void UpdateLook(const char* look, float elapsedTime);
    void DrawLook(const char* look, sf::RenderTarget& target);

private:
    // True when `widget` is this widget or one of its ancestors.
    bool IsSelfOrAncestor(const UIWidget* widget) const;

    std::string name_;
    sf::Vector2f position_;
    sf::Vector2f size_;
    AnimationMap animations_;
    UIWidget* parent_ = nullptr;
    ChildMap children_;
    sf::Text tooltip_;
    sf::Vector2f tooltipTopleft_;
    bool useRelativeTooltipTopleft_ = false;
    WidgetDelegateList* enterDelegates_ = nullptr;
    WidgetDelegateList* leaveDelegates_ = nullptr;
    WidgetDelegateList* pressDelegates_ = nullptr;
    WidgetDelegateList* clickDelegates_ = nullptr;
    bool enabled_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
    bool visible_ = true;
    // Mouse edges with a lower serial came while the widget was hidden: they
    // are not its own (engine/input InputManager::MouseEdge::serial). So a
    // button shown by a click on another one in the same frame (the two looks
    // of one switch) does not take that click as well.
    unsigned long long shownAtEdge_ = 0;
    float alpha_ = 255.0f;
    std::string pressedSoundKey_;
    std::string textUserData_;
};

// Scales the sprite so that its texture rectangle covers `size`. A sprite
// whose rectangle has no area keeps its scale.
void ResizeSprite(sf::Sprite& sprite, sf::Vector2f size);

#endif  // ZARVOK_ENGINE_UI_UI_WIDGET_H
