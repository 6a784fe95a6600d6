#include "ui/ControlCanvas.h"

#include "platform/win/Gdi.h"
#include "platform/win/WindowSurface.h"
#include "ui/WinControl.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <vector>

namespace ControlCanvasImpl {

// The canvases holding an on-demand DC; they let go of it when the event loop turns over.
std::vector<TControlCanvas*>& Holders() {
    static std::vector<TControlCanvas*> List;
    return List;
}

void FreeAll() {
    for (TControlCanvas* C : std::vector<TControlCanvas*>(Holders())) C->FreeHandle();
}

void Hold(TControlCanvas* Canvas) {
    std::vector<TControlCanvas*>& List = Holders();
    if (List.empty())
        if (QCoreApplication* App = QCoreApplication::instance())
            QMetaObject::invokeMethod(App, [] { FreeAll(); }, Qt::QueuedConnection);
    List.push_back(Canvas);
}

void Drop(TControlCanvas* Canvas) {
    std::vector<TControlCanvas*>& List = Holders();
    List.erase(std::remove(List.begin(), List.end(), Canvas), List.end());
}

}  // namespace ControlCanvasImpl

TControlCanvas::TControlCanvas(TControl* Control) : FControl(Control) {}

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::CreateHandle() {
    if (FDeviceContext || !FControl) return;
    auto* Win = dynamic_cast<TWinControl*>(FControl);
    TWinControl* Host = Win ? Win : FControl->Parent();
    if (!Host) return;
    HWND Wnd = Host->Handle();
    HDC DC = GetDC(Wnd);
    if (!DC) {
        // A window without a client area yet has no surface to draw on: text is measured on
        // a memory DC, and drawing goes nowhere.
        Wnd = 0;
        DC = CreateCompatibleDC(0);
        if (!DC) return;
    } else if (!Win) {
        const TRect R = FControl->BoundsRect();
        IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
        OffsetViewportOrgEx(DC, R.Left, R.Top, nullptr);
    }
    FWindow = Wnd;
    FDeviceContext = DC;
    SetHandle(DC);
    ControlCanvasImpl::Hold(this);
}

void TControlCanvas::FreeHandle() {
    if (!FDeviceContext) return;
    const HDC DC = FDeviceContext;
    FDeviceContext = 0;
    SetHandle(0);
    if (FWindow)
        ReleaseDC(FWindow, DC);
    else
        DeleteDC(DC);
    FWindow = 0;
    ControlCanvasImpl::Drop(this);
}

void FreeControlCanvasDCs() { ControlCanvasImpl::FreeAll(); }
