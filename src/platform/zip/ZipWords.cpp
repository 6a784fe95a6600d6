/*
 * Turns libzip's error codes into clauses for the user. The forms that take an archive or an open
 * entry fetch its error object and pass it to Words, which splits it into a zip code and an errno;
 * the form that takes two codes then picks the text. The error objects belong to the archive or
 * entry, so the words must be made before either is closed or discarded.
 */
#include "platform/zip/ZipWords.h"

#include "rtl/SystemErrors.h"

namespace {

// The words of a code that comes with the system's error, followed by that error's words.
std::string WithSystem(const std::string& What, int SystemCode) {
    // ZIP_ER_OPEN with 0 gives just "the archive cannot be opened"; with ENOENT, a colon and the
    // system's words for that follow.
    return SystemCode == 0 ? What : What + ": " + SystemErrorWords(SystemCode);
}

std::string Words(const zip_error_t* Error) {
    // A zlib error is no errno: libzip marks which kind its second code is.
    const int System = zip_error_system_type(Error) == ZIP_ET_SYS ? zip_error_code_system(Error) : 0;
    // Two arguments pick the overload with the switch, so this does not come back to Words.
    return ZipErrorWords(zip_error_code_zip(Error), System);
}

} // namespace

std::string ZipErrorWords(int ZipCode, int SystemCode) {
    // Only cases that go through WithSystem use SystemCode; the others ignore it.
    switch (ZipCode) {
    case ZIP_ER_MULTIDISK: return "the archive is split over several disks, which the program does not read";
    case ZIP_ER_RENAME: return WithSystem("the archive could not take its name", SystemCode);
    case ZIP_ER_CLOSE: return WithSystem("the archive could not be finished", SystemCode);
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
    case ZIP_ER_TELL: return WithSystem("the archive cannot be read", SystemCode);
    case ZIP_ER_WRITE: return WithSystem("the archive cannot be written", SystemCode);
    case ZIP_ER_CRC: return "the archive is damaged: a file in it does not match its check sum";
    case ZIP_ER_NOENT: return "the file is not in the archive";
    case ZIP_ER_EXISTS: return "the archive exists already";
    case ZIP_ER_OPEN: return WithSystem("the archive cannot be opened", SystemCode);
    case ZIP_ER_TMPOPEN: return WithSystem("no working file could be made beside the archive", SystemCode);
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return "the archive is damaged: a file in it cannot be unpacked";
    case ZIP_ER_MEMORY: return "there is not enough memory";
    case ZIP_ER_CHANGED: return "a file changed while it was being packed";
    case ZIP_ER_COMPNOTSUPP: return "a file in it is packed in a way the program does not read";
    case ZIP_ER_EOF: return "the archive is damaged: it ends too early";
    case ZIP_ER_NOZIP: return "it is not a zip archive";
    case ZIP_ER_INCONS: return "the archive is damaged";
    case ZIP_ER_REMOVE: return WithSystem("the old archive could not be removed", SystemCode);
    case ZIP_ER_ENCRNOTSUPP: return "a file in it is encrypted in a way the program does not read";
    case ZIP_ER_RDONLY: return "the archive can only be read";
    case ZIP_ER_NOPASSWD: return "a file in it needs a password";
    case ZIP_ER_WRONGPASSWD: return "the password is wrong";
    case ZIP_ER_CANCELLED: return "it was stopped";
    // Also catches codes without a case here, ZIP_ER_OK among them, so the result is never empty.
    default: return "the archive could not be handled";
    }
}

std::string ZipErrorWords(zip_t* Archive) {
    return Words(zip_get_error(Archive));
}

std::string ZipErrorWords(zip_file_t* File) {
    return Words(zip_file_get_error(File));
}
