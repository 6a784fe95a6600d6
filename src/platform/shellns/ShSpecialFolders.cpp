/*
 * Turns special-folder numbers into item lists or paths. The desktop and "Computer" get their
 * lists directly; other numbers go through a table to a directory that must exist, which is then
 * parsed into a list. The path lookup builds that list first and reads the path back from it, so a
 * number without a list has no path either.
 */
#include "platform/shellns/ShSpecialFolders.h"

#include "platform/shellns/ShFolder.h"

#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace ShSpecialFoldersImpl {

// stat follows links, so a link to a directory counts as one.
bool IsDir(const std::string& Path) {
    struct stat St {};
    return !Path.empty() && stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

std::string Location(QStandardPaths::StandardLocation Where) {
    return QStandardPaths::writableLocation(Where).toStdString();
}

// The path of a file-system special folder; false for a number that has none.
bool TablePath(int Folder, std::string& Path) {
    switch (Folder) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: Path = ShDesktopDirectory(); return true;
    case CSIDL_PERSONAL: Path = Location(QStandardPaths::DocumentsLocation); return true;
    case CSIDL_MYMUSIC: Path = Location(QStandardPaths::MusicLocation); return true;
    case CSIDL_MYVIDEO: Path = Location(QStandardPaths::MoviesLocation); return true;
    case CSIDL_APPDATA: Path = Location(QStandardPaths::GenericConfigLocation); return true;
    case CSIDL_LOCAL_APPDATA: Path = Location(QStandardPaths::GenericDataLocation); return true;
    case CSIDL_INTERNET_CACHE: Path = Location(QStandardPaths::GenericCacheLocation); return true;
    case CSIDL_MYPICTURES: Path = Location(QStandardPaths::PicturesLocation); return true;
    case CSIDL_PROFILE: Path = ShHomeDirectory(); return true;
    default: return false;
    }
}

} // namespace ShSpecialFoldersImpl

std::string ShHomeDirectory() {
    // A relative or empty HOME is passed over in favour of the password database.
    if (const char* Home = std::getenv("HOME"); Home && Home[0] == '/') return Home;
    if (const passwd* Entry = getpwuid(getuid()); Entry && Entry->pw_dir) return Entry->pw_dir;
    return "/";
}

std::string ShDesktopDirectory() {
    const std::string Desktop = ShSpecialFoldersImpl::Location(QStandardPaths::DesktopLocation);
    return ShSpecialFoldersImpl::IsDir(Desktop) ? Desktop : ShHomeDirectory();
}

HRESULT SHGetSpecialFolderLocation(int Folder, PItemIDList& List) {
    List = nullptr;
    // Bits above the low seven are dropped: 0x8005 is looked up as 5.
    Folder &= 0x7F;
    if (Folder == CSIDL_DESKTOP) {
        List = ILClone(nullptr);
        return S_OK;
    }
    if (Folder == CSIDL_DRIVES) {
        List = ILCreateItem(TShItemKind::Computer, {});
        return S_OK;
    }
    std::string Path;
    if (!ShSpecialFoldersImpl::TablePath(Folder, Path)) return E_INVALIDARG;
    // Qt can name a standard folder that was never created, so the path is tested before it is
    // parsed.
    if (!ShSpecialFoldersImpl::IsDir(Path)) return HResultFromErrno(ENOENT);
    return SHParseDisplayName(Path, List);
}

bool SHGetSpecialFolderPath(int Folder, std::string& Path) {
    Path.clear();
    PItemIDList List = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(Folder, List))) return false;
    // The list is only a step on the way and is freed whether or not it has a path.
    const bool Ok = SHGetPathFromIDList(List, Path);
    ILFree(List);
    return Ok;
}
