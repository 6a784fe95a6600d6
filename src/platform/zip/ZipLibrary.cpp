// The unzipper's way to libzip: the library is opened at the first archive, not when the
// program starts (it brings the bzip2 and crypto libraries with it). The functions of libzip
// that the unzipper calls are defined here and forward to the library's.
#include "rtl/LateLibrary.h"

#include <zip.h>

namespace ZipLibraryImpl {

using LateLibrary::Bind;

struct TZipApi {
    decltype(&::zip_open) Open = nullptr;
    decltype(&::zip_discard) Discard = nullptr;
    decltype(&::zip_strerror) StrError = nullptr;
    decltype(&::zip_error_init_with_code) ErrorInitWithCode = nullptr;
    decltype(&::zip_error_strerror) ErrorStrError = nullptr;
    decltype(&::zip_error_fini) ErrorFini = nullptr;
    decltype(&::zip_get_num_entries) GetNumEntries = nullptr;
    decltype(&::zip_get_name) GetName = nullptr;
    decltype(&::zip_file_get_external_attributes) FileGetExternalAttributes = nullptr;
    decltype(&::zip_fopen_index) FOpenIndex = nullptr;
    decltype(&::zip_fread) FRead = nullptr;
    decltype(&::zip_fclose) FClose = nullptr;
    decltype(&::zip_file_strerror) FileStrError = nullptr;
};

// Binds the functions we call; false when one is missing.
bool BindAll(void* Library, TZipApi& F) {
    return Bind(Library, "zip_open", F.Open) && Bind(Library, "zip_discard", F.Discard) &&
           Bind(Library, "zip_strerror", F.StrError) &&
           Bind(Library, "zip_error_init_with_code", F.ErrorInitWithCode) &&
           Bind(Library, "zip_error_strerror", F.ErrorStrError) &&
           Bind(Library, "zip_error_fini", F.ErrorFini) &&
           Bind(Library, "zip_get_num_entries", F.GetNumEntries) &&
           Bind(Library, "zip_get_name", F.GetName) &&
           Bind(Library, "zip_file_get_external_attributes", F.FileGetExternalAttributes) &&
           Bind(Library, "zip_fopen_index", F.FOpenIndex) && Bind(Library, "zip_fread", F.FRead) &&
           Bind(Library, "zip_fclose", F.FClose) && Bind(Library, "zip_file_strerror", F.FileStrError);
}

// The library we were built with, opened once.
const TZipApi* ZipApi() {
    static const TZipApi* Loaded = LateLibrary::Load<TZipApi>(LUMIVEX_ZIP_SONAME, BindAll);
    return Loaded;
}

} // namespace ZipLibraryImpl

using ZipLibraryImpl::ZipApi;

// Without the library no archive opens: zip_open fails with "cannot open", and the error
// functions describe that failure themselves. The other functions take the archive zip_open
// opened.
zip_t* zip_open(const char* Path, int Flags, int* Error) {
    if (ZipApi()) return ZipApi()->Open(Path, Flags, Error);
    if (Error) *Error = ZIP_ER_OPEN;
    return nullptr;
}
void zip_error_init_with_code(zip_error_t* Error, int Code) {
    if (ZipApi())
        ZipApi()->ErrorInitWithCode(Error, Code);
    else
        *Error = {Code, 0, nullptr};
}
const char* zip_error_strerror(zip_error_t* Error) {
    return ZipApi() ? ZipApi()->ErrorStrError(Error)
                    : "The zip library " LUMIVEX_ZIP_SONAME " cannot be opened";
}
void zip_error_fini(zip_error_t* Error) {
    if (ZipApi()) ZipApi()->ErrorFini(Error);
}
void zip_discard(zip_t* Archive) {
    ZipApi()->Discard(Archive);
}
const char* zip_strerror(zip_t* Archive) {
    return ZipApi()->StrError(Archive);
}
zip_int64_t zip_get_num_entries(zip_t* Archive, zip_flags_t Flags) {
    return ZipApi()->GetNumEntries(Archive, Flags);
}
const char* zip_get_name(zip_t* Archive, zip_uint64_t Index, zip_flags_t Flags) {
    return ZipApi()->GetName(Archive, Index, Flags);
}
int zip_file_get_external_attributes(zip_t* Archive, zip_uint64_t Index, zip_flags_t Flags,
                                     zip_uint8_t* System, zip_uint32_t* Attributes) {
    return ZipApi()->FileGetExternalAttributes(Archive, Index, Flags, System, Attributes);
}
zip_file_t* zip_fopen_index(zip_t* Archive, zip_uint64_t Index, zip_flags_t Flags) {
    return ZipApi()->FOpenIndex(Archive, Index, Flags);
}
zip_int64_t zip_fread(zip_file_t* File, void* Buffer, zip_uint64_t Size) {
    return ZipApi()->FRead(File, Buffer, Size);
}
int zip_fclose(zip_file_t* File) {
    return ZipApi()->FClose(File);
}
const char* zip_file_strerror(zip_file_t* File) {
    return ZipApi()->FileStrError(File);
}
