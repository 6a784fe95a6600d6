/*
 * Keeps a link to one toolbar and spreads it to the children. Loaded finds the toolbar through the
 * parent, SetStyToolBar passes the link on, and UpdateChildStyles then hands down the toolbar's
 * styler, so the link has to come first. Glow buttons inserted later are hooked from Dispatch.
 * Paint reads the link afresh on each repaint to choose between the styler's frame look and the
 * container's own, so a setter for the frame only has to store its value and invalidate.
 */
#include "toolbars/StyToolBarContainer.h"

#include "platform/win/Gdi.h"
#include "styled/StyGlowButton.h"
#include "styled/StyHintInfo.h"
#include "toolbars/StyGradientBackground.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Graphics.h"

TStyToolBarContainer::TStyToolBarContainer(TComponent* AOwner)
    : TCustomControl(AOwner), FColor(std::make_unique<TGradientBackground>()),
      FOfficeHint(std::make_unique<TStyHintInfo>()) {
    // Not opaque, because Paint starts from the parent's pixels and lets them show through.
    FControlStyle = (FControlStyle | csAcceptsControls) & ~csOpaque;
    SetDoubleBuffered(true);
    FColor->OnChange = [this](TObject*) { ColorChanged(); };
}

TStyToolBarContainer::~TStyToolBarContainer() = default;

void TStyToolBarContainer::ColorChanged() {
    // The base setter is called by its qualified name, since this class's SetColor takes a
    // gradient object and hides it.
    TControl::SetColor(FColor->Color());
    Invalidate();
}

void TStyToolBarContainer::SetCaption(const std::string& Value) {
    FCaption = Value;
    Invalidate();
}

void TStyToolBarContainer::SetColor(TGradientBackground* Value) {
    FColor->Assign(Value);
    Invalidate();
}

void TStyToolBarContainer::SetOfficeHint(TStyHintInfo* Value) { FOfficeHint->Assign(Value); }

void TStyToolBarContainer::SetLineColor(TColor Value) {
    FLineColor = Value;
    Invalidate();
}

void TStyToolBarContainer::SetLine3D(bool Value) {
    FLine3D = Value;
    Invalidate();
}

void TStyToolBarContainer::SetParentStyler(bool Value) {
    FParentStyler = Value;
    Invalidate();
}

void TStyToolBarContainer::SetStyToolBar(TStyCustomToolBar* ToolBar) {
    if (ToolBar == FStyToolBar) return;
    FStyToolBar = ToolBar;
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        // The link is written straight into the field. The child's own SetStyToolBar would make
        // the toolbar its parent and so take it out of the container.
        if (auto* Item = dynamic_cast<TStyCustomToolBarControl*>(C)) Item->FStyToolBar = ToolBar;
        if (ToolBar) HookNavigation(C);
    }
    Invalidate();
}

void TStyToolBarContainer::HookNavigation(TControl* Control) {
    auto* Glow = dynamic_cast<TStyCustomGlowButton*>(Control);
    if (!Glow) return;
    // The handler captures the toolbar pointer, not the container, so a change of toolbar reaches
    // a button only by hooking it again, which SetStyToolBar does for a non-null toolbar.
    TStyCustomToolBar* ToolBar = FStyToolBar;
    Glow->InternalKeyDown = [ToolBar](TObject* Sender, WORD& Key, TShiftState Shift) {
        ToolBar->NavigationKeyDown(Sender, Key, Shift);
    };
}

void TStyToolBarContainer::Loaded() {
    TCustomControl::Loaded();
    // Loaded as a toolbar's child: the container belongs to that toolbar.
    if (auto* ToolBar = dynamic_cast<TStyToolBar*>(Parent())) SetStyToolBar(ToolBar);
    UpdateChildStyles();
    Invalidate();
}

void TStyToolBarContainer::UpdateChildStyles() {
    if (!FStyToolBar || !FStyToolBar->CurrentStyler()) return;
    for (int I = 0; I < ControlCount(); ++I) PassStyling(FStyToolBar->CurrentStyler(), Controls(I));
}

void TStyToolBarContainer::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case CM_CONTROLCHANGE:
            TCustomControl::Dispatch(Message);
            // A nonzero LParam means the control in WParam was inserted; a removal needs no hook.
            if (Message.LParam && FStyToolBar) HookNavigation(reinterpret_cast<TControl*>(Message.WParam));
            break;
        case CM_MOUSEENTER:
            TCustomControl::Dispatch(Message);
            Invalidate();
            break;
        case WM_ERASEBKGND:
            Message.Result = 1;
            TCustomControl::Dispatch(Message);
            break;
        default: TCustomControl::Dispatch(Message);
    }
}

void TStyToolBarContainer::Paint() {
    TCanvas* C = Canvas();
    const TRect Client = ClientRect();
    // The parent's pixels beneath the container, placed once: the copy is the client's size.
    {
        auto Back = std::make_unique<TBitmap>();
        Back->SetSize(Client.Width(), Client.Height());
        DrawParentBackground(this, Back->Canvas()->Handle());
        C->Draw(0, 0, Back.get());
    }
    // Local copies, so the styler's look never overwrites the container's own properties and they
    // apply again once ParentStyler is off.
    bool Line3D = FLine3D;
    TColor LineColor = FLineColor;
    if (FStyToolBar && FParentStyler && FStyToolBar->CurrentStyler()) {
        const TContainerAppearance* A = FStyToolBar->CurrentStyler()->ContainerAppearance();
        Line3D = A->Line3D();
        LineColor = A->LineColor();
    }
    if (LineColor == clNone) return;
    const int L = Client.Left, T = Client.Top, R = Client.Right, B = Client.Bottom, M = FMargin;
    C->Brush()->SetStyle(bsClear);
    int TextRight = -1;
    if (!FCaption.empty()) {
        C->Font()->SetColor(clBlack);
        TRect TR = Client;
        TR.Left = L + 10;
        DrawText(C->Handle(), FCaption, &TR, DT_SINGLELINE);
        // DT_CALCRECT draws nothing: it shrinks TR to the text, so that TR.Right is where the
        // caption ends. Without a caption TextRight stays -1 and the top line has no gap.
        DrawText(C->Handle(), FCaption, &TR, DT_SINGLELINE | DT_CALCRECT);
        TextRight = TR.Right;
    }
    const int Y0 = T + M + 2;
    auto Line = [C](int X1, int Y1, int X2, int Y2) {
        C->MoveTo(X1, Y1);
        C->LineTo(X2, Y2);
    };
    auto TopLine = [&](int Y) {
        if (TextRight < 0) {
            Line(L, Y, R - M, Y);
            return;
        }
        // The line leaves a gap for the caption. With L = 0 and a text 40 pixels wide, TR runs
        // from 10 to 50, so the pieces go from 0 to 9 and from 51 to the right edge.
        Line(L, Y, L + 9, Y);
        Line(TextRight + 1, Y, R - M, Y);
    };
    C->Pen()->SetColor(LineColor);
    TopLine(Y0);
    if (Line3D) {
        C->Pen()->SetColor(clWhite);
        TopLine(Y0 + 1);
    }
    C->Pen()->SetColor(LineColor);
    Line(L, Y0, L, B - M);
    Line(L, B - M, R - M, B - M);
    Line(R - M, B - M, R - M, Y0);
    // The white lines lie one pixel right of and below the coloured ones, which gives the etched
    // look. With FMargin at 2 the outer ones fall on R - 1 and B - 1, the last column and row of
    // the client area.
    if (Line3D) {
        C->Pen()->SetColor(clWhite);
        Line(L + 1, Y0 + 1, L + 1, B - M);
        Line(L + 1, B - M + 1, R - M + 1, B - M + 1);
        Line(R - M + 1, B - M + 1, R - M + 1, Y0);
    }
}
