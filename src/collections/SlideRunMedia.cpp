// TSLSRun1: the show's music and other media, one after another through the hidden player.
#include "collections/SLSRun.h"

#include "platform/media/PlayCtrl.h"

bool TSLSRun1::LoadMediaPlayer() {
    if (NextMedia >= SlideShow.Media.size()) return false;
    if (!MediaPlayer1) {
        // Sound only: a video's pictures are not decoded, its player stays hidden.
        TMpvOptions Options = AudioOptions;
        Options.push_back({"vid", "no"});
        MediaPlayer1 = std::make_unique<TltmmPlayCtrl>(nullptr, Options);
        MediaPlayer1->OnEndOfStream = [this](TObject* Sender) { MediaPlayer1EndOfStream(Sender); };
        if (QWidget* Video = MediaPlayer1->Widget()) Video->hide();
    }
    const TltmmPlayCtrl::TState State = MediaPlayer1->State();
    if (State != TltmmPlayCtrl::StateNotLoaded && State != TltmmPlayCtrl::StateStopped) return false;
    MediaPlayer1->Setsourcefile(SlideShow.Media[NextMedia++]);
    MediaPlayer1->Run();
    return true;
}

void TSLSRun1::MediaPlayer1EndOfStream(TObject*) {
    if (!Starting && Visible() && !StopRequested) LoadMediaPlayer();
}
