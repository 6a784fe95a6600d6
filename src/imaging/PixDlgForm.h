// TPixDlgForm: the window of an imaging parameter dialog: a preview of the picture at the left,
// one row per value at the right (a number, a check box, a list of choices or a colour), and OK,
// Cancel and (when asked) Help at the bottom. Each change of a value shows the preview again:
// OnProcess runs on a copy of the source picture (a reduced copy of the page, or a sample picture
// without one), or OnValuesChange does what the dialog's preview needs. The form only holds the
// values; the dialog component reads them back after OK. The window opens with the keyboard in
// the first value (a number selected), so that typing and Enter apply it.
#pragma once

#include "imaging/PixDlgControls.h"
#include "platform/pix/PixBitmap.h"
#include "ui/Form.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TPixImage;

struct TPixDlgRow {
    enum TKind : uint8_t { rkNumber, rkCheck, rkChoice, rkColor };
    std::string Caption;
    TKind Kind = rkNumber;
    int32_t Min = 0, Max = 0;                                // rkNumber
    std::vector<std::pair<std::string, int32_t>> Choices;  // rkChoice: caption and value
};

using TPixDlgValues = std::vector<int32_t>;
using TPixDlgProcess = std::function<int32_t(TBitmapHandleRecord* Work, const TPixDlgValues& Values)>;

class TPixDlgForm : public TForm {
public:
    TPixDlgForm(TComponent* AOwner, const std::string& Caption, bool ShowHelp);
    ~TPixDlgForm() override;
    const char* ClassName() const override { return "TPixDlgForm"; }

    // Adds a row showing Value; answers its index.
    int AddRow(const TPixDlgRow& Row, int32_t Value);
    const TPixDlgValues& Values() const { return FValues; }
    int32_t Value(int Index) const { return FValues.at(static_cast<size_t>(Index)); }
    // Sets a value as the user would (its control follows, the preview is shown again).
    void SetValue(int Index, int32_t Value);
    // The control of row Index.
    TControl* RowControl(int Index) const { return FRowControls.at(static_cast<size_t>(Index)); }

    // The picture the preview starts from: a copy of Page reduced to the preview's size, or the
    // sample picture when Page is null or empty.
    void SetSource(const TBitmapHandleRecord* Page);
    const TBitmapHandleRecord& Source() const { return FSource; }
    // Shows the preview for the current values.
    void UpdatePreview();

    TPixDlgProcess OnProcess;
    std::function<void(TPixDlgForm* Form)> OnValuesChange;
    std::function<void()> OnHelp;

    TPixImage* Preview;
    TPixDlgButtons Buttons;

private:
    void ValueChanged(int Index, int32_t Value);
    void Arrange();
    TControl* MakeRowControl(const TPixDlgRow& Row, int Index, int32_t Value, int Top);
    TPixDlgValues FValues;
    std::vector<TPixDlgRow> FRows;
    std::vector<TControl*> FRowControls;
    TBitmapHandleRecord FSource;
    bool FSetting = false;
};

// The preview's size.
inline constexpr int32_t PixDlgPreviewWidth = 200;
inline constexpr int32_t PixDlgPreviewHeight = 150;
