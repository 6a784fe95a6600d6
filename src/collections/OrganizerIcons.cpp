// The lists' own icons: each icon file (a bitmap, an icon or a PNG) becomes one image of the
// shared image list, scaled to its size, once per path for the life of the window.
#include "app/LumivexM.h"

#include "collections/OrganizerFeature.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "ui/ImgList.h"

#include <QImageReader>

#include <algorithm>

namespace {

bool IconExtension(const std::string& Path) {
    const std::string Ext = UpperCase(ExtractFileExt(Path));
    return Ext == ".BMP" || Ext == ".ICO" || Ext == ".PNG";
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
    QImageReader Reader(QString::fromStdString(Icon));
    // An icon is small: a file that claims a huge picture is not decoded.
    const QSize Size = Reader.size();
    if (!Size.isValid() || Size.width() > 1024 || Size.height() > 1024) return -1;
    const QImage Image = Reader.read();
    const int32_t Index = Image.isNull() ? -1 : Form.ImageList2->AddImage(Image);
    if (Index < 0) return -1;
    OrganizerIconPaths.push_back(Icon);
    OrganizerIconImages.push_back(Index);
    return Index;
}
