// TScreen: the screen's size and monitors, the forms and the active form and control, the
// installed fonts, the cursor shown for the whole application. One instance: Screen.
#pragma once

#include "platform/win/Cursors.h"
#include "platform/win/WinTypes.h"
#include "ui/Component.h"

#include <memory>
#include <vector>

class TCustomForm;
class TFont;
class TStringList;
class TWinControl;

// One monitor, in screen coordinates.
class TMonitor : public TObject {
public:
    const char* ClassName() const override { return "TMonitor"; }
    int MonitorNum = 0;
    bool Primary = false;
    TRect BoundsRect;
    TRect WorkareaRect;
    int Left() const { return BoundsRect.Left; }
    int Top() const { return BoundsRect.Top; }
    int Width() const { return BoundsRect.Width(); }
    int Height() const { return BoundsRect.Height(); }
};

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;
    const char* ClassName() const override { return "TScreen"; }

    // The primary screen.
    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }
    // The rectangle around every monitor.
    TRect DesktopRect() const;
    int MonitorCount() const;
    TMonitor* Monitors(int Index) const;
    TMonitor* MonitorFromPoint(TPoint P) const;
    int PixelsPerInch() const { return 96; }

    // The forms in creation order.
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int Index) const;
    TCustomForm* ActiveForm() const { return FActiveForm; }
    TCustomForm* ActiveCustomForm() const { return FActiveForm; }
    TWinControl* ActiveControl() const { return FActiveControl; }

    // The installed font families, sorted.
    TStringList& Fonts();
    // The system's menu font (the non-client metrics' menu font), read again on each call.
    TFont* MenuFont();

    // One cursor for the whole application (crDefault: each control's own).
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    HCURSOR Cursors(TCursor Index) const { return GetCursorForId(Index); }
    void SetCursors(TCursor Index, HCURSOR Value) { SetCursorForId(Index, Value); }

private:
    friend class TCustomForm;
    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void SetActiveForm(TCustomForm* Form);
    void SetActiveControl(TWinControl* Control);
    void RefreshMonitors() const;
    std::vector<TCustomForm*> FForms;
    TCustomForm* FActiveForm = nullptr;
    TWinControl* FActiveControl = nullptr;
    TCursor FCursor = crDefault;
    mutable std::vector<std::unique_ptr<TMonitor>> FMonitors;
    std::unique_ptr<TStringList> FFonts;
    std::unique_ptr<TFont> FMenuFont;
};

extern TScreen* Screen;
