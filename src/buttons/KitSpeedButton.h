// TKitCustomSpeedButton: the face styles, themed drawing and painting of the speed button;
// TKitSpeedButton is the one the forms place.
#pragma once

#include "buttons/KitGraphicButton.h"
#include "platform/win/Themes.h"

// Adds face styles and a theme handle to the base button. The handle depends on both FButtonStyle
// and the parent's window, so code that changes either must close and reopen it.
class TKitCustomSpeedButton : public TKitBaseGraphicButton {
public:
    explicit TKitCustomSpeedButton(TComponent* AOwner);
    ~TKitCustomSpeedButton() override;
    const char* ClassName() const override { return "TKitCustomSpeedButton"; }

    TKitUserButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TKitUserButtonStyle Value);
    bool SupportsThemes() const override { return true; }
    const char* GetThemeClassName() const { return KitStyleInfo(FButtonStyle).ThemeClass; }
    HTHEME Theme() const { return FTheme; }
    void SetParent(TWinControl* AParent) override;

protected:
    void Paint() override;
    void DoThemeChanged() override;
    bool LatchedHotLook() const override;
    // Either an uncoloured glyph or active themes is enough; SetButtonStyle sets the glyph's flag
    // from the style table.
    bool HasHotGlyph() const override { return FGlyph->Uncoloured() || UseThemes(); }
    bool HasHotFace() const override { return KitStyleInfo(FButtonStyle).HotFace || UseThemes(); }

private:
    // Overwrites FTheme without closing it, so callers run CloseTheme first or check that it is 0.
    void OpenTheme();
    void CloseTheme();

    TKitUserButtonStyle FButtonStyle = ubsWin40;
    // Owned by this object and closed in the destructor; 0 means none is open.
    HTHEME FTheme = 0;
};

class TKitSpeedButton : public TKitCustomSpeedButton {
public:
    using TKitCustomSpeedButton::TKitCustomSpeedButton;
    const char* ClassName() const override { return "TKitSpeedButton"; }
};
