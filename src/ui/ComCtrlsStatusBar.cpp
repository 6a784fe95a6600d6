/*
 * Draws a status bar that holds either one simple text or a row of panels, with an optional size
 * grip. The bar owns the panel list and the list owns the panels; both refer back to the bar so
 * that a change can repaint it. Panel widths are stored as asked for, and PanelRect fits them to
 * the bar when Paint needs them.
 */
#include "ui/ComCtrlsStatusBar.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsCanvas.h"

#include <algorithm>

// ---- TStatusPanel ----

void TStatusPanel::Changed() { FBar.Invalidate(); }

void TStatusPanel::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    Changed();
}

void TStatusPanel::SetWidth(int Value) {
    FWidth = std::max(0, Value);
    Changed();
}

void TStatusPanel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    Changed();
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
    FBevel = Value;
    Changed();
}

int TStatusPanel::Index() const {
    const TStatusPanels& P = *FBar.Panels();
    for (int I = 0; I < P.Count(); ++I)
        if (P.Items(I) == this) return I;
    return -1;
}

// ---- TStatusPanels ----

TStatusPanel* TStatusPanels::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(SListIndexError, {Index});
    return FItems[static_cast<size_t>(Index)].get();
}

TStatusPanel* TStatusPanels::Add() {
    FItems.push_back(std::make_unique<TStatusPanel>(FBar));
    Changed();
    // The list keeps ownership. The pointer survives later additions, since the vector moves just
    // the owning pointers, but not Delete or Clear.
    return FItems.back().get();
}

void TStatusPanels::Delete(int Index) {
    // Called for its range check: it throws EListError before erase can be given an invalid
    // iterator.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TStatusPanels::Clear() {
    FItems.clear();
    Changed();
}

void TStatusPanels::EndUpdate() {
    // A surplus call at zero is ignored. With nested updates, the repaint waits for the outermost
    // one to end.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TStatusPanels::Changed() {
    // The count holds back repaints for changes to the list; a panel's own setters invalidate the
    // bar directly.
    if (FUpdateCount == 0) FBar.Invalidate();
}

// ---- TStatusBar ----

namespace ComCtrlsStatusBarImpl {
constexpr int GripSize = 16;
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), FPanels(std::make_unique<TStatusPanels>(*this)) {
    FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque;
    FColor = clBtnFace;
    FParentColor = false;
    FHeight = 19;
    FWidth = 200;
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool Value) {
    FSimplePanel = Value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& Value) {
    FSimpleText = Value;
    Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
    FSizeGrip = Value;
    Invalidate();
}

TRect TStatusBar::PanelRect(int Index) const {
    const TRect C = ClientRect();
    const int Right = C.Right - (FSizeGrip ? ComCtrlsStatusBarImpl::GripSize : 0);
    const int Last = FPanels->Count() - 1;
    // One pass finds both the left edge of panel Index and that of the last panel. In a bar 200
    // wide with a grip, Right is 184; widths 100, 80 and 60 put the last panel at min(180, 124) =
    // 124, so the second is cut to 100..124. Without panels, Items(Last) throws.
    int X = C.Left, LastLeft = C.Left;
    for (int I = 0; I < Last; ++I) {
        if (I == Index) X = LastLeft;
        LastLeft += FPanels->Items(I)->Width();
    }
    // The last panel (a clock, as a rule) keeps its whole width where the bar has room for it:
    // the panels before it give way.
    LastLeft = std::max(C.Left, std::min(LastLeft, Right - FPanels->Items(Last)->Width()));
    // The last panel also takes up spare room: widths 50 and 60 in that bar give it 50..184.
    if (Index == Last) return {LastLeft, C.Top + 2, std::max(LastLeft, Right), C.Bottom};
    const int W = FPanels->Items(Index)->Width();
    return {std::min(X, LastLeft), C.Top + 2, std::min(X + W, LastLeft), C.Bottom};
}

void TStatusBar::Paint() {
    TCanvas& C = *Canvas();
    const TRect Client = ClientRect();
    C.Brush()->SetColor(FColor);
    C.FillRect(Client);
    auto DrawPanel = [&](TRect R, const std::string& Text, TAlignment Align, TStatusPanelBevel Bevel) {
        if (Bevel != pbNone) {
            TRect Edge = R;
            DrawEdge(C.Handle(), &Edge, Bevel == pbLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
        TRect T{R.Left + 2, R.Top + 1, R.Right - 2, R.Bottom - 1};
        if (T.IsEmpty() || Text.empty()) return;
        const int TW = C.TextWidth(Text);
        int X = T.Left;
        // Text wider than the panel gets a start left of it: 60 pixels centred in 40 begin 10
        // before T.Left, and right-justified 20 before.
        if (Align == taCenter) X = T.Left + (T.Width() - TW) / 2;
        else if (Align == taRightJustify) X = T.Right - TW;
        C.Brush()->SetStyle(bsClear);
        C.TextRect(T, X, T.Top + (T.Height() - C.TextHeight(Text)) / 2, Text);
        C.Brush()->SetStyle(bsSolid);
    };
    if (FSimplePanel) {
        // The panels are kept but not drawn in this mode; the text gets the full width short of
        // the grip.
        DrawPanel({Client.Left, Client.Top + 2, Client.Right - (FSizeGrip ? ComCtrlsStatusBarImpl::GripSize : 0), Client.Bottom},
                  FSimpleText, taLeftJustify, pbNone);
    } else {
        for (int I = 0; I < FPanels->Count(); ++I) {
            const TStatusPanel* P = FPanels->Items(I);
            DrawPanel(PanelRect(I), P->Text(), P->Alignment(), P->Bevel());
        }
    }
    if (FSizeGrip) {
        TRect G{Client.Right - ComCtrlsStatusBarImpl::GripSize, Client.Bottom - ComCtrlsStatusBarImpl::GripSize, Client.Right,
                Client.Bottom};
        DrawFrameControl(C.Handle(), &G, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
}
