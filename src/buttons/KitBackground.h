// IKitBackground: how a transparent control finds the background to paint behind itself,
// from its parent or from a provider component on its form.
#pragma once

#include "platform/win/WinTypes.h"

class TBitmap;
class TCanvas;
class TComponent;
class TControl;
class TCustomForm;

class IKitBackground {
public:
    virtual ~IKitBackground() = default;
    // The bitmap that holds the background.
    virtual TBitmap* BackgroundBitmap() = 0;
    // A valid background is available.
    virtual bool HasBackground() = 0;
    // Copies into Canvas at Rect the part of the background under the control whose origin is
    // Point.
    virtual bool PaintBackground(TCanvas* Canvas, const TRect& Rect, const TPoint& Point) = 0;
    // The implementing control is drawn transparently.
    virtual bool IsTransparent() = 0;
    // Translates a child's point into background coordinates.
    virtual TPoint BackgroundOrigin(const TPoint& Point) = 0;
    virtual HPALETTE BackgroundPalette() = 0;
    virtual void BackgroundChanged() = 0;
};

// The interface I of Component, or false (Intf null) when it has none or Component is null.
template <class I>
bool QueryComponentInterface(TComponent* Component, I*& Intf) {
    Intf = dynamic_cast<I*>(Component);
    return Intf != nullptr;
}

// The first component owned by Form, controls skipped, that offers IKitBackground.
bool FindBackgroundProvider(TCustomForm* Form, IKitBackground*& Intf);
TBitmap* ParentBackgroundBitmap(TControl* Control);
bool ParentHasBackground(TControl* Control);
TPoint ParentBackgroundOrigin(TControl* Control, const TPoint& Point);
HPALETTE ParentBackgroundPalette(TControl* Control);
