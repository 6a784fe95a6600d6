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

    TPictureDecodeRun Run(File);
    bool Ended = false, Cancelled = false;
    Run.OnEnd = [&Ended, &Dialog] {
        Ended = true;
        Dialog->SetModalResult(mrOk);
    };
    Cancel->OnClick = [&Run, &Cancelled, Cancel, Label](TObject*) {
        Cancelled = true;
        Run.Stop();
        Cancel->SetEnabled(false);
        Label->SetCaption("Stopping...");
    };
    Run.Start();
    // The dialog closes at the worker's end; closed before, it stops the worker, which is then
    // waited for.
    Dialog->ShowModal();
    Cancelled = Cancelled || !Ended;
    if (Cancelled) Run.Stop();
    Run.OnEnd = nullptr;
    Run.WaitFor();
    TDecodedPicture Result = Run.Take();
    if (!Cancelled) return Result;
    if (Result.Code == PIX_SUCCESS) Pix_FreeBitmap(&Result.Page);
    return TDecodedPicture{PIX_ERROR_USER_ABORT, {}, {}};
}
