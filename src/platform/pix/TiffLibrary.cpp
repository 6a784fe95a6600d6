// The TIFF codec's way to libtiff: the library is opened at the first TIFF file, not when the
// program starts (it brings the WebP, JBIG, Lerc and deflate libraries with it). The functions
// of libtiff that the codec calls are defined here and forward to the library's; the ones with
// a variable argument list go through the library's va_list forms.
#include "rtl/LateLibrary.h"

#include <tiffio.h>

#include <cstdarg>

namespace TiffLibraryImpl {

// The functions we call.
#define LUMIVEX_TIFF_FUNCTIONS(X)                                                                            \
    X(TIFFOpenOptionsAlloc)                                                                                  \
    X(TIFFOpenOptionsFree)                                                                                   \
    X(TIFFOpenOptionsSetErrorHandlerExtR)                                                                    \
    X(TIFFOpenOptionsSetWarningHandlerExtR)                                                                  \
    X(TIFFOpenOptionsSetMaxSingleMemAlloc)                                                                   \
    X(TIFFClientOpenExt)                                                                                     \
    X(TIFFClose)                                                                                             \
    X(TIFFVGetField)                                                                                         \
    X(TIFFVGetFieldDefaulted)                                                                                \
    X(TIFFVSetField)                                                                                         \
    X(TIFFIsTiled)                                                                                           \
    X(TIFFNumberOfDirectories)                                                                               \
    X(TIFFSetDirectory)                                                                                      \
    X(TIFFWriteDirectory)                                                                                    \
    X(TIFFScanlineSize)                                                                                      \
    X(TIFFScanlineSize64)                                                                                    \
    X(TIFFDefaultStripSize)                                                                                  \
    X(TIFFReadScanline)                                                                                      \
    X(TIFFWriteScanline)                                                                                     \
    X(TIFFReadRGBAImageOriented)
// The list yields the TTiffApi type, whose members carry libtiff's own names. A forwarder below
// can call only what the list names, so a new one needs its entry here first.
LATE_LIBRARY_API(TTiffApi, LUMIVEX_TIFF_FUNCTIONS)

// The library we were built with, opened once.
const TTiffApi* TiffApi() {
    // The static is set on the first call and kept, a null from a failed load included, so later
    // calls neither retry nor see the answer change.
    static const TTiffApi* Loaded = LateLibrary::Load<TTiffApi>(LUMIVEX_TIFF_SONAME, BindAll);
    return Loaded;
}

} // namespace TiffLibraryImpl

using TiffLibraryImpl::TiffApi;

// Without the library no options are made and no file opens, as when the library runs out of
// memory; the options' setters then have nothing to set. The other functions take the file
// TIFFClientOpenExt opened.
TIFFOpenOptions* TIFFOpenOptionsAlloc(void) {
    return TiffApi() ? TiffApi()->TIFFOpenOptionsAlloc() : nullptr;
}
// libtiff copies the options into the file it opens, so they may be freed as soon as
// TIFFClientOpenExt has returned.
void TIFFOpenOptionsFree(TIFFOpenOptions* Options) {
    if (TiffApi()) TiffApi()->TIFFOpenOptionsFree(Options);
}
// User comes back to Handler with each message. A handler returning 0 lets libtiff pass the
// message on to its global handler too.
void TIFFOpenOptionsSetErrorHandlerExtR(TIFFOpenOptions* Options, TIFFErrorHandlerExtR Handler, void* User) {
    if (TiffApi()) TiffApi()->TIFFOpenOptionsSetErrorHandlerExtR(Options, Handler, User);
}
void TIFFOpenOptionsSetWarningHandlerExtR(TIFFOpenOptions* Options, TIFFErrorHandlerExtR Handler,
                                          void* User) {
    if (TiffApi()) TiffApi()->TIFFOpenOptionsSetWarningHandlerExtR(Options, Handler, User);
}
// Max is in bytes and bounds one allocation, not their sum; 0 sets no limit.
void TIFFOpenOptionsSetMaxSingleMemAlloc(TIFFOpenOptions* Options, tmsize_t Max) {
    if (TiffApi()) TiffApi()->TIFFOpenOptionsSetMaxSingleMemAlloc(Options, Max);
}
TIFF* TIFFClientOpenExt(const char* Name, const char* Mode, thandle_t Client, TIFFReadWriteProc Read,
                        TIFFReadWriteProc Write, TIFFSeekProc Seek, TIFFCloseProc CloseProc,
                        TIFFSizeProc Size, TIFFMapFileProc Map, TIFFUnmapFileProc Unmap,
                        TIFFOpenOptions* Options) {
    // Client is handed back to each of the procs, through which libtiff reaches the file's bytes.
    // Null means either that there is no library or that the library refused the file, and the
    // caller cannot tell which.
    return TiffApi() ? TiffApi()->TIFFClientOpenExt(Name, Mode, Client, Read, Write, Seek, CloseProc, Size,
                                                    Map, Unmap, Options)
                     : nullptr;
}
void TIFFClose(TIFF* T) {
    // There is no null check here or in the functions below: a file exists only if
    // TIFFClientOpenExt found the library, and TiffApi's answer is fixed from then on. Calling one
    // of them without an opened file could dereference null.
    TiffApi()->TIFFClose(T);
}
int TIFFGetField(TIFF* T, uint32_t Tag, ...) {
    va_list Args;
    va_start(Args, Tag);
    // A variable argument list cannot be passed on as such, only as a va_list. The arguments are
    // pointers the library writes through, and their types must fit Tag, which nothing here can
    // check. A result of 0 means the tag is not set, and the targets are then not to be read.
    const int Result = TiffApi()->TIFFVGetField(T, Tag, Args);
    va_end(Args);
    return Result;
}
int TIFFGetFieldDefaulted(TIFF* T, uint32_t Tag, ...) {
    va_list Args;
    va_start(Args, Tag);
    // Unlike TIFFGetField, this falls back to the default of a tag the file leaves out, where the
    // tag has one.
    const int Result = TiffApi()->TIFFVGetFieldDefaulted(T, Tag, Args);
    va_end(Args);
    return Result;
}
int TIFFSetField(TIFF* T, uint32_t Tag, ...) {
    va_list Args;
    va_start(Args, Tag);
    // The values arrive promoted, a uint16_t as int and a float as double, and libtiff reads them
    // from the list in that form.
    const int Result = TiffApi()->TIFFVSetField(T, Tag, Args);
    va_end(Args);
    return Result;
}
// Scanline reads work only on images stored in strips, so a nonzero result calls for another way
// to read.
int TIFFIsTiled(TIFF* T) {
    return TiffApi()->TIFFIsTiled(T);
}
tdir_t TIFFNumberOfDirectories(TIFF* T) {
    return TiffApi()->TIFFNumberOfDirectories(T);
}
// Index counts from 0. The directory chosen is the one that later field and scanline calls work
// on; 0 is returned when it cannot be read.
int TIFFSetDirectory(TIFF* T, tdir_t Index) {
    return TiffApi()->TIFFSetDirectory(T, Index);
}
int TIFFWriteDirectory(TIFF* T) {
    // Finishes the current directory and starts an empty one, so the tags of a following page have
    // to be set anew.
    return TiffApi()->TIFFWriteDirectory(T);
}
tmsize_t TIFFScanlineSize(TIFF* T) {
    return TiffApi()->TIFFScanlineSize(T);
}
uint64_t TIFFScanlineSize64(TIFF* T) {
    return TiffApi()->TIFFScanlineSize64(T);
}
// The result is a number of rows, not of bytes; a Request of 0 lets the library choose.
uint32_t TIFFDefaultStripSize(TIFF* T, uint32_t Request) {
    return TiffApi()->TIFFDefaultStripSize(T, Request);
}
// Buffer must hold TIFFScanlineSize bytes. Sample matters only when the samples are stored in
// separate planes. Failure is -1, not 0, so a plain test for nonzero would take it for success.
int TIFFReadScanline(TIFF* T, void* Buffer, uint32_t Row, uint16_t Sample) {
    return TiffApi()->TIFFReadScanline(T, Buffer, Row, Sample);
}
// libtiff may swap the bytes of Buffer in place when the file's byte order differs from the
// machine's, so its content is not to be reused afterwards.
int TIFFWriteScanline(TIFF* T, void* Buffer, uint32_t Row, uint16_t Sample) {
    return TiffApi()->TIFFWriteScanline(T, Buffer, Row, Sample);
}
// Raster needs Width * Height elements: 100 by 50 pixels take 5000 elements, or 20000 bytes. A
// nonzero Stop ends the reading at the first error instead of going on with what can be decoded.
int TIFFReadRGBAImageOriented(TIFF* T, uint32_t Width, uint32_t Height, uint32_t* Raster, int Orientation,
                              int Stop) {
    return TiffApi()->TIFFReadRGBAImageOriented(T, Width, Height, Raster, Orientation, Stop);
}
