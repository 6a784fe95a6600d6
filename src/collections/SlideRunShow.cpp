// TSLSRun1: a run from its showing to its close: one picture a tick, each decoded ahead while the
// one before it is on the screen, the pause and the end.
#include "collections/SLSRun.h"

#include "app/Globals.h"
#include "app/LumivexM.h"
#include "collections/FormFeatures.h"
#include "collections/OutcomeLines.h"
#include "collections/SlideRunDecode.h"
#include "collections/SlideRunEffects.h"
#include "collections/SlideRunScreenSaver.h"
#include "collections/SlideShowFeature.h"
#include "imaging/PixMain.h"
#include "platform/media/PlayCtrl.h"
#include "rtl/SysUtils.h"
#include "ui/MessageDialogs.h"
#include "ui/Timer.h"

#include <algorithm>
#include <exception>

namespace {

// How often the show looks whether the picture's effects have ended, and for a pause or Escape
// while a picture is still being decoded.
const unsigned EffectsEndPoll = 50;

}  // namespace

void TSLSRun1::FormShow(TObject*) {
    FileName.clear();
    FPassedOver.clear();
    StopRequested = false;
    Paused = false;
    Image1->SetPaintSizeMode(smFit);
    // A picture of another shape than the screen shows in its middle, black around it.
    Image1->SetCenterImage(true);
    InitVariables();
    const TGlobals& G = Globals();
    if (G.RunSavedShow) {
        const TSlideShowFeature* Builder = Lumivex1 ? FindFormFeature<TSlideShowFeature>(*Lumivex1) : nullptr;
        FileName = Trim(Builder ? Builder->SlideShowToRun : std::string());
        // A cancelled choice ends the run as the user asked, without a message.
        if (FileName.empty() ? !OpenSLSFile() : !GetSlideShowFile()) StopRequested = true;
    } else if (G.RunOnFolder) {
        if (!RunSlideShowonFolder()) StopRequested = true;
    } else if (!OpenSLSFile()) {
        StopRequested = true;
    }
    if (StopRequested) {
        Image1->SetAutoRepaint(false);
        Image1->SetVisible(false);
        Close();
        return;
    }
    Image1->SetVisible(true);
    LayOut();
    WaitingForEffects = false;
    Starting = false;
    // The first picture shows as soon as it is decoded.
    WaitingForPicture = true;
    DecodeAhead();
    Timer1->SetInterval(EffectsEndPoll);
    Timer1->SetEnabled(true);
    if (!FScreenSaver) FScreenSaver = std::make_unique<TScreenSaverInhibit>(ScreenSaverBus);
    FScreenSaver->Inhibit("Lumivex", "Running a slide show");
}

void TSLSRun1::FormClose(TObject*, TCloseAction&) {
    StopPlayer();
    Timer1->SetEnabled(false);
    FAhead.reset();
    WaitingForPicture = false;
    // Loading no page empties the picture: its memory goes, and the next run starts on black.
    Image1->Load(std::string(), 0, 1, 0);
    StopRequested = false;
    Paused = false;
    if (FScreenSaver) FScreenSaver->Release();
}

void TSLSRun1::Timer1Timer(TObject*) {
    if (Starting) return;
    if (!StopRequested && Paused) return;
    // A picture whose effects were still unfolding keeps the screen for its seconds from their end.
    if (!StopRequested && WaitingForEffects) {
        if (Image1->EffectRunning()) return;
        WaitingForEffects = false;
        Timer1->SetInterval(PictureInterval());
        return;
    }
    bool More = false;
    if (!StopRequested) {
        try {
            More = ShowNextPicture();
        } catch (const std::exception&) {
            More = true;  // the picture shows with the properties set before the failure
        }
    }
    if (More) return;
    const bool RanToItsEnd = !StopRequested;
    StopRequested = true;
    StopPlayer();
    Close();
    // Told once, as the show closes.
    if (RanToItsEnd && !FPassedOver.empty())
        MessageBox("These pictures of the slide show could not be shown:" + OutcomeLines(FPassedOver), "Error! ",
                   MB_OK);
}

void TSLSRun1::DecodeAhead() {
    FAhead.reset();
    if (NextPicture >= SlideShow.Pictures.size()) return;
    FAhead = std::make_unique<TSlideDecode>(SlideShow.Pictures[NextPicture]);
    FAhead->OnDecoded = [this](TObject*) { PictureDecoded(); };
}

bool TSLSRun1::DecodingAhead() const { return FAhead && !FAhead->Done(); }

void TSLSRun1::PictureDecoded() {
    if (WaitingForPicture) Timer1Timer(Timer1);
}

bool TSLSRun1::ShowNextPicture() {
    for (;;) {
        if (!FAhead) return false;
        if (!FAhead->Done()) {
            // Shown by the end of its decode; the timer meanwhile looks for a pause or Escape.
            WaitingForPicture = true;
            Timer1->SetInterval(EffectsEndPoll);
            return true;
        }
        TSlidePage Page;
        const bool Decoded = FAhead->Take(Page);
        ++NextPicture;
        // The next picture is read while this one keeps the screen.
        DecodeAhead();
        bool Given = false;
        {
            const TSlideRepaintOff Repaint(*Image1);
            Image1->SetBackErase(false);
            Image1->SetAutoScroll(false);
            // The control takes the page over; one it refused goes with Page.
            Given = Decoded && Image1->SetBitmap(&Page.Record) == PIX_SUCCESS;
            if (Given) {
                WaitingForPicture = false;
                LoadMediaPlayer();
                ShowImage();
            }
        }
        // A picture that cannot be loaded is passed over.
        if (Given) break;
        FPassedOver.push_back(SlideShow.Pictures[NextPicture - 1]);
    }
    // The paint that begins the picture's effects, now: while they unfold the next picture waits,
    // so that every picture is seen whole for the show's seconds, however long its effects take.
    Image1->Update();
    WaitingForEffects = Image1->EffectRunning();
    Timer1->SetInterval(WaitingForEffects ? EffectsEndPoll : PictureInterval());
    return true;
}

unsigned TSLSRun1::PictureInterval() const {
    return static_cast<unsigned>(std::clamp(SlideShow.Settings.SecondsPerPicture, 1, 3600)) * 1000u;
}

void TSLSRun1::ShowImage() {
    const SlideShowSettings& S = SlideShow.Settings;
    ApplySlideEffects(*Image1, S, S.MultipleEffects ? static_cast<uint32_t>(std::max(S.PaintPasses, 1)) : 1u);
}

void TSLSRun1::FormKeyPress(TObject*, char& Key) {
    if (Key == 27 || Key == 'p' || Key == 'P') {
        KeyPressed(Key);
        Key = 0;
    }
}

void TSLSRun1::KeyPressed(char Key) {
    Paused = true;
    if (Key == 27) {
        // The window closes at the next tick; the music stops now.
        StopRequested = true;
        StopPlayer();
        return;
    }
    if (FPauseShown) return;
    FPauseShown = true;
    const bool WasPlaying = MediaPlayer1 && MediaPlayer1->State() == TltmmPlayCtrl::StateRunning;
    if (WasPlaying) MediaPlayer1->Pause();
    MessageBox("Pausing . . . Click OK to Continue...", "Error! ", MB_OK);
    FPauseShown = false;
    if (StopRequested) return;
    Paused = false;
    if (WasPlaying) MediaPlayer1->Run();
}
