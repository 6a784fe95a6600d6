/*
 * Offers colour adjustments as parameter dialogs: a Show method describes its rows and supplies a
 * function that applies the row values to a bitmap, then leaves the modal run, the page change and
 * error reporting to RunValuesDialog. That function reads the values by row position, so rows and
 * indexes must change together. Most rows are bound straight to the component's fields. Colour
 * resolution instead edits local copies and stores them only after a successful OK, translating
 * between its own palette flag and the engine's.
 */
#include "imaging/PixDlgColor.h"

#include "imaging/PixErr.h"
#include "platform/pix/PixColor.h"
#include "platform/pix/PixProcess.h"
#include "rtl/Format.h"

#include <algorithm>

namespace PixDlgColorImpl {

// These ids reach OnDlgHelp. They run from 1 to 8 and the effect dialogs go on from 9, so one help
// handler can serve both components.
enum : uint32_t {
    idIntensityDetect = 1, idPosterize, idBrightness, idContrast, idHue, idSaturation, idGamma, idColorRes
};

// The flags of the colour resolution dialog: a palette choice and a dither choice.
constexpr uint32_t UserPaletteChoice = 0x100;

const TPixDlgChoices ColorResDepths = {{"1 bit", 1},   {"4 bits", 4},   {"8 bits", 8},
                               {"16 bits", 16}, {"24 bits", 24}, {"32 bits", 32}};
const TPixDlgChoices ColorResDithers = {{"None", static_cast<int32_t>(CRF_NODITHERING)},
                                {"Floyd-Steinberg", static_cast<int32_t>(CRF_FLOYDSTEINDITHERING)},
                                {"Ordered", static_cast<int32_t>(CRF_ORDEREDDITHERING)}};

// Replaces Bitmap by its conversion to Bits bits per pixel with Flags (UserPaletteChoice takes
// Palette's Count entries).
int32_t ColorResInPlace(TBitmapHandleRecord* Bitmap, int32_t Bits, uint32_t Flags, const TRGBQuad* Palette,
                        int32_t Count) {
    // UserPaletteChoice belongs to the dialog alone, so it is taken out and CRF_USERPALETTE put in
    // before the engine sees the flags.
    uint32_t EngineFlags = Flags & ~UserPaletteChoice;
    if (Flags & UserPaletteChoice) EngineFlags |= CRF_USERPALETTE;
    TBitmapHandleRecord Dest;
    const int32_t Code = Pix_ColorResBitmap(Bitmap, &Dest, PIX_BITMAP_RECORD_SIZE, Bits, EngineFlags,
                                            (Flags & UserPaletteChoice) ? Palette : nullptr, nullptr,
                                            (Flags & UserPaletteChoice) ? Count : 0, nullptr, nullptr);
    if (Code != PIX_SUCCESS) return Code;
    // Freed only once the conversion has succeeded, so after a failure Bitmap still holds its old
    // picture. The new picture then passes to Bitmap with the record, which is why Dest is not
    // freed here.
    Pix_FreeBitmap(Bitmap);
    *Bitmap = Dest;
    return PIX_SUCCESS;
}

}  // namespace PixDlgColorImpl

using namespace PixDlgColorImpl;

std::string_view TPixDlgColor::ErrorFormat() const { return PixColorErrorFormat; }

// ReportError in the base class calls this, so a failure in any colour dialog raises
// EPixDlgColorError.
void TPixDlgColor::ThrowError(const std::string& Message) const { throw EPixDlgColorError(Message); }

int32_t TPixDlgColor::ShowIntensityDetectDlg(HWND) {
    return RunValuesDialog("ShowIntensityDetectDlg", idIntensityDetect, "Intensity Detect",
                           {NumberField("Low", IntensityLow, 0, 255), NumberField("High", IntensityHigh, 0, 255),
                            ChoiceField("Channel", IntensityChannel, PixDlgChannels()),
                            ColorField("Inside colour", IntensityInColor),
                            ColorField("Outside colour", IntensityOutColor)},
                           [](TBitmapHandleRecord* B, const TPixDlgValues& V) {
                               // V follows the order of the rows above: low, high, channel, inside
                               // colour, outside colour. The engine takes the channel last, hence
                               // V[2] after V[3] and V[4].
                               return Pix_IntensityDetectBitmap(B, V[0], V[1], static_cast<Pix_COLORREF>(V[3]),
                                                                static_cast<Pix_COLORREF>(V[4]), V[2]);
                           });
}

int32_t TPixDlgColor::ShowPosterizeDlg(HWND) {
    return RunValuesDialog("ShowPosterizeDlg", idPosterize, "Posterize", {NumberField("Levels", Levels, 2, 256)},
                           [](TBitmapHandleRecord* B, const TPixDlgValues& V) { return Pix_PosterizeBitmap(B, V[0]); });
}

// The row is bound to the shared Change field, so a value accepted in one of these dialogs is the
// starting value of the next: 200 chosen for brightness also opens the contrast dialog at 200.
int32_t TPixDlgColor::RunChangeDialog(const std::string& Operation, uint32_t DialogID, const std::string& Caption,
                                      int32_t (*Adjust)(TBitmapHandleRecord*, int32_t)) {
    return RunValuesDialog(Operation, DialogID, Caption, {NumberField("Change", Change, -PIX_MAX_CHANGE, PIX_MAX_CHANGE)},
                           [Adjust](TBitmapHandleRecord* B, const TPixDlgValues& V) { return Adjust(B, V[0]); });
}

int32_t TPixDlgColor::ShowBrightnessDlg(HWND) {
    return RunChangeDialog("ShowBrightnessDlg", idBrightness, "Brightness", Pix_ChangeBitmapIntensity);
}

int32_t TPixDlgColor::ShowContrastDlg(HWND) {
    return RunChangeDialog("ShowContrastDlg", idContrast, "Contrast", Pix_ChangeBitmapContrast);
}

int32_t TPixDlgColor::ShowHueDlg(HWND) {
    return RunValuesDialog("ShowHueDlg", idHue, "Hue", {NumberField("Angle", HueAngle, -360, 360)},
                           [](TBitmapHandleRecord* B, const TPixDlgValues& V) { return Pix_ChangeBitmapHue(B, V[0]); });
}

int32_t TPixDlgColor::ShowSaturationDlg(HWND) {
    return RunChangeDialog("ShowSaturationDlg", idSaturation, "Saturation", Pix_ChangeBitmapSaturation);
}

int32_t TPixDlgColor::ShowGammaAdjustmentDlg(HWND) {
    return RunValuesDialog("ShowGammaAdjustmentDlg", idGamma, "Gamma Adjustment",
                           {NumberField("Gamma (1/100)", GammaValue1, 1, PIX_MAX_GAMMA),
                            NumberField("Gamma 2 (1/100)", GammaValue2, 0, PIX_MAX_GAMMA),
                            NumberField("Gamma 3 (1/100)", GammaValue3, 0, PIX_MAX_GAMMA),
                            CheckField("Gamma option", GammaOption)},
                           [](TBitmapHandleRecord* B, const TPixDlgValues& V) {
                               return Pix_GammaCorrectBitmap(B, V[0]);
                           });
}

// Bits, Palette and Dither are working copies, so a cancel or a failed page change leaves the
// component's colour resolution settings as they were. A ColorResBits of 0 means nothing is chosen
// yet and starts the dialog at 8 bits.
int32_t TPixDlgColor::ShowColorResDlg(HWND) {
    TPixDlgChoices Palettes = {{"Optimized", static_cast<int32_t>(CRF_OPTIMIZEDPALETTE)},
                               {"Fixed", static_cast<int32_t>(CRF_FIXEDPALETTE)},
                               {"Web (216 colours)", static_cast<int32_t>(CRF_NETSCAPEPALETTE)}};
    // Offered only when the palette has entries; the starting choice below tests the same count.
    if (FUserPaletteCount > 0) Palettes.push_back({"User palette", static_cast<int32_t>(UserPaletteChoice)});
    // The dialog reports its flags as one word; the component splits them after OK.
    int32_t Bits = ColorResBits ? ColorResBits : 8;
    // The component keeps CRF_USERPALETTE, but the list offers UserPaletteChoice, so the stored
    // flag is translated here and back again after OK. With no palette flags stored the dialog
    // starts at the optimized palette.
    int32_t Palette = (ColorResPaletteFlags & CRF_USERPALETTE) && FUserPaletteCount > 0
                          ? static_cast<int32_t>(UserPaletteChoice)
                          : (ColorResPaletteFlags ? ColorResPaletteFlags : static_cast<int32_t>(CRF_OPTIMIZEDPALETTE));
    int32_t Dither = ColorResDitherFlags;
    // Points into the component's own array, not a copy. The array has a fixed size, so the
    // pointer stays valid for the whole run.
    const TRGBQuad* Entries = FUserPalette.data();
    const int32_t Count = FUserPaletteCount;
    const int32_t Code = RunValuesDialog(
        "ShowColorResDlg", idColorRes, "Color Resolution",
        {ChoiceField("Bits per pixel", Bits, ColorResDepths), ChoiceField("Palette", Palette, Palettes),
         ChoiceField("Dithering", Dither, ColorResDithers)},
        [Entries, Count](TBitmapHandleRecord* B, const TPixDlgValues& V) {
            return ColorResInPlace(B, V[0], static_cast<uint32_t>(V[1] | V[2]), Entries, Count);
        });
    // Must come before the fields are written, since failures as well as a cancel leave here.
    if (Code != PIX_DLG_OK) return Code;
    const uint32_t Flags = static_cast<uint32_t>(Palette | Dither);
    ColorResBits = Bits;
    // The masks split the combined word again: bits 16 to 19 are the dither choice, the low 12
    // bits the palette choice. UserPaletteChoice (0x100) falls into the low part.
    ColorResDitherFlags = static_cast<int32_t>(Flags & 0xF0000);
    uint32_t PaletteFlags = Flags & 0xFFF;
    // Keeps the dialog's private flag out of the component: 0x100 alone is stored as
    // CRF_USERPALETTE alone.
    if (PaletteFlags & UserPaletteChoice) PaletteFlags = (PaletteFlags & ~UserPaletteChoice) | CRF_USERPALETTE;
    ColorResPaletteFlags = static_cast<int32_t>(PaletteFlags);
    // The user's palette as the picture takes it: the entries a page of that depth holds.
    if ((Flags & UserPaletteChoice) && Bits <= 8 && Count > 0) FUserPaletteCount = 1 << Bits;
    return Code;
}

void TPixDlgColor::CheckPaletteIndex(int32_t Index) const {
    // Checks against the array's 256 entries, not against FUserPaletteCount, so entries can be
    // filled in before the count is set. It has to run before the index is cast to size_t, where a
    // negative value would become a huge one.
    if (Index < 0 || Index > 255) throw ERangeError(Format("%s \nUserPalette[]: Index out of range.", {Name()}));
}

// Out-of-range counts are clamped, not refused: -5 gives 0 and 300 gives 256. The entries
// themselves stay as they are, and 0 merely withdraws the user palette from the dialog.
void TPixDlgColor::SetUserPaletteCount(int32_t Value) { FUserPaletteCount = std::clamp(Value, 0, 256); }

TColor TPixDlgColor::UserPalette(int32_t Index) const {
    CheckPaletteIndex(Index);
    const TRGBQuad& E = FUserPalette[static_cast<size_t>(Index)];
    // Red sits in the lowest byte of a TColor: red 0x10, green 0x20 and blue 0x30 give 0x302010.
    return E.rgbRed | (E.rgbGreen << 8) | (E.rgbBlue << 16);
}

void TPixDlgColor::SetUserPalette(int32_t Index, TColor Color) {
    CheckPaletteIndex(Index);
    // A TRGBQuad starts with blue, so the bytes go in reversed: 0x302010 is stored as 0x30, 0x20,
    // 0x10. Bits above the low 24 are dropped.
    FUserPalette[static_cast<size_t>(Index)] = {static_cast<uint8_t>(Color >> 16), static_cast<uint8_t>(Color >> 8),
                                                static_cast<uint8_t>(Color), 0};
}
