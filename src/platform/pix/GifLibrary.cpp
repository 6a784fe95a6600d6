// The GIF codec's way to giflib: the library is opened at the first GIF file, not when the
// program starts. The functions of giflib that the codec calls are defined here and forward to
// the library's.
#include "rtl/LateLibrary.h"

#include <gif_lib.h>

namespace GifLibraryImpl {

using LateLibrary::Bind;

struct TGifApi {
    decltype(&::DGifOpen) DOpen = nullptr;
    decltype(&::DGifCloseFile) DCloseFile = nullptr;
    decltype(&::DGifGetRecordType) DGetRecordType = nullptr;
    decltype(&::DGifGetImageDesc) DGetImageDesc = nullptr;
    decltype(&::DGifGetLine) DGetLine = nullptr;
    decltype(&::DGifGetExtension) DGetExtension = nullptr;
    decltype(&::DGifGetExtensionNext) DGetExtensionNext = nullptr;
    decltype(&::DGifGetCode) DGetCode = nullptr;
    decltype(&::DGifGetCodeNext) DGetCodeNext = nullptr;
    decltype(&::DGifExtensionToGCB) DExtensionToGCB = nullptr;
    decltype(&::EGifOpen) EOpen = nullptr;
    decltype(&::EGifCloseFile) ECloseFile = nullptr;
    decltype(&::EGifSetGifVersion) ESetGifVersion = nullptr;
    decltype(&::EGifPutScreenDesc) EPutScreenDesc = nullptr;
    decltype(&::EGifPutImageDesc) EPutImageDesc = nullptr;
    decltype(&::EGifPutLine) EPutLine = nullptr;
    decltype(&::EGifPutExtension) EPutExtension = nullptr;
    decltype(&::EGifPutExtensionLeader) EPutExtensionLeader = nullptr;
    decltype(&::EGifPutExtensionBlock) EPutExtensionBlock = nullptr;
    decltype(&::EGifPutExtensionTrailer) EPutExtensionTrailer = nullptr;
    decltype(&::EGifGCBToExtension) EGCBToExtension = nullptr;
    decltype(&::GifMakeMapObject) MakeMapObject = nullptr;
    decltype(&::GifFreeMapObject) FreeMapObject = nullptr;
};

// Binds the functions we call; false when one is missing.
bool BindAll(void* Library, TGifApi& F) {
    return Bind(Library, "DGifOpen", F.DOpen) && Bind(Library, "DGifCloseFile", F.DCloseFile) &&
           Bind(Library, "DGifGetRecordType", F.DGetRecordType) &&
           Bind(Library, "DGifGetImageDesc", F.DGetImageDesc) && Bind(Library, "DGifGetLine", F.DGetLine) &&
           Bind(Library, "DGifGetExtension", F.DGetExtension) &&
           Bind(Library, "DGifGetExtensionNext", F.DGetExtensionNext) &&
           Bind(Library, "DGifGetCode", F.DGetCode) && Bind(Library, "DGifGetCodeNext", F.DGetCodeNext) &&
           Bind(Library, "DGifExtensionToGCB", F.DExtensionToGCB) && Bind(Library, "EGifOpen", F.EOpen) &&
           Bind(Library, "EGifCloseFile", F.ECloseFile) &&
           Bind(Library, "EGifSetGifVersion", F.ESetGifVersion) &&
           Bind(Library, "EGifPutScreenDesc", F.EPutScreenDesc) &&
           Bind(Library, "EGifPutImageDesc", F.EPutImageDesc) && Bind(Library, "EGifPutLine", F.EPutLine) &&
           Bind(Library, "EGifPutExtension", F.EPutExtension) &&
           Bind(Library, "EGifPutExtensionLeader", F.EPutExtensionLeader) &&
           Bind(Library, "EGifPutExtensionBlock", F.EPutExtensionBlock) &&
           Bind(Library, "EGifPutExtensionTrailer", F.EPutExtensionTrailer) &&
           Bind(Library, "EGifGCBToExtension", F.EGCBToExtension) &&
           Bind(Library, "GifMakeMapObject", F.MakeMapObject) &&
           Bind(Library, "GifFreeMapObject", F.FreeMapObject);
}

// The library we were built with, opened once.
const TGifApi* GifApi() {
    static const TGifApi* Loaded = LateLibrary::Load<TGifApi>(LUMIVEX_GIF_SONAME, BindAll);
    return Loaded;
}

// Null with giflib's own "cannot open" error when the library cannot be opened.
GifFileType* OpenFailed(int* Error, int Code) {
    if (Error) *Error = Code;
    return nullptr;
}

} // namespace GifLibraryImpl

using GifLibraryImpl::GifApi;

// Without the library no file opens; the other functions take the file DGifOpen or EGifOpen
// opened (the colour map is made for a file being written).
GifFileType* DGifOpen(void* User, InputFunc Read, int* Error) {
    return GifApi() ? GifApi()->DOpen(User, Read, Error)
                    : GifLibraryImpl::OpenFailed(Error, D_GIF_ERR_OPEN_FAILED);
}
int DGifCloseFile(GifFileType* Gif, int* Error) {
    return GifApi()->DCloseFile(Gif, Error);
}
int DGifGetRecordType(GifFileType* Gif, GifRecordType* Type) {
    return GifApi()->DGetRecordType(Gif, Type);
}
int DGifGetImageDesc(GifFileType* Gif) {
    return GifApi()->DGetImageDesc(Gif);
}
int DGifGetLine(GifFileType* Gif, GifPixelType* Line, int Length) {
    return GifApi()->DGetLine(Gif, Line, Length);
}
int DGifGetExtension(GifFileType* Gif, int* Code, GifByteType** Extension) {
    return GifApi()->DGetExtension(Gif, Code, Extension);
}
int DGifGetExtensionNext(GifFileType* Gif, GifByteType** Extension) {
    return GifApi()->DGetExtensionNext(Gif, Extension);
}
int DGifGetCode(GifFileType* Gif, int* CodeSize, GifByteType** Block) {
    return GifApi()->DGetCode(Gif, CodeSize, Block);
}
int DGifGetCodeNext(GifFileType* Gif, GifByteType** Block) {
    return GifApi()->DGetCodeNext(Gif, Block);
}
int DGifExtensionToGCB(const size_t Length, const GifByteType* Extension, GraphicsControlBlock* Gcb) {
    return GifApi()->DExtensionToGCB(Length, Extension, Gcb);
}
GifFileType* EGifOpen(void* User, OutputFunc Write, int* Error) {
    return GifApi() ? GifApi()->EOpen(User, Write, Error)
                    : GifLibraryImpl::OpenFailed(Error, E_GIF_ERR_OPEN_FAILED);
}
int EGifCloseFile(GifFileType* Gif, int* Error) {
    return GifApi()->ECloseFile(Gif, Error);
}
void EGifSetGifVersion(GifFileType* Gif, const bool Gif89) {
    GifApi()->ESetGifVersion(Gif, Gif89);
}
int EGifPutScreenDesc(GifFileType* Gif, const int Width, const int Height, const int ColorRes,
                      const int BackGround, const ColorMapObject* Map) {
    return GifApi()->EPutScreenDesc(Gif, Width, Height, ColorRes, BackGround, Map);
}
int EGifPutImageDesc(GifFileType* Gif, const int Left, const int Top, const int Width, const int Height,
                     const bool Interlace, const ColorMapObject* Map) {
    return GifApi()->EPutImageDesc(Gif, Left, Top, Width, Height, Interlace, Map);
}
int EGifPutLine(GifFileType* Gif, GifPixelType* Line, int Length) {
    return GifApi()->EPutLine(Gif, Line, Length);
}
int EGifPutExtension(GifFileType* Gif, const int Code, const int Length, const void* Extension) {
    return GifApi()->EPutExtension(Gif, Code, Length, Extension);
}
int EGifPutExtensionLeader(GifFileType* Gif, const int Code) {
    return GifApi()->EPutExtensionLeader(Gif, Code);
}
int EGifPutExtensionBlock(GifFileType* Gif, const int Length, const void* Extension) {
    return GifApi()->EPutExtensionBlock(Gif, Length, Extension);
}
int EGifPutExtensionTrailer(GifFileType* Gif) {
    return GifApi()->EPutExtensionTrailer(Gif);
}
size_t EGifGCBToExtension(const GraphicsControlBlock* Gcb, GifByteType* Extension) {
    return GifApi()->EGCBToExtension(Gcb, Extension);
}
ColorMapObject* GifMakeMapObject(int ColorCount, const GifColorType* Colors) {
    return GifApi()->MakeMapObject(ColorCount, Colors);
}
void GifFreeMapObject(ColorMapObject* Map) {
    GifApi()->FreeMapObject(Map);
}
