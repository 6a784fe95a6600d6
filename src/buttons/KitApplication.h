// TKitApplication: the button library's one application object. It holds the previous-instance
// lock, the library's visual-theme switch, the shared 50 ms timer pool, the INI control and a
// cached 8x8 pattern bitmap.
#pragma once

#include "buttons/KitTimerPool.h"
#include "ui/GraphicsColors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TBitmap;
class TInstanceLock;
class TKitIniCtrl;

// Global timer idents are 0xFD00 + slot, slots 1..250.
inline constexpr uint16_t KitGlobalTimerBase = 0xFD00;
inline constexpr int KitGlobalTimerSlots = 250;

class TKitApplication : public TComponent {
public:
    // Holds the lock named LockName (the upper-cased file name of the executable when empty).
    explicit TKitApplication(const std::string& LockName = {});
    ~TKitApplication() override;
    const char* ClassName() const override { return "TKitApplication"; }

    // Eight flags; only flag 0 is read: set, the bitmap routines do not realise palettes on
    // displays of 8 bits or fewer.
    uint8_t Options = 0x36;
    bool PreviousInstance() const { return FPreviousInstance; }
    TKitIniCtrl* IniControl() const { return FIniControl; }
    TKitTimerPool* TimerPool() const { return FTimerPool.get(); }

    bool LibraryOnlyThemes = false;
    bool XPThemesEnabled() const { return FXPThemesEnabled; }
    // The visual-styles service is active.
    bool ThemesSupported() const;
    bool ThemesEnabled() const { return FXPThemesEnabled && ThemesSupported(); }
    // Switches the library's themed drawing and tells every visible form.
    void SetThemesEnabled(bool Value);
    void InitThemeState() { FXPThemesEnabled = ThemesSupported(); }
    void BroadcastThemeChange();

    // A pool timer of the first free slot: its ident, or 0 when all slots are taken.
    uint16_t AllocGlobalTimer(uint16_t Interval, TNotifyEvent Handler);
    void FreeGlobalTimer(uint16_t Ident);
    TKitTimerItem* GlobalTimerItem(uint16_t Ident) const;

    // The cached 8x8 bitmap with Color on the pixels whose x + y is odd; owned here.
    TBitmap* PatternBitmap(TColor Color);

private:
    int FirstFreeTimerSlot() const;

    std::unique_ptr<TInstanceLock> FLock;
    bool FPreviousInstance = false;
    TKitIniCtrl* FIniControl = nullptr;
    std::unique_ptr<TBitmap> FPatternBitmap;
    TColor FPatternColor = clNone;
    std::unique_ptr<TKitTimerPool> FTimerPool;
    bool FXPThemesEnabled = true;
    std::array<bool, KitGlobalTimerSlots + 1> FTimerSlots{};
};

// The library's application object, made on first use and freed when the program ends.
TKitApplication* KitApplication();
