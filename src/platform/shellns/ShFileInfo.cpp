/*
 * Supplies the texts and icons that lists of shell items show. Texts are worked out on each call
 * from the item's attributes, its name and at most one statx. Item icons are made on first request
 * and kept in a shared cache; SHGetIconIndex answers an index, which ShIconOf turns into the icon.
 * They come from the desktop theme if possible, else from the style's images, else from Qt's
 * provider. ShReadStyleImages and ShLoadTypeTable can be called ahead to do the slow reading
 * early.
 */
#include "platform/shellns/ShFileInfo.h"

#include "platform/shellns/ShFolder.h"
#include "platform/shellns/ShMounts.h"
#include "rtl/DateTime.h"
#include "rtl/Format.h"

#include <QFileIconProvider>
#include <QImageReader>
#include <QPixmap>
#include <QMimeDatabase>

#include <fcntl.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <vector>

namespace ShFileInfoImpl {

// Lock guards both containers. Icons only grows and ByName maps a theme name to a position in it,
// so an index stays valid once given out.
struct TIconCache {
    std::mutex Lock;
    std::vector<QIcon> Icons;
    std::map<std::string, int> ByName;
};

TIconCache& Cache() {
    static TIconCache Instance;
    return Instance;
}

// The names of the style's PNG images the fallback icons are made of, and the sizes the image
// lists draw (the style has 128 too).
constexpr const char* StyleImageNames[] = {"computer", "desktop",  "trash",   "networkdrive",
                                           "harddrive", "dirclosed", "diropen", "file"};
constexpr int StyleImageSizes[] = {16, 32};

QString StyleImagePath(const char* Name, int Size) {
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(QLatin1String(Name)).arg(Size);
}

// One of the style's images, read as PNG and nothing else: the style reads them without naming
// the format, and Qt then opens every image plug-in installed (and the libraries they need) to
// ask whether it reads them, some 10 ms of processor time at start. Null when it is not there.
QImage ReadStyleImage(const QString& Path) {
    QImageReader Reader(Path, "png");
    Reader.setAutoDetectImageFormat(false);
    QImage Image;
    Reader.read(&Image);
    return Image;
}

// The style's images as ShReadStyleImages read them ahead (none before).
struct TStyleImages {
    std::mutex Lock;
    std::map<QString, QImage> ByPath;
};

TStyleImages& StyleImages() {
    static TStyleImages Instance;
    return Instance;
}

QImage StyleImage(const QString& Path) {
    {
        // The lock is held only for the lookup, so the file read below does not block others. A
        // null image stored by ShReadStyleImages is returned as it is, without a second read.
        TStyleImages& S = StyleImages();
        std::lock_guard Guard(S.Lock);
        if (const auto It = S.ByPath.find(Path); It != S.ByPath.end()) return It->second;
    }
    return ReadStyleImage(Path);
}

// The style's icon of a kind, made of its images. Null when the images are not there.
QIcon StyleImagesIcon(QAbstractFileIconProvider::IconType Kind) {
    using IT = QAbstractFileIconProvider::IconType;
    const char* Closed = Kind == IT::Computer  ? "computer"
                         : Kind == IT::Desktop  ? "desktop"
                         : Kind == IT::Trashcan ? "trash"
                         : Kind == IT::Network  ? "networkdrive"
                         : Kind == IT::Drive    ? "harddrive"
                         : Kind == IT::Folder   ? "dirclosed"
                                                : "file";
    const char* Open = Kind == IT::Folder ? "diropen" : nullptr;
    QIcon Icon;
    // An image that is not found is skipped, so the icon is null only when no size was found.
    const auto Add = [&Icon](const char* Name, int Size, QIcon::State State) {
        if (const QImage Image = StyleImage(StyleImagePath(Name, Size)); !Image.isNull())
            Icon.addPixmap(QPixmap::fromImage(Image), QIcon::Normal, State);
    };
    for (const int Size : StyleImageSizes) {
        Add(Closed, Size, QIcon::Off);
        if (Open) Add(Open, Size, QIcon::On);
    }
    return Icon;
}

// The style's icon of a kind (the provider's when its images are not found), made once per kind.
QIcon FallbackIcon(QAbstractFileIconProvider::IconType Kind) {
    // This map has no lock of its own; it relies on the cache's lock that IndexOf holds around
    // ThemeIcon.
    static std::map<QAbstractFileIconProvider::IconType, QIcon> Made;
    auto It = Made.find(Kind);
    if (It == Made.end()) {
        QIcon Icon = StyleImagesIcon(Kind);
        if (Icon.isNull()) Icon = QFileIconProvider().icon(Kind);
        It = Made.emplace(Kind, Icon).first;
    }
    return It->second;
}

// The theme's icon of that name, else its generic one, else the provider's; each only when the
// one before is missing. Called under the cache's lock.
QIcon ThemeIcon(const std::string& Name, const std::string& Generic, QAbstractFileIconProvider::IconType Fallback) {
    for (const std::string* Each : {&Name, &Generic}) {
        const QString ThemeName = QString::fromStdString(*Each);
        if (QIcon::hasThemeIcon(ThemeName)) return QIcon::fromTheme(ThemeName);
    }
    return FallbackIcon(Fallback);
}

// The index of a theme icon, made on first request.
int IndexOf(const std::string& Name, const std::string& Generic, QAbstractFileIconProvider::IconType Fallback) {
    TIconCache& C = Cache();
    std::lock_guard Guard(C.Lock);
    // Slot 0 is filled before any other, because SHGetIconIndex answers 0 for items it cannot
    // decode: a first request for "folder" gives 1, not 0.
    if (C.Icons.empty()) { // index 0: the plain file
        C.Icons.push_back(ThemeIcon("text-x-generic", "text-x-generic", QAbstractFileIconProvider::File));
        C.ByName["text-x-generic"] = 0;
    }
    // Only Name is the key, so Generic and Fallback count just on the first request for a name.
    if (auto It = C.ByName.find(Name); It != C.ByName.end()) return It->second;
    C.Icons.push_back(ThemeIcon(Name, Generic, Fallback));
    return C.ByName[Name] = static_cast<int>(C.Icons.size() - 1);
}

const QMimeDatabase& Mimes() {
    static const QMimeDatabase Database;
    return Database;
}

} // namespace ShFileInfoImpl

std::string ShDetailColumnText(const std::string& Path, uint32_t Attributes, bool IsVolumeRoot, int Column) {
    switch (Column) {
    case SHCOL_SIZE: return ShDetailTexts(Path, Attributes, IsVolumeRoot, SHDT_SIZE).Size;
    case SHCOL_TYPE: return ShDetailTexts(Path, Attributes, IsVolumeRoot, SHDT_TYPE).Type;
    case SHCOL_MODIFIED: return ShDetailTexts(Path, Attributes, IsVolumeRoot, SHDT_MODIFIED).Modified;
    default: return {};
    }
}

std::string ShSizeText(int64_t Bytes) {
    // Rounds up to whole KB: 1 byte gives 1, 1024 bytes give 1 and 1025 give 2. Zero or a negative
    // size gives 0.
    const int64_t Kb = Bytes <= 0 ? 0 : (Bytes + 1023) / 1024;
    return Format("%sKB", {Format("%.0n", {static_cast<double>(Kb)})});
}

// MatchExtension goes by the name alone, so the file is not opened and need not exist.
std::string ShTypeName(const std::string& FileName, bool IsFolder) {
    const QMimeType Type = IsFolder ? ShFileInfoImpl::Mimes().mimeTypeForName("inode/directory")
                                    : ShFileInfoImpl::Mimes().mimeTypeForFile(QString::fromStdString(FileName),
                                                                              QMimeDatabase::MatchExtension);
    return Type.comment().toStdString();
}

void ShReadStyleImages() {
    using namespace ShFileInfoImpl;
    // The images are read into a local map first and the lock is taken only to move them in, so an
    // icon wanted meanwhile reads its own file instead of waiting.
    std::map<QString, QImage> Images;
    for (const char* Name : StyleImageNames)
        for (const int Size : StyleImageSizes) {
            const QString Path = StyleImagePath(Name, Size);
            Images.emplace(Path, ReadStyleImage(Path));
        }
    TStyleImages& S = StyleImages();
    std::lock_guard Guard(S.Lock);
    S.ByPath = std::move(Images);
}

void ShLoadTypeTable() {
    // A first lookup makes Qt load its type database; the file name serves only to cause one, and
    // its result is dropped.
    ShFileInfoImpl::Mimes().mimeTypeForFile(QStringLiteral("a.jpg"), QMimeDatabase::MatchExtension);
}

TShDetailTexts ShDetailTexts(const std::string& Path, uint32_t Attributes, bool IsVolumeRoot, uint32_t Wanted) {
    TShDetailTexts Texts;
    if (!(Attributes & SFGAO_FILESYSTEM)) {
        if (Wanted & SHDT_TYPE) Texts.Type = "System Folder";
        return Texts;
    }
    const bool IsFolder = (Attributes & SFGAO_FOLDER) != 0;
    if (Wanted & SHDT_TYPE) Texts.Type = ShTypeName(Path, IsFolder);
    // Returning here saves the statx when only the type is wanted; a volume's root shows neither
    // size nor date.
    if (IsVolumeRoot || !(Wanted & (SHDT_SIZE | SHDT_MODIFIED))) return Texts;
    struct statx St {};
    // AT_SYMLINK_NOFOLLOW reports on a link itself, so a dangling link still has a size and date.
    // On failure the type already set is kept.
    if (statx(AT_FDCWD, Path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_SIZE | STATX_MTIME | STATX_BTIME, &St) != 0)
        return Texts;
    if (!IsFolder && (Wanted & SHDT_SIZE)) Texts.Size = ShSizeText(static_cast<int64_t>(St.stx_size));
    if (!(Wanted & SHDT_MODIFIED)) return Texts;
    time_t When = St.stx_mtime.tv_sec;
    // A modification time of 0 is taken as unset and replaced by the creation time, if stx_mask
    // says the file system supplied one.
    if (When == 0) When = (St.stx_mask & STATX_BTIME) ? St.stx_btime.tv_sec : 0;
    try {
        const TDateTime Local = FileDateToDateTime(When);
        Texts.Modified = FormatDateTime("ddddd", Local) + " " + FormatDateTime("t", Local);
    } catch (const Exception&) {
        // A time that cannot be converted leaves the column empty rather than failing the whole
        // call.
        Texts.Modified.clear();
    }
    return Texts;
}

int SHGetIconIndex(PCItemIDList AbsoluteList, uint32_t Flags) {
    using ShFileInfoImpl::IndexOf;
    using IT = QAbstractFileIconProvider::IconType;
    const bool Open = (Flags & SHGFI_OPENICON) != 0;
    // Tested first, as the empty list stands for the desktop and has no last item to decode.
    if (ILIsEmpty(AbsoluteList)) return IndexOf("user-desktop", "user-desktop", IT::Desktop);
    TShItem Item;
    if (!ILDecodeItem(ILFindLastID(AbsoluteList), Item)) return 0;
    switch (Item.Kind) {
    case TShItemKind::Computer: return IndexOf("computer", "computer", IT::Computer);
    case TShItemKind::Home: return IndexOf("user-home", "folder", IT::Folder);
    case TShItemKind::Root: return IndexOf("drive-harddisk", "drive-harddisk", IT::Drive);
    case TShItemKind::Volume:
        // The volume is looked up by its mount point; one that is neither network nor removable,
        // or is not listed, gets the plain drive icon.
        for (const auto& Volume : ShVolumes())
            if (Volume.MountPoint == Item.Name) {
                if (Volume.Network) return IndexOf("folder-remote", "folder", IT::Network);
                if (Volume.Removable) return IndexOf("drive-removable-media", "drive-harddisk", IT::Drive);
            }
        return IndexOf("drive-harddisk", "drive-harddisk", IT::Drive);
    case TShItemKind::Folder:
        return Open ? IndexOf("folder-open", "folder", IT::Folder) : IndexOf("folder", "folder", IT::Folder);
    case TShItemKind::File:
    case TShItemKind::Link: {
        const QMimeType Type = ShFileInfoImpl::Mimes().mimeTypeForFile(QString::fromStdString(Item.Name),
                                                                      QMimeDatabase::MatchExtension);
        return IndexOf(Type.iconName().toStdString(), Type.genericIconName().toStdString(), IT::File);
    }
    }
    return 0;
}

QIcon ShIconOf(int Index) {
    auto& C = ShFileInfoImpl::Cache();
    std::lock_guard Guard(C.Lock);
    // Answers a copy made under the lock, since adding an icon can move the vector's storage. An
    // index out of range gives a null icon.
    return Index >= 0 && Index < static_cast<int>(C.Icons.size()) ? C.Icons[Index] : QIcon();
}

int ShIconCount() {
    auto& C = ShFileInfoImpl::Cache();
    std::lock_guard Guard(C.Lock);
    return static_cast<int>(C.Icons.size());
}

// Any other number means no overlay and gives a null icon.
QIcon ShOverlayIcon(int Overlay) {
    if (Overlay == 1) return QIcon::fromTheme("emblem-shared");
    if (Overlay == 2) return QIcon::fromTheme("emblem-symbolic-link");
    return QIcon();
}
