// Undo history: every committed change to Image1 is written as a numbered picture file into
// this copy's folder of Temp (by UndoWriter, a large picture's behind the window), and undo goes
// back one such file at a time. When a step cannot be written (no Temp folder, a full disk, a
// folder that cannot be written), the picture stays open and undo is off for it.
#include "app/LumivexM.h"
#include "app/PictureDecodeRun.h"
#include "app/PictureWork.h"
#include "app/UndoStepWriter.h"
#include "app/WorkProgress.h"

#include "imaging/PixDlgSaveFormats.h"
#include "imaging/PixMain.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <algorithm>

namespace {

inline constexpr int32_t UndoStepMax = 301;

// "name.ext" -> "name@<Step>.ext"; the extension is kept as spelled.
std::string UndoStepName(const std::string& BaseName, int32_t Step) {
    const size_t Dot = BaseName.rfind('.');
    if (Dot == std::string::npos) return BaseName + "@" + std::to_string(Step);
    return BaseName.substr(0, Dot) + "@" + std::to_string(Step) + BaseName.substr(Dot);
}

}  // namespace

std::string TLumivex1::NextUndoStep() {
    if (UndoOff || IsAnimated || UndoCount >= UndoStepMax) return {};
    if (TempFolder.empty()) {
        TurnUndoOff("there is no Temp folder to keep the changes in");
        return {};
    }
    if (UndoSteps.size() < UndoStepMax + 1) UndoSteps.resize(UndoStepMax + 1);
    if (UndoStepPixels.size() < UndoStepMax + 1) UndoStepPixels.resize(UndoStepMax + 1);
    ++UndoCount;
    UndoSteps[UndoCount] = UndoStepName(UndoBaseName, UndoCount);
    return TempFolder + UndoSteps[UndoCount];
}

void TLumivex1::SaveEditedImage() {
    KeepCommittedPicture();
    const std::string Step = NextUndoStep();
    if (!Step.empty()) KeepUndoStep(Step, {});
}

void TLumivex1::KeepCommittedPicture() {
    // Also when no step file is kept (animation, the history full, undo off): the right button
    // returns to the last committed change, never to an older picture. The copy shares the
    // page's pixels until either is changed.
    Image4->SetBitmap(Image1->Bitmap());
    if (Image4->HasRgn()) Image4->FreeRgn();
}

std::string TLumivex1::UndoBaseNameOf(const std::string& FileName) const {
    const std::string Name = ExtractFileName(FileName);
    std::string Ext = UpperCase(ExtractFileExt(Name));
    if (!Ext.empty()) Ext.erase(0, 1);
    return PixSaveFormatOf(SetFileType(Ext)) ? Name : Name + ".bmp";
}

void TLumivex1::SaveOpenedImage(const std::string& OpenedFile) {
    // The picture as just opened is the file it came from, in the format of its extension: a copy
    // of that file loads as the picture does, costs no encoding on the way to the first view and
    // keeps the original's quality for the last undo. A file of a kind the engine does not write
    // (a drawing, which may take long to render again) is kept as the picture itself.
    // The steps of the picture before are not wanted any more: one being written is stopped, and
    // its failure is no concern of this picture's.
    UndoWriter->Stop();
    UndoWriter->TakeFailure();
    UndoOff = false;
    KeepCommittedPicture();
    const std::string Step = NextUndoStep();
    const bool Copy = !OpenedFile.empty() && ExtractFileName(OpenedFile) == UndoBaseName;
    if (!Step.empty()) KeepUndoStep(Step, Copy ? OpenedFile : std::string());
}

void TLumivex1::KeepUndoStep(const std::string& Step, const std::string& OpenedFile) {
    // The committed page is taken here, its pixels shared; the writer writes it (a large one on
    // its own thread) while the window goes on.
    std::unique_ptr<TPixPageSave> Save = PictureSave(UndoBaseName);
    if (!Save) {
        TurnUndoOff(Image1->ErrorText());
        return;
    }
    UndoStepPixels[UndoCount] = Save->Pixels();
    UndoWriter->Keep(Step, std::move(Save), OpenedFile);
    TakeUndoFailure();
}

void TLumivex1::TakeUndoFailure() {
    if (const std::string Reason = UndoWriter->TakeFailure(); !Reason.empty()) TurnUndoOff(Reason);
}

void TLumivex1::WaitForUndoStep(const std::string& Path) {
    if (!UndoWriter->Pending(Path)) return;
    // The writer ends its steps on its own: nothing to cancel, only a window that repaints.
    TUndoStepWriter* Writer = UndoWriter.get();
    const TWorkWindow Window{"UndoStepProgress", "Undo", "Keeping the changes of the picture for undo",
                             PictureWorkShowAfterMs, false};
    RunWithProgress(Window, [Writer, Path](const std::atomic<bool>&) { Writer->WaitFor(Path); });
}

void TLumivex1::TurnUndoOff(const std::string& Reason) {
    // The steps not yet written are not wanted any more.
    UndoWriter->DropWaiting();
    UndoOff = true;
    UndoCount = 0;
    FileUndoStep = 0;
    UndoSteps.clear();
    UndoStepPixels.clear();
    if (UndoOffTold) return;
    UndoOffTold = true;
    Application->MessageBox("Changes to this picture cannot be undone: " + Reason + ".", Application->Title(),
                            MB_OK | MB_ICONWARNING);
}

void TLumivex1::LoadUndoStep(const std::string& Path, int64_t Pixels) {
    if (Pixels < PictureWorkMinPixels) {
        Image4->Load(Path, 0, 1, 1);
        return;
    }
    // Our own file, decoded in bounded time: nothing to cancel, only a window that repaints.
    TDecodedPicture Decoded = DecodeWithProgress(
        Path, {"UndoStepProgress", "Undo", "Going back to the picture before", PictureWorkShowAfterMs, false});
    Image4->TakeLoadedPage(Path, Decoded.Code, Decoded.Info, Decoded.Page);
}

void TLumivex1::UndoImageEdit1Click(TObject*) {
    // A step that failed meanwhile turns undo off.
    TakeUndoFailure();
    if (UndoCount < 1) UndoCount = 1;
    if (UndoSteps.size() <= static_cast<size_t>(UndoCount) || Trim(UndoSteps[UndoCount]).empty()) return;
    if (Image1->HasRgn()) CancelArea();
    // The newest step is not wanted any more, whether written, being written or waiting.
    if (UndoCount > 1) {
        UndoWriter->Discard(TempFolder + UndoSteps[UndoCount]);
        UndoSteps[UndoCount].clear();
    }
    UndoCount = std::max(UndoCount - 1, 1);
    // Only the step gone back to must be whole; the steps after it are not waited for.
    const std::string Path = TempFolder + UndoSteps[UndoCount];
    WaitForUndoStep(Path);
    TakeUndoFailure();
    if (UndoOff) return;
    // Back at the picture its file holds, the picture is not modified; below that step, the
    // file's step is gone and no later step is the file's.
    if (UndoCount < FileUndoStep) FileUndoStep = 0;
    PictureModified = UndoCount != FileUndoStep;
    if (IsAnimated) Image4->Load(Path, 0, 0, -1);
    else LoadUndoStep(Path, UndoStepPixels[UndoCount]);
    Image1->SetBitmap(Image4->Bitmap());
    Image1->DeletePage();
    Image2->SetBitmap(nullptr);
    // The status bar tells the picture gone back to, not the size of the step undone.
    SetStatusBarImage();
}
