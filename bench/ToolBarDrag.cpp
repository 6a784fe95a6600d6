// Dragging a toolbar with the mouse against moving a QToolBar between QMainWindow areas. One
// round on the toolbar side is 100 synthetic mouse moves: along its row, down into the next
// row, out past the dock panel into a floating window and on with the window; the toolbar goes
// back to its row between rounds, untimed. The Qt side moves a QToolBar to the next of the
// four areas 100 times and lets the main window lay it out each time. The two are timed in
// turns, after a warm-up, over 11 rounds; min, median and max of a move on each side and the
// ratio of the medians (goal: at most 2) are printed.
#include "BenchSupport.h"

#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Window.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyDockRows.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarControl.h"
#include "ui/Forms.h"

#include <QLayout>
#include <QMainWindow>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Moves = 100;
constexpr int ControlsPerToolBar = 8;
const int Rounds = BenchSupport::Size(11, 3);

TStyToolBar* MakeToolBar(TComponent* Owner, TStyDockPanel* Panel) {
    auto* Bar = new TStyToolBar(Owner);
    for (int C = 0; C < ControlsPerToolBar; ++C) {
        auto* S = new TStyToolBarSeparator(Owner);
        S->SetBounds(1 + C * 10, 2, 10, 22);
        S->SetParent(Bar);
    }
    Bar->SetParent(Panel);
    return Bar;
}

// Sends a mouse move to the window holding the capture, with the cursor at Screen.
void MoveMouse(TManualTime& Time, TPoint Screen) {
    Time.SetCursorPos(Screen);
    const HWND W = GetCapture();
    if (!W) return;
    TPoint C = Screen;
    ScreenToClient(W, C);
    SendMessage(W, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(C.X, C.Y));
}

void BM_ToolBarDragAgainstQToolBar(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    TManualTime Time;
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 700, 400);
    auto* Panel = new TStyDockPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(0, 0, 700, 60);
    TStyToolBar* Upper = MakeToolBar(Form.get(), Panel);
    TStyToolBar* Dragged = MakeToolBar(Form.get(), Panel);
    MakeToolBar(Form.get(), Panel); // a bar below the dragged one
    Form->Show();
    auto Reset = [&] {
        if (Dragged->Parent() != Panel) Dragged->SetParent(Panel);
        Panel->Rows()->MoveToolBar(Dragged, 0);
        Dragged->SetLeft(Upper->Left() + Upper->Width() + 4);
    };
    auto RunDrag = [&] {
        TPoint P = Dragged->ClientToScreen({3, 10});
        Time.SetCursorPos(P);
        Dragged->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 10));
        for (int I = 0; I < Moves; ++I) {
            // Along the row, then down through the second row and out of the panel.
            if (I < 30) P.X += 3;
            else P.Y += 3;
            MoveMouse(Time, P);
        }
        if (const HWND W = GetCapture()) SendMessage(W, WM_LBUTTONUP, 0, 0);
    };

    QMainWindow Main;
    Main.resize(700, 400);
    auto* Bar = new QToolBar;
    for (int C = 0; C < ControlsPerToolBar; ++C) Bar->addSeparator();
    Main.addToolBar(Qt::TopToolBarArea, Bar);
    Main.addToolBar(Qt::TopToolBarArea, new QToolBar);
    Main.show();
    const Qt::ToolBarArea Areas[] = {Qt::BottomToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea,
                                     Qt::TopToolBarArea};
    auto RunQt = [&] {
        for (int I = 0; I < Moves; ++I) {
            Main.addToolBar(Areas[I % 4], Bar);
            Main.layout()->activate();
        }
    };
    auto TimeDrag = [&] {
        Reset();
        return BenchSupport::TimeMs(RunDrag) / Moves;
    };

    for (auto _ : State) {
        TimeDrag();  // warm-up
        RunQt();
        std::vector<double> DragTimes, QtTimes;
        for (int R = 0; R < Rounds; ++R) {
            DragTimes.push_back(TimeDrag());
            QtTimes.push_back(BenchSupport::TimeMs(RunQt) / Moves);
        }
        if (Dragged->ToolBarState() != tsFloating) std::printf("the toolbar did not float\n");
        std::printf("times per mouse move / area change:\n");
        const double Ratio =
            BenchSupport::PrintTimes("toolbar drag", DragTimes) / BenchSupport::PrintTimes("QToolBar move", QtTimes);
        BenchSupport::PrintGoal("toolbar drag / QToolBar move (medians)", Ratio, 2);
        State.counters["DragPerQt"] = Ratio;
    }
}
BENCHMARK(BM_ToolBarDragAgainstQToolBar)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
