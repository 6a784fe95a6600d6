/*
 * Shows a picture fitted into a small tool window, with a frame around the part its owner
 * displays, and lets the user drag that frame. Each window's state sits in one map keyed by its
 * handle, entered during creation and erased on WM_DESTROY; the window procedure and the public
 * functions look it up there. The owner pushes its view in through Pix_UpdatePanWindow, and drags
 * travel back through the callback. The visible part is kept in bitmap coordinates and converted
 * through the picture rectangle whenever it is drawn or hit, so resizing the window needs no
 * bookkeeping.
 */
#include "platform/pix/PixPanWindow.h"

#include "platform/pix/PixAidPaint.h"
#include "platform/pix/PixErrors.h"
#include "platform/win/Cursors.h"
#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace PixPanWindowImpl {

constexpr int32_t MaxSide = 4096;
constexpr Pix_COLORREF Background = 0x808080;

// The state of one window. Bitmap is only pointed to, so the caller's record must outlive the
// window or be replaced through Pix_UpdatePanWindow first.
struct TPan {
    HWND Window = 0;
    HWND Owner = 0;
    const TBitmapHandleRecord* Bitmap = nullptr;
    uint32_t PaintFlags = 0;
    Pix_COLORREF RectColor = 0x0000FF;
    PANWINOPTIONS Options;
    HCURSOR Cursor = 0;
    PANWINCALLBACK Callback = nullptr;
    void* UserData = nullptr;
    TRect Visible;  // bitmap (view) coordinates
    bool Dragging = false;
    TPoint Grab;    // the press point's offset from the drawn rectangle's top left
    // Set by Pix_DestroyPanWindow so that WM_DESTROY makes no callback.
    bool Silent = false;
};

// No lock guards the map: the windows' messages and the Pix_ functions must run on one thread.
std::map<HWND, std::unique_ptr<TPan>>& Pans() {
    static std::map<HWND, std::unique_ptr<TPan>> P;
    return P;
}

TPan* Find(HWND Window) {
    auto It = Pans().find(Window);
    return It == Pans().end() ? nullptr : It->second.get();
}

int32_t PictureWidth(const TPan& P) { return PixBitmapViewWidth(*P.Bitmap); }
int32_t PictureHeight(const TPan& P) { return PixBitmapViewHeight(*P.Bitmap); }

// The picture shrunk (or grown) to fit the client area, keeping its shape, centred.
TRect PictureRect(const TPan& P) {
    TRect Client;
    GetClientRect(P.Window, Client);
    // An empty rectangle stands for nothing to show, and keeps zero picture sizes out of the
    // divisions below.
    if (!PixBitmapAllocated(*P.Bitmap) || Client.Width() <= 0 || Client.Height() <= 0) return TRect();
    double W = PictureWidth(P), H = PictureHeight(P);
    const TBitmapHandleRecord& B = *P.Bitmap;
    // Unequal resolutions stretch the height: at 200 by 100 dots per inch a 400 x 200 picture is
    // fitted as 400 x 400.
    if ((P.Options.uFlags & PANWIN_USEDPI) && B.XResolution > 0 && B.YResolution > 0)
        H = H * B.XResolution / B.YResolution;
    // The tighter side decides. A 400 x 400 picture in a 200 x 100 client gets min(0.5, 0.25) =
    // 0.25, so it is drawn 100 x 100 at (50, 0).
    const double Scale = std::min(Client.Width() / W, Client.Height() / H);
    // At least one pixel, since a very long, thin picture would otherwise round to an empty side
    // that ToBitmap divides by.
    const int32_t PW = std::max(1, static_cast<int32_t>(std::lround(W * Scale)));
    const int32_t PH = std::max(1, static_cast<int32_t>(std::lround(H * Scale)));
    const int32_t L = (Client.Width() - PW) / 2, T = (Client.Height() - PH) / 2;
    return TRect(L, T, L + PW, T + PH);
}

// Bitmap rectangle to client rectangle and back, through the picture rectangle.
TRect ToClient(const TPan& P, const TRect& R) {
    const TRect Pic = PictureRect(P);
    const double SX = static_cast<double>(Pic.Width()) / PictureWidth(P);
    const double SY = static_cast<double>(Pic.Height()) / PictureHeight(P);
    auto X = [&](int32_t V) { return Pic.Left + static_cast<int32_t>(std::lround(V * SX)); };
    auto Y = [&](int32_t V) { return Pic.Top + static_cast<int32_t>(std::lround(V * SY)); };
    return TRect(X(R.Left), Y(R.Top), X(R.Right), Y(R.Bottom));
}

// The result is not clamped: a point left of or above the picture gives negative coordinates,
// which DragTo limits. With a 400-wide picture drawn 100 wide from x = 50, client x = 75 gives
// 100.
TPoint ToBitmap(const TPan& P, TPoint C) {
    const TRect Pic = PictureRect(P);
    return {static_cast<int32_t>(std::lround(static_cast<double>(C.X - Pic.Left) * PictureWidth(P) / Pic.Width())),
            static_cast<int32_t>(std::lround(static_cast<double>(C.Y - Pic.Top) * PictureHeight(P) / Pic.Height()))};
}

void Paint(HDC DC, const TPan& P) {
    TRect Client;
    GetClientRect(P.Window, Client);
    // The whole client area is filled here because WM_ERASEBKGND draws nothing; without this the
    // margins would keep old pixels.
    PixFillColor(DC, Client, Background);
    if (!PixBitmapAllocated(*P.Bitmap)) return;
    const TRect Pic = PictureRect(P);
    PixPaintWithFlags(DC, P.Bitmap, Pic, Pic, P.PaintFlags);
    const HBRUSH Brush = CreateSolidBrush(P.RectColor & 0xFFFFFF);
    const TRect V = ToClient(P, P.Visible);
    FrameRect(DC, V, Brush);
    // A second frame one pixel further in makes the line two pixels thick.
    FrameRect(DC, TRect(V.Left + 1, V.Top + 1, V.Right - 1, V.Bottom - 1), Brush);
    DeleteObject(Brush);
}

// Moves the visible part so that its drawn top left lies at client point C, within the picture.
void DragTo(TPan& P, TPoint C) {
    if (!PixBitmapAllocated(*P.Bitmap)) return;
    const TPoint B = ToBitmap(P, TPoint{C.X - P.Grab.X, C.Y - P.Grab.Y});
    const int32_t W = P.Visible.Width(), H = P.Visible.Height();
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow,
    // when the visible part is larger than the picture.
    const int32_t L = std::clamp(B.X, 0, std::max(0, PictureWidth(P) - W));
    const int32_t T = std::clamp(B.Y, 0, std::max(0, PictureHeight(P) - H));
    // A drag pushed against the picture's edge changes nothing and so makes no callback.
    if (L == P.Visible.Left && T == P.Visible.Top) return;
    P.Visible = TRect(L, T, L + W, T + H);
    InvalidateRect(P.Window, nullptr, 0);
    // The callback gets a copy because it may call Pix_UpdatePanWindow, which rewrites Visible. It
    // comes last: it may also destroy the window, and P with it.
    const TRect Moved = P.Visible;
    if (P.Callback) P.Callback(P.Window, PANWIN_MOVED, &Moved, P.UserData);
}

void PanProc(HWND Wnd, TMessage& M) {
    TPan* P = Find(Wnd);
    if (!P) return DefWindowProc(Wnd, M);
    switch (M.Msg) {
        case WM_PAINT: {
            PAINTSTRUCT PS;
            const HDC DC = BeginPaint(Wnd, PS);
            Paint(DC, *P);
            EndPaint(Wnd, PS);
            return;
        }
        // Reports the background as erased, which avoids flicker before WM_PAINT fills it.
        case WM_ERASEBKGND: M.Result = 1; return;
        case WM_SETCURSOR:
            // Only over the client area; the borders keep their sizing cursors.
            if (P->Cursor && LOWORD(static_cast<uintptr_t>(M.LParam)) == HTCLIENT) {
                SetCursor(P->Cursor);
                M.Result = 1;
                return;
            }
            break;
        case WM_LBUTTONDOWN: {
            const TPoint C{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
            const TRect V = ToClient(*P, P->Visible);
            const bool Inside = C.X >= V.Left && C.X < V.Right && C.Y >= V.Top && C.Y < V.Bottom;
            // A press beside the rectangle takes its centre there.
            P->Grab = Inside ? TPoint{C.X - V.Left, C.Y - V.Top} : TPoint{V.Width() / 2, V.Height() / 2};
            // Dragging and capture are set before DragTo, whose callback may end the window; P is
            // not touched after it.
            P->Dragging = true;
            SetCapture(Wnd);
            if (!Inside) DragTo(*P, C);
            return;
        }
        case WM_MOUSEMOVE:
            if (P->Dragging) DragTo(*P, TPoint{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)});
            return;
        case WM_LBUTTONUP:
            if (P->Dragging) {
                // Cleared first, as ReleaseCapture brings WM_CAPTURECHANGED back into this
                // procedure.
                P->Dragging = false;
                ReleaseCapture();
            }
            return;
        // Losing the capture to another window ends the drag, since the button's release may never
        // arrive here.
        case WM_CAPTURECHANGED: P->Dragging = false; return;
        // Escape closes the window as its close box does.
        case WM_KEYDOWN:
            if (M.WParam != VK_ESCAPE) break;
            SendMessage(Wnd, WM_CLOSE);
            return;
        case WM_DESTROY: {
            // Callback and user data are copied out because the erase frees P. Calling back after
            // it means the handle is already unknown to the Pix_ functions.
            const PANWINCALLBACK Callback = P->Silent ? nullptr : P->Callback;
            void* const UserData = P->UserData;
            Pans().erase(Wnd);
            if (Callback) Callback(Wnd, PANWIN_DESTROYED, nullptr, UserData);
            break;
        }
        default: break;
    }
    DefWindowProc(Wnd, M);
}

}  // namespace PixPanWindowImpl

namespace PanImpl = PixPanWindowImpl;

// The new handle reaches the caller only through the callback's PANWIN_CREATED. Until the first
// Pix_UpdatePanWindow the frame surrounds the whole picture.
int32_t Pix_CreatePanWindow(HWND Owner, const TBitmapHandleRecord* Bitmap, uint32_t PaintFlags, int32_t X, int32_t Y,
                            int32_t Width, int32_t Height, const char* ClassName, HICON Icon, HCURSOR Cursor,
                            int32_t SysMenu, PANWINCALLBACK Callback, void* UserData) {
    if (!IsWindow(Owner) || !Bitmap || !ClassName || Width <= 0 || Height <= 0 || Width > PanImpl::MaxSide ||
        Height > PanImpl::MaxSide)
        return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    auto P = std::make_unique<PanImpl::TPan>();
    P->Owner = Owner;
    P->Bitmap = Bitmap;
    P->PaintFlags = PaintFlags;
    P->Cursor = Cursor;
    P->Callback = Callback;
    P->UserData = UserData;
    P->Visible = TRect(0, 0, PixBitmapViewWidth(*Bitmap), PixBitmapViewHeight(*Bitmap));
    const TRect At = PlaceOwnedWindow(TRect(X, Y, X + Width, Y + Height), GetAncestorTopLevel(Owner));
    TCreateWindowParams C;
    C.ExStyle = WS_EX_TOOLWINDOW;
    C.ClassName = ClassName;
    C.Style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | (SysMenu ? WS_SYSMENU : 0);
    C.X = At.Left;
    C.Y = At.Top;
    C.Width = At.Width();
    C.Height = At.Height();
    C.Parent = Owner;
    // The registry owns the state from the window's first message on.
    PanImpl::TPan* Raw = P.release();
    // Tells who owns Raw if creation fails: once it is in the map, deleting it here would free it
    // twice.
    bool Registered = false;
    const HWND Window = PixCreateAidWindow(C, PanImpl::PanProc, [Raw, &Registered](HWND Made) {
        Raw->Window = Made;
        PanImpl::Pans()[Made] = std::unique_ptr<PanImpl::TPan>(Raw);
        Registered = true;
    });
    if (!Window) {
        if (!Registered) delete Raw;
        return PIX_ERROR_INV_PARAMETER;
    }
    if (Icon) SendMessage(Window, WM_SETICON, ICON_BIG, static_cast<LPARAM>(Icon));
    // Called before the window is shown, so the callback can set options and the view ahead of the
    // first paint.
    if (Callback) Callback(Window, PANWIN_CREATED, nullptr, UserData);
    // Shown without activation, so the owner keeps the keyboard focus.
    ShowWindow(Window, SW_SHOWNOACTIVATE);
    // Shown, the window has its decorations: the size asked for is the outer one.
    MoveWindow(Window, At.Left, At.Top, At.Width(), At.Height(), 1);
    return PIX_SUCCESS;
}

int32_t Pix_DestroyPanWindow(HWND PanWin) {
    PanImpl::TPan* P = PanImpl::Find(PanWin);
    if (!P) return PIX_ERROR_INV_PARAMETER;
    // Must precede DestroyWindow, which handles WM_DESTROY before returning and leaves P dangling.
    P->Silent = true;
    DestroyWindow(PanWin);
    return PIX_SUCCESS;
}

int32_t Pix_SetPanWinOptions(HWND PanWin, const PANWINOPTIONS* Options) {
    PanImpl::TPan* P = PanImpl::Find(PanWin);
    // The size field must match exactly, so a structure of another layout is refused rather than
    // copied.
    if (!P || !Options || Options->uStructSize != sizeof(PANWINOPTIONS)) return PIX_ERROR_INV_PARAMETER;
    P->Options = *Options;
    return PIX_SUCCESS;
}

// View is where the whole picture lies in the owner's client coordinates, so its left and top are
// negative once scrolled.
int32_t Pix_UpdatePanWindow(HWND PanWin, const TBitmapHandleRecord* Bitmap, uint32_t Flags, Pix_COLORREF RectColor,
                            const char* Title, const TRect* View) {
    PanImpl::TPan* P = PanImpl::Find(PanWin);
    if (!P || !Bitmap || !View) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    P->Bitmap = Bitmap;
    // PANWIN_UPDATE_NOW concerns this call alone and is kept out of the stored paint flags.
    P->PaintFlags = Flags & ~PANWIN_UPDATE_NOW;
    P->RectColor = RectColor;
    if (Title && GetWindowText(PanWin) != Title) SetWindowText(PanWin, Title);
    // The owner's client area, in bitmap coordinates of the picture View shows.
    TRect Client;
    GetClientRect(P->Owner, Client);
    const int32_t BW = PixBitmapViewWidth(*Bitmap), BH = PixBitmapViewHeight(*Bitmap);
    // An empty View leaves the visible part as it was.
    if (View->Width() > 0 && View->Height() > 0) {
        auto Map = [](int32_t V, int32_t Size, int32_t Shown) {
            return static_cast<int32_t>(std::lround(static_cast<double>(V) * Size / Shown));
        };
        // A 1000-wide picture shown 500 wide from -100 in a 200-wide client gives L = 100 * 1000 /
        // 500 = 200 and, below, R = 300 * 1000 / 500 = 600.
        const int32_t L = std::clamp(Map(-View->Left, BW, View->Width()), 0, BW);
        const int32_t T = std::clamp(Map(-View->Top, BH, View->Height()), 0, BH);
        // L as the lower limit keeps the rectangle from turning inside out when the picture lies
        // wholly outside the client area; it becomes empty instead.
        const int32_t R = std::clamp(Map(Client.Width() - View->Left, BW, View->Width()), L, BW);
        const int32_t B = std::clamp(Map(Client.Height() - View->Top, BH, View->Height()), T, BH);
        P->Visible = TRect(L, T, R, B);
    }
    InvalidateRect(PanWin, nullptr, 0);
    // Paints before returning instead of waiting for the message loop.
    if (Flags & PANWIN_UPDATE_NOW) UpdateWindow(PanWin);
    return PIX_SUCCESS;
}

TRect Pix_PanWinPictureRect(HWND PanWin) {
    PanImpl::TPan* P = PanImpl::Find(PanWin);
    return P ? PanImpl::PictureRect(*P) : TRect();
}

TRect Pix_PanWinVisibleRect(HWND PanWin) {
    PanImpl::TPan* P = PanImpl::Find(PanWin);
    // Checked first because ToClient divides by the picture's size.
    return P && PixBitmapAllocated(*P->Bitmap) ? PanImpl::ToClient(*P, P->Visible) : TRect();
}
