#include "program/LaterStarts.h"

#include "app/LaterStart.h"
#include "app/LumivexM.h"
#include "app/UserFolder.h"
#include "rtl/ProgramFolders.h"
#include "rtl/ThreadCheck.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<TStartListener> Listener;

std::string WorkingFolder() {
    std::error_code Error;
    const std::string Folder = std::filesystem::current_path(Error).string();
    return Error ? std::string("/") : Folder;
}

// On the answering thread: a confirmed request's files go to the GUI thread's queue, which opens
// them when it is free, in the order the starts came. It returns at once: the start is told then
// that its files were taken.
void HandToTheWindow(const TStartRequest& Request) {
    QMetaObject::invokeMethod(QCoreApplication::instance(),
                              ThreadCheck::HandedCall([Arguments = AbsoluteArguments(Request)] {
                                  if (Lumivex1) OpenLaterStart(*Lumivex1, Arguments);
                              }),
                              Qt::QueuedConnection);
}

// On the answering thread, once it can no longer answer: later starts say so from then on.
void TellAnsweringFailed(const std::string& Why) {
    std::fprintf(stderr, "lumivex: Lumivex is running but no longer answers later starts (%s); end it and start again.\n",
                 Why.c_str());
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
    const char* Text =
        Outcome == TStartClaim::OtherSession
            ? "Lumivex is already running with this user folder in another session."
        : Outcome == TStartClaim::Refused
            ? "Lumivex is already running with this user folder and refused this start's command line."
        : Outcome == TStartClaim::Stopped
            ? "Lumivex is already running with this user folder, but it is stopped (suspended), so it cannot open "
              "what this start names. Let it continue (in its terminal: fg, or kill -CONT), or end it, and start again."
        : Outcome == TStartClaim::Unanswered
            ? "Lumivex is already running with this user folder, but it no longer answers later starts, so it cannot "
              "open what this start names. End it and start again."
            : "Lumivex is already running with this user folder and does not answer.";
    std::fprintf(stderr, "lumivex: %s\n", Text);
    Application->MessageBox(Text, "Lumivex", MB_OK | MB_ICONERROR);
}

void ListenForLaterStarts() {
    if (!Listener) return;
    TStartAnswering Answering;
    Answering.Taken = HandToTheWindow;
    Answering.Failed = TellAnsweringFailed;
    Listener->AnswerLaterStarts(std::move(Answering));
}

void ReleaseThisStartsClaim() { Listener.reset(); }
