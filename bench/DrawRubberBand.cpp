// Dragging a rectangle in drawing mode over a 24-megapixel picture (6000 x 4000 at 100 % in the
// main window, shown at 1280 x 900): one move of the rubber band as the program makes it (the old
// band's place painted again from the picture, the new band drawn over it) against the band
// inverted on the screen and inverted again to erase it (two outlines drawn, nothing painted),
// which leaves a trail whenever the window is painted in between. Goal: a move costs at most a
// 60 Hz frame (16.7 ms) at its median, whatever the ratio to the inverted band.
// Each round drags 40 moves out and back; the two sides run in turn after a warm-up round, 9
// rounds, and min / median / max per move of both and the ratio of the medians are printed. The
// quick mode drags over a 600 x 400 picture for one round.
#include "BenchSupport.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "app/LumivexM.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "styled/StyPageControl.h"
#include "ui/Application.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

const int32_t Width = BenchSupport::Size(6000, 600);
const int32_t Height = BenchSupport::Size(4000, 400);
const int Rounds = BenchSupport::Size(9, 1);
constexpr int Moves = 40;

// The end of the drag at move I: out to the lower right and back.
TPoint DragEnd(int I) {
    const int Step = I < Moves / 2 ? I : Moves - I;
    return {300 + Step * 17, 200 + Step * 13};
}

// One round of the program's band, from a press at (40, 30) to its release outside the picture's
// drawing (the release is not timed: it draws into the page).
double OverlayRound(TLumivex1& Form) {
    Form.Draw_MouseDown(Form.Image1, mbLeft, TShiftState(), 40, 30);
    const double Ms = BenchSupport::TimeMs([&] {
        for (int I = 0; I < Moves; ++I) {
            const TPoint P = DragEnd(I);
            Form.Draw_MouseMove(Form.Image1, mbLeft, TShiftState(), P.X, P.Y);
        }
    });
    // Ends the drag without drawing: the next round starts from the same picture.
    Form.DrawPressed = false;
    Form.Image1->SetAutoRepaint(true);
    Application->ProcessMessages();
    return Ms / Moves;
}

// One round of the inverted band: each move draws the old outline again and the new one.
double InvertedRound(TPixImage& Image) {
    Image.SetDrawPersistence(false);
    Image.SetDrawMode(pmNot);
    Image.SetDrawPenStyle(psDot);
    Image.SetDrawFillStyle(bsClear);
    TPoint Last{};
    const double Ms = BenchSupport::TimeMs([&] {
        for (int I = 0; I < Moves; ++I) {
            if (I > 0) Image.DrawRectangle(40, 30, Last.X - 40, Last.Y - 30);
            Last = DragEnd(I);
            Image.DrawRectangle(40, 30, Last.X - 40, Last.Y - 30);
        }
        Image.DrawRectangle(40, 30, Last.X - 40, Last.Y - 30);
    });
    Image.SetDrawMode(pmCopy);
    Application->ProcessMessages();
    return Ms / Moves;
}

void BM_RubberBandMove(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Folder("drawband", 1, 64, 48);
    for (auto _ : State) try {
        BenchSupport::TMainWindow Window(Folder.Dir.string(), Folder.Out.string() + "/", Folder.Names.front());
        TLumivex1& Form = Window.Form();
        Form.PageControl1->SetActivePage(Form.TabSheet1);
        TBitmapHandleRecord B;
        if (Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, TOP_LEFT, nullptr,
                             0) != PIX_SUCCESS)
            throw std::runtime_error("no picture of the benchmark's size");
        for (int32_t Y = 0; Y < Height; ++Y) {
            uint8_t* Row = PixBitmapRow(B, Y);
            for (int32_t X = 0; X < Width * 3; ++X) Row[X] = static_cast<uint8_t>(X * 7 + Y * 3);
        }
        Form.Image1->SetBitmap(&B);
        Pix_FreeBitmap(&B);
        Form.Image1->Invalidate();
        Form.Image1->Update();
        Form.DrawingEnabled = true;
        Form.DrawKind = "Object";
        Form.DrawObject = 2;
        OverlayRound(Form);
        InvertedRound(*Form.Image1);
        std::vector<double> Overlay, Inverted;
        for (int I = 0; I < Rounds; ++I) {
            Overlay.push_back(OverlayRound(Form));
            Inverted.push_back(InvertedRound(*Form.Image1));
        }
        std::printf("one move of a rectangle's rubber band over a %d x %d picture:\n", Width, Height);
        const double OverlayMedian = BenchSupport::PrintTimes("painted over the picture", Overlay);
        const double InvertedMedian = BenchSupport::PrintTimes("inverted twice", Inverted);
        BenchSupport::PrintGoal("painted / inverted (medians)", OverlayMedian / InvertedMedian, 0);
        BenchSupport::PrintGoal("painted move, median ms", OverlayMedian, 16.7);
        State.counters["MoveMs"] = OverlayMedian;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
