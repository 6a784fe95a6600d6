#include "program/ProgramEnd.h"

#include "app/LumivexM.h"
#include "collections/EMailFolderRemoval.h"
#include "collections/EMailFolders.h"
#include "program/LaterStarts.h"
#include "rtl/FileUtils.h"
#include "ui/Application.h"
#include "ui/OutsideModal.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace {

// The session's end signals arrive here (the signal handler's end of a pipe).
int SessionEndWriter = -1;

void OnSessionEndSignal(int) {
    const char Byte = 1;
    // A full pipe already holds an end on its way.
    [[maybe_unused]] const ssize_t Written = ::write(SessionEndWriter, &Byte, 1);
}

// The end while a modal window or a menu holds a loop of its own, which would not give the main
// loop back: what a clean exit does is done here, then the process ends.
[[noreturn]] void EndFromInsideALoop() {
    MailFolderRemoval().Await(EndFromALoopWait);
    EndTemporaryRecord();
    std::fflush(nullptr);
    ::_exit(0);
}

void EndSession() {
    if (Application->Terminated()) return;
    if (Lumivex1 && Lumivex1->OnClose) {
        TCloseAction Action = caHide;
        Lumivex1->OnClose(Lumivex1, Action);
    }
    Application->Terminate();
    if (SomethingModalIsUp()) EndFromInsideALoop();
}

}  // namespace

void EndProcessSoon() {
    static bool Ending = false;
    if (Ending) return;
    Ending = true;
    ReleaseThisStartsClaim();
    // The messages' folders go on their own thread meanwhile, whatever still holds this one.
    RemoveThisRunsMailFoldersLater();
    struct sigaction Action {};
    Action.sa_handler = [](int) { ::_exit(0); };
    ::sigaction(SIGALRM, &Action, nullptr);
    ::alarm(ProgramEndSeconds);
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
