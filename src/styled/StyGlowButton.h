// The glow button: a focusable push button with an Office-style two-part gradient body that
// fades in on hover and on press, a glyph from an image list or a GDI+ picture, a caption, an
// optional drop-down part, check and group behaviour, auto-repeat, size presentations for
// toolbars and colour presets. StyGlowButton.cpp holds the properties and painting,
// StyGlowButtonInput.cpp the mouse, keys, fades and timers.
#pragma once

#include "styled/GDIPicture.h"
#include "styled/StyGlowAppearance.h"
#include "styled/StyGlowDraw.h"
#include "styled/StyGlowShortCutHint.h"
#include "styled/StyHintInfo.h"
#include "styled/StyleIF.h"
#include "ui/ActnList.h"
#include "ui/ModalResult.h"
#include "ui/WinControl.h"

#include <functional>
#include <memory>
#include <string>

class TCustomImageList;
class TPopupMenu;
class TStringList;
class TTimer;

namespace StyGlowButton {

enum TButtonSizeState : uint8_t { bsGlyph, bsLabel, bsLarge };
enum TGlowButtonState : uint8_t { gsNormal, gsHot, gsDown };

using TGlowButtonDrawEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, TRect Rect, TGlowButtonState State)>;

// The fade's tick in milliseconds, shared with the docking toolbars.
inline constexpr unsigned FadeInterval = 30;
inline constexpr int32_t FadeStep = 20;

class TStyCustomGlowButton : public TCustomControl, public IStyledComponent {
public:
    explicit TStyCustomGlowButton(TComponent* AOwner);
    ~TStyCustomGlowButton() override;
    const char* ClassName() const override { return "TStyCustomGlowButton"; }

    void Click() override;
    // From another glow button copies its settings (image lists and menus by reference); from
    // anything else nothing.
    void Assign(TPersistent* Source) override;
    // A click as from the keyboard or a toolbar: a check button toggles Down first.
    void PerformClick();
    void ApplyStyle(TStylePreset Style) override;
    // The width and height the button needs in the given presentation.
    TSize GetSizeForState(TButtonSizeState State);
    TButtonSizeState ButtonSizeState() const { return FButtonSizeState; }
    void SetButtonSizeState(TButtonSizeState Value);
    // The largest and smallest presentations the toolbars may give the button. A new maximum
    // becomes the presentation; a new minimum does when the presentation is smaller.
    TButtonSizeState MaxButtonSizeState() const { return FMaxButtonSizeState; }
    void SetMaxButtonSizeState(TButtonSizeState Value);
    TButtonSizeState MinButtonSizeState() const { return FMinButtonSizeState; }
    void SetMinButtonSizeState(TButtonSizeState Value);
    // Drawn instead of Caption while Caption is empty.
    const std::string& WideCaption() const { return FWideCaption; }
    void SetWideCaption(const std::string& Value);

    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    TAntiAlias AntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value) { StoreAndInvalidate(FAntiAlias, Value); }
    TGlowButtonAppearance* Appearance() const { return FAppearance.get(); }
    void SetAppearance(TGlowButtonAppearance* Value) { FAppearance->Assign(Value); }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { StoreAndInvalidate(FBorderStyle, Value); }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = FDefaultActive = Value; }
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value) { SetImageList(FDisabledImages, Value); }
    TGDIPPicture* DisabledPicture() const { return FDisabledPicture.get(); }
    void SetDisabledPicture(TGDIPPicture* Value) {
        FDisabledPicture->Assign(Value);
        Invalidate();
    }
    bool DropDownButton() const { return FDropDownButton; }
    void SetDropDownButton(bool Value);
    TDropDownDirection DropDownDirection() const { return FDropDownDirection; }
    void SetDropDownDirection(TDropDownDirection Value) { StoreAndInvalidate(FDropDownDirection, Value); }
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);
    TDropDownPosition DropDownPosition() const { return FDropDownPosition; }
    void SetDropDownPosition(TDropDownPosition Value);
    bool DropDownSplit() const { return FDropDownSplit; }
    void SetDropDownSplit(bool Value) { FDropDownSplit = Value; }
    TFocusType FocusType() const { return FFocusType; }
    void SetFocusType(TFocusType Value) { FFocusType = Value; }
    int32_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t Value);
    TCustomImageList* HotImages() const { return FHotImages; }
    void SetHotImages(TCustomImageList* Value) { SetImageList(FHotImages, Value); }
    TGDIPPicture* HotPicture() const { return FHotPicture.get(); }
    void SetHotPicture(TGDIPPicture* Value) { FHotPicture->Assign(Value); }
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { StoreAndRemeasure(FImageIndex, Value); }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value) { SetImageList(FImages, Value); }
    int32_t InitRepeatPause() const { return FInitRepeatPause; }
    void SetInitRepeatPause(int32_t Value) { FInitRepeatPause = Value; }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value) { StoreAndInvalidate(FLayout, Value); }
    int32_t MarginHorz() const { return FMarginHorz; }
    void SetMarginHorz(int32_t Value) { StoreAndRemeasure(FMarginHorz, Value); }
    int32_t MarginVert() const { return FMarginVert; }
    void SetMarginVert(int32_t Value) { StoreAndRemeasure(FMarginVert, Value); }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // A second text under the caption.
    TStringList* Notes() const { return FNotes.get(); }
    void SetNotes(const TStringList* Value);
    TFont* NotesFont() const { return FNotesFont.get(); }
    void SetNotesFont(TFont* Value);
    const std::string& ShortCutHint() const { return FShortCutHint; }
    void SetShortCutHint(const std::string& Value) { FShortCutHint = Value; }
    TShortCutHintPos ShortCutHintPos() const { return FShortCutHintPos; }
    void SetShortCutHintPos(TShortCutHintPos Value) { FShortCutHintPos = Value; }
    // Shows ShortCutHint in a small window centred on the ShortCutHintPos edge; the window is
    // made on first use and lives as long as the button.
    void ShowShortCutHint();
    void HideShortCutHint();
    TShortCutHintWindow* ShortCutHintWindow() const { return FShortCutHintWindow; }
    TStyHintInfo* OfficeHint() const { return FOfficeHint.get(); }
    void SetOfficeHint(TStyHintInfo* Value) { FOfficeHint->Assign(Value); }
    TGDIPPicture* Picture() const { return FPicture.get(); }
    void SetPicture(TGDIPPicture* Value) { FPicture->Assign(Value); }
    TButtonPosition Position() const { return FPosition; }
    void SetPosition(TButtonPosition Value) { StoreAndInvalidate(FPosition, Value); }
    bool RepeatClick() const { return FRepeatClick; }
    void SetRepeatClick(bool Value) { FRepeatClick = Value; }
    int32_t RepeatPause() const { return FRepeatPause; }
    void SetRepeatPause(int32_t Value) { FRepeatPause = Value; }
    bool Rounded() const { return FRounded; }
    void SetRounded(bool Value) { StoreAndInvalidate(FRounded, Value); }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value) { StoreAndRemeasure(FShowCaption, Value); }
    bool ShowDisabled() const { return FShowDisabled; }
    void SetShowDisabled(bool Value) { StoreAndInvalidate(FShowDisabled, Value); }
    int32_t Spacing() const { return FSpacing; }
    void SetSpacing(int32_t Value) { StoreAndInvalidate(FSpacing, Value); }
    TStyButtonStyle Style() const { return FStyle; }
    void SetStyle(TStyButtonStyle Value) { FStyle = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    StringTrimming Trimming() const { return FTrimming; }
    void SetTrimming(StringTrimming Value) { StoreAndInvalidate(FTrimming, Value); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { StoreAndInvalidate(FWordWrap, Value); }
    void SetAutoSize(bool Value) override;

    TGlowButtonDrawEvent OnDrawButton;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    // Set by the toolbar or container that holds the button, not by the form: InternalClick
    // runs in Click before OnClick, InternalKeyDown at the end of the button's key handling.
    TNotifyEvent InternalClick;
    TKeyEvent InternalKeyDown;
    // Under AutoSize, may change the width and height the button measured before they apply.
    std::function<void(TObject* Sender, int& Width, int& Height)> InternalSize;

    // The fade's progress, for the toolbars and for tests: whether the fade timer runs, and
    // the hover and press percentages.
    bool Fading() const { return FFading; }
    int32_t HotPercentage() const { return FHotPercentage; }
    int32_t DownPercentage() const { return FDownPercentage; }

    // What the action link found when it last tested: whether the action's Checked and
    // GroupIndex are linked to the button's Down and GroupIndex.
    bool ActionCheckedLinked() const { return FActionCheckedLinked; }
    bool ActionGroupIndexLinked() const { return FActionGroupIndexLinked; }

protected:
    friend class TStyGlowButtonActionLink;
    // Takes the action's GroupIndex (while checking defaults, or while the button has none)
    // and always its ImageIndex.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    std::unique_ptr<TControlActionLink> CreateActionLink() override;
    virtual void RepeatTimerTick(TObject* Sender);
    virtual void AfterPaint() {}
    virtual void GetGlyphBitmap(TBitmap*) {}
    virtual bool IsMenuButton() { return false; }
    virtual bool HasBorder() { return FBorderStyle == bsSingle; }
    virtual bool HasFocusBorder() { return Focused() && (FFocusType == ftBorder || FFocusType == ftHotBorder); }

    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DoEnter() override;
    void DoExit() override;

    // The colours of the current state, and all the painter's inputs, as it takes them.
    TGlowColors CurrentColors();
    TGlowPaint PaintInputs(TButtonSizeState SizeState);

private:
    template <class T> void StoreAndInvalidate(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Invalidate();
    }
    template <class T> void StoreAndRemeasure(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Remeasure();
    }
    void Remeasure();
    void SetImageList(TCustomImageList*& Field, TCustomImageList* Value);
    void UpdateExclusive();
    void ButtonPressed(int32_t Group, TStyCustomGlowButton* Sender);
    void ToggleDown() { SetDown(!FDown); }
    // A check button toggles Down; the pressed look is shown.
    void PressMainPart();
    void KeyboardClick();

    // StyGlowButtonInput.cpp
    void StartFade(int32_t Step, int32_t Phase);
    void FadeTimerTick();
    void MouseEntered();
    void MouseLeft();
    void LeftButtonDown(int X, int Y);
    void LeftButtonUp(int X, int Y);
    void UpdateTracking();
    void DoDropDown();
    void ShowDropDownMenu();
    bool InsideClient(int X, int Y) const;

    std::unique_ptr<TGlowButtonAppearance> FAppearance;
    std::unique_ptr<TGDIPPicture> FPicture;
    std::unique_ptr<TGDIPPicture> FHotPicture;
    std::unique_ptr<TGDIPPicture> FDisabledPicture;
    std::unique_ptr<TStyHintInfo> FOfficeHint;
    std::unique_ptr<TStringList> FNotes;
    std::unique_ptr<TFont> FNotesFont;
    std::string FShortCutHint;
    TShortCutHintPos FShortCutHintPos = shpTop;
    TShortCutHintWindow* FShortCutHintWindow = nullptr;
    std::unique_ptr<TTimer> FRepeatTimer;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FHotImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    TPopupMenu* FDropDownMenu = nullptr;

    bool FAllowAllUp = false;
    TAntiAlias FAntiAlias = TAntiAlias::aaClearType;
    TBorderStyle FBorderStyle = bsSingle;
    bool FCancel = false;
    bool FDefault = false;
    bool FDown = false;
    bool FDropDownButton = false;
    TDropDownDirection FDropDownDirection = ddDown;
    TDropDownPosition FDropDownPosition = dpRight;
    bool FDropDownSplit = true;
    TFocusType FFocusType = ftBorder;
    int32_t FGroupIndex = 0;
    int32_t FImageIndex = -1;
    int32_t FInitRepeatPause = 400;
    TButtonLayout FLayout = blGlyphLeft;
    int32_t FMarginHorz = 2;
    int32_t FMarginVert = 2;
    TModalResult FModalResult = 0;
    TButtonPosition FPosition = bpStandalone;
    bool FRepeatClick = false;
    int32_t FRepeatPause = 100;
    bool FRounded = true;
    bool FShowCaption = true;
    bool FShowDisabled = true;
    int32_t FSpacing = 2;
    TStyButtonStyle FStyle = bsButton;
    bool FTransparent = false;
    StringTrimming FTrimming = StringTrimmingNone;
    bool FWordWrap = true;
    TButtonSizeState FButtonSizeState = bsLarge;
    TButtonSizeState FMaxButtonSizeState = bsLarge;
    TButtonSizeState FMinButtonSizeState = bsGlyph;
    std::string FWideCaption;
    TButtonLayout FSavedLayout = blGlyphLeft;
    TDropDownPosition FSavedDropDownPosition = dpRight;

    // Run-time state.
    TGlowState FState = stUp;
    bool FHot = false;
    bool FMouseInside = false;
    bool FHotLook = false;
    bool FPressed = false;
    bool FPressPending = false;
    bool FReleaseAfterLeave = false;
    bool FPressStarted = false;
    bool FDropDownHot = false;
    bool FMenuShowing = false;
    bool FDefaultActive = false;
    bool FActionCheckedLinked = false;
    bool FActionGroupIndexLinked = false;
    bool FNeedsMeasuring = false;
    bool FFading = false;
    int32_t FHotPercentage = 0;
    int32_t FDownPercentage = 0;
    int32_t FFadeStep = 0;
    int32_t FFadePhase = 2;  // 0 hover, 1 press, 2 finished
};

// Links an action's Checked, GroupIndex and ImageIndex to a glow button while the button still
// shows the action's values.
class TStyGlowButtonActionLink : public TControlActionLink {
public:
    explicit TStyGlowButtonActionLink(TStyCustomGlowButton* AClient);
    const char* ClassName() const override { return "TStyGlowButtonActionLink"; }
    bool IsCheckedLinked() const override;
    bool IsGroupIndexLinked() const override;
    // While the action shows the image index this link last passed on.
    bool IsImageIndexLinked() const override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(int Value) override;
    void SetImageIndex(int Value) override;

private:
    TStyCustomGlowButton* FButton;
    int32_t FImageIndex = -1;
};

// The glow button the forms place.
class TStyGlowButton : public TStyCustomGlowButton {
public:
    using TStyCustomGlowButton::TStyCustomGlowButton;
    const char* ClassName() const override { return "TStyGlowButton"; }
};

}  // namespace StyGlowButton

using StyGlowButton::TStyCustomGlowButton;
using StyGlowButton::TStyGlowButton;
