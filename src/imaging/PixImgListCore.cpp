// TPixImgList: construction, error reporting, the property writers and the window's messages.
#include "imaging/PixImgList.h"

#include "imaging/PixDropSite.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/win/WindowScrollBars.h"
#include "ui/GraphicsObjects.h"

TPixImgList::TPixImgList(TComponent* AOwner)
    : TCustomControl(AOwner), FItem(new TPixImageListItem(this)), FDropSite(std::make_unique<TPixDropSite>(*this)) {
    FTabStop = true;
    SetBounds(FLeft, FTop, 150, 150);
}

TPixImgList::~TPixImgList() {
    // The drop target holds a pointer to this control and its drops append to FItems, so it is
    // revoked before the items' bitmaps are freed.
    FDropSite.reset();
    // TEntry has no destructor that frees its bitmap, so the list releases each copy it owns here.
    for (TEntry& E : FItems) Pix_FreeBitmap(&E.Bitmap);
}

// The code is stored before the throw, so LastError still tells it after the exception is caught.
// With EnableMethodErrors off the same code is simply returned, and passing PIX_SUCCESS clears an
// earlier failure.
int32_t TPixImgList::ReportError(const std::string& Operation, int32_t Code) {
    FLastError = Code;
    if (Code != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixImgListError(PixErrorMessage(PixErrorFormat, Name(), Code, Operation));
    return Code;
}

// ---- Window ----------------------------------------------------------------------------------

void TPixImgList::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Runs after the base class has filled in Params, so the border bit is set or cleared on top
    // of its style.
    if (FBorderStyle == bsSingle) Params.Style |= WS_BORDER;
    else Params.Style &= ~WS_BORDER;
}

void TPixImgList::CreateWnd() {
    TCustomControl::CreateWnd();
    // Dragging may have been switched on before there was a window, when the target could not be
    // registered; this does it now, and again for each window made later.
    FDropSite->WindowCreated();
    ItemOptionsChanged();
}

void TPixImgList::Resize() {
    Relayout();
    TCustomControl::Resize();
}

void TPixImgList::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_SIZE:
            // The client area also changes when the scroll bar comes and goes.
            TCustomControl::Dispatch(Message);
            Relayout();
            return;
        case WM_HSCROLL:
        case WM_VSCROLL:
            // Only the bar of the scrolling direction moves the items.
            if ((Message.Msg == WM_VSCROLL) == FGrid.Vertical()) ScrollMessage(LOWORD(Message.WParam), HIWORD(Message.WParam));
            // OnScroll fires for a message from either bar, even one that did not move the items,
            // but not while designing.
            if (!HasState(csDesigning) && OnScroll) OnScroll(this);
            return;
        // A result of 1 tells the system the background is already erased, so it is not filled
        // before Paint, which would flicker.
        case WM_ERASEBKGND: Message.Result = 1; return;
        case CM_FONTCHANGED:
            TCustomControl::Dispatch(Message);
            // The caption band is measured from the font, so a new font changes the height of the
            // cells.
            ItemOptionsChanged();
            return;
        default: TCustomControl::Dispatch(Message);
    }
}

void TPixImgList::ItemOptionsChanged() {
    // The caption band holds one line of the control's font.
    FCaptionHeight = 0;
    if (FDisplayItemText) {
        // A memory device context needs no window, so the font can be measured before the control
        // has one.
        const TMemoryDCOwner DC(CreateCompatibleDC(0));
        const TObjectSelection FontSelected(DC, Font()->Handle());
        TEXTMETRIC Metrics;
        GetTextMetrics(DC, &Metrics);
        // Two pixels are added to the line: a font 13 pixels high gives a band of 15. With
        // captions hidden the height stays 0.
        FCaptionHeight = Metrics.tmHeight + 2;
    }
    Relayout();
    Invalidate();
}

// ---- Property writers ------------------------------------------------------------------------

bool TPixImgList::InRange(const std::string& Property, int32_t Value, int32_t Max) {
    if (Value >= 0 && Value <= Max) return true;
    ReportInvalid(Property);
    return false;
}

int32_t TPixImgList::AllowSelection() {
    // Reading the property counts as a successful operation and overwrites the last error, so
    // LastError has to be read before such getters are called. The getters below that set
    // FLastError do the same.
    FLastError = PIX_SUCCESS;
    return FAllowSelection;
}

void TPixImgList::SetAllowSelection(int32_t Value) {
    if (!InRange("AllowSelection", Value, 2)) return;
    FAllowSelection = Value;
    // A narrower mode must not leave a selection it does not allow: 0 passes -1, which is no
    // item's index, and 1 passes the current item when several were selected.
    if (Value == 0) SelectOnly(-1);
    else if (Value == 1 && SelectedCount() > 1) SelectOnly(FCurrent);
    FLastError = PIX_SUCCESS;
    Invalidate();
}

void TPixImgList::SetBackColor(TColor Value) {
    FBackColor = Value;
    ReportError("BackColor", PIX_SUCCESS);
    Invalidate();
}

void TPixImgList::SetBorderColor(TColor Value) {
    FBorderColor = Value;
    Invalidate();
}

void TPixImgList::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    // Without a window the stored field is enough, since CreateParams reads it when the window is
    // made.
    if (!HandleAllocated()) return;
    const intptr_t Style = GetWindowLong(Handle(), GWL_STYLE);
    SetWindowLong(Handle(), GWL_STYLE, Value == bsSingle ? Style | WS_BORDER : Style & ~WS_BORDER);
}

TBitonalScaling TPixImgList::BitonalScaling() {
    FLastError = PIX_SUCCESS;
    return static_cast<TBitonalScaling>(FBitonalMode);
}

void TPixImgList::SetBitonalScaling(TBitonalScaling Value) {
    FBitonalMode = Value;
    Invalidate();
}

bool TPixImgList::DisplayItemText() {
    FLastError = PIX_SUCCESS;
    return FDisplayItemText;
}

void TPixImgList::SetDisplayItemText(bool Value) {
    FDisplayItemText = Value;
    // The caption band appears or goes, so the cells need a new layout and not only a repaint.
    ItemOptionsChanged();
    FLastError = PIX_SUCCESS;
}

void TPixImgList::SetForeColor(TColor Value) {
    FForeColor = Value;
    ItemOptionsChanged();
    FLastError = PIX_SUCCESS;
}

void TPixImgList::SetItemBackgroundColor(TColor Value) {
    FItemBackgroundColor = Value;
    ItemOptionsChanged();
}

int32_t TPixImgList::ItemHeight() {
    FLastError = PIX_SUCCESS;
    return FGrid.ItemHeight;
}

int32_t TPixImgList::ItemWidth() {
    FLastError = PIX_SUCCESS;
    return FGrid.ItemWidth;
}

int32_t TPixImgList::ItemHorizontalSpacing() {
    FLastError = PIX_SUCCESS;
    return FGrid.HorzSpacing;
}

int32_t TPixImgList::ItemVerticalSpacing() {
    FLastError = PIX_SUCCESS;
    return FGrid.VertSpacing;
}

// Field refers to a member of FGrid and is written only once Value has passed. Unlike InRange this
// sets the last error directly and so never raises: with a Least of 10, a value of 9 stores -13
// and keeps the old size, while 10 is taken and laid out at once.
bool TPixImgList::StoreItemOption(int32_t& Field, int32_t Value, int32_t Least) {
    if (Value < Least) {
        FLastError = PIX_ERROR_INV_PARAMETER;
        return false;
    }
    Field = Value;
    ItemOptionsChanged();
    return true;
}

void TPixImgList::SetItemHeight(int32_t Value) {
    if (StoreItemOption(FGrid.ItemHeight, Value, 10)) FLastError = PIX_SUCCESS;
}

void TPixImgList::SetItemWidth(int32_t Value) { StoreItemOption(FGrid.ItemWidth, Value, 10); }

void TPixImgList::SetItemHorizontalSpacing(int32_t Value) {
    if (StoreItemOption(FGrid.HorzSpacing, Value, 1)) FLastError = PIX_SUCCESS;
}

void TPixImgList::SetItemVerticalSpacing(int32_t Value) {
    if (StoreItemOption(FGrid.VertSpacing, Value, 1)) FLastError = PIX_SUCCESS;
}

TPaintDither TPixImgList::PaintDither() {
    FLastError = PIX_SUCCESS;
    // The mode is kept as a number: 1 reads as ordered and anything else as diffusion, matching
    // what SetPaintDither stores.
    return FDitherMode == 1 ? pdOrdered : pdDiffusion;
}

void TPixImgList::SetPaintDither(TPaintDither Value) {
    FDitherMode = Value == pdOrdered ? 1 : 0;
    FLastError = PIX_SUCCESS;
    Invalidate();
}

void TPixImgList::SetPaintScaling(TPaintScaling Value) {
    FPaintScaling = Value;
    FLastError = PIX_SUCCESS;
    Invalidate();
}

int32_t TPixImgList::ScrollStyle() {
    FLastError = PIX_SUCCESS;
    return FGrid.ScrollStyle;
}

void TPixImgList::SetScrollStyle(int32_t Value) {
    if (!InRange("ScrollStyle", Value, 1)) return;
    FGrid.ScrollStyle = Value;
    // The old position counted pixels along the other direction and means nothing in the new one,
    // so scrolling starts again at the beginning.
    FScrollPos = 0;
    // Hides the bar of the direction that no longer scrolls: style 0 moves rows down and so drops
    // the horizontal bar, style 1 the vertical one.
    if (HandleAllocated()) ShowScrollBar(Handle(), Value == 0 ? SB_HORZ : SB_VERT, false);
    // The layout follows the new style and position, so both are stored before it runs.
    Relayout();
    FLastError = PIX_SUCCESS;
    Invalidate();
}

void TPixImgList::SetSelectionColor(TColor Value) {
    FSelectionColor = Value;
    FLastError = PIX_SUCCESS;
    Invalidate();
}

int32_t TPixImgList::SelectionStyle() {
    FLastError = PIX_SUCCESS;
    return FSelectionStyle;
}

void TPixImgList::SetSelectionStyle(int32_t Value) {
    if (!InRange("SelectionStyle", Value, 2)) return;
    FSelectionStyle = Value;
    FLastError = PIX_SUCCESS;
    Invalidate();
}

void TPixImgList::SetOwnerDrawItems(bool Value) {
    FOwnerDrawItems = Value;
    // Who draws the items does not change the size of the cells, so a repaint is enough.
    Invalidate();
}
