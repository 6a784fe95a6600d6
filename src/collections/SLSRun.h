// TSLSRun1: the borderless, black, full-screen window that plays a slide show: its pictures one
// after another, each with the show's transition and paint effect inside its frame, while its
// music and other media play one after another behind them. It plays a saved show
// (TGlobals.RunSavedShow: the main window's SlideShowToRun) or the pictures and media of the
// folder the main window's file list shows (TGlobals.RunOnFolder). Made hidden at start, owned by
// the application, shown modally by the slide show commands; one timer on the main thread paces
// the pictures, each decoded on a worker while the one before it keeps the screen; a show that
// ran to its end names the pictures it could not load. "p" pauses, Escape ends the show at the
// next tick.
#pragma once

#include "collections/SlideShowFile.h"
#include "platform/media/MpvCore.h"
#include "ui/Form.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TPixImage;
class TTimer;
class TOpenDialog;
class TltmmPlayCtrl;
class TScreenSaverInhibit;
class TSlideDecode;

class TSLSRun1 : public TForm {
public:
    explicit TSLSRun1(TComponent* AOwner);
    ~TSLSRun1() override;
    const char* ClassName() const override { return "TSLSRun1"; }

    // ---- Reading the show (SlideRunFile.cpp) ----
    // The runner's defaults and empty lists: every run starts afresh.
    void InitVariables();
    // Asks for a show file and reads it; false when the dialog is cancelled or reading failed.
    bool OpenSLSFile();
    // Reads the file named FileName; on failure sets the stop request, tells why and answers false.
    // A show longer than the tables is cut with one notice.
    bool GetSlideShowFile();
    // The pictures and media of the folder the main window's file list shows, in list order;
    // false, told, when it holds no picture to show.
    bool RunSlideShowonFolder();

    // ---- Running (SlideRunShow.cpp) ----
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // One tick: the next picture, or the end of the show.
    void Timer1Timer(TObject* Sender);
    // Shows the next picture that could be loaded, or waits for its decode; false when none is left.
    bool ShowNextPicture();
    // Shows the picture just given to Image1 with the show's effects.
    void ShowImage();
    // Escape, "P" and "p".
    void KeyPressed(char Key);
    void FormKeyPress(TObject* Sender, char& Key);

    // ---- Music (SlideRunMedia.cpp) ----
    // Starts the next media file when the player is idle; true when one started.
    bool LoadMediaPlayer();
    void MediaPlayer1EndOfStream(TObject* Sender);

    TPixImage* Image1 = nullptr;
    TTimer* Timer1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    // The hidden player of the show's media, made when the first one starts.
    std::unique_ptr<TltmmPlayCtrl> MediaPlayer1;
    // mpv options choosing the player's sound output (none: mpv's choice; tests the silent one).
    TMpvOptions AudioOptions;
    // The D-Bus address the screen saver is held off on; empty for the session bus.
    std::string ScreenSaverBus;

    // The show: its settings and lists.
    SlideShowFile SlideShow;
    std::string FileName;
    // Index in SlideShow.Pictures of the picture the next tick shows (the one being decoded ahead),
    // in SlideShow.Media of the next song.
    size_t NextPicture = 0;
    size_t NextMedia = 0;
    bool Starting = true;
    bool StopRequested = false;
    bool Paused = false;
    // The picture shown last is still unfolding its effects: its seconds count from their end.
    bool WaitingForEffects = false;
    // Its time has come, but the next picture is still being decoded: it shows when it is.
    bool WaitingForPicture = false;
    // The picture NextPicture is still being decoded.
    bool DecodingAhead() const;

protected:
    void Dispatch(TMessage& Message) override;

private:
    // Sizes the window to the main window's monitor and gives the picture its frame.
    void LayOut();
    // Milliseconds a picture keeps the screen once it is whole.
    unsigned PictureInterval() const;
    void StopPlayer();
    // Starts decoding picture NextPicture (none when the list is done), dropping any other decode.
    void DecodeAhead();
    // The decode ahead has ended: a picture waited for shows now.
    void PictureDecoded();
    std::unique_ptr<TSlideDecode> FAhead;
    // The pictures of this run that could not be loaded and were passed over, told at its end.
    std::vector<std::string> FPassedOver;
    // The pause message is up (a second "p" shows no second one).
    bool FPauseShown = false;
    std::unique_ptr<TScreenSaverInhibit> FScreenSaver;
};

extern TSLSRun1* SLSRun1;
