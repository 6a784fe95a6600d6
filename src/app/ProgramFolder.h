// The program folder (the executable's folder, or LUMIVEX_HOME when set) and what the program
// keeps there: the settings files and the sub-folders made at the first start. Names of the
// program's own files and folders are found without regard to case.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct TProgramPaths {
    std::string ProgramFolder;   // without a trailing "/"
    std::string TempFolder;      // the Temp sub-folder, with a trailing "/"
    std::string SettingsFile;    // Options.INI
    std::string ColorsFile;      // Colors.Ini
    std::string FolderListFile;  // FldrList.Ini
};

// The paths of the program folder Folder.
TProgramPaths ProgramPaths(const std::string& Folder);
// The entry Name of Folder found without regard to case, or Folder/Name when there is none.
std::string ProgramFile(const std::string& Folder, std::string_view Name);

// Called with a message the user should see.
using TReportProc = std::function<void(const std::string& Message)>;

// The sub-folders, in the order they are made.
inline constexpr std::string_view SubFolderNames[] = {"BackUpOrganizer", "SlideShow", "Temp", "Pictures", "Help"};
// Makes each missing sub-folder of Folder. One that cannot be made is reported once through
// Report and left out; the others are still made.
void MakeSubFolders(const std::string& Folder, const TReportProc& Report);

// Deletes the files (not the hidden ones, not the sub-folders) of TempFolder by their full
// paths; failures are ignored. The process's current folder is left alone.
void DeleteTempFiles(const std::string& TempFolder);
