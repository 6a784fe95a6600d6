// Picture viewing: zoom steps, fit to window, sizing the window around the picture, normal and
// stretched display, the magnifying glass and the pan window. None of it changes the picture.
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixPanWindow.h"
#include "platform/win/Input.h"
#include "platform/win/ScreenArea.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/GraphicsBitmap.h"
#include "ui/Menus.h"
#include "ui/Screen.h"

#include <cmath>

void TLumivex1::ConnectViewing() {
    ZoomImage1 = MenuItem(this, "ZoomImage1");
    FitImagetoWindow1 = MenuItem(this, "FitImagetoWindow1");
    SizeWindowtoImage1 = MenuItem(this, "SizeWindowtoImage1");
    MagnifyingGlass1 = MenuItem(this, "MagnifyingGlass1");
    PanWindow1 = MenuItem(this, "PanWindow1");
    ZoomImage1->OnClick = [this](TObject* Sender) { ZoomImage1Click(Sender); };
    FitImagetoWindow1->OnClick = [this](TObject* Sender) { FitImagetoWindow1Click(Sender); };
    SizeWindowtoImage1->OnClick = [this](TObject* Sender) { SizeWindowtoImage1Click(Sender); };
    MagnifyingGlass1->OnClick = [this](TObject* Sender) { MagnifyingGlass1Click(Sender); };
    MagnifyBtn->OnClick = [this](TObject* Sender) { MagnifyingGlass1Click(Sender); };
    PanWindow1->OnClick = [this](TObject* Sender) { PanWindow1Click(Sender); };
    // A pan window the user closes (its close box, Escape) is unchecked too.
    Image1->OnPanWin = [this](TObject*, Pix_HANDLE, int Kind) {
        if (Kind == PANWIN_DESTROYED) PanWindow1->SetChecked(false);
    };
    // "Stretched" toggles the shown picture as "Normal" does; both keep the two check marks.
    Normal1->OnClick = [this](TObject* Sender) { Image1DblClick(Sender); };
    Stretched1->OnClick = [this](TObject* Sender) { Image1DblClick(Sender); };
    Image1->OnDblClick = [this](TObject* Sender) { Image1DblClick(Sender); };
    Image1->OnKeyPress = [this](TObject* Sender, char& Key) { Image1KeyPress(Sender, Key); };
    Image1->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { Image1KeyDown(Sender, Key, Shift); };
}

// A zoom step starts from the zoom shown: after Fit Image to Window, Normal or Stretched the
// picture grows from the size it has on the screen, not from the last zoom typed or chosen. The
// picture is then zoomed, in none of the modes the View menu checks.
void TLumivex1::ZoomImage1Click(TObject*) {
    ZoomPercent = Image1->PaintZoomFactor() + 10;
    Image1->SetPaintZoomFactor(ZoomPercent);
    ShowViewModeChecks();
}

void TLumivex1::ZoomBy(int32_t Step) {
    ZoomPercent = Image1->PaintZoomFactor() + Step;
    if (ZoomPercent > 600) ZoomPercent = 590;
    if (ZoomPercent < 5) ZoomPercent = 5;
    Image1->SetPaintZoomFactor(ZoomPercent);
    ShowViewModeChecks();
}

void TLumivex1::Image1KeyPress(TObject*, char& Key) {
    if (Key == '+') ZoomBy(5);
    else if (Key == '-') ZoomBy(-5);
}

// A keypad key also types its character, so one press of keypad plus or minus zooms twice.
void TLumivex1::Image1KeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_ADD) ZoomBy(5);
    else if (Key == VK_SUBTRACT) ZoomBy(-5);
}

void TLumivex1::FitImagetoWindow1Click(TObject*) {
    Image1->SetPaintSizeMode(smFit);
    Image1->DeletePage();
    ShowViewModeChecks();
}

void TLumivex1::SizeWindowtoImage1Click(TObject*) {
    // A maximized or full-screen window cannot take the picture's size: it comes back to normal.
    if (IsFullScreen(Handle())) ShowWindow(Handle(), SW_RESTORE);
    SetWindowState(wsNormal);
    Image1->SetAutoScroll(false);
    const double Zoom = Image1->PaintZoomFactor() / 100.0;
    const int Width = static_cast<int>(std::lround(Image1->BitmapWidth() * Zoom));
    const int Height = static_cast<int>(std::lround(Image1->BitmapHeight() * Zoom));
    // The window changes by what the picture control's view lacks or has beyond the zoomed
    // picture: the panes, bars and borders around the view keep their sizes. A second pass
    // takes up a view the layout had not placed yet.
    for (int Pass = 0; Pass < 2; ++Pass) {
        const TRect View = Image1->DisplayClientRect();
        if (View.Width() == Width && View.Height() == Height) break;
        SetClientWidth(ClientWidth() + Width - View.Width());
        SetClientHeight(ClientHeight() + Height - View.Height());
    }
    Image1->SetAutoScroll(true);
    SizeWindowtoImage1->SetChecked(false);
    Image1->SetPaintSizeMode(smZoom);
    ShowViewModeChecks();
}

void TLumivex1::MagnifyingGlass1Click(TObject*) {
    // The picture control knows whether its glass runs; the check mark follows it, also when a
    // start fails.
    struct TFollow {
        TLumivex1& Form;
        ~TFollow() { Form.MagnifyingGlass1->SetChecked(Form.Image1->MagGlassRunning()); }
    } Follow{*this};
    if (Image1->MagGlassRunning()) Image1->StopMagGlass();
    else Image1->StartMagGlass(100, 100, 400, 0x0000FF, 0x808080, false, 1, false, 1, true, true);
}

void TLumivex1::EndMagnifyingGlass() {
    if (Image1->MagGlassRunning()) MagnifyingGlass1Click(this);
}

void TLumivex1::PanWindow1Click(TObject*) {
    Screen->SetCursor(crHourGlass);
    PanWindow1->SetChecked(!PanWindow1->Checked());
    Image1->SetPanWinTitle("Pan Window");
    if (PanWindow1->Checked()) {
        // The pan window opens centred over this window, wherever it stands.
        const TRect Main = BoundsRect();
        Image1->SetPanWinX(Main.Left + (Main.Width() - Image1->PanWinWidth()) / 2);
        Image1->SetPanWinY(Main.Top + (Main.Height() - Image1->PanWinHeight()) / 2);
    }
    Image1->SetPanWinEnable(PanWindow1->Checked());
    // Opened, the pan window takes the keyboard, so that Escape closes it at once.
    if (const HWND Pan = Image1->PanWindow()) {
        ::SetActiveWindow(Pan);
        ::SetFocus(Pan);
    }
    Screen->SetCursor(crDefault);
}

void TLumivex1::Image1DblClick(TObject*) {
    Image1->SetPaintSizeMode(Image1->PaintSizeMode() != smNormal ? smNormal : smStretch);
    ShowViewModeChecks();
}

void TLumivex1::ShowViewModeChecks() {
    // The entries' pictures are their check marks: "Check.Bmp" on the mode shown.
    const TPaintSizeMode Mode = Image1->PaintSizeMode();
    Normal1->SetChecked(Mode == smNormal);
    Stretched1->SetChecked(Mode == smStretch);
    FitImagetoWindow1->SetChecked(Mode == smFit);
    Normal1->SetBitmap(LoadBmpsFile(Mode == smNormal ? "Check.Bmp" : "Picture2.Bmp").get());
    Stretched1->SetBitmap(LoadBmpsFile(Mode == smStretch ? "Check.Bmp" : "ETIRER.BMP").get());
    TStrechViewBtn->SetGlyph(LoadBmpsFile(Mode == smStretch ? "Picture2.Bmp" : "ETIRER.Bmp").get());
}
