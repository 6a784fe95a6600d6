// The other formats' way to MagickCore: the library is opened at the first file that needs it,
// not when the program starts (it brings FFTW, liquid rescale, XML, OpenMP and more with it).
// The functions of MagickCore that the reader and writer call are defined here and forward to
// the library's.
#include "rtl/LateLibrary.h"

#include <magick/MagickCore.h>

#include <string>

namespace MagickLibraryImpl {

// The functions we call.
#define LUMIVEX_MAGICK_FUNCTIONS(X)                                                                          \
    X(MagickCoreGenesis)                                                                                     \
    X(SetMagickResourceLimit)                                                                                \
    X(GetMagickResourceLimit)                                                                                \
    X(SetImageInfoProgressMonitor)                                                                           \
    X(AcquireExceptionInfo)                                                                                  \
    X(DestroyExceptionInfo)                                                                                  \
    X(AcquireImageInfo)                                                                                      \
    X(DestroyImageInfo)                                                                                      \
    X(DestroyImageList)                                                                                      \
    X(CopyMagickString)                                                                                      \
    X(BlobToImage)                                                                                           \
    X(ImageToBlob)                                                                                           \
    X(GetNextImageInList)                                                                                    \
    X(GetImageListLength)                                                                                    \
    X(GetImageFromList)                                                                                      \
    X(AppendImageToList)                                                                                     \
    X(ExportImagePixels)                                                                                     \
    X(ConstituteImage)                                                                                       \
    X(RelinquishMagickMemory)
// Routes the reader's and writer's MagickCore calls through a table of function pointers that is
// loaded on first use. MagickApi keeps the outcome, table or null, for the rest of the run. The
// functions that set up the library or make a first object test for null and return a failure
// value; the others use the table untested. Callers must therefore check what
// AcquireExceptionInfo, AcquireImageInfo and ConstituteImage return before passing it on.
LATE_LIBRARY_API(TMagickApi, LUMIVEX_MAGICK_FUNCTIONS)

// The library of the interface version we were built with, opened once.
const TMagickApi* MagickApi() {
    // Builds the file name from the header's constants, because the quantum depth and HDRI setting
    // decide the size and type of a pixel sample and a library built otherwise would not match.
    // For example, a MagickLibVersion of 0x69C gives 6 after the shift; with depth 16, no HDRI and
    // interface 7 the name is libMagickCore-6.Q16.so.7.
    static const TMagickApi* Loaded = LateLibrary::Load<TMagickApi>(
        "libMagickCore-" + std::to_string(MagickLibVersion >> 8) + ".Q" +
            std::to_string(MAGICKCORE_QUANTUM_DEPTH) + (MAGICKCORE_HDRI_ENABLE ? "HDRI" : "") + ".so." +
            std::to_string(MagickLibInterface),
        BindAll);
    return Loaded;
}

} // namespace MagickLibraryImpl

using MagickLibraryImpl::MagickApi;

// Without the library nothing starts and nothing is made (null, as on a failed allocation);
// the other functions take what these made.
void MagickCoreGenesis(const char* Path, const MagickBooleanType Signals) {
    // Has no result to report a missing library with; the caller learns of it from a later null or
    // MagickFalse.
    if (MagickApi()) MagickApi()->MagickCoreGenesis(Path, Signals);
}
MagickBooleanType SetMagickResourceLimit(const ResourceType Type, const MagickSizeType Limit) {
    return MagickApi() ? MagickApi()->SetMagickResourceLimit(Type, Limit) : MagickFalse;
}
// The 0 returned without the library looks the same as a limit of 0.
MagickSizeType GetMagickResourceLimit(const ResourceType Type) {
    return MagickApi() ? MagickApi()->GetMagickResourceLimit(Type) : 0;
}
ExceptionInfo* AcquireExceptionInfo(void) {
    return MagickApi() ? MagickApi()->AcquireExceptionInfo() : nullptr;
}
ImageInfo* AcquireImageInfo(void) {
    return MagickApi() ? MagickApi()->AcquireImageInfo() : nullptr;
}
Image* ConstituteImage(const size_t Columns, const size_t Rows, const char* Map, const StorageType Storage,
                       const void* Pixels, ExceptionInfo* Ex) {
    return MagickApi() ? MagickApi()->ConstituteImage(Columns, Rows, Map, Storage, Pixels, Ex) : nullptr;
}
// Untested because a non-null Ex can only come from a loaded library. MagickCore returns null
// here, so callers can assign the result back to their pointer.
ExceptionInfo* DestroyExceptionInfo(ExceptionInfo* Ex) {
    return MagickApi()->DestroyExceptionInfo(Ex);
}
ImageInfo* DestroyImageInfo(ImageInfo* Info) {
    return MagickApi()->DestroyImageInfo(Info);
}
// Data is handed back to Monitor at each progress call, so it must outlive the reading or writing
// done with Info.
MagickProgressMonitor SetImageInfoProgressMonitor(ImageInfo* Info, const MagickProgressMonitor Monitor,
                                                  void* Data) {
    return MagickApi()->SetImageInfoProgressMonitor(Info, Monitor, Data);
}
Image* DestroyImageList(Image* Images) {
    return MagickApi()->DestroyImageList(Images);
}
// Works on plain buffers, so call it only once the library is known to be loaded. Length counts
// the terminator: "JPEG" with a Length of 4 is stored as "JPE".
size_t CopyMagickString(char* Destination, const char* Source, const size_t Length) {
    return MagickApi()->CopyMagickString(Destination, Source, Length);
}
Image* BlobToImage(const ImageInfo* Info, const void* Blob, const size_t Length, ExceptionInfo* Ex) {
    return MagickApi()->BlobToImage(Info, Blob, Length, Ex);
}
// The result is MagickCore's memory, Length bytes long; release it with RelinquishMagickMemory,
// not free or delete.
unsigned char* ImageToBlob(const ImageInfo* Info, Image* Images, size_t* Length, ExceptionInfo* Ex) {
    return MagickApi()->ImageToBlob(Info, Images, Length, Ex);
}
Image* GetNextImageInList(const Image* Images) {
    return MagickApi()->GetNextImageInList(Images);
}
size_t GetImageListLength(const Image* Images) {
    return MagickApi()->GetImageListLength(Images);
}
Image* GetImageFromList(const Image* Images, const ssize_t Index) {
    return MagickApi()->GetImageFromList(Images, Index);
}
// Sets *Images to Append when the list is empty. Append then belongs to the list, and
// DestroyImageList frees it with the rest.
void AppendImageToList(Image** Images, const Image* Append) {
    MagickApi()->AppendImageToList(Images, Append);
}
// Pixels must hold Columns * Rows * the letters in Map * the size of one Storage sample: 100 by 50
// as "BGRA" in CharPixel takes 20000 bytes.
MagickBooleanType ExportImagePixels(const Image* Img, const ssize_t X, const ssize_t Y, const size_t Columns,
                                    const size_t Rows, const char* Map, const StorageType Storage,
                                    void* Pixels, ExceptionInfo* Ex) {
    return MagickApi()->ExportImagePixels(Img, X, Y, Columns, Rows, Map, Storage, Pixels, Ex);
}
void* RelinquishMagickMemory(void* Memory) {
    return MagickApi()->RelinquishMagickMemory(Memory);
}
