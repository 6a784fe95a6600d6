/*
 * Creates a child window that draws a size grip and reports itself as a bottom-right corner.
 * CreateSizeGrip fills in the window parameters and routes messages to GripProc, which leaves
 * those it does not handle to DefWindowProc.
 */
#include "platform/win/SizeGrip.h"

#include "platform/win/Gdi.h"
#include "platform/win/WindowSurface.h"

#include <memory>

namespace SizeGripImpl {

void GripProc(HWND Wnd, TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCHITTEST: Message.Result = HTBOTTOMRIGHT; break;
    case WM_ERASEBKGND: Message.Result = 1; break; // the grip covers the window
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        const HDC DC = BeginPaint(Wnd, Paint);
        TRect R;
        GetClientRect(Wnd, R);
        DrawFrameControl(DC, &R, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        EndPaint(Wnd, Paint);
        break;
    }
    default: DefWindowProc(Wnd, Message);
    }
}

} // namespace SizeGripImpl

HWND CreateSizeGrip(DWORD Style, int32_t X, int32_t Y, int32_t Width, int32_t Height, HWND Parent) {
    if (!IsWindow(Parent)) return 0;
    TCreateWindowParams Params;
    Params.ClassName = "SCROLLBAR";
    Params.Style = Style | WS_CHILD | SBS_SIZEGRIP;
    Params.X = X;
    Params.Y = Y;
    Params.Width = Width;
    Params.Height = Height;
    Params.Parent = Parent;
    // Messages reach the callback without a window handle, so both lambdas share this heap cell,
    // which outlives the function. It holds 0 until HandleCreated stores the new handle.
    auto Handle = std::make_shared<HWND>(0);
    Params.HandleCreated = [Handle](HWND Created) { *Handle = Created; };
    Params.WndProc = [Handle](TMessage& Message) { SizeGripImpl::GripProc(*Handle, Message); };
    return CreateWindowEx(Params);
}
