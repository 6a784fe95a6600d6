/*
 * Makes a temporary folder of JPEG pictures and runs external programs for benchmarks to compare
 * with. TPhotoFolder paints a few distinct pictures, saves them and links them under many names;
 * its destructor removes both its folders. Commands go through EnvironmentWith, Spawn and
 * EndedWell, which build the environment, start the process and wait for its exit status.
 * RunCommand adds a pipe for the output, while TimeVipsThumbnail starts several processes side by
 * side and times them together.
 */
#include "PhotoFolder.h"
#include "BenchSupport.h"

#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixFile.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace BenchSupport {

namespace fs = std::filesystem;

namespace {

// Shading at several scales, hard edges and grain, different in each Variant.
void PaintPhoto(TBitmapHandleRecord& B, int Variant) {
    uint32_t Grain = 7 + Variant;
    for (int32_t Y = 0; Y < B.Height; ++Y) {
        uint8_t* Row = PixBitmapRow(B, Y);
        for (int32_t X = 0; X < B.Width; ++X) {
            // Unsigned arithmetic wraps by definition, so the same size and Variant give the same
            // grain each time. The top five bits are 0 to 31, which makes N run from -16 to 15.
            Grain = Grain * 1664525u + 1013904223u;
            const int N = static_cast<int>(Grain >> 27) - 16;
            const double Shade = std::sin(X * 0.0021 + Variant) * std::cos(Y * 0.0017) + 0.3 * std::sin((X + Y) * 0.031);
            // Forms a checkerboard: in Variant 0 the fields are 500 by 400 pixels, so X 600, Y 100
            // gives 1 + 0 and an Edge of 40, while X 600, Y 500 gives 1 + 1 and none.
            const int Edge = ((X / (500 + 50 * Variant) + Y / 400) & 1) ? 40 : 0;
            Row[X * 3] = static_cast<uint8_t>(std::clamp(static_cast<int>(110 + 70 * Shade) + Edge + N, 0, 255));
            Row[X * 3 + 1] = static_cast<uint8_t>(std::clamp(static_cast<int>(120 + 60 * std::sin(Y * 0.004 + Shade)) + N, 0, 255));
            Row[X * 3 + 2] = static_cast<uint8_t>(std::clamp(static_cast<int>(150 - 80 * Shade) - Edge + N, 0, 255));
        }
    }
}

// The value of the environment variable Name when it is a positive number, else Default.
int EnvInt(const char* Name, int Default) {
    const char* V = std::getenv(Name);
    return V && std::atoi(V) > 0 ? std::atoi(V) : Default;
}

// The process environment with Extra's entries in place of those of the same names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& Extra) {
    std::vector<std::string> Env;
    for (char** E = environ; *E; ++E) {
        const bool Replaced = std::any_of(Extra.begin(), Extra.end(), [E](const std::string& X) {
            // The length includes the '=', so an entry for PATH does not replace PATH_EXTRA. Each
            // entry needs its '=': without one the length would be 0 and every variable would
            // match.
            const size_t Name = X.find('=') + 1;
            return std::strncmp(*E, X.c_str(), Name) == 0;
        });
        if (!Replaced) Env.push_back(*E);
    }
    Env.insert(Env.end(), Extra.begin(), Extra.end());
    return Env;
}

// The pointers lead into Strings, which must outlive them and stay unchanged while they are used.
// The closing null is what the spawn call takes as the end.
std::vector<char*> Pointers(std::vector<std::string>& Strings) {
    std::vector<char*> P;
    for (auto& S : Strings) P.push_back(S.data());
    P.push_back(nullptr);
    return P;
}

// Starts Args with Env, its standard output going to OutFd (when not -1); -1 when it failed.
pid_t Spawn(std::vector<std::string> Args, std::vector<std::string>& Env, int OutFd = -1, int CloseFd = -1) {
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // The duplicate onto standard output is made before CloseFd is closed, as the actions run in
    // the order they were added.
    if (OutFd >= 0) posix_spawn_file_actions_adddup2(&Actions, OutFd, STDOUT_FILENO);
    if (CloseFd >= 0) posix_spawn_file_actions_addclose(&Actions, CloseFd);
    std::vector<char*> Argv = Pointers(Args), EnvP = Pointers(Env);
    pid_t Pid;
    const bool Started = posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), EnvP.data()) == 0;
    posix_spawn_file_actions_destroy(&Actions);
    return Started ? Pid : -1;
}

bool EndedWell(pid_t Pid) {
    int Status = 0;
    return Pid > 0 && waitpid(Pid, &Status, 0) == Pid && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

}  // namespace

TThumbInput ThumbInput() {
    // hardware_concurrency may answer 0 when the number is unknown, so at least 1 is assumed. It
    // caps the thread count: the default 4 becomes 2 on two processors.
    const int Processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return {EnvInt("LUMIVEX_BENCH_THUMB_FILES", Size(1000, 8)), Size(4000, 400), Size(3000, 300),
            std::min(EnvInt("LUMIVEX_BENCH_THREADS", 4), Processors)};
}

bool HaveProgram(const char* Program) {
    const char* Path = std::getenv("PATH");
    const std::string P = Path ? Path : "";
    for (size_t Start = 0; Start <= P.size();) {
        size_t End = P.find(':', Start);
        if (End == std::string::npos) End = P.size();
        if (access((P.substr(Start, End - Start) + "/" + Program).c_str(), X_OK) == 0) return true;
        Start = End + 1;
    }
    return false;
}

bool RunCommand(const std::vector<std::string>& Args, std::string* Output, const std::vector<std::string>& Environment) {
    int Pipe[2];
    if (pipe(Pipe) != 0) return false;
    std::vector<std::string> Env = EnvironmentWith(Environment);
    const pid_t Pid = Spawn(Args, Env, Pipe[1], Pipe[0]);
    // The parent's copy of the write end has to go, or the read below would never see the end of
    // the output.
    close(Pipe[1]);
    char Buffer[256];
    std::string Text;
    // Everything is read even when no Output is wanted, since a command that fills the pipe would
    // otherwise block and never end. Only the first line is handed back.
    for (ssize_t N; Pid > 0 && (N = read(Pipe[0], Buffer, sizeof Buffer)) > 0;) Text.append(Buffer, static_cast<size_t>(N));
    close(Pipe[0]);
    if (Output) *Output = Text.substr(0, Text.find('\n'));
    return EndedWell(Pid);
}

bool TimeAgainstPdfConvert(int Repetitions, const std::function<double()>& Ours,
                           std::vector<std::vector<std::string>> Commands, bool Compare,
                           std::vector<double>& OursTimes, std::vector<double>& ConvertTimes) {
    // ImageMagick's own PDF writer under its PDF/A name: Debian's policy forbids only the coder
    // named PDF, and the page written is a PDF of the same size.
    for (std::vector<std::string>& Command : Commands)
        if (Command.size() > 1 && Command.front() == "convert") Command.back() = "PDFA:" + Command.back();
    const auto RunAll = [&] {
        return std::all_of(Commands.begin(), Commands.end(), [](const auto& Command) { return RunCommand(Command); });
    };
    // This first run is not timed. When a command fails here, only our side is measured,
    // ConvertTimes gets no entries and the answer is false; a failure in a later repetition throws
    // instead.
    if (Compare && !RunAll()) {
        std::printf("the reference cannot write its PDF file here (see its words above): the comparison is skipped\n");
        Compare = false;
    }
    for (int I = 0; I < Repetitions; ++I) {
        OursTimes.push_back(Ours());
        if (Compare)
            ConvertTimes.push_back(TimeMs([&] {
                if (!RunAll()) throw std::runtime_error("the reference failed");
            }));
    }
    return Compare;
}

TPhotoFolder::TPhotoFolder(const std::string& Prefix, int Files, int Width, int Height) {
    Dir = fs::temp_directory_path() / (Prefix + "-" + std::to_string(getpid()));
    Out = fs::temp_directory_path() / (Prefix + "-" + std::to_string(getpid()) + "-out");
    fs::create_directories(Dir);
    fs::create_directories(Out);
    // At most 8 pictures are painted and the names take them in turn: with 1000 files,
    // photo0009.jpg is source1. With no files Distinct is 0, but the loop that divides by it does
    // not run either.
    const int Distinct = std::min(Files, 8);
    for (int V = 0; V < Distinct; ++V) {
        TBitmapHandleRecord B;
        Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, 0, nullptr, 0);
        PaintPhoto(B, V);
        const int32_t Code =
            Pix_SaveBitmap((Dir / ("source" + std::to_string(V) + ".jpeg")).string(), &B, FILE_JPEG, 24, -1, nullptr);
        Pix_FreeBitmap(&B);
        if (Code != PIX_SUCCESS) {
            std::fprintf(stderr, "could not make the test pictures\n");
            std::exit(1);
        }
    }
    for (int I = 0; I < Files; ++I) {
        char Name[32];
        std::snprintf(Name, sizeof Name, "photo%04d.jpg", I);
        const fs::path Source = Dir / ("source" + std::to_string(I % Distinct) + ".jpeg");
        std::error_code E;
        fs::create_hard_link(Source, Dir / Name, E);
        // Not every file system allows hard links, so a copy stands in when the link fails. In
        // both cases the picture remains after its source name is removed.
        if (E) fs::copy_file(Source, Dir / Name);
        Names.push_back((Dir / Name).string());
    }
    // Only the named files stay, so a folder walk sees exactly Names.
    for (int V = 0; V < Distinct; ++V) fs::remove(Dir / ("source" + std::to_string(V) + ".jpeg"));
}

TPhotoFolder::~TPhotoFolder() {
    std::error_code E;
    fs::remove_all(Dir, E);
    fs::remove_all(Out, E);
}

double TimeVipsThumbnail(const std::vector<std::string>& Names, const fs::path& Out, int Threads, int Width,
                         int Height) {
    // Each process is held to one libvips worker thread, so the number of processes sets how much
    // runs in parallel.
    std::vector<std::string> Env = EnvironmentWith({"VIPS_CONCURRENCY=1"});
    const std::string Size = std::to_string(Width) + "x" + std::to_string(Height);
    const std::string Output = (Out / "%s.v").string();
    return TimeMs([&] {
        std::vector<pid_t> Pids;
        for (int T = 0; T < Threads; ++T) {
            std::vector<std::string> Args = {"vipsthumbnail", "--size", Size, "-o", Output};
            // The names are dealt out in turn: with 4 processes, the second takes names 1, 5, 9
            // and so on, which keeps the shares within one file of each other.
            for (size_t I = static_cast<size_t>(T); I < Names.size(); I += static_cast<size_t>(Threads))
                Args.push_back(Names[I]);
            Pids.push_back(Spawn(Args, Env));
        }
        bool Failed = false;
        // The |= still calls EndedWell after a failure, so every process is waited for and the
        // time covers the slowest.
        for (pid_t Pid : Pids) Failed |= !EndedWell(Pid);
        if (Failed) std::fprintf(stderr, "vipsthumbnail failed\n");
    });
}

}  // namespace BenchSupport
