// A page switch on the styled page control against a QTabWidget: seven pages with captions, each
// switch goes to the next page and lets the event loop paint. Goal: a switch costs at most twice
// the QTabWidget's, and it repaints only what changed (the tab strip, the frame around the page
// and the new page), counted as the painted area. The two are timed in turns, after a warm-up,
// over 15 rounds of seven switches; min, median and max of each and the ratio of the medians
// are printed.
#include "BenchSupport.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyPageControl.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QLabel>
#include <QRegion>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int PageCount = 7;
constexpr int Width = 800;
constexpr int Height = 500;
const int Rounds = BenchSupport::Size(15, 3);
const char* const Captions[PageCount] = {"Pictures", "Thumbnails", "Multimedia", "Slide show",
                                         "Organizer", "Text and documents", "Distribution"};

int64_t Area(const QRegion& Region) {
    int64_t A = 0;
    for (const QRect& R : Region) A += static_cast<int64_t>(R.width()) * R.height();
    return A;
}

void BM_PageSwitchAgainstQTabWidget(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, Width + 20, Height + 20);
    auto* Pages = new TStyPageControl(Form.get());
    Pages->SetParent(Form.get());
    Pages->SetBounds(0, 0, Width, Height);
    Pages->SetActiveColor(0xF0D0B0);
    std::vector<TStyTabSheet*> Sheets;
    for (int I = 0; I < PageCount; ++I) {
        auto* Sheet = new TStyTabSheet(Form.get());
        Sheet->SetCaption(Captions[I]);
        Sheet->SetPageControl(Pages);
        Sheet->SetColor(0xE0E0E0 - 0x101010 * I);
        Sheets.push_back(Sheet);
    }
    Pages->SetActivePage(Sheets[0]);
    Form->Show();

    QTabWidget Tabs;
    Tabs.resize(Width, Height);
    for (int I = 0; I < PageCount; ++I) {
        auto* Page = new QLabel;
        Page->setAutoFillBackground(true);
        QPalette P = Page->palette();
        P.setColor(QPalette::Window, QColor(0xE0 - 0x10 * I, 0xE0 - 0x10 * I, 0xE0 - 0x10 * I));
        Page->setPalette(P);
        Tabs.addTab(Page, Captions[I]);
    }
    Tabs.show();
    QApplication::processEvents();

    int Ours = 0, Theirs = 0;
    int64_t Painted = 0, Switches = 0;
    auto OurSwitch = [&] {
        Ours = (Ours + 1) % PageCount;
        Pages->SetActivePage(Sheets[static_cast<size_t>(Ours)]);
        Painted += Area(GetUpdateRegion(Pages->Handle()));
        for (TStyTabSheet* S : Sheets)
            if (S->HandleAllocated() && S->Visible()) Painted += Area(GetUpdateRegion(S->Handle()));
        ++Switches;
        QApplication::processEvents();
    };
    auto TheirSwitch = [&] {
        Theirs = (Theirs + 1) % PageCount;
        Tabs.setCurrentIndex(Theirs);
        QApplication::processEvents();
    };
    auto Cycle = [](auto& Switch) {
        return [&Switch] {
            for (int I = 0; I < PageCount; ++I) Switch();
        };
    };
    for (auto _ : State) {
        for (int I = 0; I < 2; ++I) {  // warm-up
            Cycle(OurSwitch)();
            Cycle(TheirSwitch)();
        }
        Painted = Switches = 0;
        std::vector<double> OurTimes, TheirTimes;
        for (int I = 0; I < Rounds; ++I) {
            OurTimes.push_back(BenchSupport::TimeMs(Cycle(OurSwitch)) / PageCount);
            TheirTimes.push_back(BenchSupport::TimeMs(Cycle(TheirSwitch)) / PageCount);
        }
        const double Ratio =
            BenchSupport::PrintTimes("styled switch", OurTimes) / BenchSupport::PrintTimes("QTabWidget switch", TheirTimes);
        const int64_t PerSwitch = Painted / std::max<int64_t>(1, Switches);
        const int64_t Page = static_cast<int64_t>(Sheets[0]->Width()) * Sheets[0]->Height();
        const int64_t Control = static_cast<int64_t>(Width) * Height;
        std::printf("painted per switch %lld px: the new page %lld + %lld around it (control %lld)\n",
                    static_cast<long long>(PerSwitch), static_cast<long long>(Page),
                    static_cast<long long>(PerSwitch - Page), static_cast<long long>(Control));
        BenchSupport::PrintGoal("styled / QTabWidget (medians)", Ratio, 2);
        State.counters["Ratio"] = Ratio;
        State.counters["PaintedPerSwitch"] = static_cast<double>(PerSwitch);
    }
}
BENCHMARK(BM_PageSwitchAgainstQTabWidget)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
