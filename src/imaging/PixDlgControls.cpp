/*
 * Builds and lays out the common parts of the imaging dialogs. Buttons are created first and
 * positioned later by PixDlgArrangeButtons, once the parent's width and the Help button's
 * visibility are settled. The modal results set on OK and Cancel are what ends a run and decides
 * its result code.
 */
#include "imaging/PixDlgControls.h"

#include "imaging/PixMain.h"
#include "platform/pix/PixResize.h"
#include "ui/ModalResult.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"

#include <algorithm>

namespace PixDlgControlsImpl {
constexpr int ButtonGap = 8;

TButton* PlaceButton(TWinControl* Parent, const char* Caption) {
    auto* B = PixDlgPlace<TButton>(Parent, 0, 0, 75, 25);
    B->SetCaption(Caption);
    return B;
}
}  // namespace PixDlgControlsImpl

using namespace PixDlgControlsImpl;

TLabel* PixDlgPlaceLabel(TWinControl* Parent, int Top, const char* Caption) {
    auto* Label = PixDlgPlace<TLabel>(Parent, 8, Top + 3, 80, 16);
    Label->SetCaption(Caption);
    return Label;
}

TPixImage* PixDlgPlacePreview(TWinControl* Parent, int Left, int Top, int Width, int Height) {
    auto* Preview = PixDlgPlace<TPixImage>(Parent, Left, Top, Width, Height);
    Preview->SetName("Preview");
    Preview->SetAutoScroll(false);
    Preview->SetPaintSizeMode(smFit);
    // A failing operation on the preview then does not raise an exception out of the open dialog.
    Preview->SetEnableMethodErrors(false);
    return Preview;
}

TPixDlgButtons PixDlgPlaceButtons(TWinControl* Parent, bool ShowHelp, const std::function<void()>& OnHelp) {
    TPixDlgButtons B{PlaceButton(Parent, "OK"), PlaceButton(Parent, "Cancel"), PlaceButton(Parent, "&Help")};
    B.Ok->SetDefault(true);
    B.Ok->SetModalResult(mrOk);
    B.Cancel->SetCancel(true);
    B.Cancel->SetModalResult(mrCancel);
    B.Help->SetVisible(ShowHelp);
    // The callback is copied into the handler, so the caller's own function object need not
    // outlive this call.
    B.Help->OnClick = [OnHelp](TObject*) { OnHelp(); };
    return B;
}

int PixDlgArrangeButtons(TWinControl* Parent, const TPixDlgButtons& Buttons, int Top) {
    int Left = Parent->ClientWidth() - ButtonGap;
    // Goes from right to left, so the row reads OK, Cancel, Help. In a parent 400 wide with
    // 75-wide buttons and no Help, Cancel lands at 317 and OK at 234.
    for (TButton* B : {Buttons.Help, Buttons.Cancel, Buttons.Ok}) {
        if (!B->Visible()) continue;
        Left -= B->Width();
        B->SetBounds(Left, Top, B->Width(), B->Height());
        Left -= ButtonGap;
    }
    return Top + Buttons.Ok->Height();
}

TBitmapHandleRecord PixDlgReducedCopy(const TBitmapHandleRecord& Page, int32_t Width, int32_t Height) {
    TBitmapHandleRecord Copy;
    Pix_CopyBitmap(&Copy, &Page, PIX_BITMAP_RECORD_SIZE);
    // The 1.0 keeps small pictures from being enlarged, and the smaller ratio keeps the
    // proportions: 1000 x 500 into 250 x 250 gives 0.25, so 250 x 125.
    const double Scale = std::min({1.0, double(Width) / Copy.Width, double(Height) / Copy.Height});
    // A very flat or narrow picture could round down to 0 pixels on one side, so each side keeps
    // at least 1.
    if (Scale < 1.0)
        Pix_SizeBitmap(&Copy, std::max(1, int32_t(Copy.Width * Scale)), std::max(1, int32_t(Copy.Height * Scale)),
                       SIZE_RESAMPLE);
    return Copy;
}
