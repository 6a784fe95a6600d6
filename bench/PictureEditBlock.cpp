// How long the window cannot repaint while a large picture is edited, undone and saved: a
// 24-megapixel photo-like JPEG (6000 x 4000) opened in the main window (TLumivex1, shown at
// 1280 x 900, a scratch folder as its Temp) from its file list, then taken as a JPEG and as a PNG
// picture (its undo steps and its file in that format). One run inverts the picture and commits
// the change (its undo step is written), undoes it, then inverts, commits and saves it over its
// file. A timer ticks every 5 ms throughout; the longest
// time between its ticks while a command runs is how long the GUI thread was blocked by it.
// Beside each, the same work on the GUI thread as the program did it before the undo steps, the
// undo's read and the saves went to other threads (the step written, the step read, the file
// written), in turn with it, after a round of warm-up whose figures are dropped; the ratio of the
// medians (before / now) is printed too. The quick mode runs a 600 x 400 picture once.
#include "BenchSupport.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "app/LumivexM.h"
#include "app/UndoStepWriter.h"
#include "imaging/PixMain.h"

#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int32_t Width = BenchSupport::Size(6000, 600);
const int32_t Height = BenchSupport::Size(4000, 400);
const int Repetitions = BenchSupport::Size(9, 1);

using TClock = std::chrono::steady_clock;

// The longest time in milliseconds between the ticks of a 5 ms timer while Command runs (from its
// start to its end when no tick came between).
double LongestBlockMs(const std::function<void()>& Command) {
    TClock::time_point Last = TClock::now();
    double Longest = 0;
    QTimer Ticks;
    Ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Ticks, &QTimer::timeout, [&] {
        Longest = std::max(Longest, BenchSupport::MsSince(Last));
        Last = TClock::now();
    });
    Ticks.start(5);
    Last = TClock::now();
    Command();
    return std::max(Longest, BenchSupport::MsSince(Last));
}

void BM_GuiBlockPerEdit(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Folder("pictureeditblock", 1, Width, Height);
    for (auto _ : State) try {
        BenchSupport::TMainWindow Window(Folder.Dir.string(), Folder.Out.string() + "/", Folder.Names.front());
        TLumivex1& Form = Window.Form();
        Window.DoubleClickFile(Folder.Names.front());
        if (Form.Image1->BitmapWidth() != Width) throw std::runtime_error("the picture did not open");
        // The picture's steps and saves in the format of each extension.
        for (const std::string Ext : {".jpg", ".png"}) {
            const std::string File = (Folder.Out / ("saved" + Ext)).string(),
                              Scratch = (Folder.Out / ("before" + Ext)).string();
            Form.UndoWriter->WaitUntilIdle();
            Form.SetPictureFile(File, File);
            Form.UndoBaseName = "photo" + Ext;
            std::vector<double> Commit, CommitBefore, Undo, UndoBefore, Save, SaveBefore;
            // Round -1 warms up.
            for (int I = -1; I < Repetitions; ++I) {
                const int32_t Steps = Form.UndoCount;
                Form.Image1->Invert();
                CommitBefore.push_back(BenchSupport::TimeMs([&] { Form.PictureSave(File)->Write(Scratch); }));
                Commit.push_back(LongestBlockMs([&] { Form.CommitEdit(); }));
                UndoBefore.push_back(BenchSupport::TimeMs([&] {
                    TPixImage Step(nullptr);
                    Step.Load(Scratch, 0, 1, 1);
                }));
                Undo.push_back(LongestBlockMs([&] { Form.UndoImageEdit1Click(nullptr); }));
                if (Form.UndoCount != Steps) throw std::runtime_error("the change was not undone");
                Form.Image1->Invert();
                Form.CommitEdit();
                SaveBefore.push_back(BenchSupport::TimeMs([&] { Form.PictureSave(File)->Write(Scratch); }));
                Save.push_back(LongestBlockMs([&] {
                    if (!Form.SaveModifiedPicture()) throw std::runtime_error("the picture was not saved");
                }));
                if (I < 0)
                    for (std::vector<double>* Kept : {&Commit, &CommitBefore, &Undo, &UndoBefore, &Save, &SaveBefore})
                        Kept->clear();
            }
            const std::string Kind = Ext.substr(1);
            std::printf("the longest time the window could not repaint, %d x %d, %s steps and file:\n", Width, Height,
                        Kind.c_str());
            const auto Print = [&](const std::string& What, const char* Now, const std::vector<double>& NowTimes,
                                   const char* Before, const std::vector<double>& BeforeTimes) {
                const double NowMedian = BenchSupport::PrintTimes(Now, NowTimes);
                const double BeforeMedian = BenchSupport::PrintTimes(Before, BeforeTimes);
                BenchSupport::PrintGoal(Kind + " " + What + ": GUI blocked ms", NowMedian, 100);
                BenchSupport::PrintGoal(Kind + " " + What + ": before / now (medians)",
                                        NowMedian > 0 ? BeforeMedian / NowMedian : 0, 0);
            };
            Print("commit", "commit (now)", Commit, "commit (step written on the GUI thread, as before)", CommitBefore);
            Print("undo", "undo (now)", Undo, "undo (step read on the GUI thread, as before)", UndoBefore);
            Print("save", "save (now)", Save, "save (written on the GUI thread, as before)", SaveBefore);
        }
        Form.UndoWriter->WaitUntilIdle();
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_GuiBlockPerEdit)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
