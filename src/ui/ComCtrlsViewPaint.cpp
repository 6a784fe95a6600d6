/*
 * Bridges Win32-style custom drawing and window messages to Qt views. A drawing stage paints
 * through a device context into an off-screen image, which is then laid onto the view's painter,
 * while small helpers translate colours, fonts and item state between the two sides. Drag and
 * context-menu input goes the other way, as messages performed on the control once it has a
 * handle. Only the surface holds state: its image and the context over it.
 */
#include "ui/ComCtrlsViewPaint.h"

#include <QGuiApplication>

#include "platform/win/Gdi.h"
#include "platform/win/SurfaceMemory.h"
#include "ui/ImgList.h"
#include "ui/WinControl.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstdlib>

namespace ComCtrlsPaint {

// Each side is at least 1 pixel, so an empty rectangle still gets a valid image.
TDrawSurface::TDrawSurface(const QRect& ClientRect)
    : FImage(NewClearImage(std::max(1, ClientRect.width()), std::max(1, ClientRect.height()),
                           QImage::Format_ARGB32_Premultiplied)) {
    // The negated origin maps client to image coordinates: with ClientRect at (10, 20), client
    // point (10, 20) lands on pixel (0, 0).
    FDC = CreateImageDC(&FImage, TPoint{-ClientRect.left(), -ClientRect.top()});
}

TDrawSurface::~TDrawSurface() {
    // Runs before FImage is destroyed, so the context never outlives the pixels it draws on.
    if (FDC) DeleteDC(FDC);
}

void TDrawSurface::PaintOn(QPainter& Painter, QPoint At) const {
    if (DCDrawnOn(FDC)) Painter.drawImage(At, FImage);
}

QColor ToQColor(COLORREF C) {
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

COLORREF FromQColor(const QColor& C) {
    return RGB(static_cast<BYTE>(C.red()), static_cast<BYTE>(C.green()), static_cast<BYTE>(C.blue()));
}

QFont FontOfDC(HDC DC) {
    LOGFONT LF;
    QFont F;
    if (!GetObject(GetCurrentObject(DC, OBJ_FONT), sizeof(LF), &LF)) return F;
    F.setFamily(QString::fromUtf8(MapFaceName(LF.lfFaceName).c_str()));
    // The sign is dropped, so -13 and 13 both give 13 pixels; 0 keeps Qt's default size.
    if (LF.lfHeight != 0) F.setPixelSize(std::abs(LF.lfHeight));
    F.setBold(LF.lfWeight >= 600);
    F.setItalic(LF.lfItalic != 0);
    F.setUnderline(LF.lfUnderline != 0);
    F.setStrikeOut(LF.lfStrikeOut != 0);
    return F;
}

UINT ItemState(const QStyleOptionViewItem& Option) {
    UINT S = 0;
    if (Option.state & QStyle::State_Selected) S |= CDIS_SELECTED;
    if (Option.state & QStyle::State_HasFocus) S |= CDIS_FOCUS;
    if (Option.state & QStyle::State_MouseOver) S |= CDIS_HOT;
    if (!(Option.state & QStyle::State_Enabled)) S |= CDIS_DISABLED;
    if (Option.checkState == Qt::Checked) S |= CDIS_CHECKED;
    return S;
}

QPoint ViewportOffset(const QWidget* View) {
    const auto* Area = qobject_cast<const QAbstractScrollArea*>(View);
    return Area ? Area->viewport()->pos() : QPoint();
}

TMouseButton DragButton() {
    // Equality, not a bit test: with both buttons down the answer is mbLeft.
    return QGuiApplication::mouseButtons() == Qt::RightButton ? mbRight : mbLeft;
}

bool PassDragMouse(TWinControl& Control, const QWidget* View, const QMouseEvent& Event) {
    if (!Control.Dragging() || !Control.HandleAllocated()) return false;
    // Stays 0 for a left press or a right release, which are swallowed below; a right double-click
    // counts as a press.
    UINT Msg = 0;
    if (Event.type() == QEvent::MouseMove)
        Msg = WM_MOUSEMOVE;
    else if (Event.type() == QEvent::MouseButtonRelease && Event.button() == Qt::LeftButton)
        Msg = WM_LBUTTONUP;
    else if (Event.type() != QEvent::MouseButtonRelease && Event.button() == Qt::RightButton)
        Msg = WM_RBUTTONDOWN;
    if (Msg == 0) return true; // the drag has no use for it
    const QPoint Client = Event.position().toPoint() + ViewportOffset(View);
    const WPARAM Keys = (Event.buttons() & Qt::LeftButton ? MK_LBUTTON : 0) |
                        (Event.buttons() & Qt::RightButton ? MK_RBUTTON : 0) |
                        (Event.modifiers() & Qt::ShiftModifier ? MK_SHIFT : 0) |
                        (Event.modifiers() & Qt::ControlModifier ? MK_CONTROL : 0);
    // The WORD casts keep the low 16 bits, so a negative coordinate survives: -5 travels as
    // 0xFFFB.
    Control.Perform(Msg, Keys, MAKELPARAM(static_cast<WORD>(Client.x()), static_cast<WORD>(Client.y())));
    return true;
}

QImage ItemIcon(const TCustomImageList* Images, int Index, int Overlay, bool Cut, bool Selected) {
    if (!Images) return {};
    return Images->Composed(Index, Overlay, Selected ? dsSelected : dsNormal, Cut, true);
}

QImage JoinStateIcon(const QImage& State, const QImage& Icon) {
    if (State.isNull()) return Icon;
    if (Icon.isNull()) return State;
    QImage Out(State.width() + Icon.width(), std::max(State.height(), Icon.height()),
               QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and images of unequal height leave a strip uncovered:
    // 16x16 beside 32x32 makes 48x32.
    Out.fill(Qt::transparent);
    QPainter P(&Out);
    P.drawImage(0, 0, State);
    P.drawImage(State.width(), 0, Icon);
    return Out;
}

void SendContextMenu(TWinControl& Control, bool Mouse, QPoint Screen) {
    if (!Control.HandleAllocated()) return;
    const LPARAM Pos = Mouse ? MAKELPARAM(static_cast<WORD>(Screen.x()), static_cast<WORD>(Screen.y())) : -1;
    Control.Perform(WM_CONTEXTMENU, static_cast<WPARAM>(Control.Handle()), Pos);
}

} // namespace ComCtrlsPaint
