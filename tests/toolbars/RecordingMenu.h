// A styled popup menu whose modal loop is replaced by a hook that sees where it was asked to
// show.
#pragma once

#include "styled/StyMenus.h"

#include <functional>

class TRecordingMenu : public TStyPopupMenu {
public:
    using TStyPopupMenu::TStyPopupMenu;
    void Popup(int X, int Y) override {
        At = {X, Y};
        ++Shown;
        if (During) During();
    }
    TPoint At{};
    int Shown = 0;
    std::function<void()> During;
};
