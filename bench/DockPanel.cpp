// Arranging a dock panel after a resize and painting it, against a set of QToolBars: 3 rows of
// 4 toolbars with 12 buttons each, every button 23 x 23 with a 16 x 16 glyph, styled by the
// office styler as the program's toolbars are. The widths cycled through all leave room for the
// four toolbars of a row, so no toolbar hides a button on either side (both are checked before
// timing). Each step gives the form a new client width (the panel, aligned to its top, follows),
// lets the rows arrange their toolbars and paints the panel and every toolbar with its buttons;
// the Qt side gives a main window holding the same toolbars in three rows of its top toolbar
// area the same width, lays it out and renders it. The two are timed in turns, after a warm-up,
// over 11 rounds; min, median and max of a step on each side and the ratio of the medians (goal:
// at most 2) are printed. Qt's raster painting may hand large fills to its thread pool, which
// costs more on a busy machine; taskset -c N keeps both sides on one core.
#include "BenchSupport.h"

#include "toolbars/StyDockPanel.h"
#include "toolbars/StyDockRows.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarStylers.h"
#include "ui/Forms.h"
#include "ui/Graphics.h"

#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int RowCount = 3;
constexpr int ToolBarsPerRow = 4;
constexpr int ButtonsPerToolBar = 12;
constexpr int ButtonSize = 23;
constexpr int GlyphSize = 16;
// All wider than a row of four toolbars needs (about 1230 pixels on either side).
constexpr int Widths[] = {1500, 1320, 1420, 1300};
const int Steps = BenchSupport::Size(40, 4);
const int Rounds = BenchSupport::Size(11, 3);

// The colour of button I's glyph: a filled square on the transparent colour (bottom left).
TColor GlyphColour(int I) {
    static constexpr TColor Colours[] = {0x000000C0, 0x0000A000, 0x00C00000, 0x0000A0A0,
                                         0x00A000A0, 0x00A0A000, 0x00404080, 0x00408040};
    return Colours[I % 8];
}
constexpr TColor Transparent = 0x00FF00FF;
constexpr TRect GlyphShape{2, 3, 14, 13};

std::unique_ptr<TBitmap> MakeGlyph(int I) {
    auto G = std::make_unique<TBitmap>(GlyphSize, GlyphSize);
    G->Canvas()->Brush()->SetColor(Transparent);
    G->Canvas()->FillRect({0, 0, GlyphSize, GlyphSize});
    G->Canvas()->Brush()->SetColor(GlyphColour(I));
    G->Canvas()->FillRect(GlyphShape);
    return G;
}

QIcon MakeIcon(int I) {
    QImage Image(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    const TColor C = GlyphColour(I);
    QPainter(&Image).fillRect(GlyphShape.Left, GlyphShape.Top, GlyphShape.Width(), GlyphShape.Height(),
                              QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF));
    return QIcon(QPixmap::fromImage(Image));
}

// True when the panel holds RowCount rows of ToolBarsPerRow toolbars showing all their buttons.
bool PanelIntact(TStyDockPanel* Panel) {
    if (Panel->GetRowCount() != RowCount) return false;
    for (int R = 0; R < RowCount; ++R) {
        TRowCollectionItem* Row = Panel->Rows()->Items(R);
        if (Row->ToolBarCount() != ToolBarsPerRow) return false;
        for (int T = 0; T < ToolBarsPerRow; ++T)
            if (Row->ToolBar(T)->HiddenControlCount() != 0) return false;
    }
    return true;
}

// True when every QToolBar of Main is in one of RowCount rows of ToolBarsPerRow.
bool MainWindowIntact(const std::vector<QToolBar*>& Bars) {
    for (int I = 0; I < static_cast<int>(Bars.size()); ++I) {
        const QToolBar* First = Bars[I - I % ToolBarsPerRow];
        if (Bars[I]->y() != First->y() || Bars[I]->isHidden()) return false;
        if (I % ToolBarsPerRow > 0 && Bars[I]->x() <= Bars[I - 1]->x()) return false;
        if (I >= ToolBarsPerRow && First->y() <= Bars[I - ToolBarsPerRow]->y()) return false;
        // The extension button shows when the toolbar hides some of its buttons.
        for (QAction* A : Bars[I]->actions())
            if (!Bars[I]->widgetForAction(A)->isVisible()) return false;
    }
    return true;
}

void BM_DockPanelAgainstQToolBars(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetHeight(200);
    Form->SetClientWidth(Widths[0]);
    auto* Styler = new TStyToolBarOfficeStyler(Form.get());
    auto* Panel = new TStyDockPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetToolBarStyler(Styler);
    std::vector<TStyToolBar*> ToolBars;
    std::vector<std::unique_ptr<TBitmap>> Glyphs;
    for (int I = 0; I < ButtonsPerToolBar; ++I) Glyphs.push_back(MakeGlyph(I));
    for (int R = 0; R < RowCount; ++R) {
        for (int T = 0; T < ToolBarsPerRow; ++T) {
            auto* Bar = new TStyToolBar(Form.get());
            int Left = 0;
            for (int B = 0; B < ButtonsPerToolBar; ++B) {
                auto* Button = new TStyToolBarButton(Form.get());
                Button->SetGlyph(Glyphs[B].get());
                Button->SetBounds(Left, 2, ButtonSize, ButtonSize);
                Button->SetParent(Bar);
                Left += ButtonSize + 1;
            }
            // A new toolbar takes a row of its own; all but a row's first join that row.
            Bar->SetParent(Panel);
            if (T > 0) Panel->Rows()->MoveToolBar(Bar, R);
            ToolBars.push_back(Bar);
        }
    }
    Form->Show();

    QMainWindow Main;
    Main.setCentralWidget(new QWidget);
    std::vector<QToolBar*> QtBars;
    for (int R = 0; R < RowCount; ++R) {
        if (R > 0) Main.addToolBarBreak(Qt::TopToolBarArea);
        for (int T = 0; T < ToolBarsPerRow; ++T) {
            auto* Bar = new QToolBar;
            Bar->setIconSize({GlyphSize, GlyphSize});
            for (int B = 0; B < ButtonsPerToolBar; ++B) Bar->addAction(MakeIcon(B), QString());
            Main.addToolBar(Qt::TopToolBarArea, Bar);
            QtBars.push_back(Bar);
        }
    }
    Main.resize(Widths[0], Panel->Height());
    Main.show();
    QImage Face(Widths[0], Main.height(), QImage::Format_ARGB32_Premultiplied);

    auto StepPanel = [&](int Step) {
        Form->SetClientWidth(Widths[Step % 4]);
        Panel->Repaint();
        for (TStyToolBar* Bar : ToolBars) Bar->Repaint();
    };
    auto StepQt = [&](int Step) {
        Main.resize(Widths[Step % 4], Main.height());
        Main.layout()->activate();
        Main.render(&Face);
    };
    auto RunPanel = [&] {
        for (int I = 1; I <= Steps; ++I) StepPanel(I);
    };
    auto RunQt = [&] {
        for (int I = 1; I <= Steps; ++I) StepQt(I);
    };
    // Both scenes keep their three rows of four whole toolbars at every width.
    auto CheckScenes = [&] {
        for (int I = 0; I < 4; ++I) {
            StepPanel(I);
            StepQt(I);
            if (!PanelIntact(Panel)) std::printf("the dock panel lost its layout at width %d\n", Widths[I]);
            if (!MainWindowIntact(QtBars)) std::printf("the QToolBars lost their layout at width %d\n", Widths[I]);
        }
    };

    for (auto _ : State) {
        CheckScenes();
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
        BenchSupport::PrintGoal("dock panel / QToolBar set (medians)", Ratio, 2);
        State.counters["PanelPerQt"] = Ratio;
    }
}
BENCHMARK(BM_DockPanelAgainstQToolBars)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
