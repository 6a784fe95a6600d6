// The open dispatcher: every file that reaches the main window goes through OpenFile, which
// hands it by its kind to the picture, the media page, the text view or the browser view, and
// web addresses and documents the program cannot show to the desktop; the picture loader keeps
// the history of opened pictures.
#include "app/DesktopOpen.h"
#include "app/Globals.h"
#include "app/KeptPage.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/PictureDecodeRun.h"
#include "app/WebBrowser.h"

#include "imaging/PixDlgFile.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixCancel.h"
#include "platform/win/WindowSurface.h"
#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "rtl/UserFile.h"
#include "styled/StyPageControl.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Application.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/GraphicsBitmap.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellData.h"
#include "shell/UNavShellLocator.h"
#include "ui/Menus.h"
#include "ui/OcxGradient.h"
#include "ui/MessageDialogs.h"
#include "ui/RichEdit.h"
#include "ui/Screen.h"
#include "ui/Panel.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsListBox.h"

#include <algorithm>

namespace {

// Documents the program cannot show itself: the desktop's default application opens them.
bool IsDesktopDocument(const std::string& Ext) {
    for (const char* Known : {".PDF", ".DOC", ".WPS", ".WDB", ".WRI"})
        if (Ext == Known) return true;
    return false;
}

}  // namespace

void TLumivex1::OpenFile(const std::string& Path) {
    try {
        // A web page is the desktop browser's to show; the text view cannot show it.
        if (IsAddress(Path)) {
            OpenWithDesktop(Path);
            return;
        }
        if (DirectoryExists(Path)) return;
        // A named pipe, a device, a socket, a link that leads nowhere or a missing file is refused at
        // once, whatever its name says it is, before any question about the picture shown.
        if (!UserFileReadableOrTold(Path)) return;
        const std::string Ext = UpperCase(ExtractFileExt(Path));
        ClassifyFile(Ext);
        // A file of a kind the program does not open is the desktop's default application's.
        if (!OpensItself(Ext)) {
            if (FileExists(Path)) OpenWithDesktop(Path);
            return;
        }
        ThumbBtn->SetGlyph(LoadBmpsFile("Pilicul.Bmp").get());
        if (IsPicture) {
            if (PictureModified && !AskSavePicture()) return;
            CurrentFile = Path;
            // The picture's page is shown first, so that the picture paints as soon as it is loaded.
            PageControl1->SetActivePage(TabSheet1);
            OpenImage1(Path);
            PictureModified = false;
        }
        if (IsMedia && Ext != ".CDA") {
            SetMediaGroupEnabled(true);
            CurrentFile = Path;
            MediaFile = Path;
            // The title names the file played, no longer the picture before it.
            SetPageCaption(TabSheet3, Path);
            CurrentFileSize = GetFileSize64(Path);
            PlayCtrl().Stop();
            PlayCtrl().Setsourcefile(MediaFile);
            // A medium on its page is opened again at the next start, whichever way it came.
            LastFile = Path;
            // The player lies below the media toolbar, which it would otherwise cover, and ends
            // with its frame.
            const int MediaTop = TopBelow(StyDockPanel3);
            MediaPlayer1->SetBounds(0, MediaTop, Frame3->Width() - 15,
                                    std::min(Frame3->Height() - 40, Frame6->ClientHeight() - MediaTop));
            if (IsVideo) MediaPlayer1->SetVisible(true);
            if (IsAudio) {
                MediaPlayer1->SetAlign(alNone);
                MediaPlayer1->SetBounds(0, MediaTop, 1, 1);
            }
            PageControl1->SetActivePage(TabSheet3);
            if (MediaLayoutPending) {
                SetWidth(Width() + 2);
                SetWidth(Width() - 2);
                MediaLayoutPending = false;
            }
            SetStatusBarMedia();
            // An opened song or video plays at once, whichever way it reached the window.
            PlayCtrl().Run();
        }
        if (Ext == ".DAT" || Ext == ".CDA") OpenMciMedia(Ext);
        if (IsText && IsDesktopDocument(Ext)) {
            CurrentFile = Path;
            OpenWithDesktop(Path);
            return;
        }
        if (IsText) {
            const bool Browse = IsBrowserDoc && !Globals().ShowSource;
            // The save question comes first, as it does before another picture is opened.
            if (Browse && PictureModified && !AskSavePicture()) return;
            CurrentFile = Path;
            TextFile = Path;
            // The title names the file shown, no longer the picture before it.
            SetPageCaption(TabSheet6, Path);
            PageControl1->SetActivePage(TabSheet6);
            CurrentFileSize = GetFileSize64(Path);
            SetStatusBarText();
            WebBrowser1->SetAlign(alNone);
            WebBrowser1->SetBounds(WebBrowser1->Left(), WebBrowser1->Top(), 1, 1);
            WebBrowser1->SetVisible(false);
            RichEdit1->SetAlign(alNone);
            if (Browse) {
                WebBrowser1->SetAlign(alClient);
                WebBrowser1->SetVisible(true);
                RichEdit1->SetVisible(false);
                WebBrowser1->Navigate(Path);
                LastFile = Path;
                return;
            }
            RichEdit1->SetAlign(alClient);
            RichEdit1->Lines()->Clear();
            RichEdit1->SetVisible(true);
            try {
                RichEdit1->Lines()->LoadFromFile(Path);
                LastFile = Path;
            } catch (const std::exception& E) {
                RichEdit1->Lines()->Clear();
                Application->MessageBox(ExceptionText(E), "", MB_OK | MB_ICONWARNING);
            }
        }
        if (Ext == ".ZIP") {
            // The archive asked about is the one unpacked, whoever opened it.
            CurrentFile = Path;
            if (Application->MessageBox("Do You want to UnZip the File - " + CurrentFile + "?", "", MB_YESNO) == IDYES)
                UnZipFile();
        }
    } catch (const std::exception&) {
    }
}

bool TLumivex1::UserFileReadableOrTold(const std::string& Path) {
    const TUserFile File(Path);
    if (!File.Ok()) Application->MessageBox(File.Problem() + ".", "", MB_OK | MB_ICONWARNING);
    return File.Ok();
}

bool TLumivex1::ChkList(const std::string& UpperPath) const {
    const TStrings& Items = *ListBox1->Items();
    for (int I = 0; I < Items.Count(); ++I)
        if (UpperCase(Items[I]) == UpperPath) return true;
    return false;
}

void TLumivex1::OpenImage1(const std::string& Path) {
    const std::string Ext = UpperCase(ExtractFileExt(Path));
    if (Trim(Ext).empty()) return;
    // A file that fails to load leaves the picture before it shown, under its own name.
    TKeptPage Before(*Image1);
    try {
        // A drawing is decoded on a worker first, so that the window stays alive; a decode the
        // user cancelled leaves the picture before it as it was.
        const bool Drawing = IsDrawing(Ext);
        TDecodedPicture Decoded;
        if (Drawing) {
            Decoded = DecodeWithProgress(Path);
            if (Decoded.Code == PIX_ERROR_USER_ABORT) return;
        } else {
            Image1->GetFileInfo(Path, 1);
        }
        Image1->SetAutoRepaint(true);
        ImgLabel1->SetVisible(false);
        const bool Animated = Ext == ".ANI" || Ext == ".FLC";
        const int32_t Loaded = Drawing    ? Image1->TakeLoadedPage(Path, Decoded.Code, Decoded.Info, Decoded.Page)
                               : Animated ? Image1->Load(Path, 0, 0, -1)
                                          : Image1->Load(Path, 0, 1, 1);
        // A damaged or unreadable file leaves nothing loaded: it is reported like a file the
        // engine refuses outright (a load the user stopped is not an error).
        if (Loaded != PIX_SUCCESS) {
            if (Loaded != PIX_ERROR_USER_ABORT) ShowPictureLoadError(Path, Before);
            Screen->SetCursor(crDefault);
            return;
        }
        // The undo series starts only once the picture is loaded, so a failed load leaves it.
        // Red-eye mode was for the picture before.
        EndRedEye();
        IsAnimated = Animated;
        UndoBaseName = UndoBaseNameOf(Path);
        UndoCount = 0;
        ZoomPercent = 100;
        Image1->SetPaintZoomFactor(ZoomPercent);
        PictureModified = false;
        // Only the first page of a file of several is shown (an animation shows them all).
        TakePictureFile(Path, !Animated && Image1->FileInfoTotalPages() > 1);
        Image1->SetVisible(true);
        if (PageControl1->ActivePage() == TabSheet1 && Image1->CanFocus()) Image1->SetFocus();
        // The picture is on the screen before the copy of its file is kept for undo.
        if (Image1->HandleAllocated()) UpdateWindowOnScreen(Image1->Handle());
        SaveOpenedImage(Path);
        MarkPictureSaved();
        Screen->SetCursor(crDefault);
    } catch (const std::exception&) {
        ShowPictureLoadError(Path, Before);
    }
}

void TLumivex1::ShowPictureLoadError(const std::string& Path, TKeptPage& Before) {
    const std::string Text =
        Image1->LastError() == PIX_ERROR_DECODE_TIME_LIMIT
            ? "The picture " + Path + " took too long to decode (over " +
                  std::to_string(PIX_DECODE_TIME_LIMIT_MS / 1000) + " seconds) and was not opened."
            : "An error occured in application.\nCaused by:" + Image1->ErrorText() + "\n" + Path;
    Application->MessageBox(Text, "Error! ", MB_OK);
    // The picture before is shown and described again; without one the status bar names the
    // file that failed and keeps no sizes.
    if (Before.PutBack(*Image1)) {
        SetStatusBarImage();
        return;
    }
    Image1->SetVisible(false);
    TStatusPanels* P = StatusBar1->Panels();
    P->Items(0)->SetText(ExtractFileName(Path));
    P->Items(1)->SetText("");
    P->Items(2)->SetText("");
}

bool TLumivex1::OpenImage2(const std::string& Path) {
    try {
        Image2->GetFileInfo(Path, 0);
        const bool Loaded = Image2->Load(Path, 0, 1, 1) == 1;
        if (Loaded) LastFile = Path;
        return Loaded;
    } catch (const std::exception&) {
        Screen->SetCursor(crDefault);
        Image2->SetVisible(false);
        return false;
    }
}

void TLumivex1::OpenPictDialog(std::string& Path) {
    std::string Filter;
    for (int32_t N = 0; N < FilterCount; ++N) Filter += FilterCaption(N) + "|" + Trim(FilterPattern(N)) + "|";
    Filter.pop_back();
    // The dialog only chooses the name: the picture is replaced by OpenFile, after its save
    // question.
    PixDialog1->OpenFlags = 0;
    PixDialog1->InitialDir = NavShList1->Folder()->GetPathName();
    PixDialog1->DialogTitle = "Open A File";
    PixDialog1->FileName.clear();
    PixDialog1->Filter = Filter;
    PixDialog1->FilterIndex = OpenFilterIndex;
    PixDialog1->ShowOpenDlg(Handle());
    OpenFilterIndex = PixDialog1->FilterIndex;
    const std::string Chosen = PixDialog1->FileName;
    if (ExtractFileExt(Chosen).empty()) return;
    // OpenFile asks the save question; a modified picture kept there stays the picture shown,
    // under its own name.
    OpenFile(Chosen);
    Path = Chosen;
}

// The picture's name is OpenImage1's to set once a picture loaded: a video, a cancelled dialog or
// a failed load leaves the picture shown its own name, which the save question writes to.
void TLumivex1::Open1Click(TObject*) {
    std::string Path;
    OpenPictDialog(Path);
}

void TLumivex1::TOpenBtn2Click(TObject* Sender) {
    // OpenFile asks the save question before it replaces the picture, and opens it once.
    Open1Click(Sender);
}

void TLumivex1::TCloseBtn2Click(TObject*) {
    if (PictureModified && !AskSavePicture()) return;
    Image1->SetBitmap(nullptr);
    SetPictureFile({}, {});
    PictureModified = false;
    // The title and the status bar stop naming the closed picture.
    LastFile.clear();
    SetPageCaption(TabSheet1, MessageCaption);
    ClearStatusBarPicture();
}

void TLumivex1::TBackBtn2Click(TObject*) {
    if (ListBox1->Items()->Count() == 0) return;
    if (PictureModified && !AskSavePicture()) return;
    HistoryIndex = std::max(HistoryIndex - 1, 0);
    OpenImage1((*ListBox1->Items())[HistoryIndex]);
}

void TLumivex1::TFwdBtn2Click(TObject*) {
    const int Count = ListBox1->Items()->Count();
    if (Count == 0) return;
    if (PictureModified && !AskSavePicture()) return;
    HistoryIndex = std::min(HistoryIndex + 1, Count - 1);
    OpenImage1((*ListBox1->Items())[HistoryIndex]);
}

void TLumivex1::Image1DropFile(TObject*, const std::string& FileName) {
    CurrentFile = FileName;
    OpenFile(CurrentFile);
}

// The list asks here before it opens a file itself: on a double click, Enter and its menu's Open.
// The program opens the file as it opens any other (and tells the user when nothing can), never
// leaving it to the list's own opener.
void TLumivex1::NavShList1DblClickOpen(TObject*, bool& Handled) {
    Handled = true;
    try {
        TNavShListData* Data = NavShList1->GetSelectedShData();
        if (!Data) return;
        CurrentFile = Data->GetPathName();
        OpenFile(CurrentFile);
    } catch (const std::exception&) {
    }
}

void TLumivex1::ConnectOpenCommands() {
    const auto Menu = [this](const char* Name) { return static_cast<TMenuItem*>(FindComponent(Name)); };
    Menu("Open1")->OnClick = [this](TObject* Sender) { Open1Click(Sender); };
    Menu("Close1")->OnClick = [this](TObject* Sender) { TCloseBtn2Click(Sender); };
    Menu("UndoImageEdit1")->OnClick = [this](TObject* Sender) { UndoImageEdit1Click(Sender); };
    TOpenBtn->OnClick = [this](TObject* Sender) { TOpenBtn2Click(Sender); };
    TCloseBtn->OnClick = [this](TObject* Sender) { TCloseBtn2Click(Sender); };
    TBackBtn->OnClick = [this](TObject* Sender) { TBackBtn2Click(Sender); };
    TFwdBtn->OnClick = [this](TObject* Sender) { TFwdBtn2Click(Sender); };
    TUndoBtn->OnClick = [this](TObject* Sender) { UndoImageEdit1Click(Sender); };
    Image1->OnReadyStateChanged = [this](TObject* Sender, TReadyState State) { Image1ReadyStateChanged(Sender, State); };
    ImgLabel1->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        ImgLabel1MouseMove(Sender, Shift, X, Y);
    };
    Image1->OnDropFile = [this](TObject* Sender, const std::string& FileName) { Image1DropFile(Sender, FileName); };
    NavShList1->OnDblClickOpen = [this](TObject* Sender, bool& Handled) { NavShList1DblClickOpen(Sender, Handled); };
}
