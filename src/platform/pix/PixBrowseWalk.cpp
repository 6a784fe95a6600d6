// The folder walk of Pix_BrowseDir: which files, in which order.
#include "platform/pix/PixBrowseImpl.h"

#include "rtl/FileUtils.h"

#include <QString>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace PixBrowseImpl {

namespace {

// Bytes is the name as the file system gave it, needed to build a path that opens; Text is only
// for comparing, as invalid UTF-8 does not survive the conversion.
struct TName {
    std::string Bytes;
    QString Text;
};

int CompareNames(const TName& A, const TName& B) {
    if (int C = QString::compare(A.Text, B.Text, Qt::CaseInsensitive)) return C;
    // Ties are broken by case and then by bytes, so different names never compare equal and the
    // order does not depend on readdir: b, a, A becomes A, a, b.
    if (int C = QString::compare(A.Text, B.Text, Qt::CaseSensitive)) return C;
    return A.Bytes.compare(B.Bytes);
}

void SortNames(std::vector<TName>& Names) {
    std::sort(Names.begin(), Names.end(), [](const TName& A, const TName& B) { return CompareNames(A, B) < 0; });
}

void Walk(const std::string& Folder, const std::string& Filter, bool IncludeSubDirs, std::vector<std::string>& Files) {
    DIR* D = ::opendir(Folder.c_str());
    if (!D) return;  // a sub-folder that cannot be read adds nothing
    std::vector<TName> FileNames, Folders;
    while (const dirent* E = ::readdir(D)) {
        const std::string Name = E->d_name;
        // Besides hidden entries this drops "." and "..", which would make the walk recurse
        // without end.
        if (Name.empty() || Name[0] == '.') continue;
        struct stat Link, Target;
        if (::fstatat(::dirfd(D), E->d_name, &Link, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const bool IsLink = S_ISLNK(Link.st_mode);
        if (IsLink && ::fstatat(::dirfd(D), E->d_name, &Target, 0) != 0) continue;
        // A link to a regular file counts as a file, but the folder test below looks at the link
        // itself, so linked folders are not entered and cannot form a loop.
        const struct stat& S = IsLink ? Target : Link;
        if (S_ISREG(S.st_mode) && MatchesMask(Name, Filter))
            FileNames.push_back({Name, QString::fromUtf8(Name.data(), static_cast<qsizetype>(Name.size()))});
        else if (S_ISDIR(Link.st_mode) && IncludeSubDirs)
            Folders.push_back({Name, QString::fromUtf8(Name.data(), static_cast<qsizetype>(Name.size()))});
    }
    ::closedir(D);
    SortNames(FileNames);
    SortNames(Folders);
    const std::string Prefix = IncludeTrailingPathDelimiter(Folder);
    for (const TName& N : FileNames) Files.push_back(Prefix + N.Bytes);
    // Runs after closedir, so deep trees do not hold one open directory per level.
    for (const TName& N : Folders) Walk(Prefix + N.Bytes, Filter, IncludeSubDirs, Files);
}

}  // namespace

bool ListFiles(const std::string& Path, const std::string& Filter, bool IncludeSubDirs,
               std::vector<std::string>& Files) {
    struct stat S;
    // stat follows links, so the starting folder may itself be a link, unlike those below it.
    if (Path.empty() || ::stat(Path.c_str(), &S) != 0 || !S_ISDIR(S.st_mode)) return false;
    Walk(Path, Filter, IncludeSubDirs, Files);
    return true;
}

}  // namespace PixBrowseImpl

bool PixBrowseNameLess(std::string_view A, std::string_view B) {
    using PixBrowseImpl::TName;
    const TName NA{std::string(A), QString::fromUtf8(A.data(), static_cast<qsizetype>(A.size()))};
    const TName NB{std::string(B), QString::fromUtf8(B.data(), static_cast<qsizetype>(B.size()))};
    return PixBrowseImpl::CompareNames(NA, NB) < 0;
}
