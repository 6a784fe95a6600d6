// TEMail1: the mail window: sending pictures and files, reading incoming mail.
// Made hidden at start, owned by the application; shown by the command that uses it, which sets
// Globals().EMailMode to "S" (send) or "R" (receive) first.
//
// Receiving lists the inbox in the tree (InBox, UnRead, Sent Messages); every message node keeps
// its own message, and loading marks nothing read. The fields show either the message being
// prepared (send mode) or a received one (receive mode): the message being prepared is kept while
// received mail is read, until it was sent or the user agreed to discard it. Showing a message fetches it with its
// attachments into a private folder of the user's cache; archives are unpacked there, and a
// message read again is shown from that folder. Sending sends one copy to each address of the
// To text, the listed files packed into one archive (made in a private folder) or attached one
// by one, and writes what was delivered to EMail.Log.
// Every network call runs on a worker thread, one at a time, the status line saying what it waits
// for; its outcome comes back to the GUI thread, and a failure is told with the server's reason.
#pragma once

#include "app/UserStore.h"
#include "collections/EMailJobs.h"
#include "platform/mail/MailClient.h"
#include "ui/Events.h"
#include "ui/Form.h"

#include <QAbstractItemView>
#include <QPointer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TButton;
class TComboBox;
class TEdit;
class TGradientLabel;
class TGradientPanel;
class TLabel;
class TListBox;
class TOpenDialog;
class TPopupMenu;
class TRichEdit;
class TSaveDialog;
class TSSCheck;
class TTreeNode;
class TTreeView;
class TMailWorker;
namespace StyGlowButton {
class TStyGlowButton;
}

class TEMail1 : public TForm {
public:
    explicit TEMail1(TComponent* AOwner);
    ~TEMail1() override;
    const char* ClassName() const override { return "TEMail1"; }

    TGradientPanel* Panel1 = nullptr;
    TTreeView* TreeView1 = nullptr;
    TGradientLabel* Label7 = nullptr;  // the shown message's date
    TLabel* Label1 = nullptr;
    TComboBox* CMBTOADR = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Text2 = nullptr;  // From
    TLabel* Label3 = nullptr;
    TEdit* Text3 = nullptr;  // Subject
    TLabel* Label4 = nullptr;
    TRichEdit* Text4 = nullptr;  // Message
    TLabel* Label5 = nullptr;
    TListBox* ListBox1 = nullptr;  // attachments, one full path each
    TListBox* ListBox2 = nullptr;  // the sent-mail log
    TLabel* Label6 = nullptr;
    TEdit* Text5 = nullptr;  // the archive's name
    TSSCheck* CHKOMITZIP = nullptr;
    StyGlowButton::TStyGlowButton* SRModeBtn = nullptr;
    TButton* RecvBtn = nullptr;
    TButton* SendBtn = nullptr;
    TButton* ForwardBtn = nullptr;
    TButton* AllToBtn = nullptr;
    TButton* ReplyBtn = nullptr;
    TButton* AddrBtn = nullptr;
    TButton* AddrAddBtn = nullptr;
    TButton* GoBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TButton* StopBtn = nullptr;  // enabled while a network call runs
    TButton* OpnMsgBtn = nullptr;
    TButton* OpenAttBtn = nullptr;
    TButton* EMLogBtn = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

    bool FirstShow = true;
    bool AttachmentsShown = true;
    // The archive's path the user chose; empty: named after the first file, kept nowhere.
    std::string MailZipName;
    // What MailZipName led to when the user was asked about replacing it (the archive kept there by
    // the last send, once one was): only that is replaced when the archive is kept there.
    TWriteIdentity MailZipAsked;

    // ---- Set-up and the mode
    void FormShow(TObject* Sender);
    void InitColors();
    bool SendMode() const;
    // The mode button: the fields change to the message being prepared or to the received
    // message highlighted in the tree (read now when it is not shown yet).
    void SRModeBtnClick(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // Before the program ends: true unless a message is being prepared and not sent, and the
    // user chose to keep it (the program then stays).
    bool MayEndProgram();
    void HelpBtnClick(TObject* Sender);
    // Copy, Cut and Paste give way to the address book's while it is active.
    void SetEditMenuEnabled(bool Enabled);

    // ---- Receiving and reading
    void RecvBtnClick(TObject* Sender);
    // Lists the inbox into the tree (on the worker thread).
    void LoadMail();
    // Reads the message of the selected node (unless it is shown or on its way already).
    void TreeView1Click(TObject* Sender);
    void TreeView1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    // Fetches and shows the message of the inbox at Index.
    void GetMessage(int Index);
    void ListBox1DblClick(TObject* Sender);
    void GoBtnClick(TObject* Sender);
    void ReplyBtnClick(TObject* Sender);
    void ForwardBtnClick(TObject* Sender);
    // The message of a tree node (its index in the inbox as last listed, which the node keeps
    // as its data plus one), or -1 for a top node.
    static int MessageOfNode(const TTreeNode* Node);

    // ---- Sending
    void PreparetoSend();
    // Puts the sender's address into the form: the one last sent from with the account, else
    // the one of the settings.
    void ShowFromAddress();
    void SendBtnClick(TObject* Sender);
    // With "9999" the number of addresses in the To text, else the position of Arg or -1.
    int ParseToList(const std::string& Arg) const;
    // Appends Address to the To text, after ";" unless it is blank.
    void AppendToAddress(const std::string& Address);
    // True when the To drop-down holds UpperText, ignoring case.
    bool ChkListEMailAddr(const std::string& UpperText) const;
    // Adds Address to the To drop-down unless it holds it exactly.
    void AddToDropDown(const std::string& Address);
    void AllToBtnClick(TObject* Sender);
    // Enter in To: the addresses typed join the drop-down list and the text ends with "; ", ready
    // for the next address (addresses not valid are told, the text then left as it is).
    void CMBTOADRKeyPress(TObject* Sender, char& Key);
    void AddrBtnClick(TObject* Sender);
    void AddrAddBtnClick(TObject* Sender);
    void OpnMsgBtnClick(TObject* Sender);
    void OpenAttBtnClick(TObject* Sender);
    void Text5DblClick(TObject* Sender);
    void ListBox1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);

    // ---- The sent-mail log
    // The log lines for each file and each address delivered to, with the time of now, listed and
    // waiting to be appended to EMail.Log.
    void SetUpLog(const std::vector<std::string>& Files, const std::vector<std::string>& Delivered);
    // Reads EMail.Log into the log list, followed by the lines still waiting to be appended: false,
    // after telling why, when it cannot (a missing log is an empty one).
    bool GetEMailLog();
    // Appends the waiting lines to EMail.Log, never touching what it holds: false, after telling
    // why, when it cannot (they then wait for the next time).
    bool AppendEMailLog();
    // Shows the sent-mail log (true) or the attachments (false) in their shared place, the label
    // above naming which.
    void ShowSentLog(bool Log);
    void EMLogBtnClick(TObject* Sender);
    void ListBox2KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);

    // ---- The worker
    bool MailBusy() const;
    // Stops the running network call at its next step, and the unpacking of what it received.
    void StopBtnClick(TObject* Sender);
    // Waits for the running network call and hands its outcome over (tests, closing).
    void WaitForMail();

private:
    // The send form's fields of the message being prepared.
    struct TDraft {
        std::string To, From, Subject, Text;
        std::vector<std::string> Files;
        bool Empty() const;  // nothing written or attached (the From address alone is no message)
        bool operator==(const TDraft&) const = default;
    };
    TDraft FieldsDraft() const;
    void ShowDraft(const TDraft& Draft);
    // A message is being prepared (in the fields or kept) that was not sent as it is.
    bool PreparedPending() const;
    // True when no message being prepared would be lost, else when the user agreed to discard it
    // (asked once, naming what comes Instead); the kept message is then gone.
    bool MayDiscardPrepared(const std::string& Instead);
    // Sets the mode button's caption and what the fields hold for the mode: in send mode the
    // message being prepared (kept, else a new one), in receive mode the message shown.
    void ShowMode();
    // Send mode with a new message in the fields (Reply, Forward).
    void StartNewMessage();
    // Receive mode's fields: the message shown, nothing, or what is known of one being read.
    void ShowMessageFields(const TShownMessage& Message);
    void ClearMessageFields();
    void ShowListed(int Index, const std::string& Text);
    // Shows the message at Index as not read: the mail reader stopped on it (End).
    void ShowUnreadable(int Index, TReaderEnd End);
    // Reads the message of the highlighted node unless it is shown.
    void ReadSelected();
    // Reads the highlighted message on a click of the tree's view (once per view).
    void WatchTreeClicks();
    QPointer<QAbstractItemView> FClickedView;
    // True when a received message is shown for Reply or Forward (Action: "reply to"), else
    // tells why not: none was chosen, or the one chosen is still being read.
    bool MessageToAnswer(const char* Action);

    // Sets a flag of the window for the life of the object.
    struct TFlagSet {
        bool& Flag;
        explicit TFlagSet(bool& F) : Flag(F) { Flag = true; }
        ~TFlagSet() { Flag = false; }
    };

    // The client, made on first need after asking for the account or password when none is
    // known; null when the user cancelled.
    IMailClient* Client();
    // Forgets the client and its stored password after the server refused them, so the next
    // call asks again (a log-on that failed on the way keeps both).
    void ForgetClient();
    // Keeps From with the account (after a client was had, so the account is known).
    void KeepFromAddress(const std::string& From);
    // Runs Work on the worker thread, then Done on the GUI thread; tells the user and returns
    // false when a call runs already or no client could be had. Meanwhile the status line (Label7)
    // says Doing, after "Connecting to" the incoming server when the call logs on to it first
    // (Incoming and not logged on).
    bool RunMail(const std::string& Doing, std::function<void(IMailClient&)> Work, std::function<void()> Done,
                 bool Incoming = true);
    // The status line (Label7): while a call runs, what it waits for; otherwise in send mode the
    // outcome of the last send of the message in the fields, in receive mode the date of the
    // message shown (hidden when there is nothing to say).
    void ShowStatusLine();
    // The date of the message shown, followed by " - Attachments - " when it has files; "" when
    // none is shown (or it could not be read).
    std::string MessageDateLine() const;
    // Tells the user What failed and why; forgets the password the server refused.
    void Report(const std::string& What, const TMailStatus& Status);
    void ShowInbox(std::vector<TMailEnvelope> Envelopes);
    // The message shown by itself after a listing: the newest the mail reader did not stop on.
    int NewestReadable() const;
    void ShowFetched(int Index, TShownMessage Message);
    // The message at Index as read whole before under the same listing, while its files are all
    // still there; null otherwise.
    const TShownMessage* ReadBefore(int Index) const;
    void RemoveMessageNodes(int Index);
    void SendDone(const std::vector<std::string>& Files, const TSendResult& Result, unsigned Prepared,
                  const TDraft& Sent);
    std::vector<std::string> AttachmentFiles() const;

    TMailAccount FAccount;
    std::unique_ptr<IMailClient> FClient;
    std::unique_ptr<TMailWorker> FWorker;
    // Workers whose outcome started the next call; they end by themselves and are joined later.
    std::vector<std::unique_ptr<TMailWorker>> FRetired;
    bool FInDone = false;
    bool FClosing = false;
    // The window was shown while a call ran (it had been closed meanwhile): the inbox is read
    // once that call ended.
    bool FLoadAfterCall = false;
    // Set by Stop and by closing the window: the running call unpacks no archive further.
    // Cleared when the next call starts.
    std::atomic<bool> FStopUnpacking{false};
    TShownMessage FShownMessage;
    // What the running call waits for ("" none), and the last send's outcome ("" none).
    std::string FCallStatus, FSendOutcome;
    std::vector<TMailEnvelope> FInbox;
    int FShown = -1;     // the message shown now, or -1
    int FFetching = -1;  // the message being fetched, or -1
    int FChosen = -1;    // the message the user chose while another call ran, or -1
    // The fields hold the message being prepared (send mode's form), not received mail.
    bool FFieldsPrepared = false;
    // The message being prepared while the fields show received mail.
    std::optional<TDraft> FKept;
    // The fields as they were last sent to some address: unchanged, they need not be kept.
    TDraft FSent;
    // The messages the mail reader stopped on this session, by their Uid, with how it ended: they
    // stay listed but are not read again by themselves.
    std::map<std::string, TReaderEnd> FUnreadable;
    // Set while the window itself fills or prunes the tree: selections then read nothing.
    bool FFillingTree = false;
    // The folders messages were fetched into: removed when the window goes, after it (their
    // files may be open in the main window until then).
    std::vector<std::string> FMessageFolders;
    // The messages read whole, by their Uid, each with the listing it was read under: one read
    // again is shown from its folder, not fetched and unpacked anew.
    struct TReadMessage {
        TMailEnvelope Listed;
        TShownMessage Message;
    };
    std::map<std::string, TReadMessage> FReadMessages;
    // The message being prepared answers a received one: its identity and thread (In-Reply-To and
    // References of the reply); empty otherwise. It is that reply until a new message is prepared
    // (send mode, Reply, Forward) or its sending delivered it to an address: what is sent after
    // that answers nothing.
    std::string FInReplyTo;
    std::vector<std::string> FReferences;
    // Counts the messages prepared, so that a send's outcome ends the reply only of the message
    // it sent.
    unsigned FPrepared = 0;
    // The user was told that the desktop keeps no password (said once while the program runs).
    bool FToldPasswordNotKept = false;
    // Log lines not in EMail.Log yet: a failed append keeps them for the next.
    std::vector<std::string> FUnlogged;
    // Deleting a log entry writes the log anew: only after the user agreed when it was not read.
    TUserStore FLogStore{"The Sent Log"};
};

extern TEMail1* EMail1;

// A message box of the mail windows, captioned with the application's title.
int TellUser(const std::string& Text, unsigned Flags);

// What the user is told when no secret service of the desktop keeps the mail password.
inline constexpr const char* PasswordNotKeptText =
    "The password cannot be kept: the desktop's keyring (its secret service) does not answer.\n\n"
    "It is kept only until the program ends and asked for again at its next start.";
