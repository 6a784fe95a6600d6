// The GIF codec's way to giflib: the library is opened at the first GIF file, not when the
// program starts. The functions of giflib that the codec calls are defined here and forward to
// the library's.
#include "rtl/LateLibrary.h"

#include <gif_lib.h>

namespace GifLibraryImpl {

// The functions we call.
#define LUMIVEX_GIF_FUNCTIONS(X)                                                                             \
    X(DGifOpen)                                                                                              \
    X(DGifCloseFile)                                                                                         \
    X(DGifGetRecordType)                                                                                     \
    X(DGifGetImageDesc)                                                                                      \
    X(DGifGetLine)                                                                                           \
    X(DGifGetExtension)                                                                                      \
    X(DGifGetExtensionNext)                                                                                  \
    X(DGifGetCode)                                                                                           \
    X(DGifGetCodeNext)                                                                                       \
    X(DGifExtensionToGCB)                                                                                    \
    X(EGifOpen)                                                                                              \
    X(EGifCloseFile)                                                                                         \
    X(EGifSetGifVersion)                                                                                     \
    X(EGifPutScreenDesc)                                                                                     \
    X(EGifPutImageDesc)                                                                                      \
    X(EGifPutLine)                                                                                           \
    X(EGifPutExtension)                                                                                      \
    X(EGifPutExtensionLeader)                                                                                \
    X(EGifPutExtensionBlock)                                                                                 \
    X(EGifPutExtensionTrailer)                                                                               \
    X(EGifGCBToExtension)                                                                                    \
    X(GifMakeMapObject)                                                                                      \
    X(GifFreeMapObject)
// Puts a table of function pointers between the GIF codec's calls and a giflib loaded at run time.
// The name list yields TGifApi, with a member for each name; GifApi loads it on first use and
// returns the same pointer, or null, from then on. The functions under giflib's own names pass
// arguments and results through it unchanged. DGifOpen and EGifOpen alone test it for null, so one
// of them must have returned a file before any other function here is called.
LATE_LIBRARY_API(TGifApi, LUMIVEX_GIF_FUNCTIONS)

// The library we were built with, opened once.
const TGifApi* GifApi() {
    // A local static is initialised once, on the first call, while other threads wait. A null
    // result is kept as well: after a failed load, later GIF files fail at once without another
    // try until the program restarts.
    static const TGifApi* Loaded = LateLibrary::Load<TGifApi>(LUMIVEX_GIF_SONAME, BindAll);
    return Loaded;
}

// Null with giflib's own "cannot open" error when the library cannot be opened.
GifFileType* OpenFailed(int* Error, int Code) {
    // Error may be null when the caller does not want the reason.
    if (Error) *Error = Code;
    return nullptr;
}

} // namespace GifLibraryImpl

using GifLibraryImpl::GifApi;

// Without the library no file opens; the other functions take the file DGifOpen or EGifOpen
// opened (the colour map is made for a file being written).
GifFileType* DGifOpen(void* User, InputFunc Read, int* Error) {
    // The first GifApi() may load the library, the second just returns the kept pointer. The
    // definition gets its C linkage from the declaration in gif_lib.h, so its parameter types must
    // stay those of the header.
    return GifApi() ? GifApi()->DGifOpen(User, Read, Error)
                    : GifLibraryImpl::OpenFailed(Error, D_GIF_ERR_OPEN_FAILED);
}
// Needs no null test while Gif comes from DGifOpen: such a file exists only once the table is
// loaded, and GifApi never changes its pointer afterwards.
int DGifCloseFile(GifFileType* Gif, int* Error) {
    return GifApi()->DGifCloseFile(Gif, Error);
}
int DGifGetRecordType(GifFileType* Gif, GifRecordType* Type) {
    return GifApi()->DGifGetRecordType(Gif, Type);
}
int DGifGetImageDesc(GifFileType* Gif) {
    return GifApi()->DGifGetImageDesc(Gif);
}
int DGifGetLine(GifFileType* Gif, GifPixelType* Line, int Length) {
    return GifApi()->DGifGetLine(Gif, Line, Length);
}
int DGifGetExtension(GifFileType* Gif, int* Code, GifByteType** Extension) {
    return GifApi()->DGifGetExtension(Gif, Code, Extension);
}
// Continues what DGifGetExtension began; call it until Extension comes back null, or the next
// record is read from the middle of this one.
int DGifGetExtensionNext(GifFileType* Gif, GifByteType** Extension) {
    return GifApi()->DGifGetExtensionNext(Gif, Extension);
}
int DGifGetCode(GifFileType* Gif, int* CodeSize, GifByteType** Block) {
    return GifApi()->DGifGetCode(Gif, CodeSize, Block);
}
int DGifGetCodeNext(GifFileType* Gif, GifByteType** Block) {
    return GifApi()->DGifGetCodeNext(Gif, Block);
}
// Takes raw bytes and no file, so its arguments do not prove that the library is loaded. Call it
// with a block read from an open file.
int DGifExtensionToGCB(const size_t Length, const GifByteType* Extension, GraphicsControlBlock* Gcb) {
    return GifApi()->DGifExtensionToGCB(Length, Extension, Gcb);
}
// Reports giflib's encoder code where DGifOpen reports the decoder's, as the two sets of codes are
// distinct.
GifFileType* EGifOpen(void* User, OutputFunc Write, int* Error) {
    return GifApi() ? GifApi()->EGifOpen(User, Write, Error)
                    : GifLibraryImpl::OpenFailed(Error, E_GIF_ERR_OPEN_FAILED);
}
int EGifCloseFile(GifFileType* Gif, int* Error) {
    return GifApi()->EGifCloseFile(Gif, Error);
}
// Call it before EGifPutScreenDesc, which writes the version into the header. It returns nothing,
// so a failure shows only in later calls.
void EGifSetGifVersion(GifFileType* Gif, const bool Gif89) {
    GifApi()->EGifSetGifVersion(Gif, Gif89);
}
int EGifPutScreenDesc(GifFileType* Gif, const int Width, const int Height, const int ColorRes,
                      const int BackGround, const ColorMapObject* Map) {
    return GifApi()->EGifPutScreenDesc(Gif, Width, Height, ColorRes, BackGround, Map);
}
int EGifPutImageDesc(GifFileType* Gif, const int Left, const int Top, const int Width, const int Height,
                     const bool Interlace, const ColorMapObject* Map) {
    return GifApi()->EGifPutImageDesc(Gif, Left, Top, Width, Height, Interlace, Map);
}
int EGifPutLine(GifFileType* Gif, GifPixelType* Line, int Length) {
    return GifApi()->EGifPutLine(Gif, Line, Length);
}
int EGifPutExtension(GifFileType* Gif, const int Code, const int Length, const void* Extension) {
    return GifApi()->EGifPutExtension(Gif, Code, Length, Extension);
}
// Begins an extension of several blocks: this first, then EGifPutExtensionBlock for each block,
// then EGifPutExtensionTrailer to close it. EGifPutExtension does the whole sequence for a single
// block.
int EGifPutExtensionLeader(GifFileType* Gif, const int Code) {
    return GifApi()->EGifPutExtensionLeader(Gif, Code);
}
int EGifPutExtensionBlock(GifFileType* Gif, const int Length, const void* Extension) {
    return GifApi()->EGifPutExtensionBlock(Gif, Length, Extension);
}
int EGifPutExtensionTrailer(GifFileType* Gif) {
    return GifApi()->EGifPutExtensionTrailer(Gif);
}
size_t EGifGCBToExtension(const GraphicsControlBlock* Gcb, GifByteType* Extension) {
    return GifApi()->EGifGCBToExtension(Gcb, Extension);
}
// giflib returns null unless ColorCount is a power of two: a palette of 200 colours must be padded
// to 256. Release the map with GifFreeMapObject, so that the library that allocated it frees it.
ColorMapObject* GifMakeMapObject(int ColorCount, const GifColorType* Colors) {
    return GifApi()->GifMakeMapObject(ColorCount, Colors);
}
void GifFreeMapObject(ColorMapObject* Map) {
    GifApi()->GifFreeMapObject(Map);
}
