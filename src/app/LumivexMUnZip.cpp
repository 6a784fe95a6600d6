// Unpacking an archive opened in the main window into a folder beside it named after it.
#include "app/LumivexM.h"

#include "platform/zip/UnZipCtrl.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <cerrno>

void TLumivex1::UnZipFile() {
    if (UpperCase(ExtractFileExt(CurrentFile)) != ".ZIP") return;
    const std::string Folder = ChangeFileExt(CurrentFile, "");
    if (!DirectoryExists(Folder) && !ForceDirectories(Folder))
        throw EInOutError("Cannot create the folder " + Folder, errno);
    Tduzactxctrl UnZipCtrl1;
    UnZipCtrl1.SetZipFile(CurrentFile);
    UnZipCtrl1.SetDestination(Folder);
    UnZipCtrl1.SetFilespec("*.*");
    UnZipCtrl1.SetActionDZ(Tduzactxctrl::ActionExtract);
    if (UnZipCtrl1.Refused().empty()) return;
    std::string Lines;
    for (const std::string& Line : UnZipCtrl1.Refused()) Lines += "\n" + Line;
    Application->MessageBox("These entries were not unpacked:" + Lines, "", MB_OK | MB_ICONWARNING);
}
