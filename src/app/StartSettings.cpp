#include "app/StartSettings.h"

#include "app/Defaults.h"
#include "app/Globals.h"
#include "app/SettingsFiles.h"
#include "rtl/FileUtils.h"

#include <algorithm>

bool BackUpSettingsFile(const std::string& FileName) {
    return !FileExists(FileName) || CopyFile(FileName, FileName + ".bak", false);
}

bool LoadStartSettings(const TUserPaths& Paths, TMainFormSettings& Form, TGlobals& G, TStrings& FolderList,
                       const TReportProc& Report) {
    // The folder first: a first start writes Options.INI into it at once.
    MakeUserFolder(Paths.UserFolder, Report);
    Form = TMainFormSettings();
    Form.StartFolder = Paths.UserFolder;
    SetDefaultColors(G);
    SetDefaultOptions(G);
    const bool ReadWhole = !GetPath(Paths.SettingsFile, Form, G).empty();
    Form.WinLeft = std::max(Form.WinLeft, 0);
    Form.WinTop = std::max(Form.WinTop, 0);
    LoadColors(Paths.ColorsFile, G);
    if (!ReadWhole && BackUpSettingsFile(Paths.SettingsFile)) MakePath(Paths.SettingsFile, Form, G);
    LoadFolderList(Paths.FolderListFile, FolderList);
    return ReadWhole;
}
