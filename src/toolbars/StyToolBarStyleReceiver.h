// What a styler tells the controls registered with it: the change codes of its broadcast and
// the interface the receivers (the dock panel and the published toolbar class) implement.
#pragma once

#include <cstdint>

namespace StyToolBar {

// What changed in the styler. Every receiver first takes the styler's base colour and ends
// with a repaint; the code says what extra work is due.
enum TStylerChangeKind : int32_t {
    sckBackground = 1,    // background picture, its display or transparency, the font
    sckColors = 2,        // colours, borders, handles, caption, bevel; the end of every preset
    sckContainer = 4,     // the container appearance
    sckLayout = 5,        // the drag grip style: toolbars measure and arrange again
    sckMenuStyler = 6,    // the menu styler in effect
    sckGlowButtons = 7,   // either glow button appearance
    sckPages = 10,        // tab, page or group appearance
    sckPagerCaption = 11, // the pager caption
    sckQuickAccess = 12,  // the quick-access appearance
};

}  // namespace StyToolBar

// Implemented by the controls a styler broadcasts to. The styler calls it only on a
// TCustomControl that is still registered and not being destroyed.
class IStylerReceiver {
public:
    virtual void UpdateStyle(StyToolBar::TStylerChangeKind Kind) = 0;

protected:
    ~IStylerReceiver() = default;
};
