// The user's folder (rtl's UserFolder(): LUMIVEX_HOME, or $XDG_DATA_HOME/lumivex) and what the
// program keeps there: the settings files and the sub-folders made at the first start. The
// read-only resources (Bmps, Help, StartTip.Txt, a.jpg) lie in the resource folder instead.
// Names of the program's own files and folders are found without regard to case.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct TUserPaths {
    std::string UserFolder;      // without a trailing "/"
    std::string TempFolder;      // the Temp sub-folder, with a trailing "/"
    std::string SettingsFile;    // Options.INI
    std::string ColorsFile;      // Colors.Ini
    std::string FolderListFile;  // FldrList.Ini
    std::string WindowFile;      // Window.Ini: whether the main window was closed maximised
};

// The paths of the user's folder Folder.
TUserPaths UserPaths(const std::string& Folder);
// The entry Name of Folder found without regard to case, or Folder/Name when there is none.
std::string ProgramFile(const std::string& Folder, std::string_view Name);

// Called with a message the user should see.
using TReportProc = std::function<void(const std::string& Message)>;

// Makes Dir and its missing parents, each 0700 as the XDG base directories ask: false when one
// cannot be made (errno).
bool MakePrivatePath(const std::string& Dir);
// The sub-folders, in the order they are made.
inline constexpr std::string_view SubFolderNames[] = {"BackUpOrganizer", "SlideShow", "Temp", "Pictures"};
// Makes Folder (with its parents, private to the user) when it is missing, then each missing
// sub-folder of it. A folder that cannot be made is reported once through Report and left out;
// the others are still made.
void MakeUserFolder(const std::string& Folder, const TReportProc& Report);
