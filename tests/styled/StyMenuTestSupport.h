// What the styled menu tests share: a spy on the refreshes the styler and its objects ask for,
// and adding captioned items.
#pragma once

#include "styled/StyMenuAppearance.h"
#include "ui/Menus.h"

#include <string>
#include <utility>
#include <vector>

// Records each refresh with its menu and whether it rebuilds.
struct TMenuRefreshSpy {
    std::vector<std::pair<TMenu*, bool>> Calls;
    TMenuRefreshSpy() {
        StyMenus::SetRefreshMenuHandler([this](TMenu* Menu, bool Rebuild) { Calls.emplace_back(Menu, Rebuild); });
    }
    ~TMenuRefreshSpy() { StyMenus::SetRefreshMenuHandler(nullptr); }
};

// A new item of Menu with the caption, under Parent (null: the menu's top level).
inline TMenuItem* AddMenuItem(TMenu& Menu, TMenuItem* Parent, const std::string& Caption) {
    auto* Item = new TMenuItem(&Menu);
    Item->SetCaption(Caption);
    (Parent ? Parent : Menu.Items())->Add(Item);
    return Item;
}
