// The camera raw reader's way to LibRaw: the library is opened at the first raw file, not when
// the program starts. The functions of LibRaw's C interface that the reader calls are defined
// here and forward to the library's.
#include "rtl/LateLibrary.h"

#include <libraw/libraw.h>

#include <string>

namespace RawLibraryImpl {

// The functions we call.
#define LUMIVEX_RAW_FUNCTIONS(X)                                                                             \
    X(libraw_init)                                                                                           \
    X(libraw_close)                                                                                          \
    X(libraw_set_progress_handler)                                                                           \
    X(libraw_open_buffer)                                                                                    \
    X(libraw_unpack)                                                                                         \
    X(libraw_dcraw_process)                                                                                  \
    X(libraw_dcraw_make_mem_image)                                                                           \
    X(libraw_dcraw_clear_mem)
LATE_LIBRARY_API(TRawApi, LUMIVEX_RAW_FUNCTIONS)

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
    return RawApi() ? RawApi()->libraw_init(Flags) : nullptr;
}
void libraw_close(libraw_data_t* Raw) {
    RawApi()->libraw_close(Raw);
}
void libraw_set_progress_handler(libraw_data_t* Raw, progress_callback Callback, void* Data) {
    RawApi()->libraw_set_progress_handler(Raw, Callback, Data);
}
int libraw_open_buffer(libraw_data_t* Raw, void* Buffer, size_t Size) {
    return RawApi()->libraw_open_buffer(Raw, Buffer, Size);
}
int libraw_unpack(libraw_data_t* Raw) {
    return RawApi()->libraw_unpack(Raw);
}
int libraw_dcraw_process(libraw_data_t* Raw) {
    return RawApi()->libraw_dcraw_process(Raw);
}
libraw_processed_image_t* libraw_dcraw_make_mem_image(libraw_data_t* Raw, int* Error) {
    return RawApi()->libraw_dcraw_make_mem_image(Raw, Error);
}
void libraw_dcraw_clear_mem(libraw_processed_image_t* Image) {
    RawApi()->libraw_dcraw_clear_mem(Image);
}
