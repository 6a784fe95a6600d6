// The camera raw reader's way to LibRaw: the library is opened at the first raw file, not when
// the program starts. The functions of LibRaw's C interface that the reader calls are defined
// here and forward to the library's.
#include "rtl/LateLibrary.h"

#include <libraw/libraw.h>

#include <string>

namespace RawLibraryImpl {

using LateLibrary::Bind;

struct TRawApi {
    decltype(&::libraw_init) Init = nullptr;
    decltype(&::libraw_close) Close = nullptr;
    decltype(&::libraw_open_buffer) OpenBuffer = nullptr;
    decltype(&::libraw_unpack) Unpack = nullptr;
    decltype(&::libraw_dcraw_process) DcrawProcess = nullptr;
    decltype(&::libraw_dcraw_make_mem_image) DcrawMakeMemImage = nullptr;
    decltype(&::libraw_dcraw_clear_mem) DcrawClearMem = nullptr;
};

// Binds the functions we call; false when one is missing.
bool BindAll(void* Library, TRawApi& F) {
    return Bind(Library, "libraw_init", F.Init) && Bind(Library, "libraw_close", F.Close) &&
           Bind(Library, "libraw_open_buffer", F.OpenBuffer) && Bind(Library, "libraw_unpack", F.Unpack) &&
           Bind(Library, "libraw_dcraw_process", F.DcrawProcess) &&
           Bind(Library, "libraw_dcraw_make_mem_image", F.DcrawMakeMemImage) &&
           Bind(Library, "libraw_dcraw_clear_mem", F.DcrawClearMem);
}

// The library of the interface version we were built with, opened once.
const TRawApi* RawApi() {
    static const TRawApi* Loaded =
        LateLibrary::Load<TRawApi>("libraw_r.so." + std::to_string(LIBRAW_SHLIB_CURRENT), BindAll);
    return Loaded;
}

} // namespace RawLibraryImpl

using RawLibraryImpl::RawApi;

// Null, as libraw_init's own failure, when the library cannot be opened; the other functions
// take the data it made.
libraw_data_t* libraw_init(unsigned int Flags) {
    return RawApi() ? RawApi()->Init(Flags) : nullptr;
}
void libraw_close(libraw_data_t* Raw) {
    RawApi()->Close(Raw);
}
int libraw_open_buffer(libraw_data_t* Raw, void* Buffer, size_t Size) {
    return RawApi()->OpenBuffer(Raw, Buffer, Size);
}
int libraw_unpack(libraw_data_t* Raw) {
    return RawApi()->Unpack(Raw);
}
int libraw_dcraw_process(libraw_data_t* Raw) {
    return RawApi()->DcrawProcess(Raw);
}
libraw_processed_image_t* libraw_dcraw_make_mem_image(libraw_data_t* Raw, int* Error) {
    return RawApi()->DcrawMakeMemImage(Raw, Error);
}
void libraw_dcraw_clear_mem(libraw_processed_image_t* Image) {
    RawApi()->DcrawClearMem(Image);
}
