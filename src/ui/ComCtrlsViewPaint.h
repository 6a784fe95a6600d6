// Custom-draw plumbing shared by the tree and list views (Qt side): a drawing surface whose
// device context uses the view's client coordinates and is laid onto the view's painter, and
// conversions between the notification record's colours, font and state and Qt's.
#pragma once

#include "platform/win/Gdi.h"
#include "ui/ComCtrlsCustomDraw.h"
#include "ui/Events.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QRect>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>

class TCustomImageList;
class TWinControl;

namespace ComCtrlsPaint {

// An image as large as ClientRect with a DC over it; drawing at client coordinates in the DC
// lands at the matching place of the image. Lay it onto the view with PaintOn. Most stages draw
// nothing: the image then takes no memory and PaintOn draws nothing.
class TDrawSurface {
public:
    explicit TDrawSurface(const QRect& ClientRect);
    ~TDrawSurface();
    TDrawSurface(const TDrawSurface&) = delete;
    TDrawSurface& operator=(const TDrawSurface&) = delete;
    HDC DC() const { return FDC; }
    // Draws what was painted, with its top-left at At (the painter's coordinates).
    void PaintOn(QPainter& Painter, QPoint At) const;

private:
    QImage FImage;
    HDC FDC = 0;
};

QColor ToQColor(COLORREF C);
COLORREF FromQColor(const QColor& C);
// The font selected into DC as a Qt font.
QFont FontOfDC(HDC DC);
// CDIS_* bits of an item being drawn.
UINT ItemState(const QStyleOptionViewItem& Option);
// The viewport's offset inside the view (client coordinates = viewport coordinates + offset).
QPoint ViewportOffset(const QWidget* View);
// The mouse button a view's item drag is made with: the right one when only it is down.
TMouseButton DragButton();
// While Control runs the framework's drag (TControl::BeginDrag), the mouse events its view gets
// are the drag's: passes them to the control as its window's mouse messages and returns true.
bool PassDragMouse(TWinControl& Control, const QWidget* View, const QMouseEvent& Event);
// An item icon from an image list: the image, its overlay slot, cut (ghosted) and selected.
QImage ItemIcon(const TCustomImageList* Images, int Index, int Overlay, bool Cut, bool Selected);
// The icon and the state image side by side (either may be null).
QImage JoinStateIcon(const QImage& State, const QImage& Icon);

// Sends the control WM_CONTEXTMENU for a context-menu request: at the screen point for the
// mouse, with position -1 for the keyboard.
void SendContextMenu(TWinControl& Control, bool Mouse, QPoint Screen);

// The control stages around a view's own painting: pre-paint (what the handler draws lies
// under the items; CDRF_SKIPDEFAULT leaves out the view's drawing), DefaultPaint, and
// post-paint when asked for. Returns the pre-paint answer (CDRF_NOTIFYITEMDRAW: item stages).
template <class TRecord, class FNotify, class FDefault>
LRESULT PaintControlStages(QWidget* Viewport, QPoint Offset, HWND Wnd, FNotify Notify,
                           FDefault DefaultPaint) {
    const QRect Client(Offset, Viewport->size());
    TRecord Info;
    Info.nmcd.hdr.hwndFrom = Wnd;
    Info.nmcd.hdr.code = NM_CUSTOMDRAW;
    Info.nmcd.rc = TRect{Client.left(), Client.top(), Client.right() + 1, Client.bottom() + 1};
    LRESULT Answer;
    {
        TDrawSurface Pre(Client);
        Info.nmcd.dwDrawStage = CDDS_PREPAINT;
        Info.nmcd.hdc = Pre.DC();
        Answer = Notify(Info);
        QPainter P(Viewport);
        Pre.PaintOn(P, QPoint(0, 0));
    }
    if (!(Answer & CDRF_SKIPDEFAULT)) DefaultPaint();
    if (Answer & CDRF_NOTIFYPOSTPAINT) {
        TDrawSurface Post(Client);
        Info.nmcd.dwDrawStage = CDDS_POSTPAINT;
        Info.nmcd.hdc = Post.DC();
        Notify(Info);
        QPainter P(Viewport);
        Post.PaintOn(P, QPoint(0, 0));
    }
    return Answer;
}

// The item stages of one item (or sub-item with StageBits CDDS_SUBITEM) covering Area (the
// painter's coordinates; Offset turns them into client coordinates): pre-paint, the default
// drawing with the colours and font the handler chose (unless it answered CDRF_SKIPDEFAULT),
// and post-paint when asked for and WithPostPaint. Info's item fields are filled by the caller.
// Returns the pre-paint answer.
template <class TRecord, class FNotify, class FDefault>
LRESULT PaintItemStages(QPainter& Painter, const QStyleOptionViewItem& Option, const QRect& Area,
                        QPoint Offset, TRecord& Info, DWORD StageBits, FNotify Notify, FDefault DefaultPaint,
                        bool WithPostPaint) {
    const QRect Client = Area.translated(Offset);
    const bool Sel = (Option.state & QStyle::State_Selected) != 0;
    const QPalette::ColorGroup Group =
        (Option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const COLORREF Text =
        FromQColor(Option.palette.color(Group, Sel ? QPalette::HighlightedText : QPalette::Text));
    const COLORREF Back = FromQColor(Option.palette.color(Group, Sel ? QPalette::Highlight : QPalette::Base));
    Info.nmcd.hdr.code = NM_CUSTOMDRAW;
    Info.nmcd.rc = TRect{Client.left(), Client.top(), Client.right() + 1, Client.bottom() + 1};
    Info.nmcd.uItemState = ItemState(Option);
    Info.clrText = Text;
    Info.clrTextBk = Back;
    LRESULT Answer;
    QFont NewFont;
    {
        TDrawSurface Pre(Client);
        Info.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | StageBits;
        Info.nmcd.hdc = Pre.DC();
        SetTextColor(Pre.DC(), Text);
        SetBkColor(Pre.DC(), Back);
        Answer = Notify(Info);
        if (Answer & CDRF_NEWFONT) NewFont = FontOfDC(Pre.DC());
        Pre.PaintOn(Painter, Area.topLeft());
    }
    if (!(Answer & CDRF_SKIPDEFAULT)) {
        QStyleOptionViewItem Opt = Option;
        if (Info.clrText != Text) {
            Opt.palette.setColor(QPalette::Text, ToQColor(Info.clrText));
            Opt.palette.setColor(QPalette::HighlightedText, ToQColor(Info.clrText));
        }
        if (Info.clrTextBk != Back && !Sel) Opt.backgroundBrush = ToQColor(Info.clrTextBk);
        if (Answer & CDRF_NEWFONT) {
            Opt.font = NewFont;
            Opt.fontMetrics = QFontMetrics(NewFont);
        }
        DefaultPaint(Opt, Answer);
    }
    if (WithPostPaint && (Answer & CDRF_NOTIFYPOSTPAINT)) {
        TDrawSurface Post(Client);
        Info.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT | StageBits;
        Info.nmcd.hdc = Post.DC();
        Notify(Info);
        Post.PaintOn(Painter, Area.topLeft());
    }
    return Answer;
}

} // namespace ComCtrlsPaint
