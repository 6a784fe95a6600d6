// The distribution feature of one main form: the Distribution page's list and its run (copy,
// move, rename, conversion, zip archive), attached to the form by ConnectDistribution. The page's
// controls are the form's; the list's state and the runs are kept here.
#pragma once

#include "app/FormFeature.h"
#include "ui/Events.h"

#include "collections/DistributeConvertNames.h"
#include "collections/DistributeConvertRun.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TConvertRun;
class TDistributionState;
class TLumivex1;
class TZipRun;
struct TConvertOutcome;
// A conversion's format (its list entry) and what the engine writes.
struct TConvertChoice {
    TConvertFormat Format;
    TConvertTarget Target;
};
struct TDistributeOutcome;
struct TZipOutcome;

class TDistributionFeature : public TFormFeature {
public:
    explicit TDistributionFeature(TLumivex1& AForm);
    ~TDistributionFeature() override;
    TDistributionFeature(const TDistributionFeature&) = delete;
    TDistributionFeature& operator=(const TDistributionFeature&) = delete;

    TLumivex1& Form;
    // Hands the Distribution page's buttons, list and location field to their handlers.
    void Connect();

    // Adds Path to the distribution list (auto-add while browsing) unless it is listed already,
    // has no extension, is a folder, or is no picture while the operation is "V".
    void AddFiletoDistribution(const std::string& Path);
    std::string DistributeOp = "C";
    // The listed paths, the run's stop request and worker (collections/DistributionState.h); a
    // shared_ptr, so that the type is needed only where the list is used.
    std::shared_ptr<TDistributionState> Distribution;
    // Whether Path is listed (exactly, case-sensitively).
    bool ChkFiletoDistribute(const std::string& Path) const;
    // The listed paths in list order.
    std::vector<std::string> DistributionPaths() const;
    // The five operation buttons: Op is "C", "M", "R", "V" or "Z".
    void ChooseDistributeOp(char Op);
    void DSAutoBtnClick(TObject* Sender);
    void DSAddBtnClick(TObject* Sender);
    void DSAddAllBtnClick(TObject* Sender);
    void DSDelFileBtnClick(TObject* Sender);
    void DSDelAllBtnClick(TObject* Sender);
    void TreeView3KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void TreeView3DblClick(TObject* Sender);
    // Files dropped on the list (from the file list or another program), in their order; the
    // folders among them are named as left out.
    void TreeView3DropFiles(const std::vector<std::string>& Files);
    // Makes the list take dropped files once its page has shown.
    void ConnectDistributionDrops();
    void DSText1DblClick(TObject* Sender);
    void CancelBtnIBCHCButtonEvents_Click(TObject* Sender);
    // Runs the chosen operation on the list after its checks; refused while a run is going on.
    void DSOKBtnClick(TObject* Sender);
    // The target folder exists (or the user had it made) and its volume has room for the run.
    bool ValidateCopy();
    // Folder exists, or is made after the user's Yes: true. Declined, the location is refused;
    // failed, the reason is told; both false.
    bool MakeMissingFolder(const std::string& Folder);
    bool ChkFreeDiskSpace();
    // Plans the copy, move or rename, settles taken targets with the user and starts the worker.
    void StartDistribution(char Op);
    // The worker's outcome, on the main thread.
    void DistributionEnded(char Op, const TDistributeOutcome& Outcome);

    // ---- Picture conversion and the zip archive (DistributeConvert*.cpp, DistributeZip*.cpp) ----
    // The OK button's operations "V" (convert the listed pictures) and "Z" (pack the list into one
    // archive), run after the run's checks passed.
    void ConvertDistribution();
    void ZipDistribution();
    // Fills the format and colour depth lists of the conversion (once, when the page is made).
    void FillConvertLists();
    // Offers in the depth list the depths the chosen format is written in (at each choice of
    // format), keeping the depth chosen when the format has it.
    void FillConvertDepths();
    std::vector<TConvertDepth> ChosenFormatDepths() const;
    // The format and depth chosen, when the engine writes them; otherwise the status line and a
    // message say why, before anything is made.
    std::optional<TConvertChoice> CheckConvertChoice();
    // Stops the running conversion after the picture at hand (the page's Cancel); the pictures
    // written so far stay.
    void StopConversion();
    // From the start of a conversion until its outcome is shown.
    bool ConversionRunning() const { return Converting; }
    bool Converting = false;
    // The running conversion, or the last one; the form waits for it when it goes.
    std::shared_ptr<TConvertRun> ConvertRun;
    void ConversionEnded(const TConvertOutcome& Outcome);
    // From the start of packing the list until its outcome is shown; the packing, or the last.
    bool Zipping = false;
    std::shared_ptr<TZipRun> ZipRun;
    void ZipEnded(const std::string& Archive, const TZipOutcome& Outcome);
    // The status line DSLabel4 shown with Text.
    void ShowConvertZipStatus(const std::string& Text);
};

// Attaches the distribution feature to Form and hands the Distribution page's buttons to their
// handlers.
void ConnectDistribution(TLumivex1& Form);
// The distribution feature attached to Form.
TDistributionFeature& DistributionOf(TLumivex1& Form);
