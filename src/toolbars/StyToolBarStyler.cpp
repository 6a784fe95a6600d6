/*
 * Holds the settings of a toolbar look and pushes each broadcast change to the registered
 * controls. Watched objects report through their OnChange and simple settings through their
 * writers; both end in Change, which passes the change code to every live receiver. The menu
 * styler in effect is the assigned one or the internal fallback, and Notification returns to the
 * fallback when the assigned one is freed. Controls read the settings back during UpdateStyle, so
 * a setting must be stored before its broadcast.
 */
#include "toolbars/StyToolBarStyler.h"

#include "styled/StyleIF.h"
#include "ui/GraphicsCanvas.h"
#include "ui/WinControl.h"

#include <vector>

using namespace StyToolBar;

TCustomStyToolBarStyler::TCustomStyToolBarStyler(TComponent* AOwner) : TComponent(AOwner) {
    Watch(FCaptionAppearance->OnChange, sckColors);
    Watch(FColor->OnChange, sckColors);
    Watch(FDockColor->OnChange, sckColors);
    // A TStyMenuStyler: its Assign takes any menu styler, a popup menu's internal one included.
    FInternalMenuStyler = new TStyMenuStyler(this);
    FInternalMenuStyler->SetName("InternalMenuStyler");
    FCurrentMenuStyler = FInternalMenuStyler;
    // ColorHot is not watched, so editing it broadcasts nothing by itself.
    FColorHot->SetColor(clNone);
    FColorHot->SetColorTo(clNone);
    Watch(FContainerAppearance->OnChange, sckContainer);
    Watch(FGlowButtonAppearance->OnChange, sckGlowButtons);
    Watch(FCompactGlowButtonAppearance->OnChange, sckGlowButtons);
    Watch(FPagerCaption->OnChange, sckPagerCaption);
    Watch(FTabAppearance->OnChange, sckPages);
    Watch(FPageAppearance->OnChange, sckPages);
    Watch(FGroupAppearance->OnChange, sckPages);
    Watch(FQATAppearance->OnChange, sckQuickAccess);
    FFont->SetName(SystemFontName());
    FCaptionFont->SetName(SystemFontName());
}

TCustomStyToolBarStyler::~TCustomStyToolBarStyler() = default;

// Replaces any handler already on the event. The captured styler owns the watched objects, so they
// do not outlive it.
void TCustomStyToolBarStyler::Watch(TNotifyEvent& Event, TStylerChangeKind Kind) {
    Event = [this, Kind](TObject*) { Change(Kind); };
}

void TCustomStyToolBarStyler::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TCustomStyToolBarStyler*>(Source);
    if (!S) return TComponent::Assign(Source);
    // Settings are copied into the menu styler in effect here, while the reference to it stays. A
    // source that uses only its internal menu styler passes on no menu settings.
    if (FCurrentMenuStyler && S->FStyMenuStyler) FCurrentMenuStyler->Assign(S->FStyMenuStyler);
    FColor->Assign(S->FColor.get());
    FDockColor->Assign(S->FDockColor.get());
    FBackGround->Assign(S->FBackGround.get());
    SetBackGroundTransparent(S->FBackGroundTransparent);
    SetBackGroundDisplay(S->FBackGroundDisplay);
    FFont->Assign(S->FFont.get());
    SetDragGripStyle(S->FDragGripStyle);
    FDragGripImage->Assign(S->FDragGripImage.get());
    FRightHandleImage->Assign(S->FRightHandleImage.get());
    SetFloatingWindowBorderColor(S->FFloatingWindowBorderColor);
    SetFloatingWindowBorderWidth(S->FFloatingWindowBorderWidth);
    FCaptionAppearance->Assign(S->FCaptionAppearance.get());
    SetButtonAppearance(S->FButtonAppearance.get());
}

void TCustomStyToolBarStyler::AddControl(TControl* Control) {
    // Stored as TComponent*, the type that Change casts back to and Notification removes by, so
    // the same pointer is compared everywhere.
    FControls.Add(static_cast<TComponent*>(Control));
    FreeNotification(Control);
}

void TCustomStyToolBarStyler::RemoveControl(TControl* Control) { FControls.Remove(static_cast<TComponent*>(Control)); }

void TCustomStyToolBarStyler::Change(TStylerChangeKind Kind) {
    // Receivers may register, unregister or free controls while they update: walk a copy and
    // call only those still registered and alive.
    std::vector<TComponent*> Snapshot;
    Snapshot.reserve(FControls.Count());
    for (int I = 0; I < FControls.Count(); ++I) Snapshot.push_back(static_cast<TComponent*>(FControls.Items(I)));
    // A control registered twice is in the copy twice and gets two calls.
    for (TComponent* Control : Snapshot) {
        // The list lookup must come first: a control freed during the broadcast has left the list,
        // and its pointer may no longer be followed.
        if (FControls.IndexOf(Control) < 0 || Control->HasState(csDestroying)) continue;
        if (!dynamic_cast<TCustomControl*>(Control)) continue;
        if (auto* Receiver = dynamic_cast<IStylerReceiver*>(Control)) Receiver->UpdateStyle(Kind);
    }
}

void TCustomStyToolBarStyler::SetStyMenuStyler(TCustomStyMenuStyler* Value) {
    FStyMenuStyler = Value;
    if (Value) FreeNotification(Value);
    // Set before the broadcast, because receivers read CurrentMenuStyler while they update.
    FCurrentMenuStyler = Value ? Value : FInternalMenuStyler;
    Change(sckMenuStyler);
}

void TCustomStyToolBarStyler::SetRoundedToolBar(bool Value) {
    FRoundedToolBar = Value;
    Change(sckColors);
}

void TCustomStyToolBarStyler::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // During its own destruction the styler neither switches menu stylers nor calls receivers.
    if (Operation != opRemove || HasState(csDestroying)) return;
    if (AComponent && AComponent == FStyMenuStyler) return SetStyMenuStyler(nullptr);
    // A freed control leaves the list however often it was registered.
    while (FControls.Remove(AComponent) >= 0) {
    }
}

void TCustomStyToolBarStyler::DrawBackGround(TCanvas* Canvas, int Width, int Height, const TRect& Area) const {
    TBitmap* Picture = FBackGround.get();
    // Also protects the tiling loops, which would never end with a step of 0.
    if (Picture->Empty()) return;
    const int W = Picture->Width(), H = Picture->Height();
    switch (FBackGroundDisplay) {
        case bdTile:
            // A picture 40 wide on a Width of 100 is drawn at 1, 41 and 81; the last column runs
            // past the right edge.
            for (int Y = 1; Y < Height - 2; Y += H)
                for (int X = 1; X < Width - 2; X += W) Canvas->Draw(X, Y, Picture);
            break;
        // A picture larger than the control gets a negative offset, so both sides are cut equally.
        case bdCenter: Canvas->Draw((Width - W) / 2, (Height - H) / 2, Picture); break;
        case bdStretch:
            Canvas->StretchDraw(TRect(Area.Left + 2, Area.Top + 2, Area.Right - 2, Area.Bottom - 2), Picture);
            break;
    }
}
