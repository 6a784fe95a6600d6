// A track bar on a shown form, with its protected input and label operations reachable.
#pragma once

#include "styled/StyTrackBar.h"

#include "platform/win/Input.h"
#include "platform/win/WindowSurface.h"
#include "ui/Forms.h"

#include <QImage>

#include <memory>

// Input goes straight into the bar's own mouse and key handlers, with no window messages in
// between. The struct below puts such a bar on a form that is already shown, counts its OnChange
// calls and hands back its pixels as they are after a fresh paint.
class TTestTrackBar : public TStyTrackBar {
public:
    using TStyTrackBar::TStyTrackBar;
    using TCustomTrackBar::DoMouseWheel;
    using TCustomTrackBar::GetLabelText;
    using TCustomTrackBar::KeyDown;
    using TCustomTrackBar::MouseDown;
    using TCustomTrackBar::MouseMove;
    using TCustomTrackBar::MouseUp;
    using TCustomTrackBar::Click;

    void Key(WORD Key, TShiftState Shift = {}) { KeyDown(Key, Shift); }
    void Drag(int FromX, int FromY, int ToX, int ToY) {
        MouseDown(mbLeft, {ssLeft}, FromX, FromY);
        MouseMove({ssLeft}, ToX, ToY);
        MouseUp(mbLeft, {}, ToX, ToY);
    }
    void Click(int X, int Y) {
        MouseDown(mbLeft, {ssLeft}, X, Y);
        MouseUp(mbLeft, {}, X, Y);
    }
};

struct TTrackBarForm {
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TTestTrackBar* Bar = nullptr;
    int Changes = 0;
    explicit TTrackBarForm(TRect Bounds = TRect(0, 0, 150, 26)) {
        Form->SetBounds(0, 0, 400, 300);
        Bar = new TTestTrackBar(Form.get());
        Bar->SetParent(Form.get());
        Bar->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
        // The handler keeps this struct's address, so the struct must stay where it was built;
        // after a move the count would still go to the old object.
        Bar->OnChange = [this](TObject*) { ++Changes; };
        Form->Show();
    }
    // The bar painted afresh, as 0xRRGGBB pixels of its window surface.
    QImage Painted() {
        // Painting first brings the surface up to date with the bar's state.
        Bar->Repaint();
        return GetWindowSurface(Bar->Handle())->copy(0, 0, Bar->Width(), Bar->Height());
    }
};
