// The zip controls' way to libzip: the library is opened at the first archive, not when the
// program starts (it brings the bzip2 and crypto libraries with it). The functions of libzip
// that the controls call are defined here and forward to the library's.
#include "platform/zip/ZipWords.h"
#include "rtl/LateLibrary.h"

#include <zip.h>

namespace ZipLibraryImpl {

// The functions we call.
#define LUMIVEX_ZIP_FUNCTIONS(X)                                                                             \
    X(zip_open)                                                                                              \
    X(zip_discard)                                                                                           \
    X(zip_get_num_entries)                                                                                   \
    X(zip_get_name)                                                                                          \
    X(zip_file_get_external_attributes)                                                                      \
    X(zip_fopen_index)                                                                                       \
    X(zip_fread)                                                                                             \
    X(zip_fclose)                                                                                            \
    X(zip_stat_index)                                                                                        \
    X(zip_source_function)                                                                                   \
    X(zip_source_free)                                                                                       \
    X(zip_file_add)                                                                                          \
    X(zip_dir_add)                                                                                           \
    X(zip_set_file_compression)                                                                              \
    X(zip_file_set_external_attributes)                                                                      \
    X(zip_close)                                                                                             \
    X(zip_get_error)                                                                                         \
    X(zip_error_code_zip)                                                                                    \
    X(zip_error_code_system)                                                                                 \
    X(zip_error_system_type)                                                                                 \
    X(zip_file_get_error)                                                                                    \
    X(zip_register_progress_callback_with_state)                                                             \
    X(zip_register_cancel_callback_with_state)
// TZipApi has a member under each name of the list, which the functions below call. A further
// libzip function needs both a line in the list and a forwarder below.
LATE_LIBRARY_API(TZipApi, LUMIVEX_ZIP_FUNCTIONS)

// The library we were built with, opened once.
const TZipApi* ZipApi() {
    // The static is set on the first call and kept, a null result included: when the library
    // cannot be loaded, later calls do not try again until the program is restarted.
    static const TZipApi* Loaded = LateLibrary::Load<TZipApi>(LUMIVEX_ZIP_SONAME, BindAll);
    return Loaded;
}

} // namespace ZipLibraryImpl

using ZipLibraryImpl::ZipApi;

// Without the library no archive opens: zip_open fails with "cannot open", and ZipOpenErrorWords
// says why. The other functions take the archive zip_open opened.
zip_t* zip_open(const char* Path, int Flags, int* Error) {
    // The call goes through the table's member, not to this function of the same name, so it does
    // not recurse.
    if (ZipApi()) return ZipApi()->zip_open(Path, Flags, Error);
    // A caller may pass no Error. The code set here is an ordinary libzip one, so Pack needs no
    // case of its own for a library that is absent.
    if (Error) *Error = ZIP_ER_OPEN;
    // Null is what keeps the forwarders below from a null table: they use ZipApi() unchecked, and
    // Pack returns before it calls any of them.
    return nullptr;
}
// Asks ZipApi() again rather than going by Code: ZIP_ER_OPEN can also come from the loaded
// library, and then the archive is to blame. System code 0 leaves out the errno part.
std::string ZipOpenErrorWords(int Code) {
    return ZipApi() ? ZipErrorWords(Code, 0) : "the zip library " LUMIVEX_ZIP_SONAME " cannot be opened";
}
// Frees the archive and drops its unwritten changes. Its error goes with it, so the words for a
// failure are made first, as Pack does.
void zip_discard(zip_t* Archive) {
    ZipApi()->zip_discard(Archive);
}
zip_int64_t zip_get_num_entries(zip_t* Archive, zip_flags_t Flags) {
    return ZipApi()->zip_get_num_entries(Archive, Flags);
}
// The text belongs to the archive: it is not for the caller to free, and is gone once the archive
// is closed or discarded.
const char* zip_get_name(zip_t* Archive, zip_uint64_t Index, zip_flags_t Flags) {
    return ZipApi()->zip_get_name(Archive, Index, Flags);
}
int zip_file_get_external_attributes(zip_t* Archive, zip_uint64_t Index, zip_flags_t Flags,
                                     zip_uint8_t* System, zip_uint32_t* Attributes) {
    return ZipApi()->zip_file_get_external_attributes(Archive, Index, Flags, System, Attributes);
}
// Null on failure, with the reason kept in the archive; otherwise the file is to be ended with
// zip_fclose.
zip_file_t* zip_fopen_index(zip_t* Archive, zip_uint64_t Index, zip_flags_t Flags) {
    return ZipApi()->zip_fopen_index(Archive, Index, Flags);
}
// Gives the bytes read, 0 at the end and -1 on failure, whose reason is in File and not in the
// archive.
zip_int64_t zip_fread(zip_file_t* File, void* Buffer, zip_uint64_t Size) {
    return ZipApi()->zip_fread(File, Buffer, Size);
}
// File is freed here, so ZipErrorWords(File) has to be called before.
int zip_fclose(zip_file_t* File) {
    return ZipApi()->zip_fclose(File);
}
// A field of Stat counts only when its bit in Stat's valid is set.
int zip_stat_index(zip_t* Archive, zip_uint64_t Index, zip_flags_t Flags, zip_stat_t* Stat) {
    return ZipApi()->zip_stat_index(Archive, Index, Flags, Stat);
}
// State is kept as a bare pointer and used again when the archive is written, so what it points at
// must live until zip_close or zip_discard is done.
zip_source_t* zip_source_function(zip_t* Archive, zip_source_callback Callback, void* State) {
    return ZipApi()->zip_source_function(Archive, Callback, State);
}
// Only for a source that no archive took: after a zip_file_add that succeeded the archive owns it,
// and freeing it here would free it twice.
void zip_source_free(zip_source_t* Source) {
    ZipApi()->zip_source_free(Source);
}
// The index given back is what the compression and attribute calls take; -1 means failure and
// leaves Source with the caller. The contents are read only in zip_close.
zip_int64_t zip_file_add(zip_t* Archive, const char* Name, zip_source_t* Source, zip_flags_t Flags) {
    return ZipApi()->zip_file_add(Archive, Name, Source, Flags);
}
zip_int64_t zip_dir_add(zip_t* Archive, const char* Name, zip_flags_t Flags) {
    return ZipApi()->zip_dir_add(Archive, Name, Flags);
}
int zip_set_file_compression(zip_t* Archive, zip_uint64_t Index, zip_int32_t Method, zip_uint32_t Level) {
    return ZipApi()->zip_set_file_compression(Archive, Index, Method, Level);
}
// For ZIP_OPSYS_UNIX the file mode sits in the upper 16 bits: a plain file of mode 0644 is
// 0100644, or 0x81A4, and is passed as 0x81A40000.
int zip_file_set_external_attributes(zip_t* Archive, zip_uint64_t Index, zip_flags_t Flags,
                                     zip_uint8_t System, zip_uint32_t Attributes) {
    return ZipApi()->zip_file_set_external_attributes(Archive, Index, Flags, System, Attributes);
}
// The sources are read and the archive written here, with the progress and cancel callbacks called
// meanwhile. Success frees Archive; failure leaves it valid, so the caller reads the error and
// then calls zip_discard.
int zip_close(zip_t* Archive) {
    return ZipApi()->zip_close(Archive);
}
// Points into the archive, so it must not be used after zip_discard.
zip_error_t* zip_get_error(zip_t* Archive) {
    return ZipApi()->zip_get_error(Archive);
}
int zip_error_code_zip(const zip_error_t* Error) {
    return ZipApi()->zip_error_code_zip(Error);
}
// An errno or a zlib code, depending on zip_error_system_type.
int zip_error_code_system(const zip_error_t* Error) {
    return ZipApi()->zip_error_code_system(Error);
}
int zip_error_system_type(const zip_error_t* Error) {
    return ZipApi()->zip_error_system_type(Error);
}
zip_error_t* zip_file_get_error(zip_file_t* File) {
    return ZipApi()->zip_file_get_error(File);
}
// Free would be called on State when the archive lets go of it; Pack passes null, as State is the
// control itself. A Precision of 0.01 means a call about every hundredth.
int zip_register_progress_callback_with_state(zip_t* Archive, double Precision, zip_progress_callback Callback,
                                              void (*Free)(void*), void* State) {
    return ZipApi()->zip_register_progress_callback_with_state(Archive, Precision, Callback, Free, State);
}
// A callback answer other than 0 makes zip_close fail with ZIP_ER_CANCELLED, by which Pack tells a
// stop from a fault.
int zip_register_cancel_callback_with_state(zip_t* Archive, zip_cancel_callback Callback, void (*Free)(void*),
                                            void* State) {
    return ZipApi()->zip_register_cancel_callback_with_state(Archive, Callback, Free, State);
}
