#include "imaging/PixErr.h"

#include "rtl/Format.h"

std::string PixErrorMessage(std::string_view Fmt, const std::string& Name, int32_t Code,
                            const std::string& Operation) {
    return Format(Fmt, {Name, static_cast<int>(Code), Operation, PixErrorText(Code)});
}
