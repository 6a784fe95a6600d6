#include "program/LaterStarts.h"

#include "app/LaterStart.h"
#include "app/LumivexM.h"
#include "rtl/ProgramFolders.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// Later starts being read at once; more wait in the socket's queue.
constexpr int MostConnections = 8;

std::unique_ptr<TStartListener> Listener;
QSocketNotifier* Accepting = nullptr;
int Connections = 0;

std::string WorkingFolder() {
    std::error_code Error;
    const std::string Folder = std::filesystem::current_path(Error).string();
    return Error ? std::string("/") : Folder;
}

void TakeRequest(const TStartRequest& Request) {
    if (Lumivex1) OpenLaterStart(*Lumivex1, AbsoluteArguments(Request));
}

// Reads the start on Fd as it comes; answers and hands its request on once all of it is there.
void ReadConnection(int Fd) {
    ++Connections;
    auto* Connection = new TStartConnection(Fd);
    auto* Notifier = new QSocketNotifier(Fd, QSocketNotifier::Read);
    QObject::connect(Notifier, &QSocketNotifier::activated, Notifier, [Connection, Notifier] {
        const TStartConnection::TState State = Connection->Read();
        if (State == TStartConnection::More) return;
        Notifier->setEnabled(false);
        Notifier->deleteLater();
        if (State == TStartConnection::Complete) Connection->Answer();
        const TStartRequest Request = Connection->Request();
        delete Connection;
        --Connections;
        if (Accepting) Accepting->setEnabled(true);
        if (State == TStartConnection::Complete) TakeRequest(Request);
    });
}

void AcceptWaiting() {
    while (Connections < MostConnections) {
        const int Fd = Listener->Accept();
        if (Fd < 0) return;
        ReadConnection(Fd);
    }
    Accepting->setEnabled(false);
}

}  // namespace

TStartClaim::TOutcome ClaimThisStart(const std::vector<std::string>& Arguments) {
    TStartClaim Claim = ClaimUserFolder(UserFolder(), {WorkingFolder(), Arguments}, LaterStartAnswerWait);
    if (Claim.Outcome == TStartClaim::Alone)
        std::fprintf(stderr, "lumivex: later starts with this user folder cannot be handed to this one: %s\n",
                     Claim.Error.c_str());
    Listener = std::move(Claim.Listener);
    return Claim.Outcome;
}

void TellRunningProgramDoesNotAnswer() {
    const char* Text = "Lumivex is already running with this user folder and does not answer.";
    std::fprintf(stderr, "lumivex: %s\n", Text);
    Application->MessageBox(Text, "Lumivex", MB_OK | MB_ICONERROR);
}

void ListenForLaterStarts() {
    if (!Listener || Listener->Fd() < 0 || Accepting) return;
    Accepting = new QSocketNotifier(Listener->Fd(), QSocketNotifier::Read);
    QObject::connect(Accepting, &QSocketNotifier::activated, Accepting, AcceptWaiting);
}

void ReleaseThisStartsClaim() {
    delete Accepting;
    Accepting = nullptr;
    Listener.reset();
}
