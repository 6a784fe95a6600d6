/*
 * Turns engine result codes into text: a formatted message carrying the code and the engine's own
 * words for exceptions, and a plain clause for a user whose save failed. Neither function keeps
 * any state.
 */
#include "imaging/PixErr.h"

#include "rtl/Format.h"

std::string PixErrorMessage(std::string_view Fmt, const std::string& Name, int32_t Code,
                            const std::string& Operation) {
    // The arguments follow the %s, %d, %s, %s order that both formats in the header share, so a
    // new format must keep it.
    return Format(Fmt, {Name, static_cast<int>(Code), Operation, PixErrorText(Code)});
}

std::string PixSaveFailureWords(int32_t Code) {
    switch (Code) {
    case PIX_ERROR_FILE_CREATE: return "the file could not be made in its folder";
    case PIX_ERROR_FILE_WRITE: return "the file could not be written to its end (the disk may be full)";
    case PIX_ERROR_FILE_READONLY: return "the file is read-only";
    case PIX_ERROR_INV_FILENAME: return "the name is no file's name";
    case PIX_ERROR_FILE_FORMAT: return "pictures cannot be saved in this file type";
    case PIX_ERROR_FEATURE_NOT_SUPPORTED: return "a file of this type cannot hold it";
    case PIX_ERROR_BITPERPIXEL: return "a file of this type cannot hold a picture of this color depth";
    case PIX_ERROR_QFACTOR: return "the quality chosen does not suit this file type";
    case PIX_ERROR_NO_MEMORY:
    case PIX_ERROR_MEMORY: return "there is not enough memory";
    case PIX_ERROR_INV_BITMAP: return "there is no picture to save";
    case PIX_ERROR_USER_ABORT: return "the save was stopped";
    case PIX_ERROR_PAGE_NOT_FOUND: return "the file has no such page";
    case PIX_ERROR_FILE_OPEN:
    case PIX_ERROR_FILE_READ:
    case PIX_ERROR_FILENOTFOUND: return "the pages already in the file could not be read";
    // Any code without words of its own ends here, so a caller can append the result after its
    // colon without checking for an empty string.
    default: return "the picture could not be written in this file type";
    }
}
