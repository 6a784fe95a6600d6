// Opening a picture on a real display, as the user sees it: a 24-megapixel JPEG (6000 x 4000,
// photo-like, default quality) from the double click on its name in the file list to the first
// picture on the X server, against `djpeg` decoding the same file (goal: at most 0.5 x).
//
//   - Lumivex: the release program runs under its own Xvfb (1600 x 1000) with openbox, its window
//     at its first size, with a user's folder of its own whose start folder holds two such pictures, one
//     tinted red and one tinted blue. Each run double-clicks (XTest) the name of the picture not
//     shown, and the clock runs from just before the second click until the window on the X server shows
//     that picture: lines across the screen, read back with XGetImage every few milliseconds,
//     hold at least 80 % as many pixels of the new tint as they held of the old one. Whatever
//     shows the picture first counts (the program shows big pictures reduced first).
//   - djpeg: the process started on the same file, decoding it at full size to /dev/null, until
//     it has ended.
// After a warm-up of each side they run in turn 9 times, and min / median / max of both and the
// ratio of the medians are printed. The quick mode opens 600 x 400 pictures once. Without Xvfb,
// openbox, xdotool or the built program the benchmark says so and skips.
//
// The names' places in the file list are fixed by the main window's layout at its first size (the
// list in report view, sorted by name): FileRowX and FileRowY below; a change of that layout must
// move them (the benchmark then fails: the picture does not appear).
#include "BenchSupport.h"
#include "PhotoFolder.h"

#include "app/Defaults.h"
#include "app/Globals.h"
#include "app/SettingsFiles.h"
#include "platform/pix/PixFile.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A display number no X server holds (no lock file and no socket), from one of this process's own
// on: another server on the number taken would be the one the program showed its window on.
int FreeDisplayNumber() {
    for (int Tried = 0; Tried < 900; ++Tried) {
        const int N = 90 + (getpid() + Tried) % 900;
        const std::string Lock = "/tmp/.X" + std::to_string(N) + "-lock";
        const std::string Socket = "/tmp/.X11-unix/X" + std::to_string(N);
        if (!std::filesystem::exists(Lock) && !std::filesystem::exists(Socket)) return N;
    }
    throw std::runtime_error("every display from :90 to :989 is taken");
}

const int32_t Width = BenchSupport::Size(6000, 600);
const int32_t Height = BenchSupport::Size(4000, 400);
const int Repetitions = BenchSupport::Size(9, 1);
const int ScreenWidth = 1600, ScreenHeight = 1000;
// The first and second name of the file list, from the top-left corner of the window's client
// area at its first size.
const int FileRowX = 50;
const int FileRowY[2] = {253, 272};

// A started process, ended (SIGTERM) and waited for with the object.
struct TProcess {
    pid_t Pid = -1;
    TProcess(const std::vector<std::string>& Args,
             const std::vector<std::pair<std::string, std::string>>& Env) {
        Pid = fork();
        if (Pid == 0) {
            for (const auto& [Name, Value] : Env)
                setenv(Name.c_str(), Value.c_str(), 1);
            std::vector<char*> Argv;
            for (const std::string& A : Args)
                Argv.push_back(const_cast<char*>(A.c_str()));
            Argv.push_back(nullptr);
            execvp(Argv[0], Argv.data());
            _exit(127);
        }
    }
    ~TProcess() {
        if (Pid <= 0) return;
        kill(Pid, SIGTERM);
        waitpid(Pid, nullptr, 0);
    }
};

// A photo-like picture in one tint: blue (Blue) or red, every pixel's tint well above the others.
void WriteTinted(const std::string& Name, bool Blue) {
    TBitmapHandleRecord B;
    Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, 0, nullptr, 0);
    BenchSupport::PaintPhotoLike(B);
    for (int32_t Y = 0; Y < Height; ++Y) {
        uint8_t* P = PixBitmapRow(B, Y);
        for (int32_t X = 0; X < Width; ++X, P += 3) {
            const int V = (P[0] + P[1] + P[2]) / 3;
            const uint8_t Strong = static_cast<uint8_t>(128 + V / 2), Weak = static_cast<uint8_t>(V / 4);
            P[0] = Blue ? Strong : Weak;
            P[1] = Weak;
            P[2] = Blue ? Weak : Strong;
        }
    }
    if (Pix_SaveBitmap(Name, &B, FILE_JPEG, 24, -1, nullptr) != PIX_SUCCESS)
        throw std::runtime_error("cannot write " + Name);
    Pix_FreeBitmap(&B);
}

// The pixels of the tint on lines across the screen.
int CountTint(Display* D, bool Blue) {
    const Window Root = DefaultRootWindow(D);
    int Count = 0;
    auto Strip = [&](int X, int Y, int W, int H) {
        XImage* I = XGetImage(D, Root, X, Y, W, H, AllPlanes, ZPixmap);
        if (!I) return;
        for (int J = 0; J < H; ++J)
            for (int K = 0; K < W; ++K) {
                const unsigned long P = XGetPixel(I, K, J);
                const int R = (P >> 16) & 0xFF, G = (P >> 8) & 0xFF, Bl = P & 0xFF;
                if (Blue ? (Bl > R + 60 && Bl > G + 60) : (R > Bl + 60 && R > G + 60)) ++Count;
            }
        XDestroyImage(I);
    };
    for (int Y : {ScreenHeight / 4, ScreenHeight / 2, ScreenHeight * 3 / 4})
        Strip(0, Y, ScreenWidth, 1);
    for (int X : {ScreenWidth / 3, ScreenWidth * 2 / 3})
        Strip(X, 0, 1, ScreenHeight);
    return Count;
}

// Moves the pointer to (X, Y) of the window Target (its number as xdotool prints it), on this
// process's connection: the clicks that follow on it are sure to come after the move.
void MovePointer(Display* D, const std::string& Target, int X, int Y) {
    XWarpPointer(D, None, static_cast<Window>(std::stoul(Target)), 0, 0, 0, 0, X, Y);
    XSync(D, False);
}

// An X error of a request of ours (a window gone the moment it was used): the run goes on, and a
// click that missed shows as a picture that does not appear. Xlib's default handler would end
// the benchmark without a word of where it stood.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// A double click of the first mouse button where the pointer is, sent to the X server from this
// process through the XTest extension (loaded when it is there): starting a program for a click
// would time that program's start, and on a loaded machine could part the two clicks by more than
// a double click's time. Starts the clock (Start) just before the second click. Without the
// extension xdotool clicks.
void DoubleClick(Display* D, std::chrono::steady_clock::time_point& Start) {
    using TFakeButton = int (*)(Display*, unsigned, int, unsigned long);
    static const auto FakeButton = [] {
        void* Library = dlopen("libXtst.so.6", RTLD_NOW);
        return Library ? reinterpret_cast<TFakeButton>(dlsym(Library, "XTestFakeButtonEvent")) : nullptr;
    }();
    if (!FakeButton) {
        const std::string Env = std::string("DISPLAY=") + DisplayString(D);
        BenchSupport::RunCommand({"xdotool", "click", "1"}, nullptr, {Env});
        Start = std::chrono::steady_clock::now();
        BenchSupport::RunCommand({"xdotool", "click", "1"}, nullptr, {Env});
        return;
    }
    FakeButton(D, 1, True, CurrentTime);
    FakeButton(D, 1, False, CurrentTime);
    XFlush(D);
    Start = std::chrono::steady_clock::now();
    FakeButton(D, 1, True, CurrentTime);
    FakeButton(D, 1, False, CurrentTime);
    XFlush(D);
}

// Whether a window manager has announced itself on the root window (its check window).
bool ManagerRunning(Display* D) {
    const Atom Check = XInternAtom(D, "_NET_SUPPORTING_WM_CHECK", False);
    Atom Type = None;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    const bool Found = XGetWindowProperty(D, DefaultRootWindow(D), Check, 0, 1, False, XA_WINDOW, &Type, &Format,
                                          &Count, &After, &Data) == Success &&
                       Type == XA_WINDOW && Count == 1;
    if (Data) XFree(Data);
    return Found;
}

// Polls until Done, at most Seconds.
bool PollUntil(const std::function<bool()>& Done, int Seconds) {
    const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > End) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void BM_OpenPictureOnDisplayAgainstDjpeg(benchmark::State& State) {
    const fs::path Build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const std::string Program = (Build / "lumivex").string();
    for (const char* Needed : {"Xvfb", "openbox", "xdotool"})
        if (!BenchSupport::HaveProgram(Needed)) {
            std::printf("%s is not installed: the benchmark is skipped\n", Needed);
            State.SkipWithError("no X server to measure on");
            return;
        }
    if (!fs::exists(Program)) {
        State.SkipWithError(("the program is not built: " + Program).c_str());
        return;
    }
    char Template[] = "/tmp/lumivex-display-XXXXXX";
    const fs::path Home = mkdtemp(Template);
    const fs::path Folder = Home / "Pictures";
    fs::create_directory(Folder);
    const std::string Files[2] = {(Folder / "a-red.jpg").string(), (Folder / "b-blue.jpg").string()};
    WriteTinted(Files[0], false);
    WriteTinted(Files[1], true);
    {
        TGlobals G;
        SetDefaultColors(G);
        SetDefaultOptions(G);
        TMainFormSettings Form;
        Form.StartFolder = Folder.string();
        MakePath((Home / "Options.INI").string(), Form, G);
    }
    const bool Compare = BenchSupport::HaveProgram("djpeg");
    if (!Compare) std::printf("djpeg is not installed: the comparison is skipped\n");
    try {
        const std::string Name = ":" + std::to_string(FreeDisplayNumber());
        TProcess Server({"Xvfb", Name, "-screen", "0",
                         std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24",
                         "-nolisten", "tcp"},
                        {});
        // The limits below only stop a run that can no longer succeed: on a loaded machine (the test
        // command runs every benchmark side by side, beside other work) each step may take a while.
        Display* D = nullptr;
        PollUntil([&] { return (D = XOpenDisplay(Name.c_str())) != nullptr; }, 60);
        if (!D) throw std::runtime_error("Xvfb did not start");
        XSetErrorHandler(IgnoreXError);
        const std::vector<std::pair<std::string, std::string>> Env = {{"DISPLAY", Name}};
        TProcess Manager({"openbox"}, Env);
        // A window mapped while openbox is still starting is never managed and stays unmapped (seen
        // in most runs on a fast machine): as in a user's session, the manager runs before the program.
        if (!PollUntil([&] { return ManagerRunning(D); }, 60)) throw std::runtime_error("openbox did not start");
        TProcess Viewer({Program},
                        {{"DISPLAY", Name}, {"QT_QPA_PLATFORM", "xcb"}, {"LUMIVEX_HOME", Home.string()}});
        // The main window: the program's shown window whose title names the program and its version
        // ("Lumivex 3.0"). The loading window shown before it has only the application's name for a
        // title ("Lumivex"), and on a loaded machine it stays for seconds; taken for the main window,
        // it was gone by the time of the clicks. The main window is looked for again before each
        // double click, so that the click goes to the window the program shows then.
        std::string Window, Ended;
        const auto FindMainWindow = [&] {
            int WaitStatus = 0;
            if (Viewer.Pid > 0 && waitpid(Viewer.Pid, &WaitStatus, WNOHANG) == Viewer.Pid) {
                Viewer.Pid = -1;
                Ended = "the program ended (" +
                        (WIFEXITED(WaitStatus) ? "exit status " + std::to_string(WEXITSTATUS(WaitStatus))
                                           : "signal " + std::to_string(WTERMSIG(WaitStatus))) +
                        "); its output is above";
            }
            if (!Ended.empty()) throw std::runtime_error(Ended);
            BenchSupport::RunCommand({"xdotool", "search", "--onlyvisible", "--limit", "1", "--pid",
                                      std::to_string(Viewer.Pid), "--name", "^Lumivex "},
                                     &Window, {"DISPLAY=" + Name});
            if (Window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return !Window.empty();
        };
        if (!PollUntil(FindMainWindow, 300))
            throw std::runtime_error("the program's main window (titled \"Lumivex <version>\") did not appear");
        BenchSupport::RunCommand({"xdotool", "windowmove", "--sync", Window, "0", "0"}, nullptr,
                                 {"DISPLAY=" + Name});
        int Shown = -1;
        // Milliseconds from the double click on picture Index's name to its tint on the screen,
        // waited for at most Seconds.
        auto Open = [&](int Index, int Seconds) {
            const int Before = CountTint(D, Index == 0); // the other picture's tint
            const std::string Env = "DISPLAY=" + Name;
            if (!PollUntil(FindMainWindow, 60)) throw std::runtime_error("the program's main window is gone");
            MovePointer(D, Window, FileRowX, FileRowY[Index]);
            std::chrono::steady_clock::time_point Start;
            DoubleClick(D, Start);
            if (!PollUntil([&] { return CountTint(D, Index == 1) * 10 >= std::max(Before, 100) * 8; }, Seconds))
                throw std::runtime_error("the picture did not appear on the screen");
            Shown = Index;
            return BenchSupport::MsSince(Start);
        };
        // The window may show before its file list holds the folder's names (on a loaded machine):
        // the first picture is asked for again until it appears.
        for (int Try = 1;; ++Try) {
            try {
                Open(0, 10);
                break;
            } catch (const std::runtime_error&) {
                if (Try == 12 || !Ended.empty()) throw;
            }
        }
        auto Djpeg = [&](int Index) {
            return BenchSupport::TimeMs([&] {
                BenchSupport::RunCommand({"djpeg", "-outfile", "/dev/null", Files[Index]});
            });
        };
        for (auto _ : State) {
            Open(1, 60);
            if (Compare) Djpeg(0);
            std::vector<double> Ours, Theirs;
            for (int I = 0; I < Repetitions; ++I) {
                const int Next = 1 - Shown;
                Ours.push_back(Open(Next, 60));
                if (Compare) Theirs.push_back(Djpeg(Next));
            }
            std::printf("a %d x %d JPEG from the double click in the file list to its first picture on the X "
                        "server:\n",
                        Width, Height);
            const double Median = BenchSupport::PrintTimes("Lumivex first picture", Ours);
            if (!Compare) continue;
            const double Ratio = Median / BenchSupport::PrintTimes("djpeg", Theirs);
            BenchSupport::PrintGoal("first picture / djpeg (medians)", Ratio, 0.5);
            State.counters["FirstPicturePerDjpeg"] = Ratio;
        }
        XCloseDisplay(D);
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
    fs::remove_all(Home);
}
BENCHMARK(BM_OpenPictureOnDisplayAgainstDjpeg)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
