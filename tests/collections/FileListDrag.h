// A drag of the main window's file list with the mouse, as the user makes it: pressed on an item,
// moved a little within the list, beyond the drag threshold, then onto a target and released.
#pragma once

#include "../support/MouseDrag.h"

#include "app/LumivexM.h"
#include "platform/win/Window.h"
#include "shell/UNavShellControlsList.h"
#include "ui/ComCtrls.h"

#include <QApplication>

#include <optional>

// Drags from the item at Row (selected items go along with it) to At in Target's client area, by
// default its middle.
inline void DragFileListItem(TLumivex1* Form, int Row, TControl* Target, std::optional<TPoint> At = std::nullopt) {
    const TRect Item = Form->NavShList1->Items()->Item(Row)->DisplayRect(drLabel);
    const TPoint From = Form->NavShList1->ClientToScreen({Item.Left + 4, (Item.Top + Item.Bottom) / 2});
    const TPoint To = Target->ClientToScreen(At.value_or(TPoint{Target->Width() / 2, Target->Height() / 2}));
    const int Past = QApplication::startDragDistance() + 2;
    DragWithMouse(GetWindowWidget(Form->Handle()),
                  {{From.X, From.Y}, {From.X + 1, From.Y}, {From.X + Past, From.Y}, {To.X, To.Y}, {To.X + 1, To.Y + 1}});
}
