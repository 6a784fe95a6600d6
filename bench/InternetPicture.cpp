// A large picture (an 8000 x 6000 photo-like JPEG at quality 100, about 12 MB; 400 x 300 in the quick
// mode) from a local HTTP server (Python's http.server on 127.0.0.1) to the picture shown, against
// `curl -s -o FILE` followed by `vipsheader FILE` (goal at most 1.3 x).
//   - Lumivex: an image control is given the address (SetBitmapDataPath, as the internet window
//     does for the main window's picture); timed until the download ended and the picture is in
//     the control.
//   - curl + vipsheader: the file downloaded, then its header read.
// After a warm-up of each side they run in turn 9 times (once in the quick mode); min / median /
// max and the ratio of the medians are printed.
#include "BenchSupport.h"
#include "PhotoFolder.h"

#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixFileFormats.h"

#include <QCoreApplication>
#include <QTcpServer>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int Repetitions = BenchSupport::Size(9, 1);

// Python's file server on Folder, on a free port of 127.0.0.1, for as long as it lives.
class TFileServer {
public:
    explicit TFileServer(const fs::path& Folder) {
        QTcpServer Probe;
        Probe.listen(QHostAddress::LocalHost, 0);
        Port = Probe.serverPort();
        Probe.close();
        const pid_t Parent = getpid();
        FPid = fork();
        if (FPid == 0) {
            // The server ends with this process however it ends, not only through the destructor.
            if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != Parent) _exit(127);
            // Its request log would mix with the figures, and the pipe of our output must end with us.
            (void)!freopen("/dev/null", "w", stderr);
            (void)!freopen("/dev/null", "w", stdout);
            const std::string P = std::to_string(Port), D = Folder.string();
            execlp("python3", "python3", "-m", "http.server", "--bind", "127.0.0.1", "--directory", D.c_str(),
                   P.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~TFileServer() {
        if (FPid > 0) {
            kill(FPid, SIGTERM);
            waitpid(FPid, nullptr, 0);
        }
    }
    std::string Url(const std::string& Name) const {
        return "http://127.0.0.1:" + std::to_string(Port) + "/" + Name;
    }
    // Waits until the server answers.
    bool Ready() const {
        for (int I = 0; I < 100; ++I) {
            if (BenchSupport::RunCommand({"curl", "-s", "-o", "/dev/null", "-f", Url("")})) return true;
            usleep(50000);
        }
        return false;
    }
    quint16 Port = 0;

private:
    pid_t FPid = -1;
};

void BM_InternetPicture(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    const fs::path Dir = fs::temp_directory_path() / ("netpicture-" + std::to_string(getpid()));
    fs::create_directories(Dir);
    TBitmapHandleRecord B;
    Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, BenchSupport::Size(6000, 400),
                     BenchSupport::Size(4000, 300), 24, ORDER_BGR, nullptr, 0, nullptr, 0);
    BenchSupport::PaintPhotoLike(B);
    Pix_SaveBitmap((Dir / "big.jpg").string(), &B, FILE_JPEG, 24, 0, nullptr);
    Pix_FreeBitmap(&B);
    std::printf("picture of %.2f MB\n", fs::file_size(Dir / "big.jpg") / 1e6);
    const TFileServer Server(Dir);
    if (!Server.Ready()) State.SkipWithError("the file server did not start");
    const std::string Url = Server.Url("big.jpg");
    const std::string Copy = (Dir / "copy.jpg").string();
    TPixImage Image(nullptr);
    // Why our side failed; empty while it works. A failure ends the benchmark through its normal end.
    std::string Failure;
    const auto Ours = [&] {
        bool Closed = false;
        Image.OnBitmapDataPathClosed = [&](TObject*) { Closed = true; };
        try {
            Image.SetBitmapDataPath(Url);
        } catch (const std::exception& E) {
            Failure = std::string("the download did not start: ") + E.what();
            return;
        }
        while (!Closed)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        if (!Image.Bitmap()) Failure = "no picture arrived (error " + std::to_string(Image.LastError()) + ")";
    };
    const auto Theirs = [&] {
        if (!BenchSupport::RunCommand({"curl", "-s", "-o", Copy, Url}) ||
            !BenchSupport::RunCommand({"vipsheader", Copy}))
            Failure = "curl or vipsheader failed";
        fs::remove(Copy);
    };
    for (auto _ : State) {
        if (State.error_occurred()) break;
        BenchSupport::TimeMs(Ours);
        BenchSupport::TimeMs(Theirs);
        std::vector<double> O, R;
        for (int I = 0; I < Repetitions && Failure.empty(); ++I) {
            O.push_back(BenchSupport::TimeMs(Ours));
            R.push_back(BenchSupport::TimeMs(Theirs));
        }
        if (!Failure.empty()) {
            State.SkipWithError(Failure.c_str());
            break;
        }
        const double OursMedian = BenchSupport::PrintTimes("address to picture", O);
        const double RefMedian = BenchSupport::PrintTimes("curl -o + vipsheader", R);
        BenchSupport::PrintGoal("address to picture / curl + vipsheader", OursMedian / RefMedian, 1.3);
        State.counters["ratio"] = OursMedian / RefMedian;
    }
    fs::remove_all(Dir);
}
BENCHMARK(BM_InternetPicture)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
