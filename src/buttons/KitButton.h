// TKitCustomButton: a windowed push button (over the framework's TButton, which keeps the
// keyboard, focus, Default and Cancel behaviour) whose face, glyph and caption this class draws
// itself on each draw request; TKitButton is the one the forms place.
#pragma once

#include "buttons/KitBackground.h"
#include "buttons/KitButtonStyles.h"
#include "buttons/KitControls.h"
#include "buttons/KitGlyph.h"
#include "buttons/KitGlyphLayout.h"
#include "buttons/KitImageBinding.h"
#include "platform/win/Themes.h"
#include "ui/StdCtrlsPushButton.h"

#include <memory>
#include <string>

class TKitCustomImageList;
class TKitTimer;
class TPopupMenu;
struct DRAWITEMSTRUCT;

// Holds the properties, the hover and repeat state and the theme handle. Derived buttons can
// change the painting through DrawContent or DrawItem, the repeating through RepeatClick and the
// theme handling through DoThemeChanged.
class TKitCustomButton : public TButton, public IKitBackground, public IKitThemeSwitch {
public:
    explicit TKitCustomButton(TComponent* AOwner);
    ~TKitCustomButton() override;
    const char* ClassName() const override { return "TKitCustomButton"; }

    std::string About;
    TKitButtonLayout* ButtonLayout() const { return FButtonLayout.get(); }
    void SetButtonLayout(TKitButtonLayout* Value) { FButtonLayout->Assign(Value); }
    TKitFxCaption* FontFX() const { return FFontFX.get(); }
    void SetFontFX(TKitFxCaption* Value) { FFontFX->Assign(Value); }
    TKitUserButtonStyle ButtonStyle() const { return FButtonStyle; }
    // Chooses the face style; the protected overload taking a bool is the framework's
    // default-button call and is unrelated to it.
    void SetButtonStyle(TKitUserButtonStyle Value);
    TBitmap* Glyph() const { return FGlyph->Glyph(); }
    void SetGlyph(TBitmap* Value);
    uint8_t NumGlyphs() const { return FGlyph->NumGlyphs(); }
    void SetNumGlyphs(uint8_t Value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    bool UseCaption() const { return FUseCaption; }
    void SetUseCaption(bool Value);
    bool HideHint() const { return FHideHint; }
    void SetHideHint(bool Value) { FHideHint = Value; }
    bool RepeatedClick() const { return FRepeatedClick; }
    void SetRepeatedClick(bool Value) { FRepeatedClick = Value; }
    uint16_t RepeatingDelay() const { return FRepeatingDelay; }
    // Time from the press to the first repeated click. It is read when the timer is created, so a
    // change applies from the next press.
    void SetRepeatingDelay(uint16_t Value) { FRepeatingDelay = Value; }
    uint16_t RepeatingInterval() const { return FRepeatingInterval; }
    // Time between later repeats. RepeatClick reads it at each tick, so a change works even while
    // the button is held.
    void SetRepeatingInterval(uint16_t Value) { FRepeatingInterval = Value; }
    bool UseGlobalTimer() const { return FUseGlobalTimer; }
    // Read only when a press creates the repeat timer.
    void SetUseGlobalTimer(bool Value) { FUseGlobalTimer = Value; }
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);
    int32_t DropDownIndent() const { return FDropDownIndent; }
    // Shifts the menu along the edge it opens from: sideways when it opens below, downwards when
    // it opens to the right.
    void SetDropDownIndent(int32_t Value) { FDropDownIndent = Value; }
    bool DropDownRight() const { return FDropDownRight; }
    void SetDropDownRight(bool Value) { FDropDownRight = Value; }
    TKitCustomImageList* ImageList() const { return FImages.ImageList(); }
    // The binding reports changes through the callback given in the constructor, which copies the
    // image into the glyph and repaints.
    void SetImageList(TKitCustomImageList* Value) { FImages.SetImageList(Value); }
    int32_t ImageIndex() const { return FImages.ImageIndex(); }
    void SetImageIndex(int32_t Value) { FImages.SetImageIndex(Value); }
    int32_t ListIndex() const { return FImages.ListIndex(); }
    void SetListIndex(int32_t Value) { FImages.SetListIndex(Value); }
    void SetVisible(bool Value) override;

    // The draw state of the last draw request: 0 normal, 1 disabled, 2 hot, 4 pressed.
    uint8_t DrawState() const { return FDrawState; }
    // Set on mouse enter, and cleared on mouse leave and when the button is hidden.
    bool MouseOver() const { return FMouseOver; }
    // Whether the button is its form's active default button, as the framework told it.
    bool ActiveDefault() const { return FActiveDefault; }
    // 0 while themes are off or the window does not exist, in which case the face is drawn
    // unthemed.
    HTHEME Theme() const { return FTheme; }

    void Click() override;
    // Opens the menu without firing OnClick. Does nothing without a menu or while the menu is
    // already open.
    void DropDown();
    // Fires just before the menu pops up, so a handler can still adjust its items.
    TNotifyEvent OnDropDown;
    // Fires only if the button was last drawn in its normal state; OnMouseExit has no such
    // condition.
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;

    // IKitThemeSwitch
    bool GetCtlXP() const override { return FCtlXP; }
    void SetCtlXP(bool Value) override;
    bool SupportsThemes() const override { return true; }
    // Needs both the library-wide switch and this button's own CtlXP.
    bool UseThemes() const;
    // IKitBackground
    TBitmap* BackgroundBitmap() override { return ParentBackgroundBitmap(this); }
    bool HasBackground() override { return BackgroundBitmap() != nullptr; }
    bool PaintBackground(TCanvas* ACanvas, const TRect& R, const TPoint& P) override {
        return KitPaintBackground(*this, ACanvas, R, P);
    }
    bool IsTransparent() override;
    TPoint BackgroundOrigin(const TPoint& P) override { return ParentBackgroundOrigin(this, P); }
    HPALETTE BackgroundPalette() override;
    void BackgroundChanged() override { Invalidate(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void SetButtonStyle(bool ADefault) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void DoThemeChanged();
    virtual void DrawContent(TCanvas* ACanvas, const TRect& R, uint32_t TextFlags);
    virtual void DrawItem(const DRAWITEMSTRUCT& Item);
    // Runs at each timer tick while the mouse is over the button.
    virtual void RepeatClick();
    void ImageListChanged();
    // Call with the object that changed, or null for a plain repaint. The font and the caption
    // effects get extra handling, and calls during loading are ignored.
    void ChangeNotify(TObject* Sender);

private:
    void OpenTheme();
    void CloseTheme();
    void RepaintForMouse();
    void StopRepeatTimer();

    std::unique_ptr<TKitButtonLayout> FButtonLayout;
    // Bound to a device context only while DrawItem runs.
    std::unique_ptr<TCanvas> FDrawCanvas;
    // Not owned; Notification clears it when the menu is destroyed.
    TPopupMenu* FDropDownMenu = nullptr;
    int32_t FDropDownIndent = 0;
    bool FDropDownRight = false;
    // True from the opening of the menu until it closes, which blocks a second opening.
    bool FDropping = false;
    std::unique_ptr<TKitFxCaption> FFontFX;
    bool FActiveDefault = false;
    bool FMouseOver = false;
    bool FMultiLine = false;
    bool FRepeatedClick = false;
    uint16_t FRepeatingDelay = 500;
    uint16_t FRepeatingInterval = 100;
    // Worked out afresh by each DrawItem; the mouse and menu code also resets it to normal between
    // paints.
    uint8_t FDrawState = KitStateNormal;
    TKitUserButtonStyle FButtonStyle = ubsWin40;
    // Created by a left press when RepeatedClick is on; it exists only while repeating is under
    // way.
    std::unique_ptr<TKitTimer> FRepeatTimer;
    bool FHideHint = true;
    bool FUseCaption = true;
    bool FCtlXP = true;
    TKitImageBinding FImages;
    bool FUseGlobalTimer = false;
    // Holds the picture that is drawn, whether it came from SetGlyph or was copied from the image
    // list.
    std::unique_ptr<TKitGlyph> FGlyph;
    // Belongs to the current window and style, so it is closed before either changes for good.
    HTHEME FTheme = 0;
};

// Adds only its class name; all behaviour is inherited.
class TKitButton : public TKitCustomButton {
public:
    using TKitCustomButton::TKitCustomButton;
    const char* ClassName() const override { return "TKitButton"; }
};
