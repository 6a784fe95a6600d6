// TLabel: a caption painted on its parent, with alignment, vertical layout, word wrap,
// auto-size, a transparent or filled background, and an accelerator ("&X") that focuses
// FocusControl.
#pragma once

#include "ui/Control.h"

enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);
    const char* ClassName() const override { return "TCustomLabel"; }

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // Transparent: the parent shows through; otherwise the label fills itself with Color.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // The control Alt + the caption's accelerator focuses.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    // "&" marks an accelerator (and "&&" is a plain "&") when set; shown as is otherwise.
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void SetTextValue(const std::string& Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The DrawText flags for the current settings.
    UINT TextFlags() const;

private:
    void Changed();
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FTransparent = false;
    bool FShowAccelChar = true;
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
    const char* ClassName() const override { return "TLabel"; }
};
