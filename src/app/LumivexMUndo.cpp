// Undo history: every committed change to Image1 is written as a numbered picture file into
// Temp, and undo goes back one such file at a time.
#include "app/Globals.h"
#include "app/LumivexM.h"

#include "imaging/PixMain.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"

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
    if (IsAnimated || UndoCount >= UndoStepMax) return {};
    if (UndoSteps.size() < UndoStepMax + 1) UndoSteps.resize(UndoStepMax + 1);
    ++UndoCount;
    UndoSteps[UndoCount] = UndoStepName(UndoBaseName, UndoCount);
    return TempFolder + UndoSteps[UndoCount];
}

void TLumivex1::SaveEditedImage() {
    const std::string Step = NextUndoStep();
    if (!Step.empty()) WriteUndoStep(Step);
}

void TLumivex1::WriteUndoStep(const std::string& Step) {
    std::string Ext = ExtractFileExt(UndoBaseName);
    if (!Ext.empty()) Ext.erase(0, 1);
    const int32_t Format = SetFileType(UpperCase(Ext));
    const TBitmapHandleRecord* Page = Image1->Bitmap();
    Image1->Save(Step, Format, Page ? Page->BitsPerPixel : 0, Globals().JpegQuality, 0);
}

void TLumivex1::SaveOpenedImage(const std::string& OpenedFile) {
    // The picture as just opened is the file it came from, in the format of its extension: a copy
    // of that file loads as the picture does, costs no encoding on the way to the first view and
    // keeps the original's quality for the last undo.
    const std::string Step = NextUndoStep();
    if (!Step.empty() && !CopyFile(OpenedFile, Step, false)) WriteUndoStep(Step);
}

void TLumivex1::UndoImageEdit1Click(TObject*) {
    if (UndoCount < 1) UndoCount = 1;
    if (UndoSteps.size() <= static_cast<size_t>(UndoCount) || Trim(UndoSteps[UndoCount]).empty()) return;
    // A selected area is cancelled first (area selection).
    const std::string Newest = TempFolder + UndoSteps[UndoCount];
    if (FileExists(Newest) && UndoCount > 1) {
        DeleteFile(Newest);
        UndoSteps[UndoCount].clear();
    }
    UndoCount = std::max(UndoCount - 1, 1);
    const std::string Path = TempFolder + UndoSteps[UndoCount];
    if (IsAnimated) Image4->Load(Path, 0, 0, -1);
    else Image4->Load(Path, 0, 1, 1);
    Image1->SetBitmap(Image4->Bitmap());
    Image1->DeletePage();
    Image2->SetBitmap(nullptr);
}
