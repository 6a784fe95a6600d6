#include "app/PictureDecodeRun.h"

#include "app/LumivexMParts.h"
#include "platform/pix/PixCancel.h"
#include "rtl/FileUtils.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"

#include <memory>
#include <utility>
#include <vector>

namespace PictureDecodeRunImpl {

// The decodes given up on: each is told to stop, frees its page when it ends and is freed itself
// by the next decode or at the program's end.
std::vector<std::unique_ptr<TPictureDecodeRun>>& GivenUp() {
    static std::vector<std::unique_ptr<TPictureDecodeRun>> Runs;
    return Runs;
}

void FreeEnded() {
    std::erase_if(GivenUp(), [](const std::unique_ptr<TPictureDecodeRun>& Run) { return Run->Finished(); });
}

void FreePage(TDecodedPicture& Decoded) {
    if (Decoded.Code == PIX_SUCCESS) Pix_FreeBitmap(&Decoded.Page);
}

void GiveUp(std::unique_ptr<TPictureDecodeRun> Run) {
    Run->Stop();
    TPictureDecodeRun* Ending = Run.get();
    Ending->OnEnd = [Ending] {
        TDecodedPicture Late = Ending->Take();
        FreePage(Late);
    };
    GivenUp().push_back(std::move(Run));
}

}  // namespace PictureDecodeRunImpl

using namespace PictureDecodeRunImpl;

TPictureDecodeRun::TPictureDecodeRun(std::string File) : FFile(std::move(File)) {}

TPictureDecodeRun::~TPictureDecodeRun() {
    OnEnd = nullptr;
    Stop();
    if (!Suspended() && !Finished()) WaitFor();
    if (FResult.Code == PIX_SUCCESS) Pix_FreeBitmap(&FResult.Page);
}

TDecodedPicture TPictureDecodeRun::Take() {
    TDecodedPicture Result = FResult;
    FResult = TDecodedPicture{};
    return Result;
}

void TPictureDecodeRun::Execute() {
    Pix_SetLoadCancelFlag(&FStop);
    LOADFILEOPTION Options;
    Pix_GetDefaultLoadFileOption(&Options, sizeof(Options));
    FResult.Info.uStructSize = sizeof(FILEINFO);
    FResult.Code = Pix_LoadFile(FFile, &FResult.Page, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGRORGRAY, LOADFILE_ALLOCATE,
                                nullptr, nullptr, &Options, &FResult.Info);
    Pix_SetLoadCancelFlag(nullptr);
    Queue([this] {
        if (OnEnd) OnEnd();
    });
}

bool IsDrawing(const std::string& Ext) {
    for (const char* Known : {".WMF", ".EMF", ".WPG", ".PCT"})
        if (Ext == Known) return true;
    return false;
}

TDecodedPicture DecodeWithProgress(const std::string& File) {
    FreeEnded();
    auto Dialog = std::make_unique<TForm>(nullptr);
    Dialog->SetName("DecodeProgress");
    Dialog->SetCaption("Opening " + ExtractFileName(File));
    Dialog->SetClientWidth(360);
    Dialog->SetClientHeight(76);
    Dialog->SetPosition(poMainFormCenter);
    // The busy cursor that still takes clicks, while the dialog is up (ShowModal puts back the
    // cursor of before).
    Dialog->OnShow = [](TObject*) { Screen->SetCursor(crAppStart); };
    auto* Label = NewControl<TLabel>(Dialog.get(), "DecodeLabel", Dialog.get(), 12, 10, 336, 16);
    Label->SetCaption("Decoding " + File);
    auto* Cancel = NewControl<TButton>(Dialog.get(), "CancelBtn", Dialog.get(), 142, 40, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);

    auto Run = std::make_unique<TPictureDecodeRun>(File);
    bool Ended = false;
    Run->OnEnd = [&Ended, &Dialog] {
        Ended = true;
        if (Dialog->ModalResult() == mrNone) Dialog->SetModalResult(mrOk);
    };
    Run->Start();
    // The dialog closes at the worker's end, or at Cancel (or its closing) at once.
    const bool Cancelled = Dialog->ShowModal() != mrOk;
    if (!Ended) {
        GiveUp(std::move(Run));
        return TDecodedPicture{PIX_ERROR_USER_ABORT, {}, {}};
    }
    TDecodedPicture Result = Run->Take();
    if (!Cancelled) return Result;
    FreePage(Result);
    return TDecodedPicture{PIX_ERROR_USER_ABORT, {}, {}};
}

void EndAbandonedDecodes() { GivenUp().clear(); }
