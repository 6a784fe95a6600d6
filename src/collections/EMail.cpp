// The e-mail window itself: its controls and their handlers, showing in send or receive mode,
// its colours, size and close.
#include "collections/EMail.h"

#include "app/ColorScheme.h"
#include "app/EditPopupMenu.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "collections/EMailFolderRemoval.h"
#include "collections/EMailWorker.h"
#include "rtl/SysUtils.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellData.h"
#include "styled/StyGlowButton.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <QAbstractItemView>

#include <algorithm>
#include <utility>

TEMail1* EMail1 = nullptr;

int TellUser(const std::string& Text, unsigned Flags) {
    return Application->MessageBox(Text, Application->Title(), Flags);
}

namespace EMailImpl {

// The send form's fields, their labels (and the buttons under them) in a column of their own
// right of the message tree.
constexpr int FieldLeft = 330;
constexpr int FieldMargin = 342;
constexpr int LabelLeft = FieldLeft - 104;
constexpr int TreeWidth = LabelLeft - 16;

}  // namespace EMailImpl

using namespace EMailImpl;

TEMail1::TEMail1(TComponent* AOwner) : TForm(AOwner) {
    SetName("EMail1");
    SetCaption("Send and Receive EMail with Documents or Database Files");
    SetFormStyle(fsStayOnTop);
    SetClientWidth(780);
    SetClientHeight(520);
    Panel1 = NewControl<TGradientPanel>(this, "Panel1", this, 0, 0, 780, 520);

    const struct {
        TButton** Button;
        const char* Name;
        const char* Caption;
        const char* Hint;
    } Tools[] = {{&RecvBtn, "RecvBtn", "Receive", "Receive EMail"},
                 {&SendBtn, "SendBtn", "Send", "Send EMail to each Address"},
                 {&ReplyBtn, "ReplyBtn", "Reply", "Reply to the Sender"},
                 {&ForwardBtn, "ForwardBtn", "Forward", "Forward the Message"},
                 {&AllToBtn, "AllToBtn", "All To", "Send to All Listed Addresses"},
                 {&AddrBtn, "AddrBtn", "Addresses", "EMail Address Book"},
                 {&AddrAddBtn, "AddrAddBtn", "Add Sender", "Add the Sender to the Address Book"},
                 {&GoBtn, "GoBtn", "Go", "Go To Selected URL"},
                 {&HelpBtn, "HelpBtn", "Help", "Help"},
                 {&StopBtn, "StopBtn", "Stop", "Stop Waiting for the Server"}};
    int Left = 136;
    for (const auto& T : Tools) {
        *T.Button = NewControl<TButton>(this, T.Name, Panel1, Left, 8, 60, 25);
        (*T.Button)->SetCaption(T.Caption);
        (*T.Button)->SetHint(T.Hint);
        (*T.Button)->SetShowHint(true);
        Left += 64;
    }
    StopBtn->SetEnabled(false);
    SRModeBtn = NewControl<StyGlowButton::TStyGlowButton>(this, "SRModeBtn", Panel1, 8, 8, 120, 25);
    SRModeBtn->SetStyle(StyGlowButton::bsCheck);

    TreeView1 = NewControl<TTreeView>(this, "TreeView1", Panel1, 8, 42, TreeWidth, 430);
    // The status line runs under the tree and the zip field to the fields' right edge: what it
    // says ("Connecting to ... - Reading message 3 of 12 ...") is wider than the tree.
    Label7 = NewControl<TGradientLabel>(this, "Label7", Panel1, 8, 478, FieldLeft + 780 - FieldMargin - 8, 22);
    Label7->SetVisible(false);

    auto AddLabel = [this](const char* Name, const char* Caption, int Top) {
        auto* Label = NewControl<TLabel>(this, Name, Panel1, LabelLeft, Top + 3, 100, 20);
        Label->SetCaption(Caption);
        return Label;
    };
    const int Width = 780 - FieldMargin;
    Label1 = AddLabel("Label1", "To Address:", 42);
    CMBTOADR = NewControl<TComboBox>(this, "CMBTOADR", Panel1, FieldLeft, 42, Width, 22);
    Label2 = AddLabel("Label2", "From Address:", 70);
    Text2 = NewControl<TEdit>(this, "Text2", Panel1, FieldLeft, 70, Width, 22);
    Label3 = AddLabel("Label3", "Subject:", 98);
    Text3 = NewControl<TEdit>(this, "Text3", Panel1, FieldLeft, 98, Width, 22);
    Label4 = AddLabel("Label4", "Message:", 126);
    Text4 = NewControl<TRichEdit>(this, "Text4", Panel1, FieldLeft, 126, Width, 190);
    OpnMsgBtn = NewControl<TButton>(this, "OpnMsgBtn", Panel1, LabelLeft, 150, 96, 25);
    OpnMsgBtn->SetCaption("Open Text");
    Label5 = AddLabel("Label5", "Attachments:", 324);
    ListBox1 = NewControl<TListBox>(this, "ListBox1", Panel1, FieldLeft, 324, Width, 120);
    ListBox1->SetMultiSelect(true);
    ListBox2 = NewControl<TListBox>(this, "ListBox2", Panel1, FieldLeft, 324, Width, 120);
    ListBox2->SetVisible(false);
    OpenAttBtn = NewControl<TButton>(this, "OpenAttBtn", Panel1, LabelLeft, 348, 96, 25);
    OpenAttBtn->SetCaption("Attach");
    EMLogBtn = NewControl<TButton>(this, "EMLogBtn", Panel1, LabelLeft, 378, 96, 25);
    EMLogBtn->SetCaption("Sent Log");
    Label6 = AddLabel("Label6", "Zip File:", 452);
    Text5 = NewControl<TEdit>(this, "Text5", Panel1, FieldLeft, 452, Width - 130, 22);
    Text5->SetMaxLength(255);
    Text5->SetHint("Double Click to Choose the Zip File's Name");
    Text5->SetShowHint(true);
    CHKOMITZIP = NewControl<TSSCheck>(this, "CHKOMITZIP", Panel1, FieldLeft + Width - 124, 452, 124, 22);
    CHKOMITZIP->SetCaption("Omit Zip File");
    OpenDialog1 = NewComponent<TOpenDialog>(this, "OpenDialog1");
    SaveDialog1 = NewComponent<TSaveDialog>(this, "SaveDialog1");
    PopupMenu1 = AddEditPopupMenu(this, {Text2, Text3, Text4, Text5}, true);

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnResize = [this](TObject* Sender) { FormResize(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    SRModeBtn->OnClick = [this](TObject* Sender) { SRModeBtnClick(Sender); };
    RecvBtn->OnClick = [this](TObject* Sender) { RecvBtnClick(Sender); };
    SendBtn->OnClick = [this](TObject* Sender) { SendBtnClick(Sender); };
    ReplyBtn->OnClick = [this](TObject* Sender) { ReplyBtnClick(Sender); };
    ForwardBtn->OnClick = [this](TObject* Sender) { ForwardBtnClick(Sender); };
    AllToBtn->OnClick = [this](TObject* Sender) { AllToBtnClick(Sender); };
    AddrBtn->OnClick = [this](TObject* Sender) { AddrBtnClick(Sender); };
    AddrAddBtn->OnClick = [this](TObject* Sender) { AddrAddBtnClick(Sender); };
    GoBtn->OnClick = [this](TObject* Sender) { GoBtnClick(Sender); };
    HelpBtn->OnClick = [this](TObject* Sender) { HelpBtnClick(Sender); };
    StopBtn->OnClick = [this](TObject* Sender) { StopBtnClick(Sender); };
    OpnMsgBtn->OnClick = [this](TObject* Sender) { OpnMsgBtnClick(Sender); };
    OpenAttBtn->OnClick = [this](TObject* Sender) { OpenAttBtnClick(Sender); };
    EMLogBtn->OnClick = [this](TObject* Sender) { EMLogBtnClick(Sender); };
    // A message is read when the user selects its node, by click, double click or keys.
    TreeView1->OnChange = [this](TObject* Sender, TTreeNode*) {
        if (!FFillingTree) TreeView1Click(Sender);
    };
    // In send mode a double click on the tree chooses the archive's name too.
    TreeView1->OnDblClick = [this](TObject* Sender) {
        if (SendMode()) Text5DblClick(Sender);
    };
    TreeView1->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { TreeView1KeyDown(Sender, Key, Shift); };
    Text5->OnDblClick = [this](TObject* Sender) { Text5DblClick(Sender); };
    CMBTOADR->OnKeyPress = [this](TObject* Sender, char& Key) { CMBTOADRKeyPress(Sender, Key); };
    ListBox1->OnDblClick = [this](TObject* Sender) { ListBox1DblClick(Sender); };
    ListBox1->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { ListBox1KeyDown(Sender, Key, Shift); };
    ListBox2->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { ListBox2KeyDown(Sender, Key, Shift); };
}

TEMail1::~TEMail1() {
    FClosing = true;
    FStopUnpacking = true;
    if (FClient) FClient->Cancel();
    WaitForMail();
    // An unpacked archive may take long to remove: the window does not wait for it.
    RemoveMailFoldersLater(std::move(FMessageFolders));
    if (EMail1 == this) EMail1 = nullptr;
}

void TEMail1::FormShow(TObject*) {
    // The window reads the inbox as it opens, logging on first: when the user cancels the
    // account's question, it stays closed.
    if (!Client()) {
        SetVisible(false);
        return;
    }
    InitColors();
    WatchTreeClicks();
    const bool Send = Globals().EMailMode == "S";
    SRModeBtn->SetDown(Send);
    ShowMode();
    if (FirstShow && Send && Lumivex1 && Lumivex1->NavShList1) {
        TNavShellList* List = Lumivex1->NavShList1;
        for (int I = 0; I < List->Items()->Count(); ++I) {
            if (!List->Items()->Item(I)->Selected()) continue;
            TNavShListData* Data = List->GetItemShData(I);
            if (Data && !Data->IsFolder()) ListBox1->Items()->Add(Data->GetPathName());
        }
    }
    FirstShow = false;
    ShowSentLog(false);
    // A message being prepared keeps the sender it was given, and a received one its own.
    if (SendMode() && !PreparedPending()) ShowFromAddress();
    for (const std::string& To : Globals().DefaultTo)
        if (!Trim(To).empty()) CMBTOADR->Items()->Add(To);
    GetEMailLog();
    // A call that ran on while the window was closed is waited for: the window opens now and
    // reads the inbox once that call ended.
    if (MailBusy()) FLoadAfterCall = true;
    else LoadMail();
}

void TEMail1::WatchTreeClicks() {
    // A click on the highlighted node reads its message when it is not shown yet (as after a
    // failed reading); the tree's selection, which did not change, does not tell of it. In send
    // mode the selection alone answers.
    QWidget* TreeWidget = TreeView1->Widget();
    auto* View = qobject_cast<QAbstractItemView*>(TreeWidget);
    if (!View && TreeWidget) View = TreeWidget->findChild<QAbstractItemView*>();
    if (!View || View == FClickedView) return;
    FClickedView = View;
    QObject::connect(View, &QAbstractItemView::clicked, View, [this](const QModelIndex&) {
        if (!FFillingTree && !SendMode()) ReadSelected();
    });
}

void TEMail1::InitColors() {
    TColorRoles Roles;
    Roles.Washes = {"Panel1", "Label7"};
    Roles.Lists = {"TreeView1", "ListBox1", "ListBox2", "CMBTOADR"};
    Roles.Entries = {"Text2", "Text3", "Text4", "Text5"};
    Roles.Bold = {"Label1", "Label2",   "Label3",   "Label4",   "Label5",    "Label6",    "Text2",     "Text3",
                  "Text4",  "Text5",    "ListBox1", "ListBox2", "TreeView1", "CMBTOADR", "CHKOMITZIP"};
    ApplyDialogColors(this, Globals(), Roles);
}

bool TEMail1::SendMode() const { return SRModeBtn->Down(); }

void TEMail1::SRModeBtnClick(TObject*) {
    ShowMode();
    if (!SendMode()) ReadSelected();
}

void TEMail1::ShowMode() {
    const bool Send = SendMode();
    SRModeBtn->SetCaption(Send ? "   Send Mode  " : "Receive Mode");
    SRModeBtn->SetImageIndex(Send ? 3 : 1);
    OpenAttBtn->SetEnabled(Send);
    if (Send == FFieldsPrepared) return;
    FFieldsPrepared = Send;
    if (Send) {
        if (FKept) {
            ShowDraft(*FKept);
            FKept.reset();
        } else PreparetoSend();
        return ShowStatusLine();
    }
    // The message being prepared waits while received mail is read; one sent as it is, or an
    // empty one, need not.
    if (const TDraft Draft = FieldsDraft(); !Draft.Empty() && !(Draft == FSent)) FKept = Draft;
    if (FShown >= 0) ShowMessageFields(FShownMessage);
    else if (FFetching >= 0) ShowListed(FFetching, "Reading this message ...");
    else ClearMessageFields();
    ShowStatusLine();
}

void TEMail1::StartNewMessage() {
    FKept.reset();
    SRModeBtn->SetDown(true);
    // Whatever the fields held, send mode begins with a new message.
    FFieldsPrepared = false;
    ShowMode();
}

bool TEMail1::MayEndProgram() {
    return MayDiscardPrepared("close the program");
}

void TEMail1::FormResize(TObject*) {
    const int Width = std::max(ClientWidth() - FieldMargin, 60);
    Panel1->SetBounds(0, 0, ClientWidth(), ClientHeight());
    for (TControl* Control : std::initializer_list<TControl*>{CMBTOADR, Text2, Text3, Text4, ListBox1, ListBox2})
        Control->SetWidth(Width);
    Text5->SetWidth(std::max(Width - 130, 40));
    Label7->SetWidth(FieldLeft + Width - 8);
    CHKOMITZIP->SetLeft(FieldLeft + Width - 124);
}

void TEMail1::FormClose(TObject*, TCloseAction&) {
    // A message being read is not unpacked further for a window no longer shown.
    if (MailBusy()) FStopUnpacking = true;
    AppendEMailLog();
    if (FClient && !MailBusy() && FClient->LoggedOn())
        RunMail("Logging off ...", [](IMailClient& Client) { Client.LogOff(); }, [] {});
}

void TEMail1::HelpBtnClick(TObject*) {
    if (Lumivex1) Lumivex1->ShowHelpTopic(SendMode() ? "sending files over the internet.htm" : "receiving pictures.htm");
}

void TEMail1::SetEditMenuEnabled(bool Enabled) {
    for (const char* Name : {"Copy1", "Cut1", "Paste1"})
        if (auto* Item = dynamic_cast<TMenuItem*>(FindComponent(Name))) Item->SetEnabled(Enabled);
}
