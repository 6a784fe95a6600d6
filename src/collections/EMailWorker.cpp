// The e-mail window's mail calls: one at a time on a TMailWorker, Stop cancelling it, the outcome
// handed back to the GUI thread and a refused log-on forgetting the password.
#include "collections/EMail.h"

#include "collections/EMailWorker.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsPushButton.h"

#include <utility>

void TEMail1::Report(const std::string& What, const TMailStatus& Status) {
    if (Status.Refused) ForgetClient();
    // The reason says who failed: the server (its words, or that its reply could not be read) or
    // the mail reader (how it stopped); the next call connects afresh.
    TellUser(What + "\n\n" + Status.Reason, MB_OK | MB_ICONWARNING);
}

void TEMail1::ShowStatusLine() {
    std::string Text = FCallStatus;
    if (Text.empty()) Text = SendMode() ? FSendOutcome : MessageDateLine();
    Label7->SetCaption(Text);
    Label7->SetVisible(!Text.empty());
}

bool TEMail1::MailBusy() const { return FWorker && !FWorker->Finished() && !FInDone; }

void TEMail1::StopBtnClick(TObject*) {
    if (!MailBusy()) return;
    FStopUnpacking = true;
    if (FClient) FClient->Cancel();
}

void TEMail1::WaitForMail() {
    while (FWorker) {
        const std::unique_ptr<TMailWorker> Worker = std::move(FWorker);
        Worker->WaitFor();
    }
    FRetired.clear();
}

bool TEMail1::RunMail(const std::string& Doing, std::function<void(IMailClient&)> Work, std::function<void()> Done,
                     bool Incoming) {
    if (MailBusy()) {
        TellUser("The mail window is still waiting for the server; try again when it has answered.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    IMailClient* Mail = Client();
    if (!Mail) return false;
    if (FInDone) {
        // Called from the outcome of the worker still running: it ends by itself right after.
        if (FWorker) FRetired.push_back(std::move(FWorker));
    } else WaitForMail();
    auto Finish = [this, Done = std::move(Done)] {
        if (FClosing) return;
        StopBtn->SetEnabled(false);
        FCallStatus.clear();
        ShowStatusLine();
        const TFlagSet InDone(FInDone);
        const TMailWorker* Ending = FWorker.get();
        Done();
        // A message chosen while the call ran is read now; else the inbox that the window, opened
        // meanwhile, waited for. When the outcome began a call of its own (a listing reads the
        // newest message), that one runs alone: calls share one reader, and two at once mix
        // their replies. The choice is then read after it; the inbox was just listed.
        const bool Load = std::exchange(FLoadAfterCall, false);
        const int Chosen = std::exchange(FChosen, -1);
        if (FWorker.get() != Ending) FChosen = Chosen;
        else if (Chosen >= 0 && !SendMode()) GetMessage(Chosen);
        else if (Load && Visible()) LoadMail();
    };
    FStopUnpacking = false;
    FWorker = std::make_unique<TMailWorker>([Mail, Work = std::move(Work)] { Work(*Mail); }, std::move(Finish));
    StopBtn->SetEnabled(true);
    FCallStatus = Incoming && !Mail->LoggedOn() ? "Connecting to " + FAccount.Incoming.Host + " - " + Doing : Doing;
    ShowStatusLine();
    FWorker->Start();
    return true;
}
