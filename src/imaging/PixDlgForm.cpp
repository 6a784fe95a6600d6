/*
 * Builds a parameter window from rows and redraws its preview as values change. FRows, FValues and
 * FRowControls run in parallel, so a row's index finds its description, value and control. A
 * user's change goes from the control's event to ValueChanged, which stores it and calls
 * UpdatePreview; that runs the callbacks and shows the result. FSource is the unprocessed picture,
 * owned by the form. Rows and callbacks should be in place before SetSource, because it draws the
 * preview at once and OnProcess receives the values by row index.
 */
#include "imaging/PixDlgForm.h"

#include "imaging/PixDlgLib.h"
#include "imaging/PixMain.h"
#include "ui/CommonDialogs.h"
#include "ui/Panel.h"
#include "ui/Spin.h"
#include "ui/StdCtrlsButtons.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsLabel.h"
#include "rtl/StringList.h"

#include <algorithm>

namespace PixDlgFormImpl {

constexpr int FormMargin = 8;
constexpr int RowHeight = 28;
constexpr int LabelWidth = 120;
constexpr int ControlWidth = 130;
// 8 * 2 + 200 = 216: the preview with a margin on each side.
constexpr int RowsLeft = FormMargin * 2 + PixDlgPreviewWidth;

// The picture a preview shows when there is no page: red grows to the right, green downwards.
TBitmapHandleRecord SamplePicture() {
    constexpr int32_t W = 96, H = 72;
    TBitmapHandleRecord B;
    Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, W, H, 24, ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0);
    for (int32_t Y = 0; Y < H; ++Y) {
        uint8_t* Row = PixBitmapRow(B, Y);
        for (int32_t X = 0; X < W; ++X) {
            Row[X * 3] = 128;
            // Dividing by H - 1 makes the last row reach full strength: row 0 gives 0, row 36
            // gives 129 and row 71 gives 255. Bytes are in blue, green, red order, with blue fixed
            // at 128.
            Row[X * 3 + 1] = static_cast<uint8_t>(Y * 255 / (H - 1));
            Row[X * 3 + 2] = static_cast<uint8_t>(X * 255 / (W - 1));
        }
    }
    return B;
}

// Index of Value among Choices, or -1.
int ChoiceIndex(const TPixDlgRow& Row, int32_t Value) {
    // If two choices share a value, the first one is found.
    for (size_t I = 0; I < Row.Choices.size(); ++I)
        if (Row.Choices[I].second == Value) return static_cast<int>(I);
    return -1;
}

}  // namespace PixDlgFormImpl

using namespace PixDlgFormImpl;

TPixDlgForm::TPixDlgForm(TComponent* AOwner, const std::string& Caption, bool ShowHelp) : TForm(AOwner) {
    BeginLoading();
    SetCaption(Caption);
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    PixDlgApplyFont(this);
    SetClientWidth(RowsLeft + LabelWidth + ControlWidth + FormMargin);
    Preview = PixDlgPlacePreview(this, FormMargin, FormMargin, PixDlgPreviewWidth, PixDlgPreviewHeight);
    Buttons = PixDlgPlaceButtons(this, ShowHelp, [this] {
        if (OnHelp) OnHelp();
    });
    Arrange();
    EndLoading();
}

TPixDlgForm::~TPixDlgForm() { Pix_FreeBitmap(&FSource); }

void TPixDlgForm::Arrange() {
    const int Rows = static_cast<int>(FRows.size()) * RowHeight;
    // The buttons go below the taller of preview and rows: five rows take 140 and fit beside the
    // 150 of the preview, while six take 168 and push the buttons down.
    SetClientHeight(PixDlgArrangeButtons(this, Buttons, FormMargin * 2 + std::max(PixDlgPreviewHeight, Rows)) + FormMargin);
}

// The handlers keep the row's index, which stays valid because rows are only ever appended.
TControl* TPixDlgForm::MakeRowControl(const TPixDlgRow& Row, int Index, int32_t Value, int Top) {
    const int Left = RowsLeft + LabelWidth;
    switch (Row.Kind) {
        case TPixDlgRow::rkNumber: {
            auto* Spin = PixDlgPlace<TSpinEdit>(this, Left, Top, ControlWidth, 22);
            Spin->SetMinValue(Row.Min);
            Spin->SetMaxValue(Row.Max);
            Spin->SetValue(Value);
            Spin->OnChange = [this, Spin, Index](TObject*) { ValueChanged(Index, Spin->Value()); };
            return Spin;
        }
        case TPixDlgRow::rkCheck: {
            auto* Check = PixDlgPlace<TCheckBox>(this, Left, Top, ControlWidth, 22);
            Check->SetChecked(Value != 0);
            Check->OnClick = [this, Check, Index](TObject*) { ValueChanged(Index, Check->Checked() ? 1 : 0); };
            return Check;
        }
        case TPixDlgRow::rkChoice: {
            auto* Combo = PixDlgPlace<TComboBox>(this, Left, Top, ControlWidth, 22);
            Combo->SetStyle(csDropDownList);
            for (const auto& C : Row.Choices) Combo->Items()->Add(C.first);
            // A value that is not among the choices selects nothing; the stored value stays until
            // the user picks one.
            Combo->SetItemIndex(ChoiceIndex(Row, Value));
            Combo->OnChange = [this, Combo, Index](TObject*) {
                const int I = Combo->ItemIndex();
                // The choices are read from FRows when the event comes, since the Row reference
                // passed in may be gone by then.
                if (I >= 0) ValueChanged(Index, FRows[static_cast<size_t>(Index)].Choices[static_cast<size_t>(I)].second);
            };
            return Combo;
        }
        case TPixDlgRow::rkColor: {
            auto* Swatch = PixDlgPlace<TPanel>(this, Left, Top, ControlWidth, 22);
            Swatch->SetBevelOuter(bvLowered);
            Swatch->SetColor(Value);
            Swatch->OnClick = [this, Swatch, Index](TObject*) {
                TColorDialog Dialog(nullptr);
                Dialog.SetColor(Swatch->Color());
                // Going through SetValue changes the swatch, the stored value and the preview
                // together; cancelling the colour dialog changes none of them.
                if (Dialog.Execute()) SetValue(Index, Dialog.Color());
            };
            return Swatch;
        }
    }
    return nullptr;
}

int TPixDlgForm::AddRow(const TPixDlgRow& Row, int32_t Value) {
    const int Index = static_cast<int>(FRows.size());
    const int Top = FormMargin + Index * RowHeight;
    auto* Label = PixDlgPlace<TLabel>(this, RowsLeft, Top + 3, LabelWidth - 4, 16);
    Label->SetCaption(Row.Caption);
    FRows.push_back(Row);
    FValues.push_back(Value);
    // Giving a new control its value may fire its event; the flag makes ValueChanged ignore that,
    // so no preview is drawn for a half-built row.
    FSetting = true;
    FRowControls.push_back(MakeRowControl(Row, Index, Value, Top));
    FSetting = false;
    // A number outside the row's range shows as its nearest end, and that is the value.
    if (Row.Kind == TPixDlgRow::rkNumber) FValues.back() = static_cast<TSpinEdit*>(FRowControls.back())->Value();
    // The dialog opens in its first value (a number's text selected), so that what is typed and
    // Enter apply it.
    if (auto* Field = dynamic_cast<TWinControl*>(FRowControls.back()); Field && Field->TabStop() && !ActiveControl())
        SetActiveControl(Field);
    // Each row can make the window taller, so the buttons and the height are worked out again.
    Arrange();
    return Index;
}

void TPixDlgForm::SetValue(int Index, int32_t Value) {
    // An index without a row throws std::out_of_range here, before a control is touched.
    const TPixDlgRow& Row = FRows.at(static_cast<size_t>(Index));
    TControl* Control = RowControl(Index);
    switch (Row.Kind) {
        // The control's event stores the value, so a number is stored as the spin control reports
        // it, not as it was passed in.
        case TPixDlgRow::rkNumber: static_cast<TSpinEdit*>(Control)->SetValue(Value); return;  // fires OnChange
        case TPixDlgRow::rkCheck: static_cast<TCheckBox*>(Control)->SetChecked(Value != 0); return;
        case TPixDlgRow::rkChoice: {
            static_cast<TComboBox*>(Control)->SetItemIndex(ChoiceIndex(Row, Value));
            break;
        }
        case TPixDlgRow::rkColor: static_cast<TPanel*>(Control)->SetColor(Value); break;
    }
    // Choice and colour rows arrive here, because their value has to be stored directly.
    ValueChanged(Index, Value);
}

void TPixDlgForm::ValueChanged(int Index, int32_t Value) {
    if (FSetting) return;
    int32_t& Stored = FValues.at(static_cast<size_t>(Index));
    // An unchanged value costs no redraw, and a second report of the same change does nothing.
    if (Stored == Value) return;
    Stored = Value;
    UpdatePreview();
}

void TPixDlgForm::SetSource(const TBitmapHandleRecord* Page) {
    // FSource is overwritten below, so its old pixels must be released first.
    Pix_FreeBitmap(&FSource);
    if (!Page || !PixBitmapAllocated(*Page)) {
        FSource = SamplePicture();
    } else {
        FSource = PixDlgReducedCopy(*Page, PixDlgPreviewWidth, PixDlgPreviewHeight);
    }
    UpdatePreview();
}

void TPixDlgForm::UpdatePreview() {
    // This callback runs even before a source is set, so a dialog that draws its own preview does
    // not depend on FSource.
    if (OnValuesChange) OnValuesChange(this);
    if (!PixBitmapAllocated(FSource)) return;
    TBitmapHandleRecord Work;
    // Processing starts from a fresh copy each time, so effects do not add up: moving a value from
    // 10 to 20 shows 20 applied once.
    Pix_CopyBitmap(&Work, &FSource, PIX_BITMAP_RECORD_SIZE);
    // A refused value shows the picture unchanged.
    if (OnProcess && OnProcess(&Work, FValues) != PIX_SUCCESS) {
        // The refused call may already have altered part of the copy, so it is dropped and made
        // again from the source.
        Pix_FreeBitmap(&Work);
        Pix_CopyBitmap(&Work, &FSource, PIX_BITMAP_RECORD_SIZE);
    }
    Preview->SetBitmap(&Work);
    Pix_FreeBitmap(&Work);
}
