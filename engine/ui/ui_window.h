// A panel with a close button that hides it.
#ifndef ZARVOK_ENGINE_UI_UI_WINDOW_H
#define ZARVOK_ENGINE_UI_UI_WINDOW_H

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_panel.h"

// The close button is a child UIButton under the child name "_closeButton",
// made by the constructor at the window's default rectangle and owned like any
// child. Clicking it hides the window and everything in it.
class UIWindow : public UIPanel {
public:
    UIWindow();
    ~UIWindow() override;

    // The window's own close button. Kept by pointer, so a child that a script
    // adds under the same name cannot be mistaken for it.
    UIButton* GetCloseButton() const { return closeButton_; }

private:
    void CreateCloseButton();

    UIButton* closeButton_ = nullptr;  // owned as a child
};

// Click handler of close buttons: hides the clicked widget's parent, if any.
void OnCloseClicked(UIWidget* widget);

#endif  // ZARVOK_ENGINE_UI_UI_WINDOW_H
