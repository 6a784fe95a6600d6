// The e-mail window's receiving and reading: the inbox in the tree, one message with its
// attachments, deleting, reply and forward.
#include "collections/EMail.h"

#include "app/DesktopOpen.h"
#include "app/FileKinds.h"
#include "app/LumivexM.h"
#include "collections/EMailFolders.h"
#include "collections/EMailRecipients.h"
#include "platform/win/Input.h"
#include "rtl/DateTime.h"
#include "rtl/FileUtils.h"
#include "rtl/OutcomeLines.h"
#include "rtl/SysUtils.h"
#include "styled/StyGlowButton.h"
#include "ui/Application.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"

#include <cstdint>
#include <memory>
#include <set>

namespace EMailReceiveImpl {

constexpr const char* Unexpected = "The mail call stopped unexpectedly.";

// How the mail reader ended, in words.
std::string ReaderEndCause(TReaderEnd End) {
    switch (End) {
        case TReaderEnd::Crashed: return "it crashed";
        case TReaderEnd::OutOfMemory: return "it ran out of memory";
        case TReaderEnd::TookTooLong: return "it took too long";
        case TReaderEnd::Unreadable: return "it answered in a way the program cannot read";
        case TReaderEnd::None: break;
    }
    return "it ended";
}

// The mail reader ended while taking apart the message a fetch read (not on a stop).
bool MessageStoppedTheReader(const TMailStatus& Status) {
    return !Status && Status.ReaderEnd != TReaderEnd::None && Status.MessageAtFault &&
           Status.Reason != IMailClient::Stopped;
}

std::string NodeText(const TMailEnvelope& E) {
    return (E.FromName.empty() ? E.FromAddress : E.FromName) + " | " + E.Subject;
}

bool StartsText(std::string_view Prefix, std::string_view S) {
    return S.size() >= Prefix.size() && SameText(S.substr(0, Prefix.size()), Prefix);
}

void SetImage(TTreeNode* Node, int Image) {
    Node->SetImageIndex(Image);
    Node->SetSelectedIndex(Image);
}

// A file of a kind the program does not show itself would be run by whatever application the
// desktop gives that kind: true when the program shows it, else when the user agreed, asked
// with the file's name and kind (What names it: "The attachment", "The file").
bool MayHandOver(const std::string& Path, const std::string& What) {
    const std::string Ext = UpperCase(ExtractFileExt(Path));
    TFileKinds Kinds;
    Kinds.FillExtTables();
    Kinds.ClassifyFile(Ext);
    if (Kinds.OpensItself(Ext)) return true;
    const std::string Kind = Ext.size() > 1 ? Ext.substr(1) + " file" : "file without an extension";
    return TellUser(What + " \"" + ExtractFileName(Path) + "\" (" + Kind +
                        ") is not shown by this program.\n\nOpen it with the desktop's application for its kind?",
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace EMailReceiveImpl

using namespace EMailReceiveImpl;

int TEMail1::MessageOfNode(const TTreeNode* Node) {
    return Node && Node->Level() == 1 ? static_cast<int>(reinterpret_cast<intptr_t>(Node->Data())) - 1 : -1;
}

void TEMail1::RecvBtnClick(TObject*) {
    SRModeBtn->SetDown(false);
    ShowMode();
    LoadMail();
}

void TEMail1::LoadMail() {
    struct TOutcome {
        TMailStatus Status = TMailStatus::Failed(Unexpected);
        std::vector<TMailEnvelope> Envelopes;
    };
    auto Out = std::make_shared<TOutcome>();
    RunMail(
        "Reading the inbox ...",
        [Out](IMailClient& Client) {
            if (!Client.LoggedOn() && !(Out->Status = Client.LogOn())) return;
            Out->Status = Client.Envelopes(Out->Envelopes);
        },
        [this, Out] {
            if (!Out->Status) return Report("The EMail could not be received.", Out->Status);
            ShowInbox(std::move(Out->Envelopes));
        });
}

void TEMail1::ShowInbox(std::vector<TMailEnvelope> Envelopes) {
    FInbox = std::move(Envelopes);
    FShown = FChosen = -1;
    // A message no longer listed is not read again from its folder (which stays until the end).
    std::set<std::string> Listed;
    for (const TMailEnvelope& E : FInbox) Listed.insert(E.Uid);
    std::erase_if(FReadMessages, [&Listed](const auto& Read) { return !Listed.count(Read.first); });
    TTreeNodes* Nodes = TreeView1->Items();
    const TFlagSet Filling(FFillingTree);
    Nodes->BeginUpdate();
    Nodes->Clear();
    TTreeNode* InBox = Nodes->Add(nullptr, "InBox");
    TTreeNode* UnRead = Nodes->Add(nullptr, "UnRead");
    TTreeNode* Sent = Nodes->Add(nullptr, "Sent Messages");
    SetImage(InBox, 0);
    SetImage(UnRead, 1);
    SetImage(Sent, 3);
    for (size_t I = 0; I < FInbox.size(); ++I) {
        void* Identity = reinterpret_cast<void*>(static_cast<intptr_t>(I) + 1);
        SetImage(Nodes->AddChildObject(InBox, NodeText(FInbox[I]), Identity), 3);
        if (!FInbox[I].Seen) SetImage(Nodes->AddChildObject(UnRead, NodeText(FInbox[I]), Identity), 2);
    }
    Nodes->EndUpdate();
    InBox->Expand(false);
    // A message being prepared stays as it is; in receive mode the newest message is shown.
    if (SendMode() || FInbox.empty()) {
        TreeView1->SetSelected(Sent);
        if (!SendMode()) ClearMessageFields();
        return;
    }
    // A message the mail reader stopped on is not read again by itself: the newest other one is.
    const int Newest = NewestReadable();
    if (Newest < 0) {
        TreeView1->SetSelected(InBox->GetLastChild());
        const int Last = static_cast<int>(FInbox.size()) - 1;
        return ShowUnreadable(Last, FUnreadable.at(FInbox[Last].Uid));
    }
    TreeView1->SetSelected(InBox->Item(Newest));
    GetMessage(Newest);
}

int TEMail1::NewestReadable() const {
    for (int I = static_cast<int>(FInbox.size()) - 1; I >= 0; --I)
        if (!FUnreadable.count(FInbox[I].Uid)) return I;
    return -1;
}

void TEMail1::ReadSelected() {
    const int Index = MessageOfNode(TreeView1->Selected());
    if (Index >= 0 && Index != FShown && Index != FFetching) TreeView1Click(TreeView1);
}

void TEMail1::TreeView1Click(TObject*) {
    const int Index = MessageOfNode(TreeView1->Selected());
    if (Index < 0 || Index == FShown || Index == FFetching) return;
    if (SendMode()) {
        TellUser("Switch to Receive Mode to read a message; the message being prepared is kept.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!MailBusy()) return GetMessage(Index);
    // Read once the running call ended; meanwhile the fields show what is known of it.
    FChosen = Index;
    FShown = -1;
    ShowListed(Index, "This message is read as soon as the mail window's running call has ended ...");
}

void TEMail1::GetMessage(int Index) {
    if (Index < 0 || Index >= static_cast<int>(FInbox.size())) return;
    if (const TShownMessage* Read = ReadBefore(Index)) return ShowFetched(Index, *Read);
    struct TOutcome {
        TMailStatus Status = TMailStatus::Failed(Unexpected);
        TShownMessage Message;
    };
    auto Out = std::make_shared<TOutcome>();
    const std::string Uid = FInbox[Index].Uid;
    const std::string Doing =
        "Reading message " + IntToStr(Index + 1) + " of " + IntToStr(static_cast<int64_t>(FInbox.size())) + " ...";
    const bool Started = RunMail(
        Doing,
        [Out, Uid, &Stop = FStopUnpacking](IMailClient& Client) {
            Out->Status = FetchShownMessage(Client, Uid, Out->Message, Stop);
        },
        [this, Out, Index, Listed = FInbox[Index]] {
            FFetching = -1;
            if (!Out->Message.Folder.empty()) FMessageFolders.push_back(Out->Message.Folder);
            // Shown unless the user chose another message meanwhile (or prepares one).
            const bool Show = !SendMode() && FChosen < 0;
            if (MessageStoppedTheReader(Out->Status)) {
                // It stays on the server as it is; only its listing is shown, and it is not read
                // again by itself.
                FUnreadable[Listed.Uid] = Out->Status.ReaderEnd;
                if (Show) ShowUnreadable(Index, Out->Status.ReaderEnd);
                return;
            }
            if (!Out->Status) {
                if (Show) ShowListed(Index, "This message could not be read.");
                return Report("The message could not be read.", Out->Status);
            }
            FUnreadable.erase(Listed.Uid);
            if (!Out->Message.Stopped) FReadMessages[Listed.Uid] = {Listed, Out->Message};
            if (Show) ShowFetched(Index, std::move(Out->Message));
        });
    if (!Started) return;
    FFetching = Index;
    // Until it came, the fields name the message being read, never the one shown before.
    FShown = -1;
    ShowListed(Index, "Reading this message ...");
}

const TShownMessage* TEMail1::ReadBefore(int Index) const {
    const TMailEnvelope& Listed = FInbox[Index];
    const auto It = FReadMessages.find(Listed.Uid);
    if (It == FReadMessages.end()) return nullptr;
    const TMailEnvelope& Then = It->second.Listed;
    if (Then.Size != Listed.Size || Then.Date != Listed.Date || Then.Subject != Listed.Subject ||
        Then.FromAddress != Listed.FromAddress)
        return nullptr;
    const TShownMessage& Read = It->second.Message;
    for (const std::vector<std::string>* Files : {&Read.Files, &Read.Received})
        for (const std::string& File : *Files)
            if (!FileExists(File)) return nullptr;
    return &Read;
}

std::string TEMail1::MessageDateLine() const {
    if (FShown < 0 || FShownMessage.Unreadable) return "";
    const TShownMessage& M = FShownMessage;
    std::string Date = M.Envelope.Date ? DateTimeToStr(FileDateToDateTime(M.Envelope.Date)) : std::string();
    if (!M.Files.empty()) Date += " - Attachments - ";
    return Date;
}

void TEMail1::ShowFetched(int Index, TShownMessage Message) {
    FShown = Index;
    FShownMessage = std::move(Message);
    const TShownMessage& M = FShownMessage;
    ShowStatusLine();
    ShowMessageFields(M);
    if (M.Problems.empty()) return;
    TellUser("Some attachments of this message were not saved:" + OutcomeLines(M.Problems), MB_OK | MB_ICONWARNING);
}

void TEMail1::ShowMessageFields(const TShownMessage& M) {
    CMBTOADR->SetText(JoinRecipients(M.Envelope.To));
    Text2->SetText(M.Envelope.FromAddress);
    Text3->SetText(M.Envelope.Subject);
    Text4->SetText(M.Text);
    Text5->SetText("");
    ListBox1->Items()->BeginUpdate();
    ListBox1->Clear();
    for (const std::string& File : M.Files) ListBox1->Items()->Add(File);
    ListBox1->Items()->EndUpdate();
}

void TEMail1::ClearMessageFields() { ShowMessageFields(TShownMessage()); }

void TEMail1::ShowListed(int Index, const std::string& Text) {
    TShownMessage Listed;
    Listed.Envelope = FInbox[Index];
    Listed.Text = Text;
    ShowMessageFields(Listed);
}

void TEMail1::ShowUnreadable(int Index, TReaderEnd End) {
    TShownMessage M;
    M.Envelope = FInbox[Index];
    M.Text = "This message could not be read safely: the mail reader stopped on it (" + ReaderEndCause(End) +
             ").\n\nThe message stays on the server as it came, unread; the other messages are read as before.";
    M.TextIsNotice = M.Unreadable = true;
    FShown = Index;
    FShownMessage = std::move(M);
    ShowStatusLine();
    ShowMessageFields(FShownMessage);
}

void TEMail1::TreeView1KeyDown(TObject*, WORD& Key, TShiftState) {
    const int Index = MessageOfNode(TreeView1->Selected());
    if (Key != VK_DELETE || Index < 0) return;
    const TMailEnvelope& E = FInbox[Index];
    if (TellUser("Do You want to Delete the Message - " + E.FromAddress + " " + E.Subject + "?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    auto Status = std::make_shared<TMailStatus>(TMailStatus::Failed(Unexpected));
    const std::string Uid = E.Uid;
    RunMail("Deleting the message ...", [Status, Uid](IMailClient& Client) { *Status = Client.Delete(Uid); },
            [this, Status, Index] {
                if (!*Status) return Report("The message could not be deleted.", *Status);
                RemoveMessageNodes(Index);
            });
}

void TEMail1::RemoveMessageNodes(int Index) {
    TTreeNodes* Nodes = TreeView1->Items();
    const TFlagSet Filling(FFillingTree);
    for (int I = Nodes->Count() - 1; I >= 0; --I)
        if (MessageOfNode(Nodes->Item(I)) == Index) Nodes->Delete(Nodes->Item(I));
    if (FShown == Index) FShown = -1;
}

void TEMail1::ListBox1DblClick(TObject*) {
    const int Index = ListBox1->ItemIndex();
    if (Index < 0) return;
    const std::string Path = ListBox1->Items()->Strings(Index);
    ListBox1->SetHint(Path);
    // A received file: the user decides before the desktop runs it (the files of a message being
    // sent are the user's own).
    if (!SendMode() && !MayHandOver(Path, "The attachment")) return;
    if (Lumivex1) Lumivex1->OpenFile(Path);
}

void TEMail1::GoBtnClick(TObject*) {
    const std::string Address = Trim(Text4->SelText());
    if (Address.empty()) {
        TellUser("Selection Empty - Please Select a URL on the Message Text to View Web Page.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A web address goes to the browser; a path taken from a message's text is a file like an
    // attachment.
    if (!IsAddress(Address) && !MayHandOver(Address, "The file")) return;
    if (Lumivex1) Lumivex1->OpenFile(Address);
}

bool TEMail1::MessageToAnswer(const char* Action) {
    if (FShown >= 0) return true;
    if (FFetching >= 0 || FChosen >= 0)
        TellUser(std::string("The chosen message is still being read: ") + Action + " it once it is shown.",
                 MB_OK | MB_ICONINFORMATION);
    else TellUser(std::string("Select a received message to ") + Action + ".", MB_OK | MB_ICONINFORMATION);
    return false;
}

void TEMail1::ReplyBtnClick(TObject*) {
    if (!MessageToAnswer("reply to") || !MayDiscardPrepared("write the reply")) return;
    const TShownMessage M = FShownMessage;
    StartNewMessage();
    CMBTOADR->SetText(M.Envelope.FromAddress);
    Text3->SetText(StartsText("Re:", M.Envelope.Subject) ? M.Envelope.Subject : "Re: " + M.Envelope.Subject);
    // The program's own words about a message are not the sender's: they are not quoted.
    Text4->SetText(M.TextIsNotice ? std::string() : "\n\n" + M.Text);
    // The reply joins the message's thread: its identity after those of the messages before it.
    FInReplyTo = M.Envelope.MessageId;
    FReferences = M.Envelope.References;
    if (!FInReplyTo.empty()) FReferences.push_back(FInReplyTo);
}

void TEMail1::ForwardBtnClick(TObject*) {
    if (!MessageToAnswer("forward")) return;
    if (FShownMessage.Unreadable) {
        TellUser("This message could not be read, so there is nothing of it to forward.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!MayDiscardPrepared("forward the message")) return;
    const TShownMessage M = FShownMessage;
    StartNewMessage();
    Text3->SetText(StartsText("Fwd:", M.Envelope.Subject) ? M.Envelope.Subject : "Fwd: " + M.Envelope.Subject);
    Text4->SetText(M.Text);
    // The attachments go on as they came, each by its own name: an archive received is sent as
    // it is, not its unpacked files packed anew.
    for (const std::string& File : M.Received) ListBox1->Items()->Add(File);
    if (!M.Received.empty()) CHKOMITZIP->SetValue(1);
}
