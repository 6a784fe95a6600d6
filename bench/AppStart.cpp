// Start benchmark: from starting the program to its first painted main window, as whole
// processes, against a Qt program that shows a QMainWindow holding as many widgets as the
// program made. Each side writes a line on its standard output once its main window has painted;
// the clock runs from the fork to that line, so what a process does after it (closing its windows,
// writing its settings, unloading) is not counted on either side. The program (which finds its Bmps
// and Help beside itself) starts with a user's folder of its own (LUMIVEX_HOME) whose Options.INI names a
// start folder of 1 000 files, so the splash and main windows are made, the settings are read and
// the folder tree and file list are filled (the other forms are made after the first paint, as in
// every start); LUMIVEX_BENCH_FIRST_PAINT makes it end after its first paint. One
// warm-up round, then 9 rounds (3 and 50 files in the quick mode) with the two sides interleaved;
// min, median and max of each, the ratio of the medians (goal: at most 1.5) and each side's peak
// resident memory are printed.
#include "BenchSupport.h"

#include "app/Defaults.h"
#include "app/FirstPaint.h"
#include "app/Globals.h"
#include "app/SettingsFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const QtSideOption = "--qt-main-window";

struct TRun {
    double Ms = 0;  // from the fork to the first line written
    long PeakKb = 0;
    std::string Output;
};

// Runs Program with Arguments and the extra environment, to its end; its standard output is
// kept, and the time from the fork to its first whole line is taken.
TRun RunProcess(const std::string& Program, const std::vector<std::string>& Arguments,
                const std::vector<std::pair<std::string, std::string>>& Environment) {
    int Pipe[2];
    if (pipe(Pipe) != 0) throw std::runtime_error("pipe failed");
    TRun Run;
    rusage Usage{};
    int Status = 0;
    const auto Start = std::chrono::steady_clock::now();
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(Pipe[1], STDOUT_FILENO);
        close(Pipe[0]);
        close(Pipe[1]);
        for (const auto& [Name, Value] : Environment) setenv(Name.c_str(), Value.c_str(), 1);
        std::vector<char*> Argv{const_cast<char*>(Program.c_str())};
        for (const std::string& A : Arguments) Argv.push_back(const_cast<char*>(A.c_str()));
        Argv.push_back(nullptr);
        execv(Program.c_str(), Argv.data());
        _exit(127);
    }
    close(Pipe[1]);
    char Buffer[256];
    bool LineSeen = false;
    for (ssize_t N; (N = read(Pipe[0], Buffer, sizeof Buffer)) > 0;) {
        Run.Output.append(Buffer, N);
        if (!LineSeen && Run.Output.find('\n') != std::string::npos) {
            LineSeen = true;
            const auto Elapsed = std::chrono::steady_clock::now() - Start;
            Run.Ms = std::chrono::duration<double, std::milli>(Elapsed).count();
        }
    }
    close(Pipe[0]);
    wait4(Child, &Status, 0, &Usage);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        throw std::runtime_error(Program + " did not end cleanly (status " + std::to_string(Status) + ")");
    if (!LineSeen) throw std::runtime_error(Program + " ended without reporting its first paint");
    Run.PeakKb = Usage.ru_maxrss;
    return Run;
}

// A user's folder: a folder of Files files, and Options.INI naming it as the start folder.
fs::path MakeUserFolder(int Files) {
    char Template[] = "/tmp/lumivex-start-XXXXXX";
    const fs::path Home = mkdtemp(Template);
    const fs::path Folder = Home / "Files";
    fs::create_directory(Folder);
    for (int I = 0; I < Files; ++I) {
        char Name[32];
        std::snprintf(Name, sizeof Name, "Picture %04d.jpg", I);
        std::ofstream(Folder / Name) << "x";
    }
    TGlobals G;
    SetDefaultColors(G);
    SetDefaultOptions(G);
    TMainFormSettings Form;
    Form.StartFolder = Folder.string();
    MakePath((Home / "Options.INI").string(), Form, G);
    return Home;
}

void BM_StartAgainstQtMainWindow(benchmark::State& State) {
    const fs::path Self = fs::read_symlink("/proc/self/exe");
    const fs::path Build = Self.parent_path().parent_path();
    const std::string Program = (Build / "lumivex").string();
    if (!fs::exists(Program)) {
        State.SkipWithError(("the program is not built: " + Program).c_str());
        return;
    }
    const int Rounds = BenchSupport::Size(9, 3);
    const fs::path Home = MakeUserFolder(BenchSupport::Size(1000, 50));
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    const std::pair<std::string, std::string> PlatformVar{"QT_QPA_PLATFORM", Platform ? Platform : "offscreen"};
    const std::vector<std::pair<std::string, std::string>> ProgramEnv = {
        {"LUMIVEX_HOME", Home.string()}, {"LUMIVEX_BENCH_FIRST_PAINT", "1"}, PlatformVar};

    // A start that fails (its error is on the standard error) is reported and run once more, so
    // that one failure does not hide the timings; a second failure ends the benchmark.
    auto RunProgram = [&] {
        try {
            return RunProcess(Program, {}, ProgramEnv);
        } catch (const std::exception& E) {
            std::fprintf(stderr, "start run failed, repeated: %s\n", E.what());
            return RunProcess(Program, {}, ProgramEnv);
        }
    };
    for (auto _ : State) {
        // The warm-up also tells how many widgets the program makes.
        const TRun First = RunProgram();
        long Widgets = 0;
        std::sscanf(First.Output.c_str(), "widgets %ld", &Widgets);
        const std::vector<std::string> QtArgs = {QtSideOption, std::to_string(Widgets)};
        RunProcess(Self.string(), QtArgs, {PlatformVar});
        std::vector<double> ProgramTimes, QtTimes;
        std::vector<long> ProgramKb, QtKb;
        for (int R = 0; R < Rounds; ++R) {
            const TRun P = RunProgram();
            const TRun Q = RunProcess(Self.string(), QtArgs, {PlatformVar});
            ProgramTimes.push_back(P.Ms);
            QtTimes.push_back(Q.Ms);
            ProgramKb.push_back(P.PeakKb);
            QtKb.push_back(Q.PeakKb);
        }
        std::printf("start to the first painted main window, %ld widgets, %s platform:\n", Widgets,
                    PlatformVar.second.c_str());
        const double Ratio = BenchSupport::PrintTimes("Lumivex", ProgramTimes) /
                             BenchSupport::PrintTimes("QMainWindow", QtTimes);
        BenchSupport::PrintGoal("Lumivex / QMainWindow (medians)", Ratio, 1.5);
        std::sort(ProgramKb.begin(), ProgramKb.end());
        std::sort(QtKb.begin(), QtKb.end());
        std::printf("peak resident memory (median): Lumivex %.1f MB, QMainWindow %.1f MB\n",
                    ProgramKb[ProgramKb.size() / 2] / 1024.0, QtKb[QtKb.size() / 2] / 1024.0);
        State.counters["LumivexPerQt"] = Ratio;
    }
    fs::remove_all(Home);
}
BENCHMARK(BM_StartAgainstQtMainWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

// The other side: a QMainWindow of the program's size holding Widgets widgets (labels, buttons,
// edits, combo boxes and check boxes in rows); like the program, it writes a line once it has
// painted, then ends.
int RunQtMainWindow(int argc, char** argv, long Widgets) {
    QApplication App(argc, argv);
    QMainWindow Window;
    auto* Central = new QWidget;
    Window.setCentralWidget(Central);
    // The window and its central widget count among the widgets.
    for (long I = 2; I < Widgets; ++I) {
        QWidget* W = nullptr;
        switch (I % 5) {
            case 0: W = new QLabel(QStringLiteral("Label"), Central); break;
            case 1: W = new QPushButton(QStringLiteral("Button"), Central); break;
            case 2: W = new QLineEdit(Central); break;
            case 3: W = new QComboBox(Central); break;
            default: W = new QCheckBox(QStringLiteral("Check"), Central); break;
        }
        W->setGeometry(static_cast<int>(I % 10) * 70, static_cast<int>(I / 10 % 25) * 22, 68, 20);
    }
    Window.resize(711, 561);
    AfterFirstPaint([&Window](const QWidget* W) { return W == &Window; },
        [] {
            std::printf("painted\n");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    Window.show();
    return App.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], QtSideOption) == 0) return RunQtMainWindow(argc, argv, std::atol(argv[2]));
    return BenchSupport::RunBenchmarks(argc, argv);
}
