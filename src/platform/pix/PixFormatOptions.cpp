/*
 * Keeps one shared set of option values in memory and copies them in and out on request. Record
 * options pass through a pair of templates that compare the record's size with the expected type
 * before copying, while plain numbers are checked and stored by their own functions. A refused
 * call returns PIX_ERROR_INV_PARAMETER and changes neither the stored values nor the caller's
 * output. No order of calls is needed, since every value has a default to return before the first
 * setter runs.
 */
#include "platform/pix/PixFormatOptions.h"

#include "platform/pix/PixErrors.h"

namespace PixFormatOptionsImpl {

// The records take their starting values from the member defaults of their own types.
struct TSettings {
    PDFOPTIONS Pdf;
    RTFOPTIONS Rtf;
    PLTOPTIONS Plt;
    PTKOPTIONS Ptk;
    DJVOPTIONS Djv;
    JBIG2OPTIONS Jbig2;
    J2KOPTIONS J2k;
    PDFSAVEOPTIONS PdfSave;
    int32_t WmfX = 0, WmfY = 0;
    uint32_t AutoCadScheme = 0;
    int32_t ViewMode = 1;
    int32_t ViewportWidth = 640, ViewportHeight = 480;
};

// The object is built on the first call and then lives until the program ends, so the reference
// stays valid and every caller sees the same values.
TSettings& Settings() {
    static TSettings S;
    return S;
}

// StructSize is what the caller believes the record measures. It is compared before the copy, so a
// caller built with a smaller record is not written past its end.
template <class T> int32_t Get(T* Out, uint32_t StructSize, const T& Value) {
    if (!Out || StructSize != sizeof(T)) return PIX_ERROR_INV_PARAMETER;
    *Out = Value;
    return PIX_SUCCESS;
}

// The size comes from the record itself, so the caller must fill in uStructSize. It is stored with
// the rest, which means a record from Get can be passed straight back.
template <class T> int32_t Set(const T* In, T& Value) {
    if (!In || In->uStructSize != sizeof(T)) return PIX_ERROR_INV_PARAMETER;
    Value = *In;
    return PIX_SUCCESS;
}

}  // namespace PixFormatOptionsImpl



int32_t Pix_GetPDFOptions(PDFOPTIONS* O, uint32_t Size) { return PixFormatOptionsImpl::Get(O, Size, PixFormatOptionsImpl::Settings().Pdf); }
int32_t Pix_SetPDFOptions(const PDFOPTIONS* O) { return PixFormatOptionsImpl::Set(O, PixFormatOptionsImpl::Settings().Pdf); }
int32_t Pix_GetRTFOptions(RTFOPTIONS* O, uint32_t Size) { return PixFormatOptionsImpl::Get(O, Size, PixFormatOptionsImpl::Settings().Rtf); }
int32_t Pix_SetRTFOptions(const RTFOPTIONS* O) { return PixFormatOptionsImpl::Set(O, PixFormatOptionsImpl::Settings().Rtf); }
int32_t Pix_GetPLTOptions(PLTOPTIONS* O, uint32_t Size) { return PixFormatOptionsImpl::Get(O, Size, PixFormatOptionsImpl::Settings().Plt); }
int32_t Pix_SetPLTOptions(const PLTOPTIONS* O) { return PixFormatOptionsImpl::Set(O, PixFormatOptionsImpl::Settings().Plt); }
int32_t Pix_GetPTKOptions(PTKOPTIONS* O, uint32_t Size) { return PixFormatOptionsImpl::Get(O, Size, PixFormatOptionsImpl::Settings().Ptk); }
int32_t Pix_SetPTKOptions(const PTKOPTIONS* O) { return PixFormatOptionsImpl::Set(O, PixFormatOptionsImpl::Settings().Ptk); }
int32_t Pix_GetDJVOptions(DJVOPTIONS* O, uint32_t Size) { return PixFormatOptionsImpl::Get(O, Size, PixFormatOptionsImpl::Settings().Djv); }
int32_t Pix_SetDJVOptions(const DJVOPTIONS* O) { return PixFormatOptionsImpl::Set(O, PixFormatOptionsImpl::Settings().Djv); }
int32_t Pix_GetJBIG2Options(JBIG2OPTIONS* O, uint32_t Size) { return PixFormatOptionsImpl::Get(O, Size, PixFormatOptionsImpl::Settings().Jbig2); }
int32_t Pix_SetJBIG2Options(const JBIG2OPTIONS* O) { return PixFormatOptionsImpl::Set(O, PixFormatOptionsImpl::Settings().Jbig2); }
// Hands out a newly built record rather than the stored one, so values given to Pix_SetJ2KOptions
// do not show up here.
int32_t Pix_GetDefaultJ2KOptions(J2KOPTIONS* O, uint32_t Size) { return PixFormatOptionsImpl::Get(O, Size, J2KOPTIONS{}); }
int32_t Pix_SetJ2KOptions(const J2KOPTIONS* O) { return PixFormatOptionsImpl::Set(O, PixFormatOptionsImpl::Settings().J2k); }
int32_t Pix_GetPDFSaveOptions(PDFSAVEOPTIONS* O, uint32_t Size) { return PixFormatOptionsImpl::Get(O, Size, PixFormatOptionsImpl::Settings().PdfSave); }
int32_t Pix_SetPDFSaveOptions(const PDFSAVEOPTIONS* O) { return PixFormatOptionsImpl::Set(O, PixFormatOptionsImpl::Settings().PdfSave); }

int32_t Pix_GetWMFResolution(int32_t* X, int32_t* Y) {
    // Both pointers are needed; with either one null, neither output is written.
    if (!X || !Y) return PIX_ERROR_INV_PARAMETER;
    *X = PixFormatOptionsImpl::Settings().WmfX;
    *Y = PixFormatOptionsImpl::Settings().WmfY;
    return PIX_SUCCESS;
}

int32_t Pix_SetWMFResolution(int32_t X, int32_t Y) {
    // Zero is accepted, being also the starting value. Both numbers are checked before either is
    // stored, so a refused pair leaves the old one whole.
    if (X < 0 || Y < 0) return PIX_ERROR_INV_PARAMETER;
    PixFormatOptionsImpl::Settings().WmfX = X;
    PixFormatOptionsImpl::Settings().WmfY = Y;
    return PIX_SUCCESS;
}

int32_t Pix_GetAutoCADFilesColorScheme(uint32_t* Scheme) {
    if (!Scheme) return PIX_ERROR_INV_PARAMETER;
    *Scheme = PixFormatOptionsImpl::Settings().AutoCadScheme;
    return PIX_SUCCESS;
}

int32_t Pix_SetAutoCADFilesColorScheme(uint32_t Scheme) {
    // Any value is taken as it is, so this setter cannot fail.
    PixFormatOptionsImpl::Settings().AutoCadScheme = Scheme;
    return PIX_SUCCESS;
}

int32_t Pix_2DGetViewMode(int32_t* Mode) {
    if (!Mode) return PIX_ERROR_INV_PARAMETER;
    *Mode = PixFormatOptionsImpl::Settings().ViewMode;
    return PIX_SUCCESS;
}

int32_t Pix_2DSetViewMode(int32_t Mode) {
    // The four modes 0 to 3 are accepted; until one is set the mode is 1.
    if (Mode < 0 || Mode > 3) return PIX_ERROR_INV_PARAMETER;
    PixFormatOptionsImpl::Settings().ViewMode = Mode;
    return PIX_SUCCESS;
}

int32_t Pix_2DGetViewport(int32_t* Width, int32_t* Height) {
    if (!Width || !Height) return PIX_ERROR_INV_PARAMETER;
    *Width = PixFormatOptionsImpl::Settings().ViewportWidth;
    *Height = PixFormatOptionsImpl::Settings().ViewportHeight;
    return PIX_SUCCESS;
}

int32_t Pix_2DSetViewport(int32_t Width, int32_t Height) {
    // Only negative sizes are refused, so an empty viewport of 0 by 0 can be stored in place of
    // the initial 640 by 480.
    if (Width < 0 || Height < 0) return PIX_ERROR_INV_PARAMETER;
    PixFormatOptionsImpl::Settings().ViewportWidth = Width;
    PixFormatOptionsImpl::Settings().ViewportHeight = Height;
    return PIX_SUCCESS;
}
