// Packing the distribution list into one zip archive: the archive's name and the question about
// replacing it here, on the main thread; the packing by a TZipRun, which Cancel stops; its progress
// and outcome in the status line.
#include "app/LumivexM.h"
#include "app/ReplaceQuestion.h"

#include "collections/DistributionFeature.h"
#include "collections/DistributeZipRun.h"
#include "collections/DistributionState.h"
#include "collections/OutcomeLines.h"
#include "platform/zip/ArchiveNames.h"
#include "rtl/FileUtils.h"
#include "shell/UNavFolderBrowseDlg.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrls.h"

void TDistributionFeature::ZipDistribution() {
    if (Zipping) {
        Application->MessageBox("An archive is being made: wait for it to end.", "",
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::vector<std::string> Files;
    for (TTreeNode* Node = Form.TreeView3->Items()->GetFirstNode(); Node; Node = Node->getNextSibling())
        Files.push_back(Node->Text());
    if (Files.empty()) return;
    // A folder, chosen in the folder dialog or typed, receives an archive named after the first
    // file; any other location is the archive's own path.
    const std::string Location = Form.DSText1->Text();
    const std::string Folder =
        DirectoryExists(Location) ? Location : Form.NavFolderBrowseDlg1->GetFolderPath();
    const std::string Archive = DistributionZipName(Location, Folder, Files.front());
    Form.DSText1->SetText(Archive);
    if (!MakeMissingFolder(ExtractFileDir(Archive))) {
        ShowConvertZipStatus("Zip Unsuccessful");
        return;
    }
    const std::optional<TWriteIdentity> Asked = MayReplace(Archive);
    if (!Asked) {
        ShowConvertZipStatus("Zip Cancelled: " + ExtractFileName(Archive) + " Kept");
        return;
    }
    const std::string Started = "Zipping " + std::to_string(Files.size()) + " Files";
    ShowConvertZipStatus(Started);
    ZipRun.reset();
    ZipRun = std::make_shared<TZipRun>(std::move(Files), TAskedFile{Archive, *Asked}, Distribution->ZipStep);
    ZipRun->OnProgress = [this, Started](int Percent) {
        ShowConvertZipStatus(Started + ": " + std::to_string(Percent) + "%");
    };
    ZipRun->OnEnd = [this, Archive](const TZipOutcome& Outcome) { ZipEnded(Archive, Outcome); };
    Zipping = true;
    ZipRun->Start();
}

void TDistributionFeature::ZipEnded(const std::string& Archive, const TZipOutcome& Outcome) {
    Zipping = false;
    if (Outcome.Cancelled) return ShowConvertZipStatus("Zip Cancelled: No Archive Made");
    ShowConvertZipStatus(Outcome.Made ? "Zipped " + std::to_string(Outcome.Members.size()) + " Files into " +
                                            ExtractFileName(Archive)
                                      : std::string("Zip Unsuccessful"));
    if (Outcome.Problems.empty()) return;
    Application->MessageBox(
        (Outcome.Made ? "The archive " + Archive + " was made:" : std::string("No archive was made:")) +
            OutcomeLines(Outcome.Problems),
        "", MB_OK | (Outcome.Made ? MB_ICONINFORMATION : MB_ICONWARNING));
}
