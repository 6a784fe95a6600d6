/*
 * Shows a magnified part of a picture in a small popup window that follows the pointer. Glasses
 * are kept in a table keyed by owner window, one for each owner. The owner reports pointer moves
 * to Pix_MagGlassMouseMove, which works out the picture point, places the window and has it
 * painted at once; GlassProc sends mouse moves and clicks that land on the glass back to the
 * owner. The entry and its window can disappear separately, so the code checks for both.
 */
#include "platform/pix/PixMagGlass.h"

#include "platform/pix/PixAidPaint.h"
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixPaint.h"
#include "platform/pix/PixRegion.h"
#include "platform/pix/PixStorage.h"
#include "platform/win/Cursors.h"
#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include <cmath>
#include <map>
#include <memory>

namespace PixMagGlassImpl {

// The largest glass side, so that a glass never asks for an unbounded window.
constexpr int32_t MaxSide = 4096;
// Where a glass that is not centred sits from the pointer.
constexpr int32_t PointerOffset = 16;

struct TGlass {
    HWND Owner = 0;
    HWND Window = 0;
    // Not copied: the caller's record must outlive the glass, since each move and each paint reads
    // it.
    const TBitmapHandleRecord* Bitmap = nullptr;
    // Where the owner shows the whole picture, in the owner's client coordinates.
    TRect Dst;
    MAGGLASSOPTIONS Options;
    MAGGLASSPAINTOPTIONS Paint;
    double BX = 0, BY = 0;  // the picture point (view coordinates) at the glass's centre
};

// The unique_ptr keeps a TGlass at one address when it is moved into the table, which the Raw
// pointer in Pix_StartMagGlass relies on.
std::map<HWND, std::unique_ptr<TGlass>>& Glasses() {
    static std::map<HWND, std::unique_ptr<TGlass>> G;
    return G;
}

TGlass* Find(HWND Owner) {
    auto It = Glasses().find(Owner);
    return It == Glasses().end() ? nullptr : It->second.get();
}

void DrawBorder(HDC DC, const TGlass& G, const TRect& Client) {
    const MAGGLASSOPTIONS& O = G.Options;
    if (O.nBorderSize <= 0) return;
    if (O.b3DBorder && !O.bEllipse) {
        TRect R = Client;
        // A raised edge is 2 pixels thick, hence the steps of 2. An odd size is rounded up: a
        // border of 5 draws three edges, 6 pixels in all.
        for (int32_t I = 0; I < O.nBorderSize && R.Width() > 0 && R.Height() > 0; I += 2) {
            DrawEdge(DC, &R, EDGE_RAISED, BF_RECT);
            R = TRect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
        }
        return;
    }
    // PS_INSIDEFRAME keeps a thick pen inside the client area, where half of it would otherwise be
    // cut off. The mask leaves only the three colour bytes.
    const HPEN Pen = CreatePen(PS_INSIDEFRAME, O.nBorderSize, O.clrPen & 0xFFFFFF);
    const HGDIOBJ OldPen = SelectObject(DC, Pen);
    // The hollow brush keeps the shape from covering the picture already painted.
    const HGDIOBJ OldBrush = SelectObject(DC, GetStockObject(NULL_BRUSH));
    if (O.bEllipse) Ellipse(DC, Client.Left, Client.Top, Client.Right, Client.Bottom);
    else Rectangle(DC, Client.Left, Client.Top, Client.Right, Client.Bottom);
    // The old objects go back first, because a pen must not be deleted while it is selected into a
    // DC.
    SelectObject(DC, OldBrush);
    SelectObject(DC, OldPen);
    DeleteObject(Pen);
}

void DrawCrosshair(HDC DC, const TGlass& G, const TRect& Client) {
    const int32_t W = G.Options.nCrosshair;
    if (W <= 0) return;
    const int32_t CX = Client.Width() / 2, CY = Client.Height() / 2;
    // Each arm is a tenth of the longer side. In a 200 by 100 glass with width 3 the arm is 20:
    // the horizontal bar covers x 80 to 120 and y 49 to 51.
    const int32_t Arm = std::max(Client.Width(), Client.Height()) / 10;
    const HBRUSH Brush = CreateSolidBrush(G.Options.clrPen & 0xFFFFFF);
    FillRect(DC, TRect(CX - Arm, CY - W / 2, CX + Arm + 1, CY - W / 2 + W), Brush);
    FillRect(DC, TRect(CX - W / 2, CY - Arm, CX - W / 2 + W, CY + Arm + 1), Brush);
    DeleteObject(Brush);
}

// The glass's picture: its centre shows picture point (BX, BY), each picture pixel taking the
// displayed size times the zoom.
void PaintGlass(HDC DC, const TGlass& G) {
    TRect Client;
    GetClientRect(G.Window, Client);
    PixFillColor(DC, Client, G.Options.clrBack);
    const TBitmapHandleRecord* B = G.Bitmap;
    if (PixBitmapAllocated(*B) && G.Dst.Width() != 0 && G.Dst.Height() != 0) {
        // Zoom is a percentage applied to the displayed size, not to the picture's own. A picture
        // 1000 wide shown 500 wide at zoom 200 gets SX = 0.5 * 2 = 1; with BX 300 in a glass 200
        // wide, Left is 100 - 300 = -200 and the right edge 800.
        const double Zoom = G.Options.nZoom / 100.0;
        const double SX = static_cast<double>(G.Dst.Width()) / PixBitmapViewWidth(*B) * Zoom;
        const double SY = static_cast<double>(G.Dst.Height()) / PixBitmapViewHeight(*B) * Zoom;
        const double Left = Client.Width() / 2.0 - G.BX * SX, Top = Client.Height() / 2.0 - G.BY * SY;
        const TRect Dst(static_cast<int32_t>(std::lround(Left)), static_cast<int32_t>(std::lround(Top)),
                        static_cast<int32_t>(std::lround(Left + PixBitmapViewWidth(*B) * SX)),
                        static_cast<int32_t>(std::lround(Top + PixBitmapViewHeight(*B) * SY)));
        // The paint settings are put on a copy, so the owner's record keeps its own.
        TBitmapHandleRecord Shown = *B;
        Pix_SetPaintContrast(&Shown, G.Paint.nContrast);
        Pix_SetPaintIntensity(&Shown, G.Paint.nIntensity);
        Pix_SetPaintGamma(&Shown, static_cast<uint32_t>(G.Paint.nGamma));
        PixPaintWithFlags(DC, &Shown, Dst, Client, G.Options.uPaintFlags);
    }
    // Drawn after the picture so that they lie on top of it, the border last.
    DrawCrosshair(DC, G, Client);
    DrawBorder(DC, G, Client);
}

void GlassProc(HWND Wnd, TMessage& M) {
    TGlass* G = nullptr;
    for (auto& [Owner, Glass] : Glasses())
        if (Glass->Window == Wnd) G = Glass.get();
    // Also taken when Pix_StopMagGlass destroys the window, as it has removed the entry by then.
    if (!G) return DefWindowProc(Wnd, M);
    switch (M.Msg) {
        case WM_PAINT: {
            PAINTSTRUCT PS;
            const HDC DC = BeginPaint(Wnd, PS);
            PaintGlass(DC, *G);
            EndPaint(Wnd, PS);
            return;
        }
        // PaintGlass fills the whole client area itself, so erasing first would only add flicker.
        case WM_ERASEBKGND: M.Result = 1; return;
        case WM_SETCURSOR:
            if (G->Options.hCursor) {
                SetCursor(static_cast<HCURSOR>(G->Options.hCursor));
                M.Result = 1;
                return;
            }
            break;
        case WM_MOUSEMOVE: {
            // The glass lies under the pointer: its moves are the owner's.
            TPoint P{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
            MapWindowPoints(Wnd, G->Owner, &P, 1);
            Pix_MagGlassMouseMove(G->Owner, P);
            return;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK: {
            // So are its clicks: the picture under it is what the user clicks on (a right click
            // there may stop the glass, which then goes while this click is handled).
            TPoint P{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
            MapWindowPoints(Wnd, G->Owner, &P, 1);
            // The position is sent in the owner's client coordinates. G may be freed during this
            // call, so nothing after it may use G.
            M.Result = SendMessage(G->Owner, M.Msg, M.WParam,
                                   MAKELPARAM(static_cast<WORD>(P.X), static_cast<WORD>(P.Y)));
            return;
        }
        case CM_MOUSELEAVE: {
            // Off the glass: onto its owner, whose moves place it again, or elsewhere, where it
            // is not wanted.
            TPoint Pointer;
            if (!GetCursorPos(Pointer) || WindowFromPoint(Pointer) != G->Owner) ShowWindow(Wnd, SW_HIDE);
            return;
        }
        case WM_DESTROY:
            // Taken away with its owner's window.
            Glasses().erase(G->Owner);
            // G is gone now; the default handling below needs only the window and the message.
            break;
        default: break;
    }
    DefWindowProc(Wnd, M);
}

bool ValidOptions(const MAGGLASSOPTIONS& O) {
    return O.uStructSize == sizeof(MAGGLASSOPTIONS) && O.nWidth > 0 && O.nWidth <= MaxSide && O.nHeight > 0 &&
           O.nHeight <= MaxSide && O.nZoom > 0 && O.nBorderSize >= 0 && O.nCrosshair >= 0;
}

}  // namespace PixMagGlassImpl

namespace GlassImpl = PixMagGlassImpl;

int32_t Pix_StartMagGlass(HWND Wnd, const TBitmapHandleRecord* Bitmap, const TRect* Dst,
                          const MAGGLASSOPTIONS* Options, MAGGLASSCALLBACK Callback, void* UserData) {
    (void)Callback;
    (void)UserData;
    if (!IsWindow(Wnd) || !Bitmap || !Dst || !Options || !GlassImpl::ValidOptions(*Options) || GlassImpl::Find(Wnd))
        return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    auto G = std::make_unique<GlassImpl::TGlass>();
    G->Owner = Wnd;
    G->Bitmap = Bitmap;
    G->Dst = *Dst;
    G->Options = *Options;
    TCreateWindowParams P;
    // The glass must not take the focus from its owner. The style has no WS_VISIBLE, as the first
    // move over the picture is what shows the window.
    P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    P.ClassName = "Pix_MAGGLASS_32";
    P.Style = WS_POPUP;
    P.Width = Options->nWidth;
    P.Height = Options->nHeight;
    P.Parent = Wnd;
    GlassImpl::TGlass* Raw = G.get();
    // Entered before the window is made, since GlassProc looks for its glass in this table; the
    // lambda then fills in the handle. A failed creation takes the entry out again.
    GlassImpl::Glasses()[Wnd] = std::move(G);
    const HWND Made = PixCreateAidWindow(P, GlassImpl::GlassProc, [Raw](HWND Window) { Raw->Window = Window; });
    if (!Made) {
        GlassImpl::Glasses().erase(Wnd);
        return PIX_ERROR_INV_PARAMETER;
    }
    // A region leaves out its right and bottom edges, hence the 1 added to each. After
    // SetWindowRgn the system owns the region, so it is not deleted here.
    if (Options->bEllipse) SetWindowRgn(Made, CreateEllipticRgn(0, 0, Options->nWidth + 1, Options->nHeight + 1), 0);
    return PIX_SUCCESS;
}

int32_t Pix_StopMagGlass(HWND Wnd) {
    GlassImpl::TGlass* G = GlassImpl::Find(Wnd);
    if (!G) return PIX_FAILURE;
    // Read before the erase, which frees G. Erasing first also means the WM_DESTROY that follows
    // finds no glass to remove a second time.
    const HWND Window = G->Window;
    GlassImpl::Glasses().erase(Wnd);
    if (IsWindow(Window)) DestroyWindow(Window);
    return PIX_SUCCESS;
}

// Not a pure query: it drops an entry whose window is gone. After a true answer Find is sure to
// return a glass, which the mouse functions rely on.
bool Pix_WindowHasMagGlass(HWND Wnd) {
    GlassImpl::TGlass* G = GlassImpl::Find(Wnd);
    if (G && !IsWindow(G->Window)) {
        // The owner's window went away and took the glass with it.
        GlassImpl::Glasses().erase(Wnd);
        return false;
    }
    return G != nullptr;
}

int32_t Pix_UpdateMagGlassRect(HWND Wnd, const TRect* Dst) {
    GlassImpl::TGlass* G = GlassImpl::Find(Wnd);
    if (!G || !Dst) return PIX_ERROR_INV_PARAMETER;
    G->Dst = *Dst;
    // The picture point at the centre stays as it was until the next pointer move.
    if (IsWindowVisible(G->Window)) InvalidateRect(G->Window, nullptr, 0);
    return PIX_SUCCESS;
}

int32_t Pix_UpdateMagGlassPaintFlags(HWND Wnd, uint32_t PaintFlags) {
    GlassImpl::TGlass* G = GlassImpl::Find(Wnd);
    if (!G) return PIX_ERROR_INV_PARAMETER;
    G->Options.uPaintFlags = PaintFlags;
    if (IsWindowVisible(G->Window)) InvalidateRect(G->Window, nullptr, 0);
    return PIX_SUCCESS;
}

int32_t Pix_SetMagGlassPaintOptions(HWND Wnd, const MAGGLASSPAINTOPTIONS* Options) {
    GlassImpl::TGlass* G = GlassImpl::Find(Wnd);
    if (!G || !Options) return PIX_ERROR_INV_PARAMETER;
    // Only stored: a glass already on screen shows the new settings the next time it is painted.
    G->Paint = *Options;
    return PIX_SUCCESS;
}

int32_t Pix_MagGlassMouseMove(HWND Wnd, TPoint Point) {
    if (!Pix_WindowHasMagGlass(Wnd)) return PIX_ERROR_INV_PARAMETER;
    GlassImpl::TGlass& G = *GlassImpl::Find(Wnd);
    const TBitmapHandleRecord* B = G.Bitmap;
    const TRect D = G.Dst;
    // The right and bottom edges are outside, and a display rectangle with a negative or zero side
    // never shows the glass.
    bool Show = PixBitmapAllocated(*B) && D.Width() > 0 && D.Height() > 0 && Point.X >= D.Left &&
                Point.X < D.Right && Point.Y >= D.Top && Point.Y < D.Bottom;
    if (Show) {
        // The half aims at the middle of the screen pixel. With Left 10, a width of 500 and a
        // picture 1000 wide, pointer x 260 gives 250.5 * 1000 / 500 = 501.
        G.BX = (Point.X - D.Left + 0.5) * PixBitmapViewWidth(*B) / D.Width();
        G.BY = (Point.Y - D.Top + 0.5) * PixBitmapViewHeight(*B) / D.Height();
        if (!G.Options.bIgnoreRgn && Pix_BitmapHasRgn(B)) {
            int32_t X, Y;
            // BX and BY are in view coordinates, while the region is tested in stored ones; the
            // test takes the row before the column.
            PixViewToStored(*B, static_cast<int32_t>(G.BX), static_cast<int32_t>(G.BY), X, Y);
            Show = Pix_IsPtInBitmapRgn(B, Y, X);
        }
    }
    // Off the picture or outside its region the glass is only hidden; it stays registered, and a
    // later move can show it again.
    if (!Show) {
        ShowWindow(G.Window, SW_HIDE);
        return PIX_FAILURE;
    }
    TPoint Screen = Point;
    ClientToScreen(Wnd, Screen);
    const int32_t W = G.Options.nWidth, H = G.Options.nHeight;
    const TPoint At = G.Options.bCenter ? TPoint{Screen.X - W / 2, Screen.Y - H / 2}
                                        : TPoint{Screen.X + GlassImpl::PointerOffset, Screen.Y + GlassImpl::PointerOffset};
    // Near a screen edge the glass is pushed back into the work area, so it may then sit closer to
    // the pointer than the offset says.
    const TRect R = MoveIntoArea(TRect(At.X, At.Y, At.X + W, At.Y + H), NearestWorkArea(Screen));
    SetWindowPos(G.Window, HWND_TOPMOST, R.Left, R.Top, R.Width(), R.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(G.Window, nullptr, 0);
    // Paints now instead of waiting for the message queue, so the picture keeps up with the moving
    // window.
    UpdateWindow(G.Window);
    return PIX_SUCCESS;
}

int32_t Pix_MagGlassMouseLeave(HWND Wnd) {
    if (!Pix_WindowHasMagGlass(Wnd)) return PIX_ERROR_INV_PARAMETER;
    const HWND Glass = GlassImpl::Find(Wnd)->Window;
    // The glass shown under the pointer takes the pointer from its owner: that is no leave (its
    // own moves go on to the owner).
    TPoint Pointer;
    if (IsWindowVisible(Glass) && GetCursorPos(Pointer) && WindowFromPoint(Pointer) == Glass) return PIX_SUCCESS;
    ShowWindow(Glass, SW_HIDE);
    return PIX_SUCCESS;
}

HWND Pix_MagGlassWindow(HWND Wnd) { return Pix_WindowHasMagGlass(Wnd) ? GlassImpl::Find(Wnd)->Window : 0; }
