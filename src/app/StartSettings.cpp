#include "app/StartSettings.h"

#include "app/Defaults.h"
#include "app/Globals.h"
#include "app/SettingsFiles.h"
#include "app/UserStore.h"
#include "platform/win/ScreenArea.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"

#include <algorithm>

namespace {

// Records a settings file that is there and was not Read whole.
void Judge(TUserStore& Stores, const std::string& FileName, bool Read) {
    const bool There = FileExists(FileName) || DirectoryExists(FileName);
    Stores.Read(FileName, Read || !There ? std::string()
                                         : "Its settings could not all be read: the defaults are used for the rest.");
}

}  // namespace

void KeepWindowOnScreen(TMainFormSettings& Form) {
    // No screen is this large: the rectangle's sums cannot overflow.
    constexpr int32_t Far = 1 << 20;
    const int32_t Left = std::clamp(Form.WinLeft, -Far, Far), Top = std::clamp(Form.WinTop, -Far, Far);
    const int32_t Width = std::clamp(Form.WinWidth, 1, Far), Height = std::clamp(Form.WinHeight, 1, Far);
    const TRect Stored(Left, Top, Left + Width, Top + Height);
    const TRect Placed = PlaceOwnedWindow(Stored, 0);
    Form.WinLeft = Placed.Left;
    Form.WinTop = Placed.Top;
    Form.WinWidth = Placed.Width();
    Form.WinHeight = Placed.Height();
}

bool LoadStartSettings(const TUserPaths& Paths, TMainFormSettings& Form, TGlobals& G, TStrings& FolderList,
                       TUserStore& Stores, const TReportProc& Report) {
    // The folder first: a first start writes Options.INI into it at once.
    MakeUserFolder(Paths.UserFolder, Report);
    Form = TMainFormSettings();
    Form.StartFolder = Paths.UserFolder;
    SetDefaultColors(G);
    SetDefaultOptions(G);
    const bool ReadWhole = !GetPath(Paths.SettingsFile, Form, G).empty();
    KeepWindowOnScreen(Form);
    Judge(Stores, Paths.SettingsFile, ReadWhole);
    if (!FileExists(Paths.SettingsFile) && !DirectoryExists(Paths.SettingsFile)) MakePath(Paths.SettingsFile, Form, G);
    Judge(Stores, Paths.ColorsFile, LoadColors(Paths.ColorsFile, G));
    Judge(Stores, Paths.FolderListFile, LoadFolderList(Paths.FolderListFile, FolderList));
    return ReadWhole;
}

bool ReadWindowMaximized(const TUserPaths& Paths) {
    try {
        return TIniFile(Paths.WindowFile).ReadBool("Window", "Maximized", false);
    } catch (const std::exception&) {
        return false;
    }
}

void WriteWindowMaximized(const TUserPaths& Paths, bool Maximized) {
    try {
        TIniFile File(Paths.WindowFile);
        File.WriteBool("Window", "Maximized", Maximized);
        File.UpdateFile();
    } catch (const std::exception&) {
        // The window then comes back at its normal size: nothing the user made is lost.
    }
}
