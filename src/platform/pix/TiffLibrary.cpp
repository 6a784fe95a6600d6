// The TIFF codec's way to libtiff: the library is opened at the first TIFF file, not when the
// program starts (it brings the WebP, JBIG, Lerc and deflate libraries with it). The functions
// of libtiff that the codec calls are defined here and forward to the library's; the ones with
// a variable argument list go through the library's va_list forms.
#include "rtl/LateLibrary.h"

#include <tiffio.h>

#include <cstdarg>

namespace TiffLibraryImpl {

using LateLibrary::Bind;

struct TTiffApi {
    decltype(&::TIFFOpenOptionsAlloc) OpenOptionsAlloc = nullptr;
    decltype(&::TIFFOpenOptionsFree) OpenOptionsFree = nullptr;
    decltype(&::TIFFOpenOptionsSetErrorHandlerExtR) OpenOptionsSetErrorHandlerExtR = nullptr;
    decltype(&::TIFFOpenOptionsSetWarningHandlerExtR) OpenOptionsSetWarningHandlerExtR = nullptr;
    decltype(&::TIFFOpenOptionsSetMaxSingleMemAlloc) OpenOptionsSetMaxSingleMemAlloc = nullptr;
    decltype(&::TIFFClientOpenExt) ClientOpenExt = nullptr;
    decltype(&::TIFFClose) Close = nullptr;
    decltype(&::TIFFVGetField) VGetField = nullptr;
    decltype(&::TIFFVGetFieldDefaulted) VGetFieldDefaulted = nullptr;
    decltype(&::TIFFVSetField) VSetField = nullptr;
    decltype(&::TIFFIsTiled) IsTiled = nullptr;
    decltype(&::TIFFNumberOfDirectories) NumberOfDirectories = nullptr;
    decltype(&::TIFFSetDirectory) SetDirectory = nullptr;
    decltype(&::TIFFWriteDirectory) WriteDirectory = nullptr;
    decltype(&::TIFFScanlineSize) ScanlineSize = nullptr;
    decltype(&::TIFFScanlineSize64) ScanlineSize64 = nullptr;
    decltype(&::TIFFDefaultStripSize) DefaultStripSize = nullptr;
    decltype(&::TIFFReadScanline) ReadScanline = nullptr;
    decltype(&::TIFFWriteScanline) WriteScanline = nullptr;
    decltype(&::TIFFReadRGBAImageOriented) ReadRGBAImageOriented = nullptr;
};

// Binds the functions we call; false when one is missing.
bool BindAll(void* Library, TTiffApi& F) {
    return Bind(Library, "TIFFOpenOptionsAlloc", F.OpenOptionsAlloc) &&
           Bind(Library, "TIFFOpenOptionsFree", F.OpenOptionsFree) &&
           Bind(Library, "TIFFOpenOptionsSetErrorHandlerExtR", F.OpenOptionsSetErrorHandlerExtR) &&
           Bind(Library, "TIFFOpenOptionsSetWarningHandlerExtR", F.OpenOptionsSetWarningHandlerExtR) &&
           Bind(Library, "TIFFOpenOptionsSetMaxSingleMemAlloc", F.OpenOptionsSetMaxSingleMemAlloc) &&
           Bind(Library, "TIFFClientOpenExt", F.ClientOpenExt) && Bind(Library, "TIFFClose", F.Close) &&
           Bind(Library, "TIFFVGetField", F.VGetField) &&
           Bind(Library, "TIFFVGetFieldDefaulted", F.VGetFieldDefaulted) &&
           Bind(Library, "TIFFVSetField", F.VSetField) && Bind(Library, "TIFFIsTiled", F.IsTiled) &&
           Bind(Library, "TIFFNumberOfDirectories", F.NumberOfDirectories) &&
           Bind(Library, "TIFFSetDirectory", F.SetDirectory) &&
           Bind(Library, "TIFFWriteDirectory", F.WriteDirectory) &&
           Bind(Library, "TIFFScanlineSize", F.ScanlineSize) &&
           Bind(Library, "TIFFScanlineSize64", F.ScanlineSize64) &&
           Bind(Library, "TIFFDefaultStripSize", F.DefaultStripSize) &&
           Bind(Library, "TIFFReadScanline", F.ReadScanline) &&
           Bind(Library, "TIFFWriteScanline", F.WriteScanline) &&
           Bind(Library, "TIFFReadRGBAImageOriented", F.ReadRGBAImageOriented);
}

// The library we were built with, opened once.
const TTiffApi* TiffApi() {
    static const TTiffApi* Loaded = LateLibrary::Load<TTiffApi>(LUMIVEX_TIFF_SONAME, BindAll);
    return Loaded;
}

} // namespace TiffLibraryImpl

using TiffLibraryImpl::TiffApi;

// Without the library no options are made and no file opens, as when the library runs out of
// memory; the options' setters then have nothing to set. The other functions take the file
// TIFFClientOpenExt opened.
TIFFOpenOptions* TIFFOpenOptionsAlloc(void) {
    return TiffApi() ? TiffApi()->OpenOptionsAlloc() : nullptr;
}
void TIFFOpenOptionsFree(TIFFOpenOptions* Options) {
    if (TiffApi()) TiffApi()->OpenOptionsFree(Options);
}
void TIFFOpenOptionsSetErrorHandlerExtR(TIFFOpenOptions* Options, TIFFErrorHandlerExtR Handler, void* User) {
    if (TiffApi()) TiffApi()->OpenOptionsSetErrorHandlerExtR(Options, Handler, User);
}
void TIFFOpenOptionsSetWarningHandlerExtR(TIFFOpenOptions* Options, TIFFErrorHandlerExtR Handler,
                                          void* User) {
    if (TiffApi()) TiffApi()->OpenOptionsSetWarningHandlerExtR(Options, Handler, User);
}
void TIFFOpenOptionsSetMaxSingleMemAlloc(TIFFOpenOptions* Options, tmsize_t Max) {
    if (TiffApi()) TiffApi()->OpenOptionsSetMaxSingleMemAlloc(Options, Max);
}
TIFF* TIFFClientOpenExt(const char* Name, const char* Mode, thandle_t Client, TIFFReadWriteProc Read,
                        TIFFReadWriteProc Write, TIFFSeekProc Seek, TIFFCloseProc CloseProc,
                        TIFFSizeProc Size, TIFFMapFileProc Map, TIFFUnmapFileProc Unmap,
                        TIFFOpenOptions* Options) {
    return TiffApi() ? TiffApi()->ClientOpenExt(Name, Mode, Client, Read, Write, Seek, CloseProc, Size, Map,
                                                Unmap, Options)
                     : nullptr;
}
void TIFFClose(TIFF* T) {
    TiffApi()->Close(T);
}
int TIFFGetField(TIFF* T, uint32_t Tag, ...) {
    va_list Args;
    va_start(Args, Tag);
    const int Result = TiffApi()->VGetField(T, Tag, Args);
    va_end(Args);
    return Result;
}
int TIFFGetFieldDefaulted(TIFF* T, uint32_t Tag, ...) {
    va_list Args;
    va_start(Args, Tag);
    const int Result = TiffApi()->VGetFieldDefaulted(T, Tag, Args);
    va_end(Args);
    return Result;
}
int TIFFSetField(TIFF* T, uint32_t Tag, ...) {
    va_list Args;
    va_start(Args, Tag);
    const int Result = TiffApi()->VSetField(T, Tag, Args);
    va_end(Args);
    return Result;
}
int TIFFIsTiled(TIFF* T) {
    return TiffApi()->IsTiled(T);
}
tdir_t TIFFNumberOfDirectories(TIFF* T) {
    return TiffApi()->NumberOfDirectories(T);
}
int TIFFSetDirectory(TIFF* T, tdir_t Index) {
    return TiffApi()->SetDirectory(T, Index);
}
int TIFFWriteDirectory(TIFF* T) {
    return TiffApi()->WriteDirectory(T);
}
tmsize_t TIFFScanlineSize(TIFF* T) {
    return TiffApi()->ScanlineSize(T);
}
uint64_t TIFFScanlineSize64(TIFF* T) {
    return TiffApi()->ScanlineSize64(T);
}
uint32_t TIFFDefaultStripSize(TIFF* T, uint32_t Request) {
    return TiffApi()->DefaultStripSize(T, Request);
}
int TIFFReadScanline(TIFF* T, void* Buffer, uint32_t Row, uint16_t Sample) {
    return TiffApi()->ReadScanline(T, Buffer, Row, Sample);
}
int TIFFWriteScanline(TIFF* T, void* Buffer, uint32_t Row, uint16_t Sample) {
    return TiffApi()->WriteScanline(T, Buffer, Row, Sample);
}
int TIFFReadRGBAImageOriented(TIFF* T, uint32_t Width, uint32_t Height, uint32_t* Raster, int Orientation,
                              int Stop) {
    return TiffApi()->ReadRGBAImageOriented(T, Width, Height, Raster, Orientation, Stop);
}
