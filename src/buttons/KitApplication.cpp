/*
 * Keeps the library's shared state in one object: the instance lock, the theme switch, a fixed set
 * of timer slots and the pattern bitmap. A theme change is stored first and then sent to the
 * visible forms and the windows below them, so handlers already read the new state. Global timers
 * are pool timers whose ident is computed from their slot, which lets freeing find the slot again
 * without a lookup.
 */
#include "buttons/KitApplication.h"
#include "buttons/KitModuleExit.h"

#include "buttons/KitIniCtrl.h"
#include "platform/win/Session.h"
#include "platform/win/Themes.h"
#include "platform/win/Window.h"
#include "rtl/FileUtils.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Screen.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr uint16_t PoolInterval = 50;

// The upper case makes the lock's name independent of how the file name is spelled: tool.exe and
// Tool.EXE both give TOOL.EXE.
std::string ProgramLockName() {
    std::string Name = ExtractFileName(Application->ExeName());
    std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char C) { return std::toupper(C); });
    return Name;
}

// Sends WM_THEMECHANGED to every windowed control below Parent that has a window, depth first.
void NotifyChildWindows(TWinControl* Parent) {
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        auto* Child = dynamic_cast<TWinControl*>(Parent->Controls(I));
        if (!Child) continue;
        if (Child->HandleAllocated()) SendMessage(Child->Handle(), WM_THEMECHANGED);
        // Descends even when Child has no window of its own yet; only the message to it is
        // skipped.
        NotifyChildWindows(Child);
    }
}

} // namespace

TKitApplication::TKitApplication(const std::string& LockName) : TComponent(nullptr) {
    FLock = std::make_unique<TInstanceLock>(LockName.empty() ? ProgramLockName() : LockName);
    FPreviousInstance = FLock->AlreadyExists();
    FTimerPool = std::make_unique<TKitTimerPool>(nullptr, PoolInterval);
    FIniControl = new TKitIniCtrl(this);
}

TKitApplication::~TKitApplication() = default;

bool TKitApplication::ThemesSupported() const { return IsThemeActive() != 0; }

void TKitApplication::SetThemesEnabled(bool Value) {
    // Switching on is refused while visual styles are inactive; switching off is not tied to them.
    if (Value == FXPThemesEnabled || (Value && !ThemesSupported())) return;
    FXPThemesEnabled = Value;
    SendMessage(Application->Handle(), WM_THEMECHANGED);
    if (Value)
        SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
    else if (!LibraryOnlyThemes)
        SetThemeAppProperties(0);
    BroadcastThemeChange();
}

void TKitApplication::BroadcastThemeChange() {
    for (int I = 0; I < Screen->FormCount(); ++I) {
        TCustomForm* Form = Screen->Forms(I);
        if (!Form->Visible()) continue;
        TMessage Message{CM_LIBTHEMECHANGED, 0, 0};
        Form->Broadcast(Message);
        NotifyChildWindows(Form);
        if (!LibraryOnlyThemes) SendMessage(Form->Handle(), WM_THEMECHANGED);
    }
}

int TKitApplication::FirstFreeTimerSlot() const {
    // Slot 0 is never handed out, because 0 is the answer for no free slot; the array has one
    // element more than there are slots for this reason.
    for (int Slot = 1; Slot <= KitGlobalTimerSlots; ++Slot)
        if (!FTimerSlots[Slot]) return Slot;
    return 0;
}

uint16_t TKitApplication::AllocGlobalTimer(uint16_t Interval, TNotifyEvent Handler) {
    const int Slot = FirstFreeTimerSlot();
    if (Slot == 0) return 0;
    // Slot 1 gives 0xFD01 and slot 250 gives 0xFDFA, so the sum fits 16 bits.
    const auto Ident = static_cast<uint16_t>(KitGlobalTimerBase + Slot);
    FTimerPool->AddTimer(Ident, Interval, std::move(Handler));
    // Marked only once the pool has taken the timer, so an exception from AddTimer leaves the slot
    // free.
    FTimerSlots[Slot] = true;
    return Ident;
}

void TKitApplication::FreeGlobalTimer(uint16_t Ident) {
    // Idents outside the slots' range are ignored, among them the 0 of a failed AllocGlobalTimer;
    // this also keeps the array index below within bounds.
    if (Ident <= KitGlobalTimerBase || Ident > KitGlobalTimerBase + KitGlobalTimerSlots) return;
    FTimerPool->RemoveTimer(Ident);
    FTimerSlots[Ident - KitGlobalTimerBase] = false;
}

TKitTimerItem* TKitApplication::GlobalTimerItem(uint16_t Ident) const { return FTimerPool->TimerByIdent(Ident); }

TBitmap* TKitApplication::PatternBitmap(TColor Color) {
    // The bitmap is tested too, because clNone is the initial colour and may be the first one
    // asked for.
    if (Color == FPatternColor && FPatternBitmap) return FPatternBitmap.get();
    if (!FPatternBitmap) {
        FPatternBitmap = std::make_unique<TBitmap>(8, 8);
        FPatternBitmap->Canvas()->Brush()->SetColor(clWhite);
        FPatternBitmap->Canvas()->FillRect({0, 0, 8, 8});
    }
    // Only the 32 odd pixels are repainted; the white ones stay from the first call. The same
    // bitmap is reused, so a pointer kept from an earlier call shows the new colour.
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X)
            if ((X + Y) % 2 == 1) FPatternBitmap->Canvas()->SetPixels(X, Y, Color);
    FPatternColor = Color;
    return FPatternBitmap.get();
}

TKitApplication* KitApplication() {
    return KitGlobalObject<TKitApplication>([] { return new TKitApplication(); });
}
