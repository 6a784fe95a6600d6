// The Distribution page's OK button: the checks before a run (list, location, target folder, free
// space), the files a run that died set aside put back, the start of the copy, move or rename
// worker on a copy of the list, location and operation taken here, and the end of the run (status
// line, the list naming moved files where they are now, refreshed file list, the failures
// listed). Conversion and the zip archive run through their own entry points.
#include "app/LumivexM.h"

#include "collections/DistributionFeature.h"
#include "collections/DistributeAside.h"
#include "collections/DistributeRun.h"
#include "collections/DistributionRules.h"
#include "collections/DistributionSpace.h"
#include "collections/DistributionState.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "rtl/SystemErrors.h"
#include "shell/UNavShellControlsList.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrls.h"

#include <unordered_map>

namespace DistributionRunImpl {

void Tell(const std::string& Text, UINT Icon = MB_ICONINFORMATION) {
    Application->MessageBox(Text, Application->Title(), MB_OK | Icon);
}

// Tells that the location field holds no usable location and sends the user there; false.
bool RefuseLocation(TLumivex1& Form) {
    Tell("Invalid Location to Copy, Move, Rename or Zip Files - Double Click Location Entry Field to Find Location");
    Form.DSText1->SetFocus();
    return false;
}

const char* Noun(char Op) {
    switch (Op) {
        case 'M': return "Move";
        case 'R': return "Rename";
        case 'V': return "Convert";
        default: return "Copy";
    }
}

const char* Progress(char Op) {
    switch (Op) {
        case 'M': return "Moving ";
        case 'R': return "Renaming ";
        default: return "Copying ";
    }
}

// Puts back what runs that died set aside, and says where it is.
void ReturnDeadRunsFiles() {
    if (const std::string Report = SetAsideReport(ReturnSetAside()); !Report.empty()) Tell(Report);
}

// The list names each file a move or rename carried where it is now.
void Relist(TTreeView& List, TDistributionState& State, const std::vector<TDistributeArrival>& Placed) {
    std::unordered_map<std::string, std::string> Now;
    for (const TDistributeArrival& A : Placed) Now[A.Source] = A.Target;
    State.Listed.clear();
    List.Items()->BeginUpdate();
    for (TTreeNode* Node = List.Items()->GetFirstNode(); Node;) {
        TTreeNode* Next = Node->getNextSibling();
        if (const auto It = Now.find(Node->Text()); It != Now.end()) Node->SetText(It->second);
        // A name a file of the list had before the run may be another's now: listed once.
        if (!State.Listed.insert(Node->Text()).second) Node->Delete();
        Node = Next;
    }
    List.Items()->EndUpdate();
}

}  // namespace DistributionRunImpl

void TDistributionFeature::DSOKBtnClick(TObject*) {
    using namespace DistributionRunImpl;
    if (Distribution->Running) {
        Tell("Files are still being distributed. Wait for the run to end, or press Cancel to stop it.");
        return;
    }
    Form.DSLabel4->SetVisible(false);
    if (Form.TreeView3->Items()->Count() == 0) {
        Tell("You must Select Files to Copy, Move, Rename, Convert or Zip");
        Form.TreeView3->SetFocus();
        return;
    }
    if (Trim(Form.DSText1->Text()).empty()) {
        Tell("You must Enter a Location to Copy, Move, Rename or Zip Files");
        Form.DSText1->SetFocus();
        return;
    }
    const char Op = DistributeOp.empty() ? 'C' : DistributeOp[0];
    if (Op == 'Z') {
        // The archive's path is a full one too: a relative one would land wherever the program
        // was started.
        if (Form.DSText1->Text()[0] != PathDelim) {
            RefuseLocation(Form);
            return;
        }
        return ZipDistribution();
    }
    // A format and depth the engine cannot write are named before any folder is made.
    if (Op == 'V' && !CheckConvertChoice()) return;
    try {
        if (!ValidateCopy()) {
            Form.DSLabel4->SetCaption(std::string(Noun(Op)) + " Unsuccessful");
        } else if (Op == 'V') {
            ConvertDistribution();
        } else {
            StartDistribution(Op);
        }
    } catch (const EInOutError& E) {
        // A listed file that cannot be read: nothing was touched.
        Tell(E.what(), MB_ICONERROR);
        return;
    }
    Form.DSLabel4->SetVisible(true);
}

bool TDistributionFeature::ValidateCopy() {
    const char Op = DistributeOp.empty() ? 'C' : DistributeOp[0];
    const std::string L = Form.DSText1->Text();
    const std::string Folder = DistributeFolder(Op, L);
    if (L.empty() || L[0] != PathDelim) return DistributionRunImpl::RefuseLocation(Form);
    return MakeMissingFolder(Folder) && ChkFreeDiskSpace();
}

bool TDistributionFeature::MakeMissingFolder(const std::string& Folder) {
    if (DirectoryExists(Folder)) return true;
    if (Application->MessageBox("The folder " + Folder + " does not exist. Do You want to create it?",
                                Application->Title(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return DistributionRunImpl::RefuseLocation(Form);
    if (ForceDirectories(Folder)) return true;
    DistributionRunImpl::Tell("The folder " + Folder + " could not be created. " + SystemErrorSentence(errno),
                              MB_ICONERROR);
    Form.DSText1->SetFocus();
    return false;
}

bool TDistributionFeature::ChkFreeDiskSpace() {
    const char Op = DistributeOp.empty() ? 'C' : DistributeOp[0];
    const std::string Folder = DistributeFolder(Op, Form.DSText1->Text());
    const int64_t Needed = BytesToWrite(Op, DistributionPaths(), Folder);
    if (EnoughSpace(FreeSpaceOf(Folder), Needed)) return true;
    DistributionRunImpl::Tell("Not enough Disk Space to Copy, Move, Rename, or Zip Files");
    return false;
}

void TDistributionFeature::StartDistribution(char Op) {
    using namespace DistributionRunImpl;
    const std::vector<std::string> Paths = DistributionPaths();
    ReturnDeadRunsFiles();
    TDistributeJob Job = PlanDistribution(Op, Form.DSText1->Text(), Paths);
    // What is no file at a target is refused before any question, and its file left out.
    if (const std::vector<std::string> Refused = RefusedTargets(Job); !Refused.empty()) {
        Tell(RefusedTargetsText(Refused), MB_ICONWARNING);
        if (!HasFilesToDistribute(Job)) {
            Form.DSLabel4->SetCaption(std::string(Noun(Op)) + " Unsuccessful");
            return;
        }
    }
    if (const size_t Taken = TakenTargets(Job)) {
        const int Answer = Application->MessageBox(
            std::to_string(Taken) + " of the " + std::to_string(Job.Items.size()) +
                " files would replace a file of the same name that is there already.\n\n"
                "Yes replaces them, No keeps the files that are there and leaves those out, Cancel stops.",
            Application->Title(), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (Answer != IDYES && Answer != IDNO) {
            Form.DSLabel4->SetCaption(std::string(Noun(Op)) + " Cancelled");
            return;
        }
        SettleTakenTargets(Job, Answer == IDYES);
    }
    TDistributionState& State = *Distribution;
    State.Worker.reset();
    State.Cancel = false;
    State.Running = true;
    Form.DSLabel4->SetCaption(Progress(Op) + std::to_string(Job.Items.size()) + " Files ...");
    State.Worker = std::make_unique<Distribute1>(std::move(Job), State.Cancel, State.BeforeFile,
                                                 [this, Op](const TDistributeOutcome& Outcome) {
                                                     DistributionEnded(Op, Outcome);
                                                 });
    State.Worker->Start();
}

void TDistributionFeature::DistributionEnded(char Op, const TDistributeOutcome& Outcome) {
    Distribution->Running = false;
    Form.DSLabel4->SetCaption(DistributeStatus(Op, Outcome));
    Form.DSLabel4->SetVisible(true);
    if (Op != 'C') DistributionRunImpl::Relist(*Form.TreeView3, *Distribution, Outcome.Placed);
    Form.NavShList1->RefreshItems();
    if (const std::string Report = DistributeReport(Op, Outcome); !Report.empty())
        DistributionRunImpl::Tell(Report, DistributeShortfall(Outcome) ? MB_ICONWARNING : MB_ICONINFORMATION);
}
