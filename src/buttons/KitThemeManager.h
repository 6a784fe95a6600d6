// TKitXPThemeManager: watches its owner form for a change of the visual theme and re-applies
// the library's theme switch, so the library's controls are told again under the new theme.
#pragma once

#include "buttons/KitWndProcHook.h"

class TKitXPThemeManager : public TKitWndProcComponent {
public:
    using TKitWndProcComponent::TKitWndProcComponent;
    const char* ClassName() const override { return "TKitXPThemeManager"; }

protected:
    // WM_CREATE takes the theme state; WM_THEMECHANGED switches themes off and on again. The
    // switch broadcasts WM_THEMECHANGED to this very form: that one is only passed on.
    void OwnerWndProc(TMessage& Message) override;

private:
    bool FReapplying = false;
};

// The library's theme manager, made on first use; it has no owner and hooks nothing.
TKitXPThemeManager* KitThemeManager();
