#include "program/LaterStarts.h"

#include "app/LaterStart.h"
#include "app/LumivexM.h"
#include "app/UserFolder.h"
#include "platform/win/TimerQueue.h"
#include "rtl/ProgramFolders.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace {

// Later starts being read at once; more wait in the socket's queue.
constexpr size_t MostConnections = 64;

std::unique_ptr<TStartListener> Listener;
QSocketNotifier* Accepting = nullptr;

// A later start's connection being read, until it has been answered and confirmed, has gone, or
// its time is up.
struct TReading {
    std::unique_ptr<TStartConnection> Connection;
    QSocketNotifier* Notifier;
    uint64_t Timer;
};
std::map<int, TReading> Readings;

std::string WorkingFolder() {
    std::error_code Error;
    const std::string Folder = std::filesystem::current_path(Error).string();
    return Error ? std::string("/") : Folder;
}

// Closes the connection on Fd; the notifier goes once the event it may be handling is done.
void EndReading(int Fd) {
    const auto It = Readings.find(Fd);
    if (It == Readings.end()) return;
    StopTimerProc(It->second.Timer);
    It->second.Notifier->setEnabled(false);
    It->second.Notifier->deleteLater();
    Readings.erase(It);
    if (Accepting) Accepting->setEnabled(true);
}

// What came on Fd: the request taken once the start has confirmed, the connection ended then or
// when it went; at the time limit (TimeUp) it ends whatever came.
void ReadMore(int Fd, bool TimeUp) {
    const auto It = Readings.find(Fd);
    if (It == Readings.end()) return;
    const TStartConnection::TState State = It->second.Connection->Read();
    if (State == TStartConnection::More && !TimeUp) return;
    const TStartRequest Request = It->second.Connection->Request();
    EndReading(Fd);
    if (State == TStartConnection::Taken && Lumivex1) OpenLaterStart(*Lumivex1, AbsoluteArguments(Request));
}

void AcceptWaiting() {
    while (Readings.size() < MostConnections) {
        const int Fd = Listener->Accept();
        if (Fd < 0) return;
        auto* Notifier = new QSocketNotifier(Fd, QSocketNotifier::Read);
        QObject::connect(Notifier, &QSocketNotifier::activated, Notifier, [Fd] { ReadMore(Fd, false); });
        const uint64_t Timer = StartTimerProc(LaterStartSendTime, [Fd] { ReadMore(Fd, true); });
        Readings.emplace(Fd, TReading{std::make_unique<TStartConnection>(Fd), Notifier, Timer});
    }
    Accepting->setEnabled(false);
}

}  // namespace

TStartClaim::TOutcome ClaimThisStart(const std::vector<std::string>& Arguments) {
    // The lock lies in the user folder: a first start makes it.
    MakePrivatePath(UserFolder());
    TStartClaim Claim = ClaimUserFolder(UserFolder(), {WorkingFolder(), Arguments}, LaterStartAnswerWait);
    if (Claim.Outcome == TStartClaim::Alone)
        std::fprintf(stderr, "lumivex: the user folder cannot be claimed, so another start may run beside this one: %s\n",
                     Claim.Error.c_str());
    else if (!Claim.Error.empty())
        std::fprintf(stderr, "lumivex: later starts with this user folder cannot be handed to this one: %s\n",
                     Claim.Error.c_str());
    Listener = std::move(Claim.Listener);
    return Claim.Outcome;
}

bool RunsTheProgram(TStartClaim::TOutcome Outcome) {
    return Outcome == TStartClaim::First || Outcome == TStartClaim::Alone;
}

void TellWhyThisStartEnds(TStartClaim::TOutcome Outcome) {
    const char* Text = Outcome == TStartClaim::OtherSession
                           ? "Lumivex is already running with this user folder in another session."
                       : Outcome == TStartClaim::Refused
                           ? "Lumivex is already running with this user folder and refused this start's command line."
                           : "Lumivex is already running with this user folder and does not answer.";
    std::fprintf(stderr, "lumivex: %s\n", Text);
    Application->MessageBox(Text, "Lumivex", MB_OK | MB_ICONERROR);
}

void ListenForLaterStarts() {
    if (!Listener || Listener->Fd() < 0 || Accepting) return;
    Accepting = new QSocketNotifier(Listener->Fd(), QSocketNotifier::Read);
    QObject::connect(Accepting, &QSocketNotifier::activated, Accepting, AcceptWaiting);
}

void ReleaseThisStartsClaim() {
    while (!Readings.empty()) EndReading(Readings.begin()->first);
    delete Accepting;
    Accepting = nullptr;
    Listener.reset();
}
