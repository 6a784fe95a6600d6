/*
 * Runs an unzip control on a worker thread and shows its progress in a modal dialog on the main
 * thread. The worker reaches the window through Queue for the percents and the end, and through
 * Synchronize for the size question, whose answer it waits for. In the other direction there is
 * one atomic flag, which the control asks for through OnCancel. The outcome is read only after the
 * worker has been waited for.
 */
#include "app/UnZipRun.h"

#include "app/LumivexMParts.h"
#include "rtl/FileUtils.h"
#include "ui/ComCtrlsRange.h"
#include "ui/Form.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"

#include <memory>

TUnZipRun::TUnZipRun(const std::string& ZipFile, const std::string& Folder, TAskSize AskSize)
    : FAskSize(std::move(AskSize)) {
    FUnZip.SetZipFile(ZipFile);
    FUnZip.SetDestination(Folder);
    FUnZip.SetFilespec("*.*");
    FUnZip.OnConfirmSize = [this](const std::string& Zip, uint64_t Declared) {
        bool Yes = false;
        // Without an FAskSize the answer stays No, so the larger unpacking is not agreed to.
        if (FAskSize) Synchronize([&] { Yes = FAskSize(Zip, Declared); });
        return Yes;
    };
    FUnZip.OnProgress = [this](uint64_t Done, uint64_t Total) {
        // Done 50 of Total 200 gives 25. A Total of zero counts as 100, which also avoids a
        // division by zero.
        const int Percent = Total == 0 ? 100 : static_cast<int>(Done * 100 / Total);
        if (Percent != FShown) {
            FShown = Percent;
            Queue([this, Percent] {
                // Looked up on delivery, so clearing OnProgress on the main thread silences
                // percents already queued.
                if (OnProgress) OnProgress(Percent);
            });
        }
    };
    FUnZip.OnCancel = [this] { return FStop.load(); };
}

TUnZipRun::~TUnZipRun() {
    OnProgress = nullptr;
    OnEnd = nullptr;
    Stop();
    // A run that was never started would never end, so it is not waited for.
    if (!Suspended() && !Finished()) WaitFor();
}

void TUnZipRun::Execute() {
    FUnZip.SetActionDZ(Tduzactxctrl::ActionExtract);
    Queue([this] {
        if (OnEnd) OnEnd();
    });
}

TUnZipOutcome UnZipWithProgress(const std::string& ZipFile, const std::string& Folder, TUnZipRun::TAskSize AskSize) {
    auto Dialog = std::make_unique<TForm>(nullptr);
    Dialog->SetName("UnZipProgress");
    Dialog->SetCaption("Unpacking " + ExtractFileName(ZipFile));
    Dialog->SetClientWidth(360);
    Dialog->SetClientHeight(100);
    Dialog->SetPosition(poMainFormCenter);
    auto* Label = NewControl<TLabel>(Dialog.get(), "UnZipLabel", Dialog.get(), 12, 10, 336, 16);
    Label->SetCaption("Unpacking into " + Folder);
    auto* Bar = NewControl<TProgressBar>(Dialog.get(), "UnZipBar", Dialog.get(), 12, 34, 336, 18);
    Bar->SetSmooth(true);
    auto* Cancel = NewControl<TButton>(Dialog.get(), "CancelBtn", Dialog.get(), 142, 64, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);

    TUnZipRun Run(ZipFile, Folder, std::move(AskSize));
    bool Ended = false;
    Run.OnProgress = [Bar](int Percent) { Bar->SetPosition(Percent); };
    Run.OnEnd = [&Ended, &Dialog] {
        Ended = true;
        Dialog->SetModalResult(mrOk);
    };
    Cancel->OnClick = [&Run, Cancel, Label](TObject*) {
        Run.Stop();
        Cancel->SetEnabled(false);
        Label->SetCaption("Stopping...");
    };
    Run.Start();
    // The dialog closes at the worker's end; closed before, it stops the worker, which is then
    // waited for.
    Dialog->ShowModal();
    if (!Ended) Run.Stop();
    Run.OnProgress = nullptr;
    Run.WaitFor();
    return {Run.Refused(), Run.RefusedWhole(), Run.Cancelled()};
}
