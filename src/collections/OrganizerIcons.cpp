// The lists' own icons: each icon file (a bitmap, an icon or a PNG) becomes one image of the
// shared image list, scaled to its size, once per path for the life of the window.
#include "app/LumivexM.h"

#include "collections/OrganizerFeature.h"
#include "collections/OrganizerIconImage.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"
#include "ui/ImgList.h"

#include <algorithm>

namespace {

// The largest icon file read: a bitmap of 32 bits at OrganizerIconMostSide a side and its headers.
constexpr int64_t MaxIconFileBytes = int64_t{4} * OrganizerIconMostSide * OrganizerIconMostSide + 4096;

bool IconExtension(const std::string& Path) {
    const std::string Ext = UpperCase(ExtractFileExt(Path));
    return Ext == ".BMP" || Ext == ".ICO" || Ext == ".PNG";
}

// The icon file's bytes, opened as every file a user or a stored list names is (a named pipe or a
// device is refused at once, never waited on); empty when it is refused or larger than an icon.
QByteArray IconBytes(const std::string& Path) {
    try {
        TFileStream In(Path);
        const int64_t Size = In.Size();
        if (Size > MaxIconFileBytes) return {};
        QByteArray Bytes(static_cast<qsizetype>(Size), Qt::Uninitialized);
        In.ReadBuffer(Bytes.data(), Size);
        return Bytes;
    } catch (const Exception&) {
        return {};
    }
}

}  // namespace

int32_t TOrganizerFeature::ChkDupIcon(const std::string& Path) const {
    const auto Found = std::find(OrganizerIconPaths.begin(), OrganizerIconPaths.end(), Path);
    return Found == OrganizerIconPaths.end() ? -1 : static_cast<int32_t>(Found - OrganizerIconPaths.begin());
}

int32_t TOrganizerFeature::SetOrganizerIcon(const std::string& Path) {
    const std::string Icon = Trim(Path);
    if (const int32_t Slot = ChkDupIcon(Icon); Slot >= 0)
        return OrganizerIconImages[static_cast<size_t>(Slot)];
    if (OrganizerIconPaths.size() >= OrganizerIconLimit || !IconExtension(Icon)) return -1;
    const QImage Image = OrganizerIconImage(IconBytes(Icon), ExtractFileExt(Icon));
    const int32_t Index = Image.isNull() ? -1 : Form.ImageList2->AddImage(Image);
    if (Index < 0) return -1;
    OrganizerIconPaths.push_back(Icon);
    OrganizerIconImages.push_back(Index);
    return Index;
}
