// TStyToolBarMenuButton: the button that shows one top-level item of a toolbar's Menu when the
// toolbar stands in for a form's menu bar. A press drops the item's submenu instead of
// clicking, and the button looks like a menu-bar entry (the menu styler's root item).
#pragma once

#include "toolbars/StyToolBarButton.h"

class TStyToolBarMenuButton : public TStyCustomToolBarButton {
public:
    // ParentStyler is on.
    explicit TStyToolBarMenuButton(TComponent* AOwner);
    const char* ClassName() const override { return "TStyToolBarMenuButton"; }

    bool IsMenuButton() const override { return true; }

protected:
    // On a toolbar that has a Menu and a styler, the pressed, dropped, hot and normal looks take
    // the menu styler's root-item colours.
    void DrawButton(TCanvas* Canvas) override;
};
