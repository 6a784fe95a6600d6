#include "program/ProgramEnd.h"

#include "app/LumivexM.h"
#include "app/TempFolder.h"
#include "app/WorkProgress.h"
#include "collections/EMailFolderRemoval.h"
#include "collections/EMailFolders.h"
#include "platform/mail/MailReader.h"
#include "program/LaterStarts.h"
#include "rtl/FileUtils.h"
#include "ui/Application.h"
#include "ui/OutsideModal.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

namespace {

// The session's end signals arrive here (the signal handler's end of a pipe).
int SessionEndWriter = -1;

void OnSessionEndSignal(int) {
    const char Byte = 1;
    // A full pipe already holds an end on its way.
    [[maybe_unused]] const ssize_t Written = ::write(SessionEndWriter, &Byte, 1);
}

// When the end began (the session's end, or the main window's close once it has closed): the
// waits of the end share EndFromALoopWait from then on.
std::optional<std::chrono::steady_clock::time_point> EndBegan;

void NoteEndBegan() {
    if (!EndBegan) EndBegan = std::chrono::steady_clock::now();
}

// What a clean exit does, then the process ends without the libraries' own shutdown and the
// freeing of what lives as long as the process: nothing of the user's is written there, and at
// the end of a large run that alone took longer than the whole end may.
[[noreturn]] void EndCleanly() {
    NoteEndBegan();
    const auto Until = *EndBegan + EndFromALoopWait;
    // The reader kept started ahead for the next client goes with the program, not after it.
    MailReader::EndSpare();
    // A save still running may end meanwhile; one that does not leaves no temporary (below).
    EndRunningWork(Until);
    // What the end cuts short of these goes at the next start.
    AwaitTempFolderRemoval(Until);
    MailFolderRemoval().Await(
        std::max(std::chrono::duration_cast<std::chrono::milliseconds>(Until - std::chrono::steady_clock::now()),
                 std::chrono::milliseconds(0)));
    EndTemporaryRecord();
    std::fflush(nullptr);
    ::_exit(0);
}

void EndSession() {
    if (Application->Terminated()) return;
    NoteEndBegan();
    if (Lumivex1 && Lumivex1->OnClose) {
        TCloseAction Action = caHide;
        Lumivex1->OnClose(Lumivex1, Action);
    }
    Application->Terminate();
    // A modal window's or a menu's loop would not give the main loop back.
    if (SomethingModalIsUp()) EndCleanly();
}

}  // namespace

void EndProcessSoon() {
    static bool Ending = false;
    if (Ending) return;
    Ending = true;
    NoteEndBegan();
    ReleaseThisStartsClaim();
    // The messages' folders go on their own thread meanwhile, whatever still holds this one.
    RemoveThisRunsMailFoldersLater();
    struct sigaction Action {};
    Action.sa_handler = [](int) { ::_exit(0); };
    ::sigaction(SIGALRM, &Action, nullptr);
    ::alarm(ProgramEndSeconds);
}

void EndProcessNow() {
    // Freeing the windows tells their workers to stop and ends the processes they started.
    Application->DestroyComponents();
    // The clipboard's content, when it is the program's, goes to the desktop's clipboard keeper
    // as the application goes: the process then ends the long way.
    if (!QGuiApplication::clipboard()->ownsClipboard()) EndCleanly();
    // Work given up on (a drawing's decode may still be rendering) ends before the program does.
    EndAbandonedWork();
}

void EndProgramWhenTerminated() {
    Application->OnTerminate = [](TObject*) { EndProcessSoon(); };
    int Pipe[2];
    if (::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    SessionEndWriter = Pipe[1];
    auto* Notifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read);
    QObject::connect(Notifier, &QSocketNotifier::activated, Notifier, EndSession);
    struct sigaction Action {};
    Action.sa_handler = OnSessionEndSignal;
    for (const int Signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(Signal, &Action, nullptr);
}
