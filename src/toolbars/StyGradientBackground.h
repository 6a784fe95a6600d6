// TGradientBackground: a two-colour gradient fill (start and end colour, direction, number of
// bands) that only stores its values and tells its owner of every write.
#pragma once

#include "ui/GraphicsColors.h"
#include "ui/Persistent.h"

#include <cstdint>

namespace StyToolBar {

// The toolbar unit's gradient direction: Color at the left (gdHorizontal) or top (gdVertical)
// running to ColorTo at the opposite edge.
enum TGradientDirection : uint8_t { gdHorizontal, gdVertical };

}  // namespace StyToolBar

class TGradientBackground : public TPersistent {
public:
    TGradientBackground();
    const char* ClassName() const override { return "TGradientBackground"; }

    // From another gradient background: copies the four values without notifying. Any other
    // source (nullptr included) is ignored.
    void Assign(TPersistent* Source) override;

    TColor Color() const { return FColor; }
    TColor ColorTo() const { return FColorTo; }
    StyToolBar::TGradientDirection Direction() const { return FDirection; }
    int32_t Steps() const { return FSteps; }
    // Each writer stores the value and notifies, even when it is the value already held.
    void SetColor(TColor Value);
    void SetColorTo(TColor Value);
    void SetDirection(StyToolBar::TGradientDirection Value);
    void SetSteps(int32_t Value);

    // Set by the owner; called with the object as sender after every write.
    TNotifyEvent OnChange;

protected:
    void Changed();

private:
    int32_t FSteps = 0;
    TColor FColor = 0;
    TColor FColorTo = 0;
    StyToolBar::TGradientDirection FDirection = StyToolBar::gdHorizontal;
};
