// Saving the selection marked in the play control to a video file through the converter
// MMConvert1; the position bar shows its progress.
#include "app/LumivexM.h"

#include "app/ReplaceQuestion.h"
#include "rtl/Math.h"
#include "styled/StyTrackBar.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"

void TLumivex1::MedBtnSaveClick(TObject*) {
    SaveDialog1->SetTitle("Save Video File");
    SaveDialog1->SetFilter("AVI File|*.AVI|MPG File|*.MPG|WMV File|*.WMV|Video Files|*.AVI;*.MPG;*.WMV");
    SaveDialog1->SetDefaultExt("AVI");
    // The question before replacing a file is asked below, naming what is replaced.
    SaveDialog1->SetOptions(ofHideReadOnly | ofEnableSizing);
    if (!SaveDialog1->Execute()) return;
    const std::string Target = SaveDialog1->FileName();
    const std::optional<TWriteIdentity> Asked = MayReplace(Target);
    if (!Asked) return;
    PlayCtrl().Stop();
    MMConvert1->Setsourcefile(PlayCtrl().sourcefile());
    MMConvert1->SetTargetFile(Target);
    MMConvert1->SetTargetAsked(Asked);
    MMConvert1->SetSelectionStart(PlayCtrl().SelectionStart());
    MMConvert1->SetSelectionEnd(PlayCtrl().SelectionEnd());
    MMConvert1->start();
}

void TLumivex1::MMConvert1Progress(TObject*, int32_t Percent) {
    TrackBar2->SetPosition(static_cast<int32_t>(Round(Percent / 100.0 * TrackBar2->Max())));
}

void TLumivex1::MMConvert1Complete(TObject*) { MMConvert1->stop(); }

void TLumivex1::MMConvert1ErrorAbort(TObject*, int32_t ErrorCode) {
    // A target the rule for writing refused is told in its words.
    if (!MMConvert1->ErrorText().empty()) return ShowMessage(MMConvert1->ErrorText());
    ShowMessage(" Error " + std::to_string(ErrorCode) + " occurred in your Application.");
}
