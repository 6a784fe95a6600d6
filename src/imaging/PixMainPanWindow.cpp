// TPixImage: the pan window (showing, refreshing, its options and geometry, and scrolling when
// the user moves its rectangle).
#include "imaging/PixMain.h"

#include "platform/pix/PixPanWindow.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "rtl/Math.h"
#include "ui/GraphicsColors.h"
#include "ui/GraphicsIcon.h"
#include "ui/Screen.h"

#include <algorithm>

// Opens or closes the pan window and records the wish in FPanWinShown. Enabling with no page
// allocated only sets the flag and returns PIX_SUCCESS; enabling while a window exists creates no
// second one. FPanWindow is not assigned from the create call: PanWinNotify stores it on
// PANWIN_CREATED, and UpdatePanWindow does nothing until it is set.
int32_t TPixImage::SetPanWinEnable(bool Value) {
    // Taken before the window is created or destroyed, because either can move the keyboard focus;
    // it is handed back at the end.
    const HWND Focused = GetFocus();
    FPanWinShown = Value;
    int32_t Result = PIX_SUCCESS;
    if (Value) {
        if (!FPanWindow && FImageAllocated) {
            const HICON Icon = FPanWinIcon && !FPanWinIcon->Empty() ? FPanWinIcon->Handle() : 0;
            Result = Pix_CreatePanWindow(Handle(), &FBitmap, FPanFlags, FPanWinX, FPanWinY, FPanWinWidth,
                                         FPanWinHeight, "Pix_PANWINDOW_32", Icon, FPanCursor,
                                         FPanWinSysMenu ? -1 : 0, PanWinNotify, this);
            if (Result == PIX_SUCCESS) UpdatePanWindow();
        }
    } else if (FPanWindow) {
        Pix_DestroyPanWindow(FPanWindow);
        FPanWindow = 0;
    }
    if (Focused) ::SetFocus(Focused);
    return Result;
}

// Destroys the window and zeroes the handle but does not itself write FPanWinShown; the
// PANWIN_DESTROYED branch of PanWinNotify clears that flag.
void TPixImage::ClosePanWindow() {
    if (!FPanWindow) return;
    Pix_DestroyPanWindow(FPanWindow);
    FPanWindow = 0;
}

// Sends the pan window the current page, title, colour and visible part. With no window, no page
// or the window switched off it returns PIX_SUCCESS, so callers may call it after any change
// without testing first.
int32_t TPixImage::UpdatePanWindow() {
    if (!FPanWindow || !FImageAllocated || !FPanWinShown) return PIX_SUCCESS;
    // The picture's displayed size grown by the share of the client area the frame takes, so
    // that the client area's part of it is the visible part.
    const TRect Client = ClientRect();
    const double VisibleHeight = Client.Height() - 2 * FFrameWidth;
    const double VisibleWidth = Client.Width() - 2 * FFrameWidth;
    // With a client width of 200 and a frame of 2, 196 pixels are visible; a picture shown 980
    // wide gives 200 * 980 / 196 = 1000, and 200 of 1000 is the same share as 196 of 980. The
    // 1e-10 floor keeps the division defined when the frame fills the client area, and the outer
    // max keeps the size at least 1.
    const auto Height = static_cast<int32_t>(
        Round(std::max(Client.Height() * static_cast<double>(FDst.Height) / std::max(VisibleHeight, 1e-10), 1.0)));
    const auto Width = static_cast<int32_t>(
        Round(std::max(Client.Width() * static_cast<double>(FDst.Width) / std::max(VisibleWidth, 1e-10), 1.0)));
    const TRect View(FDst.Left, FDst.Top, FDst.Left + Width, FDst.Top + Height);
    PANWINOPTIONS Options;
    Options.uFlags = FPaintSizeUseDPI ? PANWIN_USEDPI : 0;
    Pix_SetPanWinOptions(FPanWindow, &Options);
    return Pix_UpdatePanWindow(FPanWindow, &FBitmap, FPanFlags | PANWIN_UPDATE_NOW, ColorToRGB(FPanWinRectColor),
                               FPanWinTitle.c_str(), &View);
}

// Static callback; the control comes back through UserData, which SetPanWinEnable filled with
// this. The state is updated before OnPanWin fires, so on PANWIN_DESTROYED the handler gets a zero
// handle.
int32_t TPixImage::PanWinNotify(HWND PanWin, int32_t Kind, const TRect* Rect, void* UserData) {
    auto* const Self = static_cast<TPixImage*>(UserData);
    switch (Kind) {
        case PANWIN_CREATED: Self->FPanWindow = PanWin; break;
        case PANWIN_MOVED: {
            if (!Rect) break;
            Self->FScrolling = true;
            // Turns the rectangle's corner into a scroll position and caps it at the scroll
            // maximum. The minimum is taken in 64 bits, before the narrowing to int32_t.
            const auto H = static_cast<int32_t>(std::min<int64_t>(Self->FHScrollMax, Round(Rect->Left * Self->FScaleX)));
            const auto V = static_cast<int32_t>(std::min<int64_t>(Self->FVScrollMax, Round(Rect->Top * Self->FScaleY)));
            if (Self->FCenterImage && (Self->FitsHorizontally() || Self->FitsVertically())) Self->CenterDisplayRect();
            // ScrollBy takes a step, not a position. FDst.Left is the negative of the current
            // scroll, so a target H of 150 with FDst.Left at -100 gives a step of 50.
            if (Self->FAutoRepaint) Self->ScrollBy(H + Self->FDst.Left, V + Self->FDst.Top);
            Self->FScrolling = false;
            break;
        }
        case PANWIN_DESTROYED:
            Self->FPanWindow = 0;
            Self->FPanWinShown = false;
            break;
        default: break;
    }
    if (Self->OnPanWin) Self->OnPanWin(Self, Self->FPanWindow, Kind);
    return PIX_SUCCESS;
}

// ---- Options and geometry ----------------------------------------------------------------------

void TPixImage::ReportPanUpdate(const char* Property) { ReportError(Property, UpdatePanWindow(), true); }

// Rebuilds the paint bits from all four option fields, so a setter must store its field before
// calling this. Only the bits in PanOptionBits are replaced; other bits of FPanFlags survive.
void TPixImage::SetPanOption(const char* Property) {
    const uint32_t Bits = PaintFlags(FPanWinPaintPalette, FPanWinPaintDither, FPanWinPaintScaling, FPanWinBitonalScaling);
    FPanFlags = (FPanFlags & ~PanOptionBits) | Bits;
    ReportPanUpdate(Property);
}

void TPixImage::SetPanWinPaintPalette(TPaletteType Value) {
    FPanWinPaintPalette = Value;
    SetPanOption("PanWinPaintPalette");
}

void TPixImage::SetPanWinBitonalScaling(TBitonalScaling Value) {
    FPanWinBitonalScaling = Value;
    SetPanOption("PanWinBitonalScaling");
}

void TPixImage::SetPanWinPaintDither(TPaintDither Value) {
    FPanWinPaintDither = Value;
    SetPanOption("PanWinPaintDither");
}

void TPixImage::SetPanWinPaintScaling(TPaintScaling Value) {
    FPanWinPaintScaling = Value;
    SetPanOption("PanWinPaintScaling");
}

void TPixImage::SetPanWinRectColor(TColor Value) {
    FPanWinRectColor = Value;
    ReportPanUpdate("PanWinRectColor");
}

void TPixImage::SetPanWinTitle(const std::string& Value) {
    FPanWinTitle = Value;
    ReportPanUpdate("PanWinTitle");
}

// Stores both the cursor number and the handle looked up from it. SetPanWinEnable passes the
// handle when it creates a window; nothing is sent to an open one here.
void TPixImage::SetPanWinPointer(TCursor Value) {
    FPanCursor = Screen->Cursors(Value);
    FPanWinPointer = Value;
    FLastError = PIX_SUCCESS;
}

// The control owns its icon object: Value is assigned into it, not kept, and null deletes it.
void TPixImage::SetPanWinIcon(TIcon* Value) {
    if (!Value) {
        delete FPanWinIcon;
        FPanWinIcon = nullptr;
    } else {
        if (!FPanWinIcon) FPanWinIcon = new TIcon();
        FPanWinIcon->Assign(Value);
    }
    FLastError = PIX_SUCCESS;
}

// While the window is shown, its real rectangle refreshes Stored, so a move by the user is picked
// up on reading. Otherwise the last stored value is returned. Part indexes left, top, width,
// height as 0 to 3.
int32_t TPixImage::PanWinGeometry(int32_t& Stored, int Part) {
    TRect R;
    if (FPanWindow && FPanWinShown && GetWindowRect(FPanWindow, R)) {
        const int32_t Values[4] = {R.Left, R.Top, R.Width(), R.Height()};
        Stored = Values[Part];
    }
    FLastError = PIX_SUCCESS;
    return Stored;
}

// Stored must refer to one of the four geometry fields, since MoveWindow reads all four and has to
// find the new value there. With no window the value just waits for the next creation.
void TPixImage::SetPanWinGeometry(const char* Property, int32_t& Stored, int32_t Value) {
    Stored = Value;
    if (!FPanWindow) {
        FLastError = PIX_SUCCESS;
        return;
    }
    MoveWindow(FPanWindow, FPanWinX, FPanWinY, FPanWinWidth, FPanWinHeight, FPanWinShown);
    ReportPanUpdate(Property);
}

int32_t TPixImage::PanWinX() { return PanWinGeometry(FPanWinX, 0); }
int32_t TPixImage::PanWinY() { return PanWinGeometry(FPanWinY, 1); }
int32_t TPixImage::PanWinWidth() { return PanWinGeometry(FPanWinWidth, 2); }
int32_t TPixImage::PanWinHeight() { return PanWinGeometry(FPanWinHeight, 3); }
void TPixImage::SetPanWinX(int32_t Value) { SetPanWinGeometry("PanWinX", FPanWinX, Value); }
void TPixImage::SetPanWinY(int32_t Value) { SetPanWinGeometry("PanWinY", FPanWinY, Value); }
void TPixImage::SetPanWinWidth(int32_t Value) { SetPanWinGeometry("PanWinWidth", FPanWinWidth, Value); }
void TPixImage::SetPanWinHeight(int32_t Value) { SetPanWinGeometry("PanWinHeight", FPanWinHeight, Value); }
