// Program entry. The window runs on Qt's X11 platform (xcb), also under XWayland, because
// floating windows are placed at screen coordinates.
#include "platform/win/Themes.h"
#include "program/FirstPaintExit.h"
#include "program/LaterStarts.h"
#include "program/Lumivex.h"
#include "program/ProgramEnd.h"
#include "program/StartHeap.h"
#include "program/StartWarmUp.h"
#include "rtl/SessionBus.h"

#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

bool DisplayAvailable() {
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    if (Platform && *Platform) return true;  // the caller chose a platform (offscreen, xcb, ...)
    const char* Display = std::getenv("DISPLAY");
    return Display && *Display;
}

// A program started with a standard stream closed would hand that number to the first file or
// event it opens, and a library that writes to or closes "its" standard stream (the media
// player's video output closes 0 when it fails to start) would then hit ours: keep 0-2 taken.
void KeepStandardStreamsTaken() {
    for (int Fd = 0; Fd <= 2; ++Fd)
        if (fcntl(Fd, F_GETFD) == -1) {
            const int Null = open("/dev/null", O_RDWR);
            if (Null >= 0 && Null != Fd) {
                dup2(Null, Fd);
                close(Null);
            }
        }
}

// What the start's windows and controls take of the heap, with room to spare.
constexpr std::size_t StartHeapBytes = 8u << 20;

}  // namespace

int main(int argc, char* argv[]) {
    ReserveStartHeap(StartHeapBytes);
    KeepStandardStreamsTaken();
    // Before any thread reads the environment.
    KeepSessionBusUnlaunched();
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "Lumivex needs a graphical display, and none is available (DISPLAY is not set).\n"
                     "To run it without one, start it under a virtual X server:\n"
                     "  xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    const std::vector<std::string> Arguments(argv + 1, argv + argc);
    // A program already running with this user folder takes the command line: two programs on
    // one folder would each write their own view of the shared lists at their end.
    const TStartClaim::TOutcome Claim = ClaimThisStart(Arguments);
    if (Claim == TStartClaim::HandedOver) return 0;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "xcb", 1);

    std::optional<TStartWarmUp> WarmUp(std::in_place);
    QApplication App(argc, argv);
    if (!RunsTheProgram(Claim)) {
        QApplication::setApplicationName("Lumivex");
        TellWhyThisStartEnds(Claim);
        return 1;
    }
    WarmUp->ApplicationMade();
    QApplication::setApplicationName("Lumivex");
    // The desktop program draws with visual styles; the tests keep the classic look.
    SetThemeActive(true);
    ExitAfterFirstPaintWhenAsked();
    WarmUp->WaitForFonts();
    StartProgram(Arguments);
    EndProgramWhenTerminated();
    ListenForLaterStarts();
    RunProgram();
    // The start's thread ended long ago: it is joined before the process ends at once.
    WarmUp.reset();
    EndProcessNow();
    return 0;
}
