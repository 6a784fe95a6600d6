/*
 * Works out where the program's own files lie, makes its sub-folders and empties the temporary
 * one. ProgramFile does the name lookup for both the paths and the sub-folders, so a folder
 * already there as "temp" is used and no second "Temp" is made beside it.
 */
#include "app/ProgramFolder.h"

#include "rtl/FileUtils.h"
#include "rtl/Format.h"

#include <cerrno>
#include <cstring>
#include <vector>

TProgramPaths ProgramPaths(const std::string& Folder) {
    TProgramPaths Paths;
    Paths.ProgramFolder = ExcludeTrailingPathDelimiter(Folder);
    Paths.TempFolder = IncludeTrailingPathDelimiter(ProgramFile(Paths.ProgramFolder, "Temp"));
    Paths.SettingsFile = ProgramFile(Paths.ProgramFolder, "Options.INI");
    Paths.ColorsFile = ProgramFile(Paths.ProgramFolder, "Colors.Ini");
    Paths.FolderListFile = ProgramFile(Paths.ProgramFolder, "FldrList.Ini");
    return Paths;
}

std::string ProgramFile(const std::string& Folder, std::string_view Name) {
    std::string Found = FindFileNoCase(Folder, Name);
    return Found.empty() ? JoinPath(Folder, Name) : Found;
}

void MakeSubFolders(const std::string& Folder, const TReportProc& Report) {
    for (std::string_view Name : SubFolderNames) {
        const std::string Dir = ProgramFile(Folder, Name);
        if (DirectoryExists(Dir) || CreateDir(Dir)) continue;
        // errno is saved at once, because building the message may call functions that change it.
        const int Code = errno;
        if (Report) Report(Format("Cannot create the folder \"%s\": %s", {Dir, std::strerror(Code)}));
    }
}

void DeleteTempFiles(const std::string& TempFolder) {
    std::vector<std::string> Names;
    TSearchRec F;
    // The names are gathered first and deleted after FindClose, so the folder does not change
    // while it is being searched.
    for (int Found = FindFirst(JoinPath(TempFolder, "*.*"), 0, F); Found == 0; Found = FindNext(F))
        Names.push_back(F.Name);
    FindClose(F);
    for (const std::string& Name : Names)
        DeleteFile(JoinPath(TempFolder, Name));
}
