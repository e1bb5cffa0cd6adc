#include "engine/ui/ui_window.h"

UIWindow::UIWindow() {
    CreateCloseButton();
}

UIWindow::~UIWindow() = default;

void UIWindow::CreateCloseButton() {
    // The button and its click list are owned by this window (as a child) and
    // by the button respectively.
    UIButton* button = new UIButton();
    WidgetDelegateList* clickDelegates = new WidgetDelegateList();
    clickDelegates->Add(util::MakeFuncDelegate(&OnCloseClicked));
    button->SetClickDelegates(clickDelegates);
    AddChild(button, "_closeButton");
    closeButton_ = button;
}

void OnCloseClicked(UIWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    if (UIWidget* parent = widget->GetParent()) {
        parent->SetVisible(false);
    }
}
