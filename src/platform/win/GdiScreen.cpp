// The screen DC: the program's own windows composed from their surfaces, for reading.
#include "platform/win/GdiInternal.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include <QPainter>

#include <algorithm>

namespace GdiScreenImpl {

// Draws Wnd's client surface at its screen position within Clip (screen coordinates), then its
// visible children over it, the bottom one first.
void ComposeWindow(QPainter& Painter, HWND Wnd, const QRegion& Clip) {
    TRect Client;
    if (!GetClientRect(Wnd, Client)) return;
    TPoint Origin(0, 0);
    ClientToScreen(Wnd, Origin);
    // A child receives this area as its Clip, so it can't show outside its parent's client area.
    const QRegion Area = Clip & QRect(Origin.X, Origin.Y, Client.Width(), Client.Height());
    if (Area.isEmpty()) return;
    // A window without a surface draws nothing itself, but its children are still composed below.
    if (const QImage* Surface = GetWindowSurface(Wnd); Surface && !Surface->isNull()) {
        Painter.setClipRegion(Area);
        Painter.drawImage(Origin.X, Origin.Y, *Surface);
    }
    const std::vector<HWND> Children = GetChildWindows(Wnd);
    for (auto It = Children.rbegin(); It != Children.rend(); ++It)
        if (IsWindowVisible(*It)) ComposeWindow(Painter, *It, Area);
}

}  // namespace GdiScreenImpl

namespace GdiImpl {

void ComposeScreen(QImage& Screen) {
    Screen.fill(QColor::fromRgb(PixelOf(GetSysColor(COLOR_DESKTOP))));
    QPainter Painter(&Screen);
    // Source mode replaces pixels instead of blending them, so alpha values in a surface don't let
    // lower windows shine through.
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRegion Whole(Screen.rect());
    const std::vector<HWND> Windows = GetTopLevelWindows();
    for (auto It = Windows.rbegin(); It != Windows.rend(); ++It)
        if (IsWindowVisible(*It)) GdiScreenImpl::ComposeWindow(Painter, *It, Whole);
}

}  // namespace GdiImpl

using namespace GdiImpl;

HDC CreateScreenDC() {
    TGuard G(Mutex());
    // At least 1×1, since a QImage with a zero side would be null.
    auto Screen = std::make_unique<QImage>(std::max(1, GetSystemMetrics(SM_CXSCREEN)),
                                           std::max(1, GetSystemMetrics(SM_CYSCREEN)), QImage::Format_RGB32);
    const HDC DC = NewImageDC(TDCKind::Screen, Screen.get(), {0, 0}, nullptr);
    // The DC was given the raw pointer above. Moving the unique_ptr leaves the image at the same
    // address, and from here the DC owns it.
    FindDC(DC)->Owned = std::move(Screen);
    return DC;
}

HDC CreateDC(std::string_view Driver) {
    constexpr std::string_view Display = "DISPLAY";
    // The lengths must be compared first: std::equal reads as many characters of Display as Driver
    // has.
    const bool IsDisplay = Driver.size() == Display.size() &&
                           std::equal(Driver.begin(), Driver.end(), Display.begin(), [](char A, char B) {
                               // Just Driver is folded to upper case, and only for ASCII letters,
                               // so "display" matches too.
                               return (A >= 'a' && A <= 'z' ? static_cast<char>(A - 'a' + 'A') : A) == B;
                           });
    return IsDisplay ? CreateScreenDC() : 0;
}

bool IsScreenDC(HDC DC) {
    TGuard G(Mutex());
    const TDC* D = FindDC(DC);
    return D && D->Kind == TDCKind::Screen;
}
