// The e-mail window's sending: the send form made ready, the To text checked, the chosen files
// sent on the worker thread and what was delivered told and logged.
#include "collections/EMail.h"

#include "app/ReplaceQuestion.h"
#include "collections/EMailRecipients.h"
#include "collections/ListBoxLines.h"
#include "rtl/FileUtils.h"
#include "rtl/OutcomeLines.h"
#include "rtl/SysUtils.h"
#include "rtl/UserFile.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"

#include <memory>
#include <optional>

namespace EMailSendImpl {

// The archive's name as the recipients see it, and where the user keeps it too (Name "" nowhere)
// with what that led to when the user was asked about it.
struct TZipNaming {
    std::string Name;
    TAskedFile KeepAt;
};

// The archive's naming from the Zip File field: the file the save dialog chose (Chosen, asked about
// there) while the field still shows it; otherwise the name typed, ".zip" added when it has none,
// kept also where a whole path typed puts it once that place may be written (nullopt when not);
// an empty field gives the name of the first file.
std::optional<TZipNaming> ZipNaming(const std::string& Field, const TAskedFile& Chosen,
                                    const std::vector<std::string>& Files) {
    const std::string Typed = Trim(Field);
    if (!Chosen.Name.empty() && Typed == Chosen.Name) return TZipNaming{ExtractFileName(Chosen.Name), Chosen};
    std::string Name = ExtractFileName(Typed);
    if (Name.empty()) return TZipNaming{DefaultZipName(Files), {}};
    if (!SameText(ExtractFileExt(Name), ".zip")) Name += ".zip";
    if (Typed[0] != PathDelim) return TZipNaming{Name, {}};
    const std::string KeepAt = ExtractFilePath(Typed) + Name;
    const std::optional<TWriteIdentity> Asked = MayReplace(KeepAt);
    if (!Asked) return std::nullopt;
    return TZipNaming{Name, {KeepAt, *Asked}};
}

}  // namespace EMailSendImpl

using namespace EMailSendImpl;

void TEMail1::PreparetoSend() {
    ++FPrepared;
    FInReplyTo.clear();
    FReferences.clear();
    ShowFromAddress();
    Text3->SetText("");
    Text4->SetText("");
    CMBTOADR->SetText("");
    ListBox1->Clear();
    Text5->SetText(MailZipName);
    FSendOutcome.clear();
    ShowStatusLine();
    if (CMBTOADR->CanFocus()) CMBTOADR->SetFocus();
}

std::vector<std::string> TEMail1::AttachmentFiles() const { return ListBoxLines(*ListBox1); }

bool TEMail1::TDraft::Empty() const {
    return Trim(To).empty() && Trim(Subject).empty() && Trim(Text).empty() && Files.empty();
}

TEMail1::TDraft TEMail1::FieldsDraft() const {
    return {CMBTOADR->Text(), Text2->Text(), Text3->Text(), Text4->Text(), AttachmentFiles()};
}

void TEMail1::ShowDraft(const TDraft& Draft) {
    CMBTOADR->SetText(Draft.To);
    Text2->SetText(Draft.From);
    Text3->SetText(Draft.Subject);
    Text4->SetText(Draft.Text);
    ListBox1->Items()->BeginUpdate();
    ListBox1->Clear();
    for (const std::string& File : Draft.Files) ListBox1->Items()->Add(File);
    ListBox1->Items()->EndUpdate();
    Text5->SetText(MailZipName);
}

bool TEMail1::PreparedPending() const {
    const TDraft Draft = FFieldsPrepared ? FieldsDraft() : FKept.value_or(TDraft());
    return !Draft.Empty() && !(Draft == FSent);
}

bool TEMail1::MayDiscardPrepared(const std::string& Instead) {
    if (!PreparedPending()) return true;
    const TDraft Draft = FFieldsPrepared ? FieldsDraft() : *FKept;
    const std::string To = Trim(Draft.To), Subject = Trim(Draft.Subject);
    const std::string What = "The message being prepared" + (To.empty() ? "" : " to " + To) +
                             (Subject.empty() ? "" : " (\"" + Subject + "\")") + " is not sent.";
    if (TellUser(What + "\n\nDiscard it and " + Instead + "?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    FKept.reset();
    // Asked once: what the fields hold now is not asked about again.
    if (FFieldsPrepared) FSent = FieldsDraft();
    return true;
}

void TEMail1::SendBtnClick(TObject*) {
    if (!SendMode()) {
        TellUser("Switch to Send Mode to send a message.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::vector<std::string> To = SplitRecipients(CMBTOADR->Text());
    if (To.empty()) {
        TellUser("Enter the EMail Address to send to.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (const std::string Invalid = InvalidRecipientsText(To); !Invalid.empty()) {
        TellUser(Invalid, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string From = Trim(Text2->Text());
    if (!IsMailAddress(From)) {
        TellUser("Enter your own EMail Address in From Address.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // What is sent is what the window shows: attachments the sent-mail log hid are shown again
    // and the user says whether they go.
    if (!AttachmentsShown && ListBox1->Count() > 0) {
        ShowSentLog(false);
        const int Count = ListBox1->Count();
        if (TellUser("The attachments of this message (" + IntToStr(Count) +
                         ") are shown again in place of the Sent Log.\n\nSend the message with them?",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
    }
    // A file that is not one that can be read (a named pipe, a link to a device, a folder) is
    // named at once, before anything is sent, zipped or one by one.
    std::vector<std::string> Unreadable;
    for (const std::string& File : AttachmentFiles())
        if (const TUserFile Opened(File); !Opened.Ok()) Unreadable.push_back(Opened.Problem() + ".");
    if (!Unreadable.empty()) {
        TellUser("The message was not sent.\n" + OutcomeLines(Unreadable), MB_OK | MB_ICONWARNING);
        return;
    }
    auto Request = std::make_shared<TSendRequest>();
    Request->Mail.From = From;
    Request->Mail.To = To;
    Request->Mail.Subject = Text3->Text();
    Request->Mail.Text = Text4->Text();
    Request->Mail.InReplyTo = FInReplyTo;
    Request->Mail.References = FReferences;
    Request->Files = AttachmentFiles();
    Request->Zip = !CHKOMITZIP->IsOn();
    if (Request->Zip && !Request->Files.empty()) {
        const std::optional<TZipNaming> Naming = ZipNaming(Text5->Text(), {MailZipName, MailZipAsked}, Request->Files);
        if (!Naming) return;
        Request->ZipName = Naming->Name;
        Request->KeepZip = Naming->KeepAt;
    }
    auto Result = std::make_shared<TSendResult>();
    Result->Status = TMailStatus::Failed("The mail call stopped unexpectedly.");
    const std::string Doing = "Sending the message to " + IntToStr(static_cast<int64_t>(To.size())) +
                              (To.size() == 1 ? " address ..." : " addresses ...");
    if (RunMail(
            Doing, [Request, Result](IMailClient& Client) { *Result = SendFiles(Client, *Request); },
            [this, Request, Result, Prepared = FPrepared, Draft = FieldsDraft()] {
                // The archive this send kept is what the next one that keeps it there replaces.
                if (Result->Kept.Exists && Request->KeepZip.Name == MailZipName) MailZipAsked = Result->Kept;
                SendDone(Request->Files, *Result, Prepared, Draft);
            },
            false))
        KeepFromAddress(From);
}

void TEMail1::SendDone(const std::vector<std::string>& Files, const TSendResult& Result, unsigned Prepared,
                       const TDraft& Sent) {
    std::vector<std::string> Delivered;
    std::string Refused;
    for (const TMailDelivery& D : Result.Deliveries) {
        if (D.Ok) Delivered.push_back(D.Recipient);
        else Refused += "\n" + D.Recipient + ": " + D.Reason;
    }
    // The reply went out: what is sent next from this form is a message of its own. One that
    // reached nobody stays the reply, to be sent again.
    if (!Delivered.empty() && Prepared == FPrepared) {
        FInReplyTo.clear();
        FReferences.clear();
    }
    // Sent to some address: as it is, the message need not be kept any longer.
    if (!Delivered.empty()) FSent = Sent;
    SetUpLog(Files, Delivered);
    AppendEMailLog();
    std::string Text;
    if (!Result.Status) Text = "The EMail could not be sent.\n\n" + Result.Status.Reason;
    if (!Refused.empty()) Text += std::string(Text.empty() ? "" : "\n\n") + "These addresses were refused:" + Refused;
    Text += OutcomeLines(Result.Problems);
    // Counted against the addresses asked for: a send that failed before the first reached none.
    const size_t Asked = SplitRecipients(Sent.To).size();
    FSendOutcome = Delivered.empty() ? "Not sent"
                                     : "Sent to " + IntToStr(static_cast<int64_t>(Delivered.size())) + " of " +
                                           IntToStr(static_cast<int64_t>(Asked)) + " addresses";
    ShowStatusLine();
    if (!Text.empty()) TellUser(Text, MB_OK | MB_ICONWARNING);
}
