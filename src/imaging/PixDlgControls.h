// Pieces every imaging dialog window is built of: controls placed on a parent, the preview
// control, the OK / Cancel / Help row and the reduced copy of a picture a preview shows.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "ui/WinControl.h"

#include <functional>
#include <memory>
#include <utility>

class TButton;
class TLabel;
class TPixImage;

// A new control owned by and placed on Parent.
template <class T>
T* PixDlgPlace(TWinControl* Parent, int Left, int Top, int Width, int Height) {
    auto* Control = new T(Parent);
    Control->SetParent(Parent);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}

// A dialog window made for one run, freed when the run ends (also by an exception).
template <class T, class... TArgs>
auto PixDlgMakeForm(TArgs&&... Args) {
    const auto Free = [](T* Form) { Form->Free(); };
    return std::unique_ptr<T, decltype(Free)>(new T(nullptr, std::forward<TArgs>(Args)...), Free);
}

// A caption at the left margin, level with a control placed at Top.
TLabel* PixDlgPlaceLabel(TWinControl* Parent, int Top, const char* Caption);

// An image control "Preview" that fits its picture into itself and never raises.
TPixImage* PixDlgPlacePreview(TWinControl* Parent, int Left, int Top, int Width, int Height);

struct TPixDlgButtons {
    TButton* Ok;
    TButton* Cancel;
    TButton* Help;  // hidden unless asked for; a click calls OnHelp
};
TPixDlgButtons PixDlgPlaceButtons(TWinControl* Parent, bool ShowHelp, const std::function<void()>& OnHelp);
// Puts the visible buttons in a row ending at the parent's right margin, at Top; answers the
// row's bottom.
int PixDlgArrangeButtons(TWinControl* Parent, const TPixDlgButtons& Buttons, int Top);

// A copy of Page no larger than Width x Height (the caller frees it).
TBitmapHandleRecord PixDlgReducedCopy(const TBitmapHandleRecord& Page, int32_t Width, int32_t Height);
