// Saving and loading a dock layout of 12 toolbars (3 rows of 4, 6 controls each) in an INI store,
// against writing and reading the same entries (the counts, and name, row, bounds and visibility
// of each toolbar) with TIniFile directly. One step saves the layout and loads it back; the
// plain side writes its file and reads every entry from a new TIniFile. The two are timed in
// turns, after a warm-up, over 11 rounds; min, median and max of a step on each side and the
// ratio of the medians (goal: at most 2) are printed.
#include "BenchSupport.h"

#include "rtl/IniFiles.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarControl.h"
#include "ui/Forms.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int RowCount = 3;
constexpr int ToolBarsPerRow = 4;
constexpr int ControlsPerToolBar = 6;
const int Steps = BenchSupport::Size(40, 4);
const int Rounds = BenchSupport::Size(11, 3);
const char* const Fields[] = {".Row", ".Left", ".Top", ".Width", ".Height", ".Visible"};

void BM_DockLayoutAgainstIniFile(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    char Template[] = "/tmp/lumivex-bench-layout-XXXXXX";
    const std::filesystem::path Dir = mkdtemp(Template);
    const std::string LayoutFile = (Dir / "layout.ini").string();
    const std::string PlainFile = (Dir / "plain.ini").string();

    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 820, 200);
    auto* Panel = new TStyDockPanel(Form.get());
    std::vector<std::string> Names;
    Form->BeginLoading();
    Panel->SetParent(Form.get());
    Panel->SetBounds(0, 0, 800, 90);
    for (int R = 0; R < RowCount; ++R) {
        for (int T = 0; T < ToolBarsPerRow; ++T) {
            auto* Bar = new TStyToolBar(Form.get());
            Bar->SetName("StyToolBar" + std::to_string(Names.size() + 1));
            Names.push_back(Bar->Name());
            Bar->SetParent(Panel);
            Bar->SetBounds(3 + T * 150, 1 + R * 27, 83, 26);
            for (int C = 0; C < ControlsPerToolBar; ++C) {
                auto* S = new TStyToolBarSeparator(Form.get());
                S->SetBounds(1 + C * 10, 2, 10, 22);
                S->SetParent(Bar);
            }
        }
    }
    Form->EndLoading();
    TPersistence* Store = Panel->Persistence();
    Store->SetLocation(plIniFile);
    Store->SetKey(LayoutFile);
    Store->SetSection("Dock");
    Store->SetEnabled(true);

    auto StepLayout = [&] {
        Panel->SaveLayout();
        Panel->LoadLayout();
    };
    long Sum = 0;  // keeps the reads
    auto StepPlain = [&] {
        {
            TIniFile Ini(PlainFile);
            Ini.WriteInteger("Dock", "ToolBarCount", static_cast<int>(Names.size()));
            Ini.WriteInteger("Dock", "RowCount", RowCount);
            for (size_t I = 0; I < Names.size(); ++I) {
                Ini.WriteString("Dock", "Name" + std::to_string(I + 1), Names[I]);
                for (const char* F : Fields) Ini.WriteInteger("Dock", Names[I] + F, static_cast<int>(I));
            }
            Ini.UpdateFile();
        }
        TIniFile Ini(PlainFile);
        const int Count = Ini.ReadInteger("Dock", "ToolBarCount", 0);
        Sum += Ini.ReadInteger("Dock", "RowCount", 0);
        for (int I = 1; I <= Count; ++I) {
            const std::string N = Ini.ReadString("Dock", "Name" + std::to_string(I), "");
            for (const char* F : Fields) Sum += Ini.ReadInteger("Dock", N + F, 0);
        }
    };
    auto RunLayout = [&] {
        for (int I = 0; I < Steps; ++I) StepLayout();
    };
    auto RunPlain = [&] {
        for (int I = 0; I < Steps; ++I) StepPlain();
    };

    for (auto _ : State) {
        RunLayout();  // warm-up
        RunPlain();
        std::vector<double> LayoutTimes, PlainTimes;
        for (int R = 0; R < Rounds; ++R) {
            LayoutTimes.push_back(BenchSupport::TimeMs(RunLayout) / Steps);
            PlainTimes.push_back(BenchSupport::TimeMs(RunPlain) / Steps);
        }
        std::printf("times per save and load:\n");
        const double Ratio =
            BenchSupport::PrintTimes("dock layout", LayoutTimes) / BenchSupport::PrintTimes("TIniFile", PlainTimes);
        BenchSupport::PrintGoal("dock layout / TIniFile (medians)", Ratio, 2);
        State.counters["LayoutPerIni"] = Ratio;
        benchmark::DoNotOptimize(Sum);
    }
    Store->SetEnabled(false);
    Form.reset();
    std::filesystem::remove_all(Dir);
}
BENCHMARK(BM_DockLayoutAgainstIniFile)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
