/*
 * Builds the black slide show window, places it on a monitor and makes it full screen when it
 * appears. The constructor creates the picture control, the stopped timer and the file dialog, and
 * routes their events and the window's to the members that run the show. LayOut takes its frame
 * from SlideShow.Settings, so the show has to be read before it is called. Dispatch acts later,
 * when the window's visibility changes, and leaves the window alone once StopRequested is set.
 */
#include "collections/SLSRun.h"

#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "collections/SlideRunDecode.h"
#include "collections/SlideRunScreenSaver.h"
#include "imaging/PixMain.h"
#include "platform/media/PlayCtrl.h"
#include "platform/win/Messages.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/Window.h"
#include "ui/CommonDialogs.h"
#include "ui/Timer.h"

#include <algorithm>

TSLSRun1* SLSRun1 = nullptr;

TSLSRun1::TSLSRun1(TComponent* AOwner) : TForm(AOwner) {
    SetName("SLSRun1");
    SetCaption("Run Slide Show");
    SetBorderStyle(bsNone);
    SetColor(clBlack);
    // The keys reach the show whichever of its windows has the focus.
    SetKeyPreview(true);
    Image1 = NewControl<TPixImage>(this, "Image1", this, 0, 0, 640, 480);
    Image1->SetAlign(alClient);
    Image1->SetBackColor(clBlack);
    Image1->SetEnableMethodErrors(false);
    // The control takes over each decoded page rather than copying it.
    Image1->SetRefBitmap(true);
    Timer1 = NewComponent<TTimer>(this, "Timer1");
    // The timer stays off here, so building the hidden window starts no ticks.
    Timer1->SetEnabled(false);
    Timer1->SetInterval(1000);
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
    OpenDialog1 = NewComponent<TOpenDialog>(this, "OpenDialog1");
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnKeyPress = [this](TObject* Sender, char& Key) { FormKeyPress(Sender, Key); };
}

// Defined here and not in the header because the unique_ptr members need their complete types to
// be destroyed, and the header only declares those classes.
TSLSRun1::~TSLSRun1() = default;

void TSLSRun1::Dispatch(TMessage& Message) {
    TForm::Dispatch(Message);
    // Shown, a show covers the whole monitor LayOut placed it on, without a frame.
    if (Message.Msg == CM_VISIBLECHANGED && Visible() && !StopRequested && HandleAllocated() &&
        !IsFullScreen(Handle()))
        ShowWindow(Handle(), SW_SHOWFULLSCREEN);
}

void TSLSRun1::LayOut() {
    // Without a main window, or before it has a handle, 0 is passed in place of a window handle.
    const TRect Monitor = MonitorRect(Lumivex1 && Lumivex1->HandleAllocated() ? Lumivex1->Handle() : 0);
    SetBounds(Monitor.Left, Monitor.Top, Monitor.Width(), Monitor.Height());
    const SlideShowSettings& S = SlideShow.Settings;
    // Widths are held to 0..20: 35 gives 20 and -3 gives 0, so the cast never sees a negative
    // number. OmitFrame makes all three 0 whatever the settings say.
    const auto Width = [&](int32_t W) { return S.OmitFrame ? 0u : static_cast<uint32_t>(std::clamp(W, 0, 20)); };
    Image1->SetFrameInnerThickness(Width(S.FrameInnerThickness));
    Image1->SetFrameOuterThickness(Width(S.FrameOuterThickness));
    Image1->SetFrameThickness(Width(S.FrameThickness));
    Image1->SetFrameInnerHiliteColor(static_cast<TColor>(S.FrameInnerHiliteColor));
    Image1->SetFrameOuterHiliteColor(static_cast<TColor>(S.FrameOuterHiliteColor));
    Image1->SetFrameInnerShadowColor(static_cast<TColor>(S.FrameInnerShadowColor));
    Image1->SetFrameOuterShadowColor(static_cast<TColor>(S.FrameOuterShadowColor));
    Image1->SetFrameColor(static_cast<TColor>(S.FrameColor));
    Image1->SetBorderStyle(S.OmitFrame ? bsNone : bsSingle);
}

void TSLSRun1::StopPlayer() {
    // The player is null until the first media file starts. Stopping it keeps the object.
    if (MediaPlayer1) MediaPlayer1->Stop();
}
