/*
 * Acts on two messages of the owner form before handing them, like the others, to the inherited
 * OwnerWndProc.
 */
#include "buttons/KitThemeManager.h"

#include "buttons/KitApplication.h"
#include "buttons/KitModuleExit.h"

void TKitXPThemeManager::OwnerWndProc(TMessage& Message) {
    if (Message.Msg == WM_CREATE) KitApplication()->InitThemeState();
    if (Message.Msg == WM_THEMECHANGED && !FReapplying && KitApplication()->ThemesEnabled()) {
        // Set before the switch, because its broadcast comes back here and would start another
        // round; TRelease clears it even when a call throws.
        FReapplying = true;
        struct TRelease {
            bool& Flag;
            ~TRelease() { Flag = false; }
        } Release{FReapplying};
        KitApplication()->SetThemesEnabled(false);
        KitApplication()->SetThemesEnabled(true);
    }
    TKitWndProcComponent::OwnerWndProc(Message);
}

TKitXPThemeManager* KitThemeManager() {
    return KitGlobalObject<TKitXPThemeManager>([] { return new TKitXPThemeManager(nullptr); });
}
