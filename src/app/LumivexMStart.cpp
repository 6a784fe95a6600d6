// The main form's life: its creation, the first showing (which does the whole set-up), the end
// of the start-up state, the clock, and the orderly stop with its clean-up.
#include "app/LumivexM.h"

#include "app/ColorScheme.h"
#include "app/FirstPaint.h"
#include "app/Globals.h"
#include "app/LaterStart.h"
#include "app/LoadForm.h"
#include "app/LumivexMParts.h"
#include "app/PictureDecodeRun.h"
#include "app/ProgramArguments.h"
#include "app/SettingsFiles.h"
#include "app/StartSettings.h"
#include "app/TempFolder.h"
#include "app/UndoStepWriter.h"
#include "app/UserFolder.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixMain.h"
#include "imaging/PixTwain.h"
#include "platform/media/PlayCtrl.h"
#include "platform/win/Window.h"
#include "rtl/DateTime.h"
#include "rtl/FileUtils.h"
#include "rtl/OutcomeLines.h"
#include "rtl/ProgramFolders.h"
#include "rtl/SysUtils.h"
#include "rtl/UserFile.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "styled/StyPageControl.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyDockPanel.h"
#include "ui/Application.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/Menus.h"
#include "ui/OutsideModal.h"
#include "ui/MessageDialogs.h"
#include "app/WebBrowser.h"
#include "ui/Panel.h"
#include "ui/RichEdit.h"
#include "ui/Screen.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/Timer.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <set>

namespace LumivexMStartImpl {

TMainFormSettings SettingsOf(const TLumivex1& F) {
    TMainFormSettings S;
    S.StartFolder = F.StartFolder;
    S.LastFile = F.LastFile;
    S.WinLeft = F.WinLeft;
    S.WinTop = F.WinTop;
    S.WinHeight = F.WinHeight;
    S.WinWidth = F.WinWidth;
    S.FilterIndex = FilterIndex;
    return S;
}

void TakeSettings(TLumivex1& F, const TMainFormSettings& S) {
    F.StartFolder = S.StartFolder;
    F.LastFile = S.LastFile;
    F.WinLeft = S.WinLeft;
    F.WinTop = S.WinTop;
    F.WinHeight = S.WinHeight;
    F.WinWidth = S.WinWidth;
    FilterIndex = S.FilterIndex;
}

// Whether Argument may name a file: an empty one, an option ("-" first) and a folder do not.
bool MayNameAFile(const std::string& Argument) {
    return !Argument.empty() && Argument[0] != '-' && !DirectoryExists(Argument);
}

// The last argument that names a file that can be read; the last argument when none does.
std::string CommandLineFileOf(const std::vector<std::string>& Arguments) {
    for (auto It = Arguments.rbegin(); It != Arguments.rend(); ++It)
        if (MayNameAFile(*It) && TUserFile(*It).Ok()) return *It;
    return Arguments.empty() ? std::string() : Arguments.back();
}

// Why each file the arguments name cannot be read, in their order, once each: "<path> cannot be
// read: <reason>" or "<path> is a named pipe, not a file", as File > Open says it.
std::vector<std::string> UnreadableFilesOf(const std::vector<std::string>& Arguments) {
    std::vector<std::string> Problems;
    std::set<std::string> Seen;
    for (const std::string& Argument : Arguments) {
        if (!MayNameAFile(Argument) || !Seen.insert(Argument).second) continue;
        if (const TUserFile File(Argument); !File.Ok()) Problems.push_back(File.Problem() + ".");
    }
    return Problems;
}

// Opens the start file: the file a command line names (Named: the program's own or a later
// start's), or the file opened last in the run before, left without a word when it has gone since.
// Every file the command line names that cannot be read (Unreadable, UnreadableFilesOf) is told
// first, in one message, as File > Open tells one. A folder named goes to the folder tree alone. A
// picture opened shows the Pictures page, otherwise the page in front stays (the Slide Show page,
// or the page of a medium or document opened). Only a file that opens is remembered as the last
// file, which OpenFile sees to as for every file opened: a picture that loads, a medium or text
// once on its page; a folder, a missing file or one that fails is not.
void OpenStartFile(TLumivex1& F, const std::string& StartFile, bool Named, const std::vector<std::string>& Unreadable) {
    if (!Unreadable.empty())
        Application->MessageBox(OutcomeLines(Unreadable).substr(1), "", MB_OK | MB_ICONWARNING);
    if (Named ? MayNameAFile(StartFile) && TUserFile(StartFile).Ok() : FileExists(StartFile))
        F.OpenFile(StartFile);
    if (!F.LastFile.empty() && F.IsPicture) F.PageControl1->SetActivePage(F.TabSheet1);
}

// Whether opening the start file shows a window of its own: a drawing's, which may render for
// long behind its dialog, or a message about the files named.
bool StartFileShowsAWindow(const std::string& StartFile, bool Named, const std::vector<std::string>& Unreadable) {
    if (!Unreadable.empty()) return true;
    if (StartFile.empty() || DirectoryExists(StartFile) || !(Named || FileExists(StartFile))) return false;
    return IsDrawing(UpperCase(ExtractFileExt(StartFile)));
}

// Action, run later, done only while F's window is still there (the form is while its window is).
std::function<void()> WhileWindowLives(TLumivex1& F, std::function<void()> Action) {
    const HWND Handle = F.Handle();
    return [Handle, Window = QPointer<QWidget>(GetWindowWidget(Handle)), Action = std::move(Action)] {
        if (Window && GetWindowWidget(Handle) == Window) Action();
    };
}

// Opens the start file once the window has painted when that shows a window of its own (over the
// main window rather than before it), otherwise now.
void OpenFirstStartFile(TLumivex1& F, const std::string& StartFile, bool Named,
                        const std::vector<std::string>& Unreadable) {
    if (!StartFileShowsAWindow(StartFile, Named, Unreadable)) {
        OpenStartFile(F, StartFile, Named, Unreadable);
        return;
    }
    const QPointer<QWidget> Window = GetWindowWidget(F.Handle());
    AfterFirstPaint([Window](const QWidget* Painted) { return Window && Painted == Window; },
                    WhileWindowLives(F, [&F, StartFile, Named, Unreadable] { OpenStartFile(F, StartFile, Named, Unreadable); }));
}

// Opens what a later start handed over, now.
void OpenLaterStartNow(TLumivex1& F, const std::vector<std::string>& Arguments) {
    if (F.WindowState() == wsMinimized) F.SetWindowState(wsNormal);
    F.Show();
    Application->BringToFront();
    if (const std::string Folder = CommandLineFolderOf(Arguments); !Folder.empty()) {
        F.NavShTree1->Folder()->SetPathName(Folder);
        F.NavShList1->Folder()->SetPathName(Folder);
    }
    OpenStartFile(F, CommandLineFileOf(Arguments), true, UnreadableFilesOf(Arguments));
}

}  // namespace LumivexMStartImpl

using namespace LumivexMStartImpl;

void OpenLaterStart(TLumivex1& F, const std::vector<std::string>& Arguments) {
    // Not behind a dialog: a Save As or Brightness dialog open now acts on the picture it was
    // opened for, and the handed file opens once it has closed.
    RunOutsideModal(WhileWindowLives(F, [&F, Arguments] { OpenLaterStartNow(F, Arguments); }));
}

void TLumivex1::ConnectLifeCycle() {
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
    static_cast<TMenuItem*>(FindComponent("ExitProgram1"))->OnClick = [this](TObject* Sender) { ExitProgram1Click(Sender); };
}

void TLumivex1::FormCreate(TObject*) { StartingUp = true; }

void TLumivex1::FormShow(TObject*) {
    TGlobals& G = Globals();
    if (StartingUp) PixDlgService1->InitDialogs(1);
    CommandLineFile = CommandLineFileOf(ProgramArguments);

    MessageCaption = " Lumivex 3.0 ";
    FindPattern = "*.JPG";
    FilterIndex = 0;
    OpenFilterIndex = 0;

    const TUserPaths Paths = UserPaths(::UserFolder());
    ResourceFolder = ::ResourceFolder();
    UserFolder = Paths.UserFolder;
    CurrentFile.clear();
    UndoCount = 0;
    UndoSteps.clear();
    UndoStepPixels.clear();

    TMainFormSettings Settings;
    LoadStartSettings(Paths, Settings, G, *ListBox2->Items(), SettingsStore,
                      [](const std::string& Message) { Application->MessageBox(Message, "", MB_OK | MB_ICONERROR); });
    // Undo steps go into a folder of this copy's own inside Temp, made once Temp is.
    TempFolder = MakeOwnTempFolder(UserPaths(UserFolder).TempFolder);
    TakeSettings(*this, Settings);
    // A folder named on the command line is the one the folder tree and the file list open on.
    if (const std::string Folder = CommandLineFolderOf(ProgramArguments); !Folder.empty())
        StartFolder = Folder;
    CurrentFile = CommandLineFile.empty() ? LastFile : CommandLineFile;
    G.CurrentPicture = CurrentFile;
    // The slide show builder's preview file is set to CurrentFile here.
    SetThumbSize(this, G);
    SetBounds(WinLeft, WinTop, WinWidth, WinHeight);
    OuterSizePending = true;
    if (ReadWindowMaximized(Paths)) SetWindowState(wsMaximized);
    SetCaption("Lumivex 3.0");

    // Two pixels below the picture toolbar's dock, which the picture would otherwise cover.
    Image1->SetTop(TopBelow(StyDockPanel2));
    Image1->SetLeft(4);
    RichEdit1->SetBounds(4, 1, RichEdit1->Parent()->Width() - 8, RichEdit1->Parent()->Height() - 8);

    FillExtTables();
    for (int N = 0; N < FilterCount; ++N) CMBFILTER->Items()->Add(FilterCaption(N));
    ::FilterPattern = TFileKinds::FilterPattern(FilterIndex);
    ThumbBrowsing = false;
    ThumbStopRequested = false;
    Image2->SetBounds(NavShList1->Left(), NavShList1->Top(), NavShList1->Width(), NavShList1->Height() + 60);
    CMBFILTER->SetItemIndex(FilterIndex);
    NavShList1->SetFileFilter(::FilterPattern);
    // The tree fills when its window is made and then drives the list: it starts there too.
    NavShTree1->Folder()->SetPathName(StartFolder);
    NavShList1->Folder()->SetPathName(StartFolder);
    ApplyColors(this, G);

    ThumbsStale = true;
    IsPicture = IsMedia = IsText = false;
    FindFilterIndex = 0;


    Busy = false;
    G.CancelRequest = false;
    G.DrawText.clear();
    G.ShapeCode = 8012;
    G.TextStyleIndex = 0;
    G.ShapeWidth = 30;
    G.ShapeHeight = 30;
    G.ShapeIndex = 0;
    G.ShapeColor = 0xFFFFFF;
    G.ShapeBorderColor = 0;
    // The selection and drawing state is reset here, with the editing commands.
    ZoomPercent = 100;
    PictureModified = false;
    AutoAddToSlideShow = false;

    Features.InitSlideShow();
    WebBrowser1->SetVisible(false);
    G.URLPictureLoading = false;
    OrganizerModified = false;
    Features.LoadOrganizer();
    AutoAddToOrganizer = false;
    AutoAddToDistribution = false;
    // The distribution's operation ("C"), conversion choices and zip file name are set here.
    G.SetConfPage = "C";
    HistoryIndex = 0;
    IsBrowserDoc = false;
    G.SearchRunning = false;
    G.FindPattern.clear();
    G.OpenAcquiredPage = true;

    PixTwain1->EnableAcquirePageEvent = true;
    PixTwain1->InitSession(Handle());

    // The volume bar shows the player's volume (a player not made yet plays at full volume).
    TrackBar1->SetPosition(MediaPlayCtrl ? MediaPlayCtrl->Volume() : 0);
    IsAudio = IsVideo = false;
    MediaLayoutPending = true;
    MciActive = false;

    NavShList1->SetCursor(crDefault);
    NavShTree1->SetCursor(crDefault);
    Busy = false;
    G.RunOnFolder = false;

    // The splash goes before the start file opens: a message about that file must not lie under it.
    if (LoadForm1) {
        LoadForm1->Hide();
        LoadForm1->Free();
        LoadForm1 = nullptr;
    }

    // The last or command-line file opens once the state above is reset, so that the reset does
    // not undo what opening it set (the web view shown, the media and document flags).
    const bool Named = !CommandLineFile.empty();
    const std::string StartFile = Named ? CommandLineFile : LastFile;
    LastFile.clear();
    OpenFirstStartFile(*this, StartFile, Named, Named ? UnreadableFilesOf(ProgramArguments) : std::vector<std::string>());

    Screen->SetCursor(crDefault);
}

bool TLumivex1::TakeRememberedOuterSize() {
    if (!OuterSizePending || !HandleAllocated() || !HasDesktopFrame(Handle())) return false;
    OuterSizePending = false;
    if (WindowState() != wsNormal || (Width() == WinWidth && Height() == WinHeight)) return false;
    SetBounds(Left(), Top(), WinWidth, WinHeight);
    return true;
}

void TLumivex1::FormActivate(TObject*) {
    if (StartingUp) {
        TakeRememberedOuterSize();
        if (PageControl1->ActivePage() == TabSheet1 && Image1->Visible()) Image1->SetFocus();
        StartingUp = false;
        ApplyColors(this, Globals());
    } else if (PageControl1->ActivePage() == TabSheet4) {
        SlidePreviewLoading = false;
    }
}

void TLumivex1::Timer1Timer(TObject*) {
    StatusBar1->Panels()->Items(4)->SetText(std::string(9, ' ') + FormatDateTime("", Now()));
}

void TLumivex1::FormCloseQuery(TObject*, bool& CanClose) {
    if (!Features.MayClose()) {
        CanClose = false;
        return;
    }
    // Cancel at the save question, or a save that failed, keeps the window open.
    if (PictureModified && !AskSavePicture()) {
        CanClose = false;
        return;
    }
    if (!SaveOrganizerBeforeClose()) {
        CanClose = false;
        return;
    }
    AutoAddToSlideShow = false;
    AutoAddToOrganizer = false;
    AutoAddToDistribution = false;
}

bool TLumivex1::SaveOrganizerBeforeClose() {
    while (OrganizerModified) {
        SaveOrganizer();
        if (!OrganizerModified) break;
        switch (Application->MessageBox("The changes to the Photo Albums and Play Lists are not saved.\n\n"
                                        "Yes: try again.\nNo: close without saving them.\nCancel: do not close.",
                                        Application->Title(), MB_YESNOCANCEL | MB_ICONWARNING)) {
        case IDYES: break;
        case IDNO: OrganizerModified = false; break;
        default: return false;
        }
    }
    return true;
}

void TLumivex1::FormClose(TObject*, TCloseAction&) {
    if (OrganizerModified) SaveOrganizer();
    Features.Close();
    StartFolder = NavShList1->Folder()->GetPathName();
    // A maximised window is remembered by its normal bounds and a flag of its own.
    const bool Maximized = WindowState() == wsMaximized;
    const TRect Normal = Maximized ? NormalBounds() : BoundsRect();
    WinLeft = Normal.Left;
    WinTop = Normal.Top;
    WinHeight = Normal.Height();
    WinWidth = Normal.Width();
    CloseMciDevice();
    const TUserPaths Paths = UserPaths(UserFolder);
    if (SettingsStore.MayWrite(Paths.SettingsFile)) MakePath(Paths.SettingsFile, SettingsOf(*this), Globals());
    WriteWindowMaximized(Paths, Maximized);
    DeleteTempFiles();
}

void TLumivex1::DeleteTempFiles() {
    // No step is written into the folder once it goes: the steps are temporaries, and the one
    // being written is stopped rather than waited for.
    UndoWriter->Stop();
    // The window's close is the program's end, which gives the removal a bounded time.
    RemoveOwnTempFolderLater(TempFolder);
    TempFolder.clear();
}

void TLumivex1::FormDestroy(TObject*) {
    if (PixTwain1->SessionOpen()) PixTwain1->EndSession();
    PixDlgService1->FreeDialogs();
}

void TLumivex1::ExitProgram1Click(TObject*) { Close(); }
