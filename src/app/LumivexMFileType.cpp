// The imaging engine's format code for a file extension.
#include "app/LumivexM.h"

#include "platform/pix/PixFormatTable.h"

int32_t TLumivex1::SetFileType(const std::string& Extension) const {
    const TPixExtension* E = PixExtensionOf(Extension);
    return E ? E->Code : 0;
}
