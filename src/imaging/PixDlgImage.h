// TPixDlgImage: the rotate and shear dialogs over the attached image's page, with a preview of
// the turned or slanted picture. Angles are in hundredths of a degree. With PIX_DLG_CHANGE_PAGE
// in DialogFlags the dialog also changes the page.
#pragma once

#include "imaging/PixDlgBase.h"
#include "platform/win/WinTypes.h"
#include "ui/GraphicsColors.h"

class TPixDlgImage : public TPixDlgBase {
public:
    using TPixDlgBase::TPixDlgBase;
    const char* ClassName() const override { return "TPixDlgImage"; }

    int32_t ShowRotateDlg(HWND Owner);
    int32_t ShowShearDlg(HWND Owner);

    int32_t Angle = 0;
    bool Resize = false;
    int32_t RotateFlags = 0;
    TColor FillColor = clBlack;
    bool Horizontal = false;

protected:
    [[noreturn]] void ThrowError(const std::string& Message) const override;
};
