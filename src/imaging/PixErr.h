// Error reporting of the imaging wrappers: one exception class per wrapper class and the
// composition of their messages from a result code. The text of a code comes from the engine's
// one table (PixErrorText).
#pragma once

#include "platform/pix/PixErrors.h"
#include "rtl/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>

LUMIVEX_EXCEPTION(EPixImageError, Exception);
LUMIVEX_EXCEPTION(EPixImgListError, Exception);
LUMIVEX_EXCEPTION(EPixThumbError, Exception);
LUMIVEX_EXCEPTION(EPixTwainError, Exception);
LUMIVEX_EXCEPTION(EPixDlgServiceError, Exception);
LUMIVEX_EXCEPTION(EPixDlgFileError, Exception);
LUMIVEX_EXCEPTION(EPixDlgEffectError, Exception);
LUMIVEX_EXCEPTION(EPixDlgColorError, Exception);
LUMIVEX_EXCEPTION(EPixDlgImageError, Exception);
LUMIVEX_EXCEPTION(EPixDlgImgEffectError, Exception);

// The message format of a failed operation, used by every wrapper except the colour dialog.
inline constexpr std::string_view PixErrorFormat = "%s \nError code: %d\n%s: %s ";
// The colour dialog writes "Errorcode" as one word.
inline constexpr std::string_view PixColorErrorFormat = "%s \nErrorcode: %d\n%s: %s ";

// The message of a failed operation: Fmt with the component's name, the code, the operation
// and the code's text.
std::string PixErrorMessage(std::string_view Fmt, const std::string& Name, int32_t Code,
                            const std::string& Operation);

// Why the engine's save ended with Code, in the program's words, as a clause that follows a colon
// ("the file could not be made in its folder"): what a save failure tells the user, never the
// engine's own text or code.
std::string PixSaveFailureWords(int32_t Code);
