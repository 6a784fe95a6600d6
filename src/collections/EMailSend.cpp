// The e-mail window's sending: the To text, the attachments, the archive's name, sending on the
// worker thread and the sent-mail log.
#include "collections/EMail.h"

#include "app/FileKinds.h"
#include "collections/EMailRecipients.h"
#include "collections/MailAddr.h"
#include "collections/MailFiles.h"
#include "platform/win/Input.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"

#include <memory>

namespace EMailSendImpl {

// The longest text file loaded into the message.
constexpr int64_t MaxMessageFileBytes = 4 * 1024 * 1024;

std::string Filter(const TFileKinds& Kinds, int First, int Count) {
    std::string Text;
    for (int I = First; I < First + Count; ++I)
        Text += Kinds.FilterCaption(I) + "|" + Trim(Kinds.FilterPattern(I)) + "|";
    return Text + "All Files|*";
}

TFileKinds FilledKinds() {
    TFileKinds Kinds;
    Kinds.FillExtTables();
    return Kinds;
}

std::vector<std::string> Lines(const TListBox& List) {
    std::vector<std::string> Result;
    for (int I = 0; I < List.Count(); ++I) Result.push_back(List.Items()->Strings(I));
    return Result;
}

}  // namespace EMailSendImpl

using namespace EMailSendImpl;

void TEMail1::PreparetoSend() {
    ShowFromAddress();
    Text3->SetText("");
    Text4->SetText("");
    CMBTOADR->SetText("");
    ListBox1->Clear();
    Text5->SetText(MailZipName);
    Label7->SetVisible(false);
    if (CMBTOADR->CanFocus()) CMBTOADR->SetFocus();
}

std::vector<std::string> TEMail1::AttachmentFiles() const { return Lines(*ListBox1); }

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
    std::string Bad;
    for (const std::string& Address : To)
        if (!IsMailAddress(Address)) Bad += "\n" + Address;
    if (!Bad.empty()) {
        TellUser("These EMail Addresses are not valid:" + Bad, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string From = Trim(Text2->Text());
    if (!IsMailAddress(From)) {
        TellUser("Enter your own EMail Address in From Address.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    auto Request = std::make_shared<TSendRequest>();
    Request->Mail.From = From;
    Request->Mail.To = To;
    Request->Mail.Subject = Text3->Text();
    Request->Mail.Text = Text4->Text();
    Request->Files = AttachmentFiles();
    Request->Zip = !CHKOMITZIP->IsOn();
    Request->ZipName = MailZipName.empty() ? DefaultZipName(Request->Files) : ExtractFileName(MailZipName);
    Request->KeepZipAt = MailZipName;
    auto Result = std::make_shared<TSendResult>();
    Result->Status = TMailStatus::Failed("The mail call stopped unexpectedly.");
    if (RunMail([Request, Result](IMailClient& Client) { *Result = SendFiles(Client, *Request); },
                [this, Request, Result] { SendDone(Request->Files, *Result); }))
        KeepFromAddress(From);
}

void TEMail1::SendDone(const std::vector<std::string>& Files, const TSendResult& Result) {
    std::vector<std::string> Delivered;
    std::string Refused;
    for (const TMailDelivery& D : Result.Deliveries) {
        if (D.Ok) Delivered.push_back(D.Recipient);
        else Refused += "\n" + D.Recipient + ": " + D.Reason;
    }
    SetUpLog(Files, Delivered);
    AppendEMailLog();
    std::string Text;
    if (!Result.Status) Text = "The EMail could not be sent.\n\n" + Result.Status.Reason;
    if (!Refused.empty()) Text += std::string(Text.empty() ? "" : "\n\n") + "These addresses were refused:" + Refused;
    for (const std::string& Problem : Result.Problems) Text += "\n" + Problem;
    Label7->SetCaption("Sent to " + IntToStr(static_cast<int64_t>(Delivered.size())) + " of " +
                       IntToStr(static_cast<int64_t>(Result.Deliveries.size())) + " addresses");
    Label7->SetVisible(true);
    if (!Text.empty()) TellUser(Text, MB_OK | MB_ICONWARNING);
}

int TEMail1::ParseToList(const std::string& Arg) const { return ::ParseToList(CMBTOADR->Text(), Arg); }

void TEMail1::AppendToAddress(const std::string& Address) {
    CMBTOADR->SetText(AppendRecipient(CMBTOADR->Text(), Address));
}

bool TEMail1::ChkListEMailAddr(const std::string& UpperText) const {
    for (int I = 0; I < CMBTOADR->Items()->Count(); ++I)
        if (AnsiUpperCase(CMBTOADR->Items()->Strings(I)) == UpperText) return true;
    return false;
}

void TEMail1::AddToDropDown(const std::string& Address) {
    if (CMBTOADR->Items()->IndexOf(Address) < 0) CMBTOADR->Items()->Add(Address);
}

void TEMail1::AllToBtnClick(TObject*) {
    for (int I = 0; I < CMBTOADR->Items()->Count(); ++I) {
        const std::string Address = Trim(CMBTOADR->Items()->Strings(I));
        if (!Address.empty() && ParseToList(Address) < 0) AppendToAddress(Address);
    }
}

void TEMail1::CMBTOADRKeyPress(TObject*, char& Key) {
    if (Key != '\r') return;
    Key = 0;
    const std::string Text = Trim(CMBTOADR->Text());
    if (!Text.empty() && !ChkListEMailAddr(AnsiUpperCase(Text))) CMBTOADR->Items()->Add(Text);
}

void TEMail1::AddrBtnClick(TObject*) {
    if (MailAddr1) MailAddr1->Show();
}

void TEMail1::AddrAddBtnClick(TObject*) {
    const std::string From = Trim(Text2->Text());
    if (FShown < 0 || From.empty() || !MailAddr1) {
        TellUser("Show a received message first: its sender is added to the EMail Address Book.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    MailAddr1->Text1->SetText(FShownMessage.Envelope.FromName);
    MailAddr1->Text2->SetText(From);
    MailAddr1->Show();
}

void TEMail1::OpnMsgBtnClick(TObject*) {
    const TFileKinds Kinds = FilledKinds();
    OpenDialog1->SetFilter(Filter(Kinds, 34, 1));
    OpenDialog1->SetOptions(ofHideReadOnly | ofFileMustExist | ofEnableSizing);
    if (!OpenDialog1->Execute()) return;
    std::vector<std::string> Read;
    std::string Error;
    if (GetFileSize64(OpenDialog1->FileName()) > MaxMessageFileBytes) Error = "the file is too big for a message";
    else if ((Error = ReadMailListFile(OpenDialog1->FileName(), static_cast<size_t>(MaxMessageFileBytes), Read)).empty()) {
        std::string Text;
        for (const std::string& Line : Read) Text += (Text.empty() ? "" : "\n") + Line;
        Text4->SetText(Text);
        return;
    }
    TellUser("The text could not be read - " + OpenDialog1->FileName() + ": " + Error, MB_OK | MB_ICONWARNING);
}

void TEMail1::OpenAttBtnClick(TObject*) {
    const TFileKinds Kinds = FilledKinds();
    OpenDialog1->SetFilter(Filter(Kinds, 0, 8));
    OpenDialog1->SetOptions(ofHideReadOnly | ofFileMustExist | ofAllowMultiSelect | ofEnableSizing);
    if (!OpenDialog1->Execute()) return;
    TStrings* Chosen = OpenDialog1->Files();
    for (int I = 0; I < Chosen->Count(); ++I)
        if (ListBox1->Items()->IndexOf(Chosen->Strings(I)) < 0) ListBox1->Items()->Add(Chosen->Strings(I));
}

void TEMail1::Text5DblClick(TObject*) {
    SaveDialog1->SetFilter("Zip Files|*.Zip|All Files|*.*");
    SaveDialog1->SetOptions(ofHideReadOnly | ofOverwritePrompt | ofPathMustExist | ofEnableSizing);
    if (!SaveDialog1->Execute()) return;
    std::string Name = SaveDialog1->FileName();
    if (!SameText(ExtractFileExt(Name), ".zip")) {
        // The dialog asked about the name without the extension: ask about the one used.
        Name += ".Zip";
        if (FileExists(Name) &&
            TellUser("Do You want to Replace the File - " + Name + "?", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    MailZipName = Name;
    Text5->SetText(Name);
}

void TEMail1::ListBox1KeyDown(TObject*, WORD& Key, TShiftState) {
    const int Index = ListBox1->ItemIndex();
    if (Key != VK_DELETE || Index < 0) return;
    const std::string Path = ListBox1->Items()->Strings(Index);
    if (TellUser("Do You want to Delete the Attachment - " + Path + "?", MB_YESNO | MB_ICONQUESTION) == IDYES)
        ListBox1->Items()->Delete(Index);
}

void TEMail1::SetUpLog(const std::vector<std::string>& Files, const std::vector<std::string>& Delivered) {
    for (const std::string& File : Files)
        for (const std::string& Address : Delivered) {
            FUnlogged.push_back(EMailLogLine(File, Address, Now()));
            ListBox2->Items()->Add(FUnlogged.back());
        }
}

bool TEMail1::GetEMailLog() {
    ListBox2->Clear();
    std::vector<std::string> Read;
    const std::string Problem = ReadMailListFile(EMailLogFileName(), SIZE_MAX, Read);
    FLogStore.Read(EMailLogFileName(), Problem);
    Read.insert(Read.end(), FUnlogged.begin(), FUnlogged.end());
    ListBox2->Items()->BeginUpdate();
    for (const std::string& Line : Read) ListBox2->Items()->Add(Line);
    ListBox2->Items()->EndUpdate();
    return Problem.empty();
}

bool TEMail1::AppendEMailLog() {
    std::string Error;
    if (FUnlogged.empty() || AppendMailListFile(EMailLogFileName(), FUnlogged, Error)) {
        FUnlogged.clear();
        return true;
    }
    TellUser("The EMail Log could not be written - " + EMailLogFileName() + ": " + Error, MB_OK | MB_ICONWARNING);
    return false;
}

void TEMail1::EMLogBtnClick(TObject*) {
    ListBox1->SetVisible(!AttachmentsShown);
    ListBox2->SetVisible(AttachmentsShown);
    AttachmentsShown = !AttachmentsShown;
}

void TEMail1::ListBox2KeyDown(TObject*, WORD& Key, TShiftState) {
    const int Index = ListBox2->ItemIndex();
    if (Key != VK_DELETE || Index < 0) return;
    const std::string Line = ListBox2->Items()->Strings(Index);
    if (TellUser("Do You want to Delete the EMail Log Entry - " + Line + "?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The log is written anew without the entry: the waiting lines go with it.
    if (!FLogStore.MayWrite(EMailLogFileName())) return;
    std::vector<std::string> Kept = Lines(*ListBox2);
    Kept.erase(Kept.begin() + Index);
    std::string Error;
    if (!WriteMailListFile(EMailLogFileName(), Kept, Error)) {
        TellUser("The EMail Log could not be written - " + EMailLogFileName() + ": " + Error, MB_OK | MB_ICONWARNING);
        return;
    }
    ListBox2->Items()->Delete(Index);
    FUnlogged.clear();
}
