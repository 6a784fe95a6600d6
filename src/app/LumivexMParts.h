// What the main form's composition files share: placing a named control and reading a glyph
// file of the resource folder's Bmps.
#pragma once

#include "app/BmpsFiles.h"
#include "ui/Component.h"
#include "ui/WinControl.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

class TBitmap;
class TMenuItem;

// The top for a control placed two pixels below Control (a page's toolbar dock).
inline int TopBelow(const TControl* Control) { return Control->Top() + Control->Height() + 2; }

// The width the media page's position bar is made with, and the least the layout gives it.
inline constexpr int PositionBarWidth = 200;

// A new control owned by Owner, named Name, on Parent at the given bounds. Prepare, when given,
// sets on the control what is better set before its window is made (a list view's style, which
// would otherwise make the window again).
template <class T, class FPrepare = std::nullptr_t>
T* NewControl(TComponent* Owner, const char* Name, TWinControl* Parent, int Left, int Top, int Width, int Height,
              FPrepare Prepare = nullptr) {
    auto* Control = new T(Owner);
    Control->SetName(Name);
    if constexpr (!std::is_same_v<FPrepare, std::nullptr_t>) Prepare(Control);
    Control->SetParent(Parent);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}

// A new component owned by Owner, named Name.
template <class T>
T* NewComponent(TComponent* Owner, const char* Name) {
    auto* Component = new T(Owner);
    Component->SetName(Name);
    return Component;
}

// The main menu's entry named Name (the menu rows name the entries the commands reach).
TMenuItem* MenuItem(TComponent* Form, const char* Name);
