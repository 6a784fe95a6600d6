// Unpacking an archive opened in the main window into a new folder beside it named after it, on a
// worker behind a progress dialog with Cancel.
#include "app/LumivexM.h"
#include "app/UnZipRun.h"

#include "platform/zip/ArchiveNames.h"
#include "rtl/FileUtils.h"
#include "rtl/OutcomeLines.h"
#include "rtl/SysUtils.h"
#include "rtl/SystemErrors.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <cerrno>

void TLumivex1::UnZipFile() {
    // The archive as asked about: the file list may name another current file once the progress
    // dialog has run.
    const std::string Archive = CurrentFile;
    if (UpperCase(ExtractFileExt(Archive)) != ".ZIP") return;
    const std::string Folder = MakeUnpackFolder(Archive);
    if (Folder.empty()) {
        // Said here: the open that asked the question keeps quiet about what fails beneath it.
        const int Error = errno;
        Application->MessageBox("Nothing was unpacked from " + Archive +
                                    ": no folder could be made beside it for its files. " +
                                    SystemErrorSentence(Error),
                                "", MB_OK | MB_ICONERROR);
        return;
    }
    const TUnZipOutcome Outcome = UnZipWithProgress(Archive, Folder, [](const std::string& ZipFile, uint64_t Declared) {
        const std::string Size = std::to_string((Declared + 1048575) / 1048576) + " MB";
        return Application->MessageBox("The archive " + ZipFile + " unpacks to " + Size +
                                           ", far more than its own size. Unpack it all the same?",
                                       "", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
    });
    const std::vector<std::string>& Refused = Outcome.Refused;
    if (Outcome.Cancelled) {
        const bool Kept = !RemoveDir(Folder);  // only when nothing was unpacked into it
        Application->MessageBox("Unpacking " + Archive + " was stopped." +
                                    (Kept ? "\nThe files unpacked before are in " + Folder + "." : ""),
                                "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (Refused.empty()) return;
    RemoveDir(Folder); // only when nothing was unpacked into it
    if (!Outcome.RefusedWhole.empty())
        Application->MessageBox("The archive " + Archive + " was not unpacked: " + Outcome.RefusedWhole + ".",
                                "", MB_OK | MB_ICONWARNING);
    else
        Application->MessageBox("These entries were not unpacked:" + OutcomeLines(Refused), "", MB_OK | MB_ICONWARNING);
}
