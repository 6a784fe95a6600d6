// The small window a glow button shows with its shortcut letter while the docking toolbars
// display keyboard hints: a grey gradient with a rounded frame and the text centred.
#pragma once

#include "ui/HintWindow.h"

namespace StyGlowButton {

enum TShortCutHintPos : uint8_t { shpLeft, shpTop, shpRight, shpBottom };

class TShortCutHintWindow : public THintWindow {
public:
    using THintWindow::THintWindow;
    const char* ClassName() const override { return "TShortCutHintWindow"; }

    // Where a window of Size goes for a control with screen rectangle Control: centred on the
    // edge that Pos names.
    static TPoint PlaceAt(const TRect& Control, TSize Size, TShortCutHintPos Pos);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;
};

}  // namespace StyGlowButton
