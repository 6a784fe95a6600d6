#include "app/FileSizeText.h"

#include "rtl/FileUtils.h"
#include "rtl/FloatDecimal.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"

#include <algorithm>

int64_t GetFileSize(const std::string& FileName) {
    return FileExists(FileName) ? std::max<int64_t>(GetFileSize64(FileName), 0) : 0;
}

std::string SizeBytesText(int64_t Size) {
    return Format("%d Bytes", {Size});
}

std::string GroupedSizeBytesText(int64_t Size) {
    // Grouped from the integer's own digits: a real would keep only 15 of them.
    return GroupThousands(IntToStr(Size), FormatSettings.ThousandSeparator) + " Bytes";
}
