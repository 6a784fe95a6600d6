/*
 * Works out where the program's own files lie in the user's folder and makes the folders that are
 * missing. Names go through ProgramFile, so an existing entry spelt in another case is used rather
 * than a second one made beside it. UserPaths only computes names; MakeUserFolder creates, and
 * gives up at once when the user's folder itself cannot be made.
 */
#include "app/UserFolder.h"

#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/SystemErrors.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

void ReportFolder(const TReportProc& Report, const std::string& Dir) {
    // Read first, before the calls below can change errno.
    const int Code = errno;
    if (Report) Report(Format("Cannot create the folder \"%s\": %s.", {Dir, SystemErrorWords(Code)}));
}

}  // namespace

bool MakePrivatePath(const std::string& Dir) {
    if (DirectoryExists(Dir)) return true;
    const std::string Parent = ExtractFileDir(ExcludeTrailingPathDelimiter(Dir));
    // The recursion ends at a folder that exists, at the root or at a name without a parent. For
    // /a/b/c with only /a present, /a/b is made before /a/b/c.
    if (!Parent.empty() && Parent != Dir && !MakePrivatePath(Parent)) return false;
    // EEXIST is no failure when the folder has appeared since the first check.
    return ::mkdir(Dir.c_str(), 0700) == 0 || (errno == EEXIST && DirectoryExists(Dir));
}

TUserPaths UserPaths(const std::string& Folder) {
    TUserPaths Paths;
    Paths.UserFolder = ExcludeTrailingPathDelimiter(Folder);
    Paths.TempFolder = IncludeTrailingPathDelimiter(ProgramFile(Paths.UserFolder, "Temp"));
    Paths.SettingsFile = ProgramFile(Paths.UserFolder, "Options.INI");
    Paths.ColorsFile = ProgramFile(Paths.UserFolder, "Colors.Ini");
    Paths.FolderListFile = ProgramFile(Paths.UserFolder, "FldrList.Ini");
    Paths.WindowFile = ProgramFile(Paths.UserFolder, "Window.Ini");
    return Paths;
}

std::string ProgramFile(const std::string& Folder, std::string_view Name) {
    std::string Found = FindFileNoCase(Folder, Name);
    return Found.empty() ? JoinPath(Folder, Name) : Found;
}

void MakeUserFolder(const std::string& Folder, const TReportProc& Report) {
    if (!MakePrivatePath(Folder)) {
        ReportFolder(Report, Folder);
        return;
    }
    for (std::string_view Name : SubFolderNames) {
        const std::string Dir = ProgramFile(Folder, Name);
        if (!DirectoryExists(Dir) && !CreateDir(Dir)) ReportFolder(Report, Dir);
    }
}
