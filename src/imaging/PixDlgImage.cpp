/*
 * Both dialogs pass RunValuesDialog a list of fields and a callback that applies the values
 * entered to a bitmap. The callback reads V by position, so reordering the fields means
 * renumbering the indexes in it.
 */
#include "imaging/PixDlgImage.h"

#include "imaging/PixErr.h"
#include "platform/pix/PixProcess.h"

namespace PixDlgImageImpl {
enum : uint32_t { idRotate = 11, idShear };
}  // namespace PixDlgImageImpl

using namespace PixDlgImageImpl;

void TPixDlgImage::ThrowError(const std::string& Message) const { throw EPixDlgImageError(Message); }

int32_t TPixDlgImage::ShowRotateDlg(HWND) {
    // Copied to a local so that the callback holds the flags themselves and does not depend on
    // this object.
    const int32_t Flags = RotateFlags;
    return RunValuesDialog("ShowRotateDlg", idRotate, "Rotate",
                           {NumberField("Angle (1/100 degree)", Angle, -36000, 36000),
                            CheckField("Resize to fit", Resize), ColorField("Fill colour", FillColor)},
                           [Flags](TBitmapHandleRecord* B, const TPixDlgValues& V) {
                               // The resize bit comes from the check box alone: it is cleared
                               // first, so one already in RotateFlags cannot outlast an unticked
                               // box. The other flags pass through unchanged.
                               const uint32_t F = (static_cast<uint32_t>(Flags) & ~ROTATE_RESIZE) |
                                                  (V[1] ? ROTATE_RESIZE : 0);
                               return Pix_RotateBitmap(B, V[0], F, static_cast<Pix_COLORREF>(V[2]));
                           });
}

int32_t TPixDlgImage::ShowShearDlg(HWND) {
    return RunValuesDialog("ShowShearDlg", idShear, "Shear",
                           {NumberField("Angle (1/100 degree)", Angle, -PIX_MAX_SHEAR_ANGLE, PIX_MAX_SHEAR_ANGLE),
                            CheckField("Horizontal", Horizontal), ColorField("Fill colour", FillColor)},
                           [](TBitmapHandleRecord* B, const TPixDlgValues& V) {
                               return Pix_ShearBitmap(B, V[0], V[1], static_cast<Pix_COLORREF>(V[2]));
                           });
}
