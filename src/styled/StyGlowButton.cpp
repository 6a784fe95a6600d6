/*
 * Stores the glow button's settings, tracks its down and check state, and paints and measures it.
 * Setters that can change the needed size go through Remeasure, which under AutoSize repaints at
 * once so that Paint can compute new bounds. Paint settles FState, measures if asked, then draws
 * from the record PaintInputs builds. GetSizeForState feeds that same record to the same painter
 * in measuring mode, so size and drawing cannot drift apart. FDown and FState change together, and
 * the parent carries a group's presses from one button to the others.
 */
#include "styled/StyGlowButton.h"

#include "platform/win/Messages.h"
#include "ui/Form.h"
#include "rtl/StringList.h"
#include "ui/ImgList.h"
#include "ui/Menus.h"
#include "ui/Screen.h"
#include "ui/Timer.h"

namespace StyGlowButton {

TStyCustomGlowButton::TStyCustomGlowButton(TComponent* AOwner)
    : TCustomControl(AOwner),
      FAppearance(std::make_unique<TGlowButtonAppearance>()),
      FPicture(std::make_unique<TGDIPPicture>()),
      FHotPicture(std::make_unique<TGDIPPicture>()),
      FDisabledPicture(std::make_unique<TGDIPPicture>()),
      FOfficeHint(std::make_unique<TStyHintInfo>()),
      FNotes(std::make_unique<TStringList>()),
      FNotesFont(std::make_unique<TFont>()) {
    SetBounds(Left(), Top(), 100, 41);
    SetTabStop(true);
    SetParentFont(true);
    FAppearance->OnChange = [this](TObject*) { Invalidate(); };
    // Another normal or disabled picture can change the size the button needs, so Invalidate alone
    // would not do under AutoSize.
    for (TGDIPPicture* P : {FPicture.get(), FDisabledPicture.get()}) P->OnChange = [this](TObject*) { Remeasure(); };
    FNotesFont->SetName("Tahoma");
    FNotesFont->SetSize(8);
    FNotes->OnChange = [this](TObject*) { Invalidate(); };
    FNotesFont->OnChange = [this](TObject*) { Invalidate(); };
}

// Copies the lines. Value is dereferenced, so it must not be null.
void TStyCustomGlowButton::SetNotes(const TStringList* Value) {
    FNotes->Assign(*Value);
    Invalidate();
}

void TStyCustomGlowButton::SetNotesFont(TFont* Value) {
    FNotesFont->Assign(Value);
    Invalidate();
}

void TStyCustomGlowButton::ShowShortCutHint() {
    if (!FShortCutHintWindow) {
        FShortCutHintWindow = new TShortCutHintWindow(this);
        FShortCutHintWindow->SetVisible(false);
    }
    const TRect Size = FShortCutHintWindow->CalcHintRect(Screen->Width(), FShortCutHint, nullptr);
    // The hint is placed in screen coordinates: a 100 by 41 button whose corner is at (200, 300)
    // on screen gives the rectangle 200, 300, 300, 341.
    const TPoint Origin = ClientToScreen(TPoint(0, 0));
    const TRect Button(Origin.X, Origin.Y, Origin.X + Width(), Origin.Y + Height());
    const TPoint At = TShortCutHintWindow::PlaceAt(Button, TSize{Size.Width(), Size.Height()}, FShortCutHintPos);
    FShortCutHintWindow->ActivateHint(TRect(At.X, At.Y, At.X + Size.Width(), At.Y + Size.Height()), FShortCutHint);
}

void TStyCustomGlowButton::HideShortCutHint() {
    // Gives up only the window handle; the object stays for the next ShowShortCutHint. Before the
    // first show there is nothing to hide.
    if (FShortCutHintWindow) FShortCutHintWindow->ReleaseHandle();
}

// A null source, or one that is not a glow button, fails the cast and leaves everything as it was.
// Appearance, Style, Layout, GroupIndex, Down and the drop-down settings are not copied.
void TStyCustomGlowButton::Assign(TPersistent* Source) {
    auto* B = dynamic_cast<TStyCustomGlowButton*>(Source);
    if (!B) return;
    SetAlign(B->Align());
    // Comes before Caption and ImageIndex, since an action hands its own image index to the
    // button; the source's values, set later, then win.
    SetAction(B->Action());
    SetAnchors(B->Anchors());
    SetAntiAlias(B->FAntiAlias);
    SetAutoSize(B->AutoSize());
    SetBorderStyle(B->FBorderStyle);
    SetCancel(B->FCancel);
    SetCaption(B->Caption());
    Constraints().Assign(&B->Constraints());
    SetDefault(B->FDefault);
    Font()->Assign(B->Font());
    SetImageIndex(B->FImageIndex);
    SetImages(B->FImages);
    SetDisabledImages(B->FDisabledImages);
    SetHotImages(B->FHotImages);
    SetDisabledPicture(B->FDisabledPicture.get());
    SetDragMode(B->DragMode());
    SetFocusType(B->FFocusType);
    SetHotPicture(B->FHotPicture.get());
    SetMarginVert(B->FMarginVert);
    SetMarginHorz(B->FMarginHorz);
    SetModalResult(B->FModalResult);
    SetNotes(B->FNotes.get());
    SetNotesFont(B->FNotesFont.get());
    SetOfficeHint(B->FOfficeHint.get());
    SetParentFont(B->ParentFont());
    SetPicture(B->FPicture.get());
    SetPopupMenu(B->PopupMenu());
    SetPosition(B->FPosition);
    SetInitRepeatPause(B->FInitRepeatPause);
    SetRepeatPause(B->FRepeatPause);
    SetRepeatClick(B->FRepeatClick);
    SetRounded(B->FRounded);
    SetShortCutHint(B->FShortCutHint);
    SetShortCutHintPos(B->FShortCutHintPos);
    SetShowCaption(B->FShowCaption);
    SetShowDisabled(B->FShowDisabled);
    SetSpacing(B->FSpacing);
    SetTransparent(B->FTransparent);
    SetTrimming(B->FTrimming);
    SetWordWrap(B->FWordWrap);
    SetShowHint(B->ShowHint());
    SetTabOrder(B->TabOrder());
    SetTabStop(B->TabStop());
    SetVisible(B->Visible());
}

TStyCustomGlowButton::~TStyCustomGlowButton() = default;

// Without AutoSize the bounds are fixed and a repaint is enough. With it, Repaint runs Paint
// inside this call while FNeedsMeasuring is set, and the flag is lowered afterwards even if no
// painting took place.
void TStyCustomGlowButton::Remeasure() {
    if (!AutoSize()) {
        Invalidate();
        return;
    }
    FNeedsMeasuring = true;
    Repaint();
    FNeedsMeasuring = false;
}

void TStyCustomGlowButton::SetAutoSize(bool Value) {
    if (Value == AutoSize()) return;
    TCustomControl::SetAutoSize(Value);
    Remeasure();
}

// The list is referenced, not owned. FreeNotification makes its destruction reach Notification,
// which clears the pointer before it can dangle. A late notice about a list replaced since then
// matches no field and does nothing.
void TStyCustomGlowButton::SetImageList(TCustomImageList*& Field, TCustomImageList* Value) {
    Field = Value;
    if (Value) Value->FreeNotification(this);
    Invalidate();
}

void TStyCustomGlowButton::SetDropDownMenu(TPopupMenu* Value) {
    FDropDownMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TStyCustomGlowButton::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // All three fields are tested because one list may serve several of them.
    for (TCustomImageList** L : {&FImages, &FHotImages, &FDisabledImages})
        if (*L == AComponent) *L = nullptr;
    if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TStyCustomGlowButton::SetDropDownButton(bool Value) {
    if (Value == FDropDownButton) return;
    FDropDownButton = Value;
    AdjustSize();
    Invalidate();
}

void TStyCustomGlowButton::SetDropDownPosition(TDropDownPosition Value) {
    if (Value == FDropDownPosition) return;
    FDropDownPosition = Value;
    // The position affects the size only while there is a drop-down part.
    if (FDropDownButton) AdjustSize();
    Invalidate();
}

void TStyCustomGlowButton::SetGroupIndex(int32_t Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TStyCustomGlowButton::SetAllowAllUp(bool Value) {
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TStyCustomGlowButton::SetDown(bool Value) {
    // A plain button outside a group cannot stay down, so a request for true becomes false.
    if (FGroupIndex == 0 && FStyle == bsButton) Value = false;
    // A check button ignores the group rules below and repaints even when the value is unchanged,
    // which also resets an FState left over from a press.
    if (FStyle == bsCheck) {
        FDown = Value;
        FState = Value ? stDown : stUp;
        Repaint();
        return;
    }
    // With AllowAllUp off, a button that is down cannot be raised here; only another button of its
    // group does that, through ButtonPressed.
    if (Value == FDown || (FDown && !FAllowAllUp)) return;
    FDown = Value;
    if (Value) {
        if (FState == stUp) Invalidate();
        FState = stChecked;
    } else {
        FState = stUp;
        Repaint();
    }
    // FDown must already be set, because the receivers read it from the sender. No broadcast goes
    // out while the action's Checked is linked to Down.
    if (Value && !(Action() && FActionCheckedLinked)) UpdateExclusive();
}

void TStyCustomGlowButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    Parent()->BroadcastButtonPressed(FGroupIndex, this);
}

// Writes FDown directly, as SetDown would refuse to raise the button while AllowAllUp is off. With
// A down in group 3, SetDown(true) on B broadcasts (3, B): A comes up, and B skips its own
// message.
void TStyCustomGlowButton::ButtonPressed(int32_t Group, TStyCustomGlowButton* Sender) {
    if (Group != FGroupIndex || !Sender || Sender == this) return;
    if (Sender->FDown && FDown) {
        FDown = false;
        FState = stUp;
        Invalidate();
    }
}

void TStyCustomGlowButton::Click() {
    // The modal result is set before any handler runs, so a click handler can still change or
    // clear it.
    if (TCustomForm* Form = GetParentForm()) Form->SetModalResult(FModalResult);
    if (InternalClick) InternalClick(this);
    TCustomControl::Click();
}

void TStyCustomGlowButton::PerformClick() {
    const bool MenuOnly = IsMenuButton() && !FDropDownButton;
    // When the whole face serves as the drop-down part, the click neither toggles nor shows a
    // press. A group or check button is excepted, as its main part still has a state to change.
    const bool WholeDropDown = FDropDownButton && !FDropDownSplit && FGroupIndex == 0 && FStyle != bsCheck;
    if (!MenuOnly && !WholeDropDown) PressMainPart();
    Click();
}

void TStyCustomGlowButton::PressMainPart() {
    if (FStyle == bsCheck) ToggleDown();
    if (!FDown) {
        FState = stDown;
        Invalidate();
    }
    // Toggling off leaves FState at stUp, so a check button is put back to the pressed look
    // whichever way the toggle went.
    if (FStyle == bsCheck) {
        FState = stDown;
        Repaint();
    }
}

// Enter, Space and the accelerator click the button as the mouse does: a check button toggles
// Down first, so that its state matches what the click handlers read.
void TStyCustomGlowButton::KeyboardClick() {
    if (FStyle == bsCheck) ToggleDown();
    Click();
}

// The colour setters raise no OnChange, so the repaint is requested here.
void TStyCustomGlowButton::ApplyStyle(TStylePreset Style) {
    FAppearance->ApplyPreset(Style);
    Invalidate();
}

void TStyCustomGlowButton::SetButtonSizeState(TButtonSizeState Value) {
    if (Value == FButtonSizeState) return;
    // Saves the large arrangement before a smaller one overwrites it. Going bsLarge, bsLabel,
    // bsGlyph, bsLarge saves at the first step only, so the last step restores the original layout
    // and not the forced blGlyphLeft.
    if (FButtonSizeState == bsLarge) {
        FSavedLayout = FLayout;
        FSavedDropDownPosition = FDropDownPosition;
    }
    FButtonSizeState = Value;
    if (AutoSize()) {
        FLayout = Value == bsLarge ? FSavedLayout : blGlyphLeft;
        FDropDownPosition = Value == bsLarge ? FSavedDropDownPosition : dpRight;
    }
    Remeasure();
}

void TStyCustomGlowButton::SetMaxButtonSizeState(TButtonSizeState Value) {
    FMaxButtonSizeState = Value;
    SetButtonSizeState(Value);
}

void TStyCustomGlowButton::SetMinButtonSizeState(TButtonSizeState Value) {
    FMinButtonSizeState = Value;
    // The enum runs from smallest to largest, so a bsGlyph button given the minimum bsLabel grows
    // to bsLabel, while a bsLarge one stays.
    if (FButtonSizeState < Value) SetButtonSizeState(Value);
}

void TStyCustomGlowButton::SetWideCaption(const std::string& Value) {
    if (FWideCaption == Value) return;
    FWideCaption = Value;
    Remeasure();
}

TGlowColors TStyCustomGlowButton::CurrentColors() {
    TGlowColorInputs In;
    In.State = FState;
    In.Style = FStyle;
    In.Grouped = FGroupIndex != 0;
    In.Enabled = Enabled();
    In.ShowDisabled = FShowDisabled;
    In.Hot = FHot;
    In.HotLook = FHotLook;
    In.Pressed = FPressed;
    In.Transparent = FTransparent;
    In.Focused = Focused();
    In.FocusType = FFocusType;
    In.Fading = FFading;
    In.HotPercentage = FHotPercentage;
    In.DownPercentage = FDownPercentage;
    return SelectGlowColors(*FAppearance, In);
}

// SizeState may differ from the button's current presentation, which lets GetSizeForState ask
// about one that is not showing.
TGlowPaint TStyCustomGlowButton::PaintInputs(TButtonSizeState SizeState) {
    TGlowPaint P;
    P.Client = ClientRect();
    P.Colors = CurrentColors();
    if (FShowCaption && !(AutoSize() && SizeState == bsGlyph)) P.Caption = Caption().empty() ? FWideCaption : Caption();
    P.Font = Font();
    // A string list's text ends every line with a break. The trailing ones are stripped so that no
    // empty last line is measured or drawn.
    P.Notes = FNotes->Text();
    while (!P.Notes.empty() && (P.Notes.back() == '\n' || P.Notes.back() == '\r')) P.Notes.pop_back();
    P.NotesFont = FNotesFont.get();
    // Without a disabled list the ordinary images serve, and ImageEnabled tells the painter that
    // the button is disabled.
    if (Enabled() || !FDisabledImages) {
        P.Images = FHot && FHotImages ? FHotImages : FImages;
        P.ImageEnabled = Enabled();
    } else {
        P.Images = FDisabledImages;
    }
    P.ImageIndex = FImageIndex;
    if (!Enabled() && !FDisabledPicture->Empty()) P.Picture = FDisabledPicture.get();
    else if (FHot && !FHotPicture->Empty()) P.Picture = FHotPicture.get();
    else P.Picture = FPicture.get();
    // The smaller AutoSize presentations use a 16 by 16 glyph, and a usable list image takes
    // precedence over the picture.
    if (AutoSize() && SizeState != bsLarge) {
        P.ForcedGlyph = {16, 16};
        if (P.Images && FImageIndex >= 0) P.Picture = nullptr;
    }
    P.Layout = FLayout;
    P.Spacing = FSpacing;
    P.WordWrap = FWordWrap;
    P.Trimming = FTrimming;
    P.AntiAlias = FAntiAlias;
    P.Rounded = FRounded;
    P.Position = FPosition;
    P.HasBorder = HasBorder();
    P.DropDownButton = FDropDownButton;
    P.DropDownPosition = FDropDownPosition;
    P.DropDownDirection = FDropDownDirection;
    P.DropDownSplit = FDropDownSplit;
    if (FDropDownButton && (FHotLook || FPressPending)) P.DropDownState = FDropDownHot ? 2 : 1;
    // Must follow the assignment of P.Colors, since it replaces the border colour chosen there
    // with the normal one.
    if (FPosition != bpStandalone && FPressPending) P.Colors.Set.BorderColor = FAppearance->BorderColor();
    P.FocusFrame = HasFocusBorder();
    P.Enabled = Enabled();
    // A transparent button gets a body only while the mouse is inside, while it has focus with a
    // hot focus type, or while it is pressed.
    P.SkipBody = FTransparent && !FMouseInside && !(Focused() && (FFocusType == ftHot || FFocusType == ftHotBorder)) &&
                 FState != stDown;
    P.MouseInside = FMouseInside;
    P.Down = FDown;
    return P;
}

TSize TStyCustomGlowButton::GetSizeForState(TButtonSizeState State) {
    TGlowPaint P = PaintInputs(State);
    if (AutoSize()) {
        // Applies the arrangement SetButtonSizeState would choose for State, without changing the
        // button. If the button is already large, its own fields are right and need no override.
        if (State != bsLarge) {
            P.Layout = blGlyphLeft;
            P.DropDownPosition = dpRight;
        } else if (FButtonSizeState != bsLarge) {
            P.Layout = FSavedLayout;
            P.DropDownPosition = FSavedDropDownPosition;
        }
    }
    // The one-pixel bitmap only supplies a canvas for measuring text; the final true asks the
    // painter for the extent.
    TBitmap Scratch;
    Scratch.SetSize(1, 1);
    const TSize Extent = DrawGlowButton(Scratch.Canvas(), P, true);
    return GlowButtonSize(Extent, FSpacing, FMarginHorz, FMarginVert, FDropDownButton, P.DropDownPosition);
}

void TStyCustomGlowButton::Paint() {
    if (Enabled()) {
        // FState catches up with Enabled here: a re-enabled button returns to stChecked if it is
        // grouped and down, otherwise to stUp.
        if (FState == stDisabled) FState = FGroupIndex != 0 && FDown ? stChecked : stUp;
    } else {
        FState = stDisabled;
        FPressStarted = false;
    }
    if (FStyle == bsCheck && FDown) FState = stDown;
    if (FTransparent && !FMouseInside) DrawParentBackground(this, Canvas()->Handle());
    if (AutoSize() && FNeedsMeasuring) {
        const TSize S = GetSizeForState(FButtonSizeState);
        int W = S.cx, H = S.cy;
        // The container may adjust the measured size before it is compared with the current
        // bounds.
        if (InternalSize) InternalSize(this, W, H);
        if (W != Width() || H != Height()) SetBounds(Left(), Top(), W, H);
        FNeedsMeasuring = false;
    }
    // PaintInputs is called after any resize, so it reads the new client rectangle.
    DrawGlowButton(Canvas(), PaintInputs(FButtonSizeState), false);
    AfterPaint();
    // Runs last, so the handler draws over the finished button; a press takes precedence over
    // hover in the state it receives.
    if (OnDrawButton)
        OnDrawButton(this, Canvas(), ClientRect(), FState == stDown ? gsDown : FMouseInside ? gsHot : gsNormal);
}

}  // namespace StyGlowButton
