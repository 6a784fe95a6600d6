// Arranging a dock panel after a resize and painting it, against a set of QToolBars: 3 rows of
// 4 toolbars with 12 controls each (separators: the toolbar buttons come later; the QToolBars
// hold 12 separators too). Each step gives the panel a new width, lets the rows arrange their
// toolbars and paints the panel and every toolbar; the Qt side resizes its box of tool bars,
// lays it out and renders it. The two are timed in turns, after a warm-up, over 11 rounds;
// min, median and max of a step on each side and the ratio of the medians (goal: at most 2)
// are printed.
#include "BenchSupport.h"

#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarControl.h"
#include "ui/Forms.h"

#include <QHBoxLayout>
#include <QImage>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int RowCount = 3;
constexpr int ToolBarsPerRow = 4;
constexpr int ControlsPerToolBar = 12;
constexpr int Widths[] = {800, 640, 520, 700};
const int Steps = BenchSupport::Size(40, 4);
const int Rounds = BenchSupport::Size(11, 3);

void BM_DockPanelAgainstQToolBars(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 820, 200);
    auto* Panel = new TStyDockPanel(Form.get());
    std::vector<TStyToolBar*> ToolBars;
    Form->BeginLoading();
    Panel->SetParent(Form.get());
    Panel->SetBounds(0, 0, Widths[0], 90);
    for (int R = 0; R < RowCount; ++R) {
        for (int T = 0; T < ToolBarsPerRow; ++T) {
            auto* Bar = new TStyToolBar(Form.get());
            Bar->SetParent(Panel);
            Bar->SetBounds(3 + T * 150, 1 + R * 27, 143, 26);
            for (int C = 0; C < ControlsPerToolBar; ++C) {
                auto* S = new TStyToolBarSeparator(Form.get());
                S->SetBounds(1 + C * 10, 2, 10, 22);
                S->SetParent(Bar);
            }
            ToolBars.push_back(Bar);
        }
    }
    Form->EndLoading();
    Form->Show();

    QWidget Box;
    auto* Rows = new QVBoxLayout(&Box);
    Rows->setContentsMargins(1, 1, 1, 1);
    Rows->setSpacing(1);
    for (int R = 0; R < RowCount; ++R) {
        auto* Row = new QHBoxLayout;
        Row->setSpacing(2);
        for (int T = 0; T < ToolBarsPerRow; ++T) {
            auto* Bar = new QToolBar;
            for (int C = 0; C < ControlsPerToolBar; ++C) Bar->addSeparator();
            Row->addWidget(Bar);
        }
        Row->addStretch();
        Rows->addLayout(Row);
    }
    Box.resize(Widths[0], 90);
    Box.show();
    QImage Face(Widths[0], 90, QImage::Format_ARGB32_Premultiplied);

    auto StepPanel = [&](int Step) {
        Panel->SetWidth(Widths[Step % 4]);
        Panel->Repaint();
        for (TStyToolBar* Bar : ToolBars) Bar->Repaint();
    };
    auto StepQt = [&](int Step) {
        Box.resize(Widths[Step % 4], 90);
        Box.layout()->activate();
        Box.render(&Face);
    };
    auto RunPanel = [&] {
        for (int I = 1; I <= Steps; ++I) StepPanel(I);
    };
    auto RunQt = [&] {
        for (int I = 1; I <= Steps; ++I) StepQt(I);
    };

    for (auto _ : State) {
        RunPanel();  // warm-up
        RunQt();
        std::vector<double> PanelTimes, QtTimes;
        for (int R = 0; R < Rounds; ++R) {
            PanelTimes.push_back(BenchSupport::TimeMs(RunPanel) / Steps);
            QtTimes.push_back(BenchSupport::TimeMs(RunQt) / Steps);
        }
        std::printf("times per resize:\n");
        const double Ratio =
            BenchSupport::PrintTimes("dock panel", PanelTimes) / BenchSupport::PrintTimes("QToolBar set", QtTimes);
        std::printf("dock panel / QToolBar set (medians) %.3f, goal at most 2: %s\n", Ratio,
                    Ratio <= 2 ? "met" : "NOT met");
        State.counters["PanelPerQt"] = Ratio;
    }
}
BENCHMARK(BM_DockPanelAgainstQToolBars)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
