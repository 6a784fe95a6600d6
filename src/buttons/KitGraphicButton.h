// TKitBaseGraphicButton: the windowless button under the speed buttons. It owns the button's
// behaviour: the state machine (normal, disabled, hot, down, pressed, drop-down), mouse and
// accelerator input, groups, repeated clicks while held, the drop-down menu, hot tracking with a
// polling timer, and the glyph, layout and caption-effect objects whose changes repaint it.
#pragma once

#include "buttons/KitButtonStyles.h"
#include "buttons/KitControls.h"
#include "buttons/KitGlyph.h"
#include "buttons/KitGlyphLayout.h"

#include <cstdint>
#include <memory>
#include <string>

class TBitmap;
class TKitTimer;
class TPopupMenu;

class TKitBaseGraphicButton : public TKitBaseControl {
public:
    explicit TKitBaseGraphicButton(TComponent* AOwner);
    ~TKitBaseGraphicButton() override;
    const char* ClassName() const override { return "TKitBaseGraphicButton"; }

    uint8_t State() const { return FState; }
    // The single way the state changes.
    void SetState(uint8_t NewState, bool Force);

    bool Pressed() const { return FPressed; }
    // Only a grouped button takes True; a latched button without AllowAllUp stays latched.
    void SetPressed(bool Value);
    int32_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);

    // The glyph bitmap, owned: callers may load into it in place.
    TBitmap* Glyph() const { return FGlyph->Glyph(); }
    void SetGlyph(TBitmap* Value);
    uint8_t NumGlyphs() const { return FGlyph->NumGlyphs(); }
    void SetNumGlyphs(uint8_t Value);
    TKitGlyph* GlyphObject() const { return FGlyph.get(); }
    TKitButtonLayout* ButtonLayout() const { return FButtonLayout.get(); }
    void SetButtonLayout(TKitButtonLayout* Value) { FButtonLayout->Assign(Value); }
    TKitFxCaption* FontFX() const { return FFontFX.get(); }
    void SetFontFX(TKitFxCaption* Value) { FFontFX->Assign(Value); }

    bool RepeatedClick() const { return FRepeatedClick; }
    void SetRepeatedClick(bool Value) { FRepeatedClick = Value; }
    uint16_t RepeatingDelay() const { return FRepeatingDelay; }
    void SetRepeatingDelay(uint16_t Value) { FRepeatingDelay = Value; }
    uint16_t RepeatingInterval() const { return FRepeatingInterval; }
    void SetRepeatingInterval(uint16_t Value) { FRepeatingInterval = Value; }
    bool UseGlobalTimer() const { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool Value) { FUseGlobalTimer = Value; }

    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);
    bool DropDownCombo() const { return FDropDownCombo; }
    void SetDropDownCombo(bool Value);
    int32_t DropDownComboWidth() const { return FDropDownComboWidth; }
    void SetDropDownComboWidth(int32_t Value);
    int32_t DropDownIndent() const { return FDropDownIndent; }
    void SetDropDownIndent(int32_t Value) { SetAndRepaint(FDropDownIndent, Value); }
    bool DropDownRight() const { return FDropDownRight; }
    void SetDropDownRight(bool Value) { SetAndRepaint(FDropDownRight, Value); }
    TColor EnterColor() const { return FEnterColor; }
    void SetEnterColor(TColor Value) { SetAndRepaint(FEnterColor, Value); }
    bool EnterColorChange() const { return FEnterColorChange; }
    void SetEnterColorChange(bool Value) { SetAndRepaint(FEnterColorChange, Value); }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value) { SetAndRepaint(FMultiLine, Value); }
    bool UseCaption() const { return FUseCaption; }
    void SetUseCaption(bool Value) { SetAndRepaint(FUseCaption, Value); }
    bool HideHint() const { return FHideHint; }
    void SetHideHint(bool Value) { FHideHint = Value; }
    bool Transparent() const { return FTransparent; }
    bool IsTransparent() override { return FTransparent; }

    // Shows the drop-down menu below (or right of) the button.
    void DropDown();
    TNotifyEvent OnDropDown;

    void Click() override;
    // Only a latched button answers a double click.
    void DblClick() override;
    void Dispatch(TMessage& Message) override;
    TRect CalcContentRect(const TRect& R);
    // The hot poll's timer, while it runs (for tests).
    bool HotTimerRunning() const { return FHotTimer != nullptr; }

protected:
    virtual bool LatchedHotLook() const { return false; }
    virtual bool HasHotGlyph() const { return FGlyph->Uncoloured(); }
    virtual bool HasHotFace() const { return false; }
    virtual bool AlwaysRepaintHot() const { return false; }
    virtual bool PointInButton(int X, int Y) const { return X >= 0 && X <= Width() && Y >= 0 && Y <= Height(); }
    virtual void RepeatClick();
    virtual void DrawContent(TCanvas* ACanvas, const TRect& R);
    virtual void HotPollTick();
    bool BackgroundAvailable() override { return HasBackground(); }
    void ImageListChanged() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseEnter() override;
    void MouseExit() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void FontChanged(TObject* Sender);
    std::string GetCaptionText() const { return FUseCaption ? Caption() : std::string(); }
    void NotifyGroup();

    template <class T>
    void SetAndRepaint(T& Field, const T& Value) {
        if (Field == Value) return;
        Field = Value;
        PropertyChanged(this);
    }

    bool FHotTrack = false;
    bool FShapedHitTest = true;
    bool FTransparent = false;
    bool FComboActive = false;
    uint8_t FState = KitStateNormal;
    uint8_t FPreviousState = KitStateNormal;
    std::unique_ptr<TKitGlyph> FGlyph;
    std::unique_ptr<TKitButtonLayout> FButtonLayout;
    std::unique_ptr<TKitFxCaption> FFontFX;

private:
    void RecomputeComboActive() { FComboActive = FDropDownMenu && FDropDownCombo; }
    void StopHotTimer();
    void StopRepeatTimer();
    // Where the cursor is, in client coordinates, by the hot poll's rule.
    bool CursorInside() const;
    void PostClickCheck(uint8_t NewState, bool Toggled);
    void RepaintNow();

    bool FRepeatedClick = false;
    uint16_t FRepeatingDelay = 500;
    uint16_t FRepeatingInterval = 100;
    bool FDropDownCombo = false;
    int32_t FDropDownComboWidth = 12;
    bool FHideHint = true;
    bool FUseCaption = true;
    TPopupMenu* FDropDownMenu = nullptr;
    TColor FEnterColor = clCaptionText;
    int32_t FDropDownIndent = 0;
    int32_t FGroupIndex = 0;
    bool FDropDownRight = false;
    bool FEnterColorChange = false;
    bool FMultiLine = false;
    bool FPressed = false;
    bool FTracking = false;
    std::unique_ptr<TKitTimer> FHotTimer;
    std::unique_ptr<TKitTimer> FRepeatTimer;
    // A timer stopped from its own tick; freed once the tick is over.
    std::unique_ptr<TKitTimer> FRetiredTimer;
    bool FInHotTick = false;
    bool FInCheck = false;
    bool FUseGlobalTimer = false;
    bool FAllowAllUp = false;
};
