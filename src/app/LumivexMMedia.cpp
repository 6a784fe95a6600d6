// Media playing on the Multimedia page: the play control shows its video in MediaPlayer1 and the
// page's toolbar drives it, or drives the media device MMControl1 while that plays a CD track or
// a video CD file (MciActive).
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "styled/StyTrackBar.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Panel.h"
#include "ui/GraphicsBitmap.h"

#include <utility>

TltmmPlayCtrl& TLumivex1::PlayCtrl() {
    // Made at the first use, so that a start without media starts no player.
    if (!MediaPlayCtrl) {
        MediaPlayCtrl = std::make_unique<TltmmPlayCtrl>(MediaPlayer1->Widget(), MediaAudioOptions);
        MediaPlayCtrl->OnTrackingPositionChanged = [this](TObject* Sender, int32_t Position) {
            MediaPlayer1TrackingPositionChanged(Sender, Position);
        };
        MediaPlayCtrl->OnSourceRefused = [this](TObject*, const std::string& Source) {
            Application->MessageBox("The media file names \"" + Source +
                                        "\", which is not a file on this computer. It was not played.",
                                    MessageCaption, MB_OK | MB_ICONWARNING);
        };
        MediaPlayCtrl->OnNotPlayable = [this](TObject*, const std::string& File) {
            Application->MessageBox(File + " could not be played: it holds no sound or video the player can read, or "
                                           "it is damaged.",
                                    MessageCaption, MB_OK | MB_ICONWARNING);
        };
        MediaPlayCtrl->OnNoSoundOutput = [this](TObject* Sender) { MediaPlayer1NoSoundOutput(Sender); };
        // The volume bar may have moved before there was a player.
        MediaPlayCtrl->SetVolume(TrackBar1->Position());
    }
    return *MediaPlayCtrl;
}

void TLumivex1::ConnectMedia() {
    const std::pair<TStyToolBarButton*, void (TLumivex1::*)(TObject*)> Buttons[] = {
        {PlayBtn, &TLumivex1::PlayBtnClick},       {PauseBtn, &TLumivex1::PauseBtnClick},
        {StopBtn, &TLumivex1::StopBtnClick},       {MedStrtBtn, &TLumivex1::MedStrtBtnClick},
        {PrevBtn, &TLumivex1::PrevBtnClick},       {NextBtn, &TLumivex1::NextBtnClick},
        {MedLastBtn, &TLumivex1::MedLastBtnClick}, {CaptureBtn, &TLumivex1::CaptureBtnClick},
        {ReptBtn, &TLumivex1::ReptBtnClick},       {MuteBtn, &TLumivex1::MuteBtnClick},
        {MedMaxBtn, &TLumivex1::MedMaxBtnClick},   {MedBtnSave, &TLumivex1::MedBtnSaveClick},
    };
    for (const auto& Button : Buttons)
        Button.first->OnClick = [this, Handler = Button.second](TObject* Sender) { (this->*Handler)(Sender); };
    TrackBar1->OnChange = [this](TObject* Sender) { TrackBar1Change(Sender); };
    TrackBar2->OnChange = [this](TObject* Sender) { TrackBar2Change(Sender); };
    MMConvert1->OnProgress = [this](TObject* Sender, int32_t Percent) { MMConvert1Progress(Sender, Percent); };
    MMConvert1->OnComplete = [this](TObject* Sender) { MMConvert1Complete(Sender); };
    MMConvert1->OnErrorAbort = [this](TObject* Sender, int32_t Code) { MMConvert1ErrorAbort(Sender, Code); };
}

void TLumivex1::SetMediaGroupEnabled(bool Enabled) {
    for (TControl* Control : {static_cast<TControl*>(PrevBtn), static_cast<TControl*>(NextBtn),
                              static_cast<TControl*>(CaptureBtn), static_cast<TControl*>(MedMaxBtn),
                              static_cast<TControl*>(MedBtnSave), static_cast<TControl*>(ReptBtn),
                              static_cast<TControl*>(TrackBar1), static_cast<TControl*>(MuteBtn)})
        Control->SetEnabled(Enabled);
}

namespace {

// The toolbar's command: the device's command word while it is active, else the play control's method.
void MediaCommand(TLumivex1& Form, const char* Command, void (TltmmPlayCtrl::*Method)()) {
    if (Form.MciActive) Form.MMControl1->SetCommand(Command);
    else (Form.PlayCtrl().*Method)();
}

}  // namespace

void TLumivex1::PlayBtnClick(TObject*) { MediaCommand(*this, "Play", &TltmmPlayCtrl::Run); }
void TLumivex1::PauseBtnClick(TObject*) { MediaCommand(*this, "Pause", &TltmmPlayCtrl::Pause); }
void TLumivex1::StopBtnClick(TObject*) { MediaCommand(*this, "Stop", &TltmmPlayCtrl::Stop); }
void TLumivex1::MedStrtBtnClick(TObject*) { MediaCommand(*this, "Prev", &TltmmPlayCtrl::SeekStart); }
void TLumivex1::MedLastBtnClick(TObject*) { MediaCommand(*this, "Next", &TltmmPlayCtrl::SeekEnd); }
void TLumivex1::PrevBtnClick(TObject*) { PlayCtrl().MarkSelectionStart(); }
void TLumivex1::NextBtnClick(TObject*) { PlayCtrl().MarkSelectionEnd(); }

// Each capture overwrites the same file.
void TLumivex1::CaptureBtnClick(TObject*) {
    const std::string Frame = UserFolder + "/Pictures/a.Bmp";
    PlayCtrl().SaveFrame(Frame, -1);  // raises when there is no frame, so no older capture opens
    OpenFile(Frame);
    MediaPlayer1->SetVisible(true);
}

void TLumivex1::ReptBtnClick(TObject*) {
    RepeatOn = !RepeatOn;
    PlayCtrl().SetPlayCount(RepeatOn ? 0 : 1);
    ReptBtn->SetGlyph(LoadBmpsFile(RepeatOn ? "Undo.Bmp" : "Undo3.Bmp").get());
}

void TLumivex1::MuteBtnClick(TObject*) {
    Muted = !Muted;
    PlayCtrl().SetMute(Muted);
    MuteBtn->SetGlyph(LoadBmpsFile(Muted ? "Undo.Bmp" : "Sound.Bmp").get());
}

void TLumivex1::MedMaxBtnClick(TObject*) {
    VideoNormalSize = !VideoNormalSize;
    PlayCtrl().SetVideoWindowSizeMode(VideoNormalSize ? TltmmPlayCtrl::SizeNormal : TltmmPlayCtrl::SizeMaximum);
    MedMaxBtn->SetGlyph(LoadBmpsFile(VideoNormalSize ? "Video.BMP" : "ETIRER.BMP").get());
}

void TLumivex1::TrackBar1Change(TObject*) {
    if (MediaPlayCtrl) MediaPlayCtrl->SetVolume(TrackBar1->Position());
}

// While playing, the bar follows the play control and does not seek.
void TLumivex1::TrackBar2Change(TObject*) {
    if (PlayCtrl().State() != TltmmPlayCtrl::StateRunning)
        PlayCtrl().SetCurrentTrackingPosition(TrackBar2->Position());
}

// Playing goes on without sound; the user learns why once, not at every file.
void TLumivex1::MediaPlayer1NoSoundOutput(TObject*) {
    if (std::exchange(NoSoundOutputTold, true)) return;
    Application->MessageBox("No sound output could be opened on this computer: media play without sound.",
                            MessageCaption, MB_OK | MB_ICONINFORMATION);
}

void TLumivex1::MediaPlayer1TrackingPositionChanged(TObject*, int32_t Position) { TrackBar2->SetPosition(Position); }
