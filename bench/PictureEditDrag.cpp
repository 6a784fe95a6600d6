// Dragging a selected area over a 24-megapixel picture (6000 x 4000, photo-like JPEG) in the
// main window: the frame of one mouse move (the move handed to the picture control, which carries
// the floater on its window, and the event loop's presentation of it) against one repaint of the
// control's whole client area at 100 %, the same picture and window. Goal: the longest frame of a
// move under 16.7 ms (60 frames a second).
//
// The main window (TLumivex1 at 1280 x 900, a scratch Temp) opens the picture from its file list
// as a user does. An elliptical area of 700 x 500 picture pixels is selected and pressed with the
// left button; the moves then go back and forth 40 pixels at a time. After a warm-up, 60 moves
// and 60 repaints run in turn; min / median / max of both and the ratio of the medians are
// printed, with the longest move frame against the goal. The quick mode drags over a 600 x 400
// picture with 9 of each.
#include "BenchSupport.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "app/LumivexM.h"
#include "imaging/PixMain.h"
#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int32_t Width = BenchSupport::Size(6000, 600);
const int32_t Height = BenchSupport::Size(4000, 400);
const int Frames = BenchSupport::Size(60, 9);
const int32_t AreaWidth = BenchSupport::Size(700, 200);
const int32_t AreaHeight = BenchSupport::Size(500, 150);
constexpr int32_t Step = 40;

struct TDragWindow {
    BenchSupport::TMainWindow Window;
    TPixImage& Image;
    TPoint Mouse;
    int32_t Direction = 1;

    explicit TDragWindow(const BenchSupport::TPhotoFolder& Folder)
        : Window(Folder.Dir.string(), Folder.Out.string() + "/", Folder.Names.front()),
          Image(*Window.Form().Image1) {
        Window.DoubleClickFile(Folder.Names.front());
        const TBitmapHandleRecord* Page = Image.Bitmap();
        if (!Page || Page->Width != Width || Page->Height != Height)
            throw std::runtime_error("the picture was not opened");
        Present();
        // The area near the window's top left corner, with room to move right.
        HRGN Region = CreateEllipticRgn(20, 20, 20 + AreaWidth, 20 + AreaHeight);
        Image.SetRgnHandle(Region, 0, 0, 1);
        DeleteObject(Region);
        Mouse = TPoint(20 + AreaWidth / 2, 20 + AreaHeight / 2);
        Send(WM_LBUTTONDOWN, MK_LBUTTON);
        Present();
        if (!Window.Form().AreaDragging) throw std::runtime_error("the area was not lifted");
    }
    ~TDragWindow() { Send(WM_LBUTTONUP, 0); }

    void Send(UINT Msg, WPARAM Keys) {
        Image.Perform(Msg, Keys, MAKELPARAM(static_cast<WORD>(Mouse.X), static_cast<WORD>(Mouse.Y)));
    }
    // What the moves and paints put on the window reaches the screen.
    static void Present() { QCoreApplication::processEvents(); }
    // One move of the drag, back and forth across the window.
    void Move() {
        if (Mouse.X + Step * Direction > Image.ClientWidth() - AreaWidth / 2 ||
            Mouse.X + Step * Direction < AreaWidth / 2)
            Direction = -Direction;
        Mouse.X += Step * Direction;
        Send(WM_MOUSEMOVE, MK_LBUTTON);
        Present();
    }
    void Repaint() {
        Image.Repaint();
        Present();
    }
};

void BM_DragAreaAgainstRepaint(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Folder("editdrag", 1, Width, Height);
    TDragWindow Window(Folder);
    for (auto _ : State) {
        for (int I = 0; I < 5; ++I) { // warm-up
            Window.Move();
            Window.Repaint();
        }
        std::vector<double> Moves, Repaints;
        for (int I = 0; I < Frames; ++I) {
            Moves.push_back(BenchSupport::TimeMs([&] { Window.Move(); }));
            Repaints.push_back(BenchSupport::TimeMs([&] { Window.Repaint(); }));
        }
        std::printf("dragging a %d x %d area over a %d x %d picture, %d frames each:\n", AreaWidth,
                    AreaHeight, Width, Height, Frames);
        const double Ratio = BenchSupport::PrintTimes("move frame", Moves) /
                             BenchSupport::PrintTimes("full repaint", Repaints);
        const double Longest = *std::max_element(Moves.begin(), Moves.end());
        BenchSupport::PrintGoal("move / repaint (medians)", Ratio, 0);
        BenchSupport::PrintGoal("longest move frame, ms", Longest, 16.7);
        State.counters["LongestMoveMs"] = Longest;
        State.counters["MovePerRepaint"] = Ratio;
    }
}
BENCHMARK(BM_DragAreaAgainstRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
