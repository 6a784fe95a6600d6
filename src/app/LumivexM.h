// TLumivex1: the main window. One form holds the left pane (path combo, folder tree, file list,
// filter combo and buttons), the seven pages, the three docked toolbars, the main menu and the
// status bar; its methods are shared between the browsing, viewing, editing and playing
// features, which keep their common state in the fields below. The collection features keep
// theirs in parts the composition attaches (FeatureParts). Other windows reach it through
// Lumivex1.
#pragma once

#include "app/FileKinds.h"
#include "app/FormFeature.h"
#include "app/UserStore.h"
#include "platform/media/ConvertCtrl.h"
#include "platform/media/MMControl.h"
#include "platform/media/PlayCtrl.h"
#include "rtl/FileKind.h"
#include "ui/Events.h"
#include "ui/Form.h"
#include "ui/GraphicsObjects.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TBitmap;
class TButton;
class TCheckBox;
class TColorDialog;
class TComboBox;
class TDcWildFileFinder;
class TEdit;
class TFileListBox;
class TFontDialog;
class TGradientLabel;
class TGradientPanel;
class TImageList;
class TKeptPage;
class TKitSpeedButton;
class TLabel;
class TListBox;
class TListItem;
struct TBitmapHandleRecord;
enum TItemChange : uint8_t;
class TMenuItem;
class TNavFolderBrowseDlg;
class TNavShellCombo;
class TNavShellList;
class TNavShellTree;
class TOpenDialog;
class TPanel;
class TPixDlgColor;
class TPixDlgEffect;
class TPixDlgFile;
class TPixDlgImage;
class TPixDlgImgEffect;
class TPixDlgService;
class TPixImage;
class TPixImgList;
class TPixThumb;
class TPixTwain;
class TPrinterSetupDialog;
class TRadioButton;
class TRichEdit;
class TSaveDialog;
class TScrollBar;
class TSplitter;
class TStatusBar;
class TStyDockPanel;
class TStyToolBar;
class TStyToolBarButton;
class TStyToolBarOfficeStyler;
class TStyTabSheet;
class TStyPageControl;
class TThumbWalk;
class TUndoStepWriter;
class TPixPageSave;
class TTimer;
class TTreeNode;
class TTreeView;
class TWebBrowser;
enum TReadyState : uint8_t;
class TWinControl;
namespace StyMenus {
class TStyMainMenu;
class TStyMenuStyler;
class TStyPopupMenu;
}  // namespace StyMenus
class TStyTrackBar;
using StyMenus::TStyMainMenu;
using StyMenus::TStyMenuStyler;
using StyMenus::TStyPopupMenu;

class TLumivex1 : public TForm, public TFileKinds {
public:
    explicit TLumivex1(TComponent* AOwner);
    ~TLumivex1() override;
    const char* ClassName() const override { return "TLumivex1"; }

    // ---- Menu, toolbars, status bar ----
    TStyMainMenu* StyMainMenu1 = nullptr;
    TStyMenuStyler* StyMenuStyler1 = nullptr;
    TStyToolBarOfficeStyler* StyToolBarOfficeStyler1 = nullptr;
    TStyDockPanel* StyDockPanel1 = nullptr;
    TStyToolBar* StyToolBar1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    // Main toolbar, left to right.
    TStyToolBarButton* TUpFolderBtn = nullptr;
    TStyToolBarButton* TLargeIconBtn = nullptr;
    TStyToolBarButton* TSmallIconBtn = nullptr;
    TStyToolBarButton* TListIconBtn = nullptr;
    TStyToolBarButton* TDetaiIIconBtn = nullptr;
    TStyToolBarButton* ThumbBtn = nullptr;
    TStyToolBarButton* TBackBtn = nullptr;
    TStyToolBarButton* TFwdBtn = nullptr;
    TStyToolBarButton* TSaveBtn = nullptr;
    TStyToolBarButton* TPrintFile = nullptr;
    TStyToolBarButton* TEMailBtn = nullptr;
    TStyToolBarButton* TCloseBtn = nullptr;
    TStyToolBarButton* TClrBtn = nullptr;
    TStyToolBarButton* TOptnBtn = nullptr;
    TStyToolBarButton* RHelpBtn = nullptr;
    TStyToolBarButton* TFindBtn = nullptr;
    TStyToolBarButton* TFindNextBtn = nullptr;
    TStyToolBarButton* TOpenBtn = nullptr;
    // Whether the toolbars' glyphs were read from the resource folder (checked after the start).
    bool ToolBarGlyphsFound() const;

    // ---- Left pane ----
    TPanel* Frame1 = nullptr;
    TNavShellCombo* NavShCombo1 = nullptr;
    TNavShellTree* NavShTree1 = nullptr;
    TNavShellList* NavShList1 = nullptr;
    TStyPopupMenu* StyPopupMenu1 = nullptr;
    TComboBox* CMBFILTER = nullptr;
    TKitSpeedButton* FPictBtn = nullptr;
    TKitSpeedButton* FVideoBtn = nullptr;
    TKitSpeedButton* FMusicBtn = nullptr;
    TKitSpeedButton* FSoundBtn = nullptr;
    TKitSpeedButton* FTextBtn = nullptr;
    TKitSpeedButton* FZipBtn = nullptr;
    TKitSpeedButton* FAllBtn = nullptr;
    TKitSpeedButton* FldrBtn = nullptr;
    TKitSpeedButton* ScrollBtn = nullptr;

    TSplitter* Splitter1 = nullptr;
    TPanel* Frame3 = nullptr;

    // ---- Pages ----
    TStyPageControl* PageControl1 = nullptr;
    TStyTabSheet* TabSheet1 = nullptr;  // Pictures
    TStyTabSheet* TabSheet2 = nullptr;  // ThumbNails
    TStyTabSheet* TabSheet3 = nullptr;  // Multimedia
    TStyTabSheet* TabSheet4 = nullptr;  // Slide Show
    TStyTabSheet* TabSheet5 = nullptr;  // Organize
    TStyTabSheet* TabSheet6 = nullptr;  // Text/Documents
    TStyTabSheet* TabSheet7 = nullptr;  // Distribution

    // Pictures.
    TPixImage* Image1 = nullptr;
    TLabel* ImgLabel1 = nullptr;
    TPixImage* Image2 = nullptr;
    TPixImage* Image3 = nullptr;
    TPixImage* Image4 = nullptr;
    TListBox* ListBox1 = nullptr;  // history of opened pictures
    TListBox* ListBox2 = nullptr;  // quick folder list
    TListBox* ListBox3 = nullptr;  // distinct folders visited
    TListBox* ListBox4 = nullptr;  // visited folders in order
    TFileListBox* FileListBox1 = nullptr;
    TStyDockPanel* StyDockPanel2 = nullptr;
    TStyToolBar* StyToolBar2 = nullptr;
    TStyToolBarButton* TStrechViewBtn = nullptr;
    TStyToolBarButton* MagnifyBtn = nullptr;
    TStyToolBarButton* TUndoBtn = nullptr;
    TStyToolBarButton* TBrightBtn = nullptr;
    TStyToolBarButton* TContrastBtn = nullptr;
    TStyToolBarButton* TGammaBtn = nullptr;
    TStyToolBarButton* TInvertBtn = nullptr;
    TStyToolBarButton* TFlipBtn = nullptr;
    TStyToolBarButton* TRotateBtn = nullptr;
    TStyToolBarButton* TResizeBtn = nullptr;
    TStyToolBarButton* TResolutionBtn = nullptr;
    TStyToolBarButton* TRedEyeBtn = nullptr;
    TStyToolBarButton* TDrawBtn = nullptr;
    TStyToolBarButton* TAddText = nullptr;
    TStyToolBarButton* TAddShape1 = nullptr;

    // ThumbNails.
    TPixImgList* ImagList1 = nullptr;

    // Multimedia. MediaPlayer1 is the window the play control shows its video in.
    TGradientPanel* Frame6 = nullptr;
    TPanel* MediaPlayer1 = nullptr;
    TStyDockPanel* StyDockPanel3 = nullptr;
    TStyToolBar* StyToolBar3 = nullptr;
    TStyToolBarButton* PlayBtn = nullptr;
    TStyToolBarButton* PauseBtn = nullptr;
    TStyToolBarButton* StopBtn = nullptr;
    TStyToolBarButton* MedStrtBtn = nullptr;
    TStyToolBarButton* PrevBtn = nullptr;
    TStyToolBarButton* NextBtn = nullptr;
    TStyToolBarButton* MedLastBtn = nullptr;
    TStyToolBarButton* CaptureBtn = nullptr;
    TStyToolBarButton* ReptBtn = nullptr;
    TStyToolBarButton* MuteBtn = nullptr;
    TStyToolBarButton* MedMaxBtn = nullptr;
    TStyTrackBar* TrackBar1 = nullptr;  // volume
    TStyToolBarButton* MedBtnSave = nullptr;
    TStyTrackBar* TrackBar2 = nullptr;  // position
    TStyToolBarButton* MedHelpBtn = nullptr;

    // Slide Show: the builder's controls the layout places.
    TGradientPanel* Frame4 = nullptr;
    TTreeView* TreeView1 = nullptr;
    TGradientLabel* Label4 = nullptr;
    TGradientLabel* Label5 = nullptr;
    TGradientLabel* Label6 = nullptr;
    TGradientLabel* Label7 = nullptr;
    TGradientLabel* Label8 = nullptr;
    TGradientLabel* Label9 = nullptr;
    TComboBox* CMBSSTIME = nullptr;
    TComboBox* CMBSSPASS = nullptr;
    TRadioButton* RDEFFECT1 = nullptr;
    TRadioButton* RDEFFECT2 = nullptr;
    TCheckBox* CHKOMIT = nullptr;
    TButton* SlidePaintBtn = nullptr;
    TButton* SlideTranBtn = nullptr;
    TKitSpeedButton* SlideViewBtn = nullptr;
    TKitSpeedButton* SlideVwOpenBtn = nullptr;
    TKitSpeedButton* SlideSaveBtn = nullptr;
    TKitSpeedButton* SlideRunBtn = nullptr;
    TKitSpeedButton* SlideHelpBtn = nullptr;
    TPixImage* Image5 = nullptr;
    TEdit* SSText0 = nullptr;
    TEdit* SSText1 = nullptr;
    TEdit* SSText2 = nullptr;
    TEdit* SSText3 = nullptr;
    TEdit* SSText4 = nullptr;
    TScrollBar* SSFrameScroll = nullptr;
    TScrollBar* SSInnerScroll = nullptr;
    TScrollBar* SSOuterScroll = nullptr;

    // Organize.
    TGradientPanel* Frame5 = nullptr;
    TTreeView* TreeView2 = nullptr;
    TGradientPanel* Frame5a = nullptr;
    TGradientLabel* Label10 = nullptr;

    // Text/Documents. WebBrowser1 is the window the browser shows its page in.
    TGradientPanel* Frame7 = nullptr;
    TRichEdit* RichEdit1 = nullptr;
    TWebBrowser* WebBrowser1 = nullptr;

    // Distribution. Image6 loads and saves the pictures a conversion runs on.
    TGradientPanel* Frame8 = nullptr;
    TPixImage* Image6 = nullptr;
    TTreeView* TreeView3 = nullptr;
    TComboBox* CMBCNVTYPE = nullptr;
    TComboBox* CMBCNVBIT = nullptr;
    TEdit* DSText1 = nullptr;
    TGradientLabel* DSLabel1 = nullptr;
    TGradientLabel* DSLabel2 = nullptr;
    TGradientLabel* DSLabel3 = nullptr;
    TGradientLabel* DSLabel4 = nullptr;
    TButton* DSCopyBtn = nullptr;
    TButton* DSMoveBtn = nullptr;
    TButton* DSRenameBtn = nullptr;
    TButton* DSConvBtn = nullptr;
    TButton* DSZipBtn = nullptr;
    TButton* DSOKBtn = nullptr;
    TButton* DSCancelBtn = nullptr;
    TKitSpeedButton* DSHelpBtn = nullptr;
    TKitSpeedButton* DSAutoBtn = nullptr;
    TKitSpeedButton* DSAddBtn = nullptr;
    TKitSpeedButton* DSAddAllBtn = nullptr;
    TKitSpeedButton* DSDelFileBtn = nullptr;
    TKitSpeedButton* DSDelAllBtn = nullptr;

    // ---- Non-visual components ----
    TPixTwain* PixTwain1 = nullptr;
    TPixDlgFile* PixDialog1 = nullptr;
    TPixThumb* Thumb1 = nullptr;
    TPixDlgService* PixDlgService1 = nullptr;
    TPixDlgColor* PixDlgColor1 = nullptr;
    TPixDlgEffect* PixDlgEffect1 = nullptr;
    TPixDlgImage* PixDlgImage1 = nullptr;
    TPixDlgImgEffect* PixDlgImgEffect1 = nullptr;
    TNavFolderBrowseDlg* NavFolderBrowseDlg1 = nullptr;
    TDcWildFileFinder* DcWildFileFinder1 = nullptr;
    TColorDialog* ColorDialog1 = nullptr;
    TFontDialog* FontDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TPrinterSetupDialog* PrinterSetupDialog1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TOpenDialog* OpenPictureDialog1 = nullptr;
    TImageList* ImageList1 = nullptr;
    TImageList* ImageList2 = nullptr;
    TTimer* Timer1 = nullptr;

    // ---- Shared state ----
    std::string ResourceFolder;  // the read-only resources (Help), without a trailing separator
    std::string UserFolder;      // the user's writable folder, without a trailing separator
    // Options.INI, Colors.Ini and FldrList.Ini: one that could not be read whole is written only
    // after the user agreed.
    TUserStore SettingsStore{"A settings file"};
    // This running copy's private folder inside the user's Temp, with a trailing separator;
    // empty when it could not be made (undo is then off).
    std::string TempFolder;
    std::string CurrentFile;
    std::string LastFile;
    std::string StartFolder;
    std::string CommandLineFile;
    int32_t WinLeft = 0;
    int32_t WinTop = 0;
    int32_t WinHeight = 0;
    int32_t WinWidth = 0;
    // The remembered size is the window's outer size, but it is set before the desktop frames the
    // window, and so counts as the inside until then.
    bool OuterSizePending = false;
    // Once the frame is there (at the activation or the resize it brings), the window takes the
    // remembered outer size again, so it does not grow by its frame at every start. True when
    // that resized the window (and so laid it out).
    bool TakeRememberedOuterSize();
    // The picture's own file (LumivexMSaveAsk.cpp): the file the picture shown was read from
    // or last written to whole; empty when it has none (a new image, a pasted, internet or
    // declined scanned picture). Yes at the save question writes only there, else goes through
    // Save As. Set by SetPictureFile and TakePictureFile; a rename of the file follows it.
    std::string PictureFile;
    // PictureFile holds pages besides the first, the one shown; writing back keeps them.
    bool PictureFileHasOtherPages = false;
    // What the picture is called: its own file, or the name it was given (the new image's, the
    // address's file name); the save question names it and Save As proposes it.
    std::string PictureName;
    bool PictureModified = false;
    // The undo step that holds the picture as PictureFile has it (opened, or saved whole); 0 when
    // none does. Undo back to it leaves the picture unmodified.
    int32_t FileUndoStep = 0;
    // The picture is as its file has it now (opened or saved): not modified, and the undo step
    // at hand is the file's.
    void MarkPictureSaved();
    // The picture shown belongs to File ("" for none) and is called Name.
    void SetPictureFile(const std::string& File, const std::string& Name, bool OtherPages = false);
    // The picture shown is File's from now on (opened from it or saved to it whole): the caption,
    // the status bar, the history and the last file name it too.
    void TakePictureFile(const std::string& File, bool OtherPages = false);
    // What the save question calls the picture: its name, or "the new picture".
    std::string PictureTitle() const;
    std::string MediaFile;
    std::string TextFile;
    bool IsAnimated = false;
    // 64-bit, so media files over 2 GiB show their real size.
    int64_t CurrentFileSize = 0;
    int32_t UndoCount = 0;
    std::vector<std::string> UndoSteps;
    // The pixels of each undo step's page: undo decodes a large step on a worker, without reading
    // the file on the GUI thread to learn its size.
    std::vector<int64_t> UndoStepPixels;
    int32_t HistoryIndex = 0;
    bool ThumbsStale = false;
    bool Busy = false;
    bool MediaLayoutPending = true;
    int32_t OrganizerPageShown = 1;
    int32_t ShellItemIndex = 0;
    std::string FindPattern = "*.JPG";
    int32_t FindFilterIndex = 0;
    std::string MessageCaption = " Lumivex 3.0 ";
    // The title each page gives the window when it is shown: the Pictures page the picture's
    // file (or address, or name), Multimedia the medium, Text/Documents the text, Thumbnails the
    // folder browsed; a page without one gives MessageCaption.
    std::map<const TStyTabSheet*, std::string> PageCaptions;
    // Page's title is Caption from now on; the window takes it at once.
    void SetPageCaption(const TStyTabSheet* Page, const std::string& Caption);
    // The window takes the title of the page in front.
    void ShowPageCaption();
    // Owned by the collection features; the page change reads and writes them.
    bool OrganizerModified = false;
    bool SlidePreviewLoading = false;

    // ---- Start and stop ----
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    // Empties and removes this copy's folder inside Temp.
    void DeleteTempFiles();
    void ExitProgram1Click(TObject* Sender);
    // The save question before a modified picture is left: Yes saves it, No gives its changes
    // up, Cancel keeps it. True when the caller may go on (saved or given up; PictureModified is
    // then off); false when the picture stays as it is and the caller must stop.
    bool AskSavePicture();

    // ---- Layout and pages ----
    void FormResize(TObject* Sender);
    // The pages' frame fills the client area from Left to the right edge, and from below the
    // toolbars down to the status bar.
    void PlacePageArea(int Left);
    // Places what the Text/Documents and Distribution pages hold from their panels, which fill
    // their pages. A hidden page does not follow the window, so this runs again when one is shown.
    void LayOutPanelPages();
    void Splitter1Moved(TObject* Sender);
    void PageControl1Change(TObject* Sender);

    // ---- Status bar ----
    void SetStatusBarImage();
    // Empties the panels that name a picture and give its size (the picture was closed).
    void ClearStatusBarPicture();
    void SetStatusBarText();
    void SetStatusBarMedia();

    // ---- Commands of the form itself ----
    void TStrechViewBtnClick(TObject* Sender);

    // ---- Help, properties and about ----
    // Shows Page of the resource folder's Help in the help window.
    void ShowHelpTopic(const std::string& Page);

    // ---- The collection features' hooks ----
    // The collection features stand above the main window (src/collections): the program's
    // composition connects them to each main form as it is made (AddMainFormPart), and they set
    // these hooks, which the form calls at its moments. A hook not set does nothing.
    struct TFeatureHooks {
        // The first showing: the slide show builder's defaults, then the organizer's files.
        std::function<void()> InitSlideShow = [] {};
        std::function<void()> LoadOrganizer = [] {};
        // Writes the organizer (the work of SaveOrganizer).
        std::function<void()> SaveOrganizer = [] {};
        // Before the close: false when a feature keeps the window open (the user chose to keep
        // what closing would lose).
        std::function<bool()> MayClose = [] { return true; };
        // The close: the features write what they keep.
        std::function<void()> Close = [] {};
        // A file the file list selects while the feature adds automatically.
        std::function<void(const std::string&)> AddToSlideShow = [](const std::string&) {};
        std::function<void(const std::string&)> AddToOrganizer = [](const std::string&) {};
        std::function<void(const std::string&)> AddToDistribution = [](const std::string&) {};
        // The picture of Address arrived in Image1 (Error empty) or could not be loaded.
        std::function<void(const std::string& Address, const std::string& Error)> AddressPictureLoaded =
            [](const std::string&, const std::string&) {};
    };
    TFeatureHooks Features;

    // ---- Collection features the page change calls ----
    // Writes the organizer and clears OrganizerModified. Virtual, so that a test can see when the
    // page change saves.
    virtual void SaveOrganizer() { Features.SaveOrganizer(); }
    // Saves organizer changes before the window closes; while they cannot be saved the user
    // chooses to try again, to close without them or to stay (false).
    bool SaveOrganizerBeforeClose();

    // ---- Browsing: filters, folders, thumbnails, history ----
    TMenuItem* Back1 = nullptr;
    TMenuItem* Forward1 = nullptr;
    std::string AutoAddLastPath;
    void CMBFILTERClick(TObject* Sender);
    void CMBFILTERKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ImagList1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void NavShList1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ButtonFilterClick(int32_t N);
    void FldrBtnClick(TObject* Sender);
    void ScrollBtnClick(TObject* Sender);
    void TUpFolderBtn2Click(TObject* Sender);
    void ThumbBtn2Click(TObject* Sender);
    void TabSheet2Show(TObject* Sender);
    void ImagList1ItemSelected(TObject* Sender, int32_t Index);
    void ImagList1Click(TObject* Sender);
    void NavShList1SelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void NavShList1Change(TObject* Sender, TListItem* Item, TItemChange Change);
    void NavShList1FolderChanged(TObject* Sender);
    void Back1Click(TObject* Sender);
    void Forward1Click(TObject* Sender);
    void SetUpThumbNails();
    void ProcessThumbs();
    // The ThumbNails page, when in front, shows the file list's folder now: a walk of the folder
    // before is ended and a new one starts.
    void ThumbsFollowListFolder();
    // The thumbnail button's glyph from the Bmps file File (a walk running shows "Stop.Bmp").
    void SetThumbGlyph(const char* File);
    void AddItem(const TBitmapHandleRecord* Bitmap, const std::string& FileName, int32_t Counter);
    bool ChkFldrPath(const std::string& Path);
    // The running thumbnail walk, or null.
    std::unique_ptr<TThumbWalk> ThumbWalk;
    // Writes the undo steps, the large ones on a thread of its own (app/UndoStepWriter.h).
    std::unique_ptr<TUndoStepWriter> UndoWriter;
    // Waits until the undo step Path, when it was handed over, is written, behind the progress
    // window when it takes long: undo waits for the step it goes back to, and for no other.
    void WaitForUndoStep(const std::string& Path);
    // ---- Open dispatcher and undo history ----
    // Opens any file by its kind; errors inside are dropped.
    void OpenFile(const std::string& Path);
    // Whether the file a user named at Path can be read; when not, a message names it and says
    // why (missing, not a file, not to be read), as OpenFile says it.
    bool UserFileReadableOrTold(const std::string& Path);
    void OpenImage1(const std::string& Path);
    // Tells the user that Path could not be shown, and why, and shows the picture before it
    // again (Before), or, without one, clears the picture's status.
    void ShowPictureLoadError(const std::string& Path, TKeptPage& Before);
    // Loads a picture into the hidden Image2; false when it could not be loaded.
    bool OpenImage2(const std::string& Path);
    // True when the history of opened pictures holds UpperPath, compared ignoring case.
    bool ChkList(const std::string& UpperPath) const;
    // The engine's open dialog; the file chosen is opened through OpenFile and becomes Path
    // (Path is left as it was when nothing was chosen).
    void OpenPictDialog(std::string& Path);
    void Open1Click(TObject* Sender);
    void TOpenBtn2Click(TObject* Sender);
    void TCloseBtn2Click(TObject* Sender);
    void TBackBtn2Click(TObject* Sender);
    void TFwdBtn2Click(TObject* Sender);
    void Image1DropFile(TObject* Sender, const std::string& FileName);
    void NavShList1DblClickOpen(TObject* Sender, bool& Handled);
    // The imaging engine's format code for an upper-cased extension without its dot, 0 unknown.
    int32_t SetFileType(const std::string& Extension) const;
    // Writes Image1 as the next undo step in Temp, in the format of UndoBaseName's extension.
    // When the step cannot be written, undo is off for the picture (see UndoOff).
    void SaveEditedImage();
    // Every change of the picture runs through this: Change on Image1 with the page copied
    // first. When Change raises, the page as it was (with its area, without a floater) is put
    // back, repainting is switched on again and the error is shown after Prefix. True when
    // Change ran through.
    bool RunOnPicture(const std::function<void()>& Change,
                      std::string_view Prefix = "An error occured in application, \n");
    // A committed change: the picture is marked modified and one undo step is written.
    void CommitEdit();
    // RunOnPicture, then CommitEdit when Change ran through.
    void CommitPictureChange(const std::function<void()>& Change);
    // The first undo step of a picture just loaded from OpenedFile, which starts the picture's
    // undo series again.
    void SaveOpenedImage(const std::string& OpenedFile);
    // Unpacks a ".ZIP" CurrentFile into the folder of its name beside it.
    void UnZipFile();
    // A picture from an internet address.
    // Image1 loads the picture at Address in the background, in place of the picture shown
    // (whose save question the caller has asked); why, when the download could not start. The
    // picture shown, with its name, stays the picture when none arrives: it is kept meanwhile
    // and put back then.
    std::string LoadAddressPicture(const std::string& Address);
    void Image1ReadyStateChanged(TObject* Sender, TReadyState ReadyState);
    void ImgLabel1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PutBackPictureBeforeAddress();
    std::unique_ptr<TKeptPage> PictureBeforeAddress;
    double UrlLoadStart = 0;
    bool UrlLabelTiming = false;
    void UndoImageEdit1Click(TObject* Sender);
    // The name the undo steps of FileName take theirs from: its own, or with ".bmp" added when
    // the engine does not write its kind (the steps are then bitmaps).
    std::string UndoBaseNameOf(const std::string& FileName) const;
    std::string UndoBaseName;
    // Set when an undo step of the picture shown could not be written: no more steps are kept
    // for it. The user is told the first time only (UndoOffTold).
    bool UndoOff = false;
    bool UndoOffTold = false;

    // The menu entries the commands read and check.
    TMenuItem* EnableDraw1 = nullptr;
    TMenuItem* Normal1 = nullptr;
    TMenuItem* Stretched1 = nullptr;

    // ---- Picture viewing ----
    // The zoom factor in percent last given to Image1.
    int32_t ZoomPercent = 100;
    TMenuItem* ZoomImage1 = nullptr;
    TMenuItem* FitImagetoWindow1 = nullptr;
    TMenuItem* SizeWindowtoImage1 = nullptr;
    TMenuItem* MagnifyingGlass1 = nullptr;
    TMenuItem* PanWindow1 = nullptr;
    void ZoomImage1Click(TObject* Sender);
    void Image1KeyPress(TObject* Sender, char& Key);
    void Image1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FitImagetoWindow1Click(TObject* Sender);
    void SizeWindowtoImage1Click(TObject* Sender);
    void MagnifyingGlass1Click(TObject* Sender);
    // Stops the magnifying glass when it runs: a drawing tool turned on ends it.
    void EndMagnifyingGlass();
    void PanWindow1Click(TObject* Sender);
    void Image1DblClick(TObject* Sender);
    // The View menu's check marks (and the stretch button's glyph) of the display mode shown.
    void ShowViewModeChecks();

    // ---- Media playing ----
    // The player that shows its video in MediaPlayer1, made at its first use.
    TltmmPlayCtrl& PlayCtrl();
    std::unique_ptr<TltmmPlayCtrl> MediaPlayCtrl;
    // The sound output the player is made with: mpv's own choice unless a test names one.
    TMpvOptions MediaAudioOptions;
    // The user has been told that there is no sound output; told once a run.
    bool NoSoundOutputTold = false;
    void MediaPlayer1NoSoundOutput(TObject* Sender);
    bool RepeatOn = false;
    bool Muted = false;
    bool VideoNormalSize = true;
    void PlayBtnClick(TObject* Sender);
    void PauseBtnClick(TObject* Sender);
    void StopBtnClick(TObject* Sender);
    void MedStrtBtnClick(TObject* Sender);
    void MedLastBtnClick(TObject* Sender);
    void PrevBtnClick(TObject* Sender);
    void NextBtnClick(TObject* Sender);
    void CaptureBtnClick(TObject* Sender);
    void ReptBtnClick(TObject* Sender);
    void MuteBtnClick(TObject* Sender);
    void MedMaxBtnClick(TObject* Sender);
    void TrackBar1Change(TObject* Sender);
    void TrackBar2Change(TObject* Sender);
    void MediaPlayer1TrackingPositionChanged(TObject* Sender, int32_t Position);
    // ---- CD audio, video CD and saving a marked selection ----
    // The device that plays ".CDA" tracks and ".DAT" files (MciActive), and the converter that
    // saves the selection marked in the play control.
    std::unique_ptr<TMMControl> MMControl1 = std::make_unique<TMMControl>();
    std::unique_ptr<TltmmConvertCtrl> MMConvert1 = std::make_unique<TltmmConvertCtrl>();
    // Enables or disables the media toolbar's controls that only the play control uses.
    void SetMediaGroupEnabled(bool Enabled);
    // Sets up the device for a ".CDA" or ".DAT" CurrentFile (upper-cased Ext) and plays it.
    void OpenMciMedia(const std::string& Ext);
    // Stops and closes the device as the window closes.
    void CloseMciDevice();
    void MedBtnSaveClick(TObject* Sender);
    void MMConvert1Progress(TObject* Sender, int32_t Percent);
    void MMConvert1Complete(TObject* Sender);
    void MMConvert1ErrorAbort(TObject* Sender, int32_t ErrorCode);

    // ---- Area selection and moving a selected area (LumivexMArea*.cpp) ----
    // The button of the last press on Image1 (mbRight between presses).
    TMouseButton LastMouseButton = mbRight;
    bool AreaDragging = false;
    // The last mouse position of a drag in Image1's client coordinates; after the drag, the last
    // press inside the area (the area paste reads it).
    int32_t DragX = 0;
    int32_t DragY = 0;
    bool AreaMoved = false;
    // The picture's pixel under the floater's corner when the area was lifted: the drop moves
    // the area by what lies under the corner now less this.
    int32_t AreaLiftX = 0;
    int32_t AreaLiftY = 0;
    // Set by "Remove Red Eye" until the next release on the picture (which fills the ellipse
    // drawn), another command, another picture or CancelArea.
    bool RedEyePending = false;
    TMenuItem* SelectRectangularArea1 = nullptr;
    TMenuItem* SelectRoundedRectangleArea1 = nullptr;
    TMenuItem* SelectCircularArea1 = nullptr;
    TMenuItem* SelectFreeHandArea1 = nullptr;
    void SelectRectangularArea1Click(TObject* Sender);
    void SelectRoundedRectangleArea1Click(TObject* Sender);
    void SelectCircularArea1Click(TObject* Sender);
    void SelectFreeHandArea1Click(TObject* Sender);
    void CancelSelectedArea1Click(TObject* Sender);
    // Unchecks the four shape entries.
    void SetOffAreaSelect();
    // Ends every area state: no region, no floater, no shape chosen, the copied-area window closed.
    void CancelArea();
    // Carries the selected area of Image1 into Image2: an area-sized picture, white outside the
    // region, holding the region moved to (0, 0). FinishRgnProcessing puts the processed Image2
    // back, centred on the area it replaces, and the selection takes the processed shape.
    void PrepareRgnProcessing();
    void FinishRgnProcessing();
    // Image1's mouse: the drawing mode's share, dragging the selected area and dropping it, the
    // hand cursor over the area, the right button's return to the committed picture.
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // A moved area, once its pixels are in the page, is one committed change.
    void Image1RgnChange(TObject* Sender);
    void RemoveRedEye1Click(TObject* Sender);
    void FillAreawithSelectedColor1Click(TObject* Sender);
    // Fills the selected area (or the whole picture) with the colour chosen in the colour dialog,
    // which Title says what the colour is for; a cancelled dialog changes nothing.
    void FillWithChosenColor(const std::string& Title);
    // Red-eye mode ends (CancelArea) when it is on; every command but "Remove Red Eye" itself
    // and another picture end it.
    void EndRedEye();
    // Makes every menu command and toolbar button but "Remove Red Eye" end red-eye mode first
    // (once every command is connected).
    void EndRedEyeWithOtherCommands();
    // Image4 := the picture as it is now: the picture of the last undo step.
    void KeepCommittedPicture();
    // The steps of a drag: a press inside the area lifts it, a press outside sets it down, the
    // release drops it; the right button puts the committed picture back.
    void StartAreaDrag(int X, int Y);
    void SetAreaDown();
    void DropArea();
    void ReturnToCommittedPicture();
    // Hands the area entries to their handlers.
    void ConnectAreaSelection();

    // ---- Clipboard commands (LumivexMClipboard.cpp) ----
    // Hands "Cut", "Copy " and "&Paste" to their handlers.
    void ConnectClipboard();
    // On the Pictures page: the picture or the selected area (Cut makes the area the picture);
    // on the Organize page: the focused name, icon path or description box; on the
    // Text/Documents page: the text view.
    void Cut1Click(TObject* Sender);
    void Copy1Click(TObject* Sender);
    void Paste1Click(TObject* Sender);
    // Image1's page as it is now, to be written in the format of FormatOf's extension, at the
    // page's depth and the shared JPEG quality (TPixPageSave); null when it cannot be taken.
    // PageMode is the image control's (0 writes the file anew, 3 replaces its first page).
    std::unique_ptr<TPixPageSave> PictureSave(const std::string& FormatOf, int32_t PageMode = 0);
    // Writes Save as FileName behind the window (WritePageSave in app/PictureSave.h; Asked: what
    // FileName led to when the user agreed to replace it); a null Save fails with Image1's last
    // error. The engine's code; Reason tells why it failed.
    int32_t WritePicture(const std::string& FileName, std::unique_ptr<TPixPageSave> Save,
                         const std::optional<TWriteIdentity>& Asked, std::string& Reason);
    // Yes to the save question: Image1 over the picture's own file (PictureFile), or through
    // Save As when it has none; false, with the reason shown, when it could not be written or
    // Save As was cancelled.
    bool SaveModifiedPicture();
    // Writes Image1 in place of the first page of PictureFile, keeping its other pages; a file
    // whose pages the engine cannot write is said so and saved through Save As.
    bool SaveFirstPageBack();
    // The selected area of Image1 (its floater) onto the clipboard, through a work image.
    void CopyAreaToClipboard();
    // The organizer's name, icon path or description box that has the focus, if any.
    TEdit* FocusedOrganizerBox() const;

    // ---- Edit, effect and filter commands (LumivexMEdit*.cpp) ----
    // Hands the Image menu's entries and the picture toolbar's edit buttons to their handlers.
    void ConnectEditCommands();
    // One row of the edit command table (LumivexMEdit.h): its dialog, presets and operation.
    struct TEditCommand;
    // The frame every command of the table runs in: on the selected area (through Image2) or the
    // whole picture; only a change the user confirmed is marked and written as an undo step; a
    // failure puts the picture back as it was and says why.
    void RunEditCommand(const TEditCommand& Command);
    // Crops the picture to the selected area's bounds; without an area it arms the rectangle tool.
    void CropImage1Click(TObject* Sender);
    // Tells how many colours the picture (or the selected area alone) holds; changes nothing.
    void CountNumberofUniqueColors1Click(TObject* Sender);
    // True when Image1 holds a picture to change; otherwise the user is told so.
    bool PictureToEdit();

    // ---- Drawing, text and shapes (LumivexMDraw*.cpp) ----
    bool DrawingEnabled = false;
    // What a drawing press makes: "Object" (a line, ellipse or rectangle dragged from the press to
    // the release), "Text" or "Shape" (placed at the release).
    std::string DrawKind = "Object";
    // The object: 0 ellipse, 1 line, 2 rectangle.
    int32_t DrawObject = 1;
    TColor DrawColor = 0;
    // Pen width of lines, ellipses and rectangles, 1 to 15.
    int32_t PenWidth = 1;
    // A drawing press happened and its release is awaited.
    bool DrawPressed = false;
    // No rubber band has been shown yet for this press.
    bool DrawFirstMove = true;
    // The press point and the current end of a drag, in Image1's client coordinates.
    int32_t DrawStartX = 0;
    int32_t DrawStartY = 0;
    int32_t DrawEndX = 0;
    int32_t DrawEndY = 0;
    // The text's font (its size and colour are in TGlobals) and its 3-D style (the image control's
    // text style code); TextStyleMap gives the code of each row of the text dialog's style list.
    std::string TextFontName;
    TFontStyles TextFontStyle;
    uint8_t TextStyleCode = 0;
    uint8_t TextStyleMap[12] = {8, 7, 4, 2, 3, 1, 0, 9, 10, 11, 6, 5};
    // The shape's bands: 0 none, 1 inset, 2 raised.
    uint8_t ShapeInnerStyle = 0;
    uint8_t ShapeOuterStyle = 0;
    TMenuItem* DisableDraw1 = nullptr;
    void TDrawBtn2Click(TObject* Sender);
    void EnableDraw1Click(TObject* Sender);
    void DisableDraw1Click(TObject* Sender);
    void SetObjecttoLine1Click(TObject* Sender);
    void SetObjecttoEllipse1Click(TObject* Sender);
    void SetObjecttoRectangle1Click(TObject* Sender);
    void SetObjecttoDrawColor1Click(TObject* Sender);
    void SetObjecttoDrawThickness1Click(TObject* Sender);
    void AddTexttoPicture1Click(TObject* Sender);
    void TAddShape12Click(TObject* Sender);
    // Shows the rubber band of a drag over what Image1 has just painted.
    void Image1Paint(TObject* Sender);
    // The drawing mode's share of Image1's mouse events.
    void Draw_MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Draw_MouseMove(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Draw_MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Drawing mode off (with "Disable Draw" unchecked) and back to lines, ellipses and rectangles.
    void ResetDrawMode();
    // Hands the Draw menu's entries and the draw, text and shape buttons to their handlers.
    void ConnectDrawing();

private:
    // Drawing mode on or off: the draw button's glyph, the two menu checks and DrawingEnabled; off
    // ends a drag under way.
    void ShowDrawMode(bool On);
    // Runs Switch unless another mode switch is under way (Busy).
    void GuardedModeSwitch(const std::function<void()>& Switch);
    // The rubber band's bounds on the client area, its pen included (empty when none is shown).
    TRect RubberBandBounds() const;
    // The line, ellipse or rectangle from the press to the end of the drag, drawn by Image1 with
    // the drawing properties set; the control's result code.
    int32_t DrawObjectShape();
    // The drawings a release makes, into the page; the control's result code.
    int32_t PlaceObject();
    int32_t PlaceText(int X, int Y);
    int32_t PlaceShape(int X, int Y);

public:

    // ---- New image background and resizing (LumivexMNewImage.cpp, LumivexMResize.cpp) ----
    // Hands "Create New Image Background" and "Resize Image" with its button to their handlers.
    void ConnectNewImageAndResize();
    // Asks the save question for a modified picture, then shows the new image window (not after
    // Cancel or a failed save).
    void CreateNewImageBackground1Click(TObject* Sender);
    // The new image window's picture (Source's page) replaces the one shown, after the save
    // question for a modified one: unsaved, without a file of its own, called FileName, and the
    // first step of an undo series of its own. False when the question kept the picture shown.
    bool ShowNewImage(TPixImage* Source, const std::string& FileName);
    // The resize dialog over the picture or its selected area; a resize marks the picture
    // modified and writes one undo step, Cancel and a failed resize leave everything as it was.
    void ResizeImage1Click(TObject* Sender);
    // The picture's height x width and its size in bytes in the status bar.
    void ShowPictureSize();

    // ---- Saving and the file commands (LumivexMSave.cpp, LumivexMFileCommands.cpp) ----
    // Hands "Save File As", the save button, the file commands of the File menu and the window
    // commands to their handlers.
    void ConnectSaveAndFileCommands();
    // "Save File As" and the save button: SaveImageAs.
    void TSaveBtn2Click(TObject* Sender);
    // Saves what the page in front shows under a name the user chooses: on the Multimedia and
    // Text/Documents pages a copy of the medium or text file, elsewhere the picture in Image1 (in
    // the format, depth and quality chosen in the engine's save dialog, which keeps them for the
    // next save), or a copy of CurrentFile when no picture is shown. True when a picture was
    // written.
    bool SaveImageAs();
    // The picture of Image1 through the engine's save dialog, its own name proposed; an existing
    // file is replaced only after Yes. True when it was written (PictureModified is then off).
    bool SavePictureAs();
    // Writes Save as FileName (WritePicture); when it fails, the reason is shown and the picture
    // stays modified. True when written (PictureModified is then off).
    bool SavePictureTo(const std::string& FileName, std::unique_ptr<TPixPageSave> Save,
                       const std::optional<TWriteIdentity>& Asked = std::nullopt);
    // Tells that the picture could not be saved to FileName, and why.
    void ShowSaveFailure(const std::string& FileName, const std::string& Reason);
    // Copies (or with Move renames) Source to a name chosen in SaveDialog1, which offers Source's
    // own type; an existing file is replaced only after Yes, in one step. A refusal is shown with
    // the system's reason. The name of Source itself (or of a link to it) is nothing to do. True
    // when done.
    bool TransferFileAs(const std::string& Source, bool Move);
    // The File menu's file commands.
    void CreateNewFolder1Click(TObject* Sender);
    void CopyFile1Click(TObject* Sender);
    void RenameFile1Click(TObject* Sender);
    void DeleteFile1Click(TObject* Sender);
    void ConvertFile1Click(TObject* Sender);
    // Mode 'C' copies, 'R' renames a file chosen in OpenDialog1 (CurrentFile proposed).
    void CopyRenameFile(char Mode);

    // ---- Printing (LumivexMPrint.cpp) ----
    // Hands "Print File" and "Printer Setup" to their handlers.
    void ConnectPrinting();
    // "Print File" and the print button: the picture-printing window, shown modeless, for the
    // picture the page in front shows (none but the Pictures page's).
    void TPrintFile2Click(TObject* Sender);
    // "Printer Setup": the system's printer set-up dialog (told first when no printer is
    // installed, where Cancel ends the command).
    void PrintSetup1Click(TObject* Sender);

    // ---- Finding files (LumivexMFind.cpp) ----
    // Hands "Find", "Find Next" and their buttons to their handlers.
    void ConnectFind();
    // The pattern of the last search started with the Find button.
    std::string SearchText = "*.JPG";
    // Where a walk begins, and whether the next search begins there again (set at start and by
    // the find dialog's "Start from Beginning").
    std::string FindRootFolder = "/";
    bool FindFromBeginning = true;
    // The find dialog, then a search for its pattern; Cancel or a blank pattern start nothing.
    void TFindBtn2Click(TObject* Sender);
    // The last pattern searched again, from where the last search stopped.
    void TFindNextBtn2Click(TObject* Sender);
    // Starts a search for Pattern on its worker thread, or, while one runs, asks it to stop: the
    // search is running from the moment it is started until its end notice has been handled.
    void FindFile(const std::string& Pattern);
    // The walk and its thread, made at the first search (a shared_ptr, so that the type is
    // needed only where searches start).
    std::shared_ptr<class TFileSearch> FileSearch;

    // ---- Options, colours, the quick folder list and quick tips (LumivexMOptions.cpp) ----
    // Hands the Utility menu, the colour and option buttons and "Quick Tips" to their handlers.
    void ConnectOptions();
    // "Set Up Folder List": the quick folder list dialog, modal.
    void SetStartUpFolders1Click(TObject* Sender);
    // "Set Application Colors" and the colour button: the options dialog on its colour page.
    void SetApplicationColors1Click(TObject* Sender);
    // "Set Application Options" and the option button: the options dialog on its options page.
    void SetApplicationOptions1Click(TObject* Sender);
    // "Quick Tips": the tips of the page in front, modeless (an open window turns to them).
    void QuickTips1Click(TObject* Sender);

    // ---- Scanning and joining video clips (LumivexMScan.cpp, LumivexMJoin.cpp) ----
    // Hands the scanner commands to their handlers.
    void ConnectScanning();
    // Hands the clip-joining button to its handler.
    void ConnectClipJoining();
    // The pages acquired since the program started; the next page's number in its file name.
    int32_t TwainPageCounter = 0;
    void TwainSelectSource1Click(TObject* Sender);
    // Acquires pages from the chosen scanner; afterwards the file list shows the Pictures folder.
    void TwainAcquireFiles1Click(TObject* Sender);
    // One page: shown, saved as Pictures/Twn<stamp>.<counter>.JPG (an existing file only after
    // the user agrees) and opened when the option says so. Returns 1 to go on.
    int32_t PixTwain1AcquirePageEvent(TBitmapHandleRecord* Bitmap);
    // The file of page Counter, stamped with the clock's date and time as digits only.
    std::string TwainPageFile(int32_t Counter) const;
    // The scanning commands' error box with Text, and the scanner's text for its last error.
    void ShowTwainError(const std::string& Text);
    std::string TwainErrorText() const;
    // The media toolbar's button that opens the clip-joining window.
    TStyToolBarButton* AddVideoBtn = nullptr;
    void AddVideoBtnClick(TObject* Sender);

    // ---- Slide show builder (its behaviour: collections/SlideShowFeature.h) ----
    // The builder's buttons over and under its list (the others are placed with the page).
    TKitSpeedButton* SlideNewBtn = nullptr;
    TKitSpeedButton* SlideOpenBtn = nullptr;
    TKitSpeedButton* SlideAutoBtn = nullptr;
    TKitSpeedButton* SSAddFileBtn = nullptr;
    TKitSpeedButton* SSAddAllBtn = nullptr;
    TKitSpeedButton* SSDelFileBtn = nullptr;
    TKitSpeedButton* SSDelAllBtn = nullptr;
    TKitSpeedButton* SSUpBtn = nullptr;
    TKitSpeedButton* SSDownBtn = nullptr;
    // The builder's buttons, headings, lists and hints (with the page).
    void CreateSlideShowBuilder();

    // ---- Organizer (its behaviour: collections/OrganizerFeature.h) ----
    // The page's buttons, right of the tree.
    TKitSpeedButton* ORAutoBtn = nullptr;
    TKitSpeedButton* ORAddBtn = nullptr;
    TKitSpeedButton* ORAddAllBtn = nullptr;
    TKitSpeedButton* ORDelFileBtn = nullptr;
    TKitSpeedButton* ORDelAllBtn = nullptr;
    TKitSpeedButton* ORUpBtn = nullptr;
    TKitSpeedButton* ORDownBtn = nullptr;
    TKitSpeedButton* ORNewListBtn = nullptr;
    TKitSpeedButton* ORViewBtn = nullptr;
    TKitSpeedButton* ORPrintBtn = nullptr;
    // The editing panel Frame5a: name, path and description, the list type, its buttons.
    TGradientLabel* ORLabel1 = nullptr;
    TGradientLabel* ORLabel2 = nullptr;
    TGradientLabel* ORLabel3 = nullptr;
    TGradientLabel* ORLabel4 = nullptr;
    TEdit* ORText1 = nullptr;
    TEdit* ORText2 = nullptr;
    TEdit* ORText3 = nullptr;
    TRadioButton* RDALBUM = nullptr;
    TRadioButton* RDVIDEO = nullptr;
    TRadioButton* RDMUSIC = nullptr;
    TButton* ORNewBtn = nullptr;
    TButton* ORSaveBtn = nullptr;
    TButton* ORHelpBtn = nullptr;
    TKitSpeedButton* AlbumExitBtn = nullptr;

    // ---- The collection features' parts ----
    // Each feature's state and behaviour, attached by the composition (collections/FormFeatures.h);
    // the last member, so the parts go first, before the controls they use.
    std::vector<std::unique_ptr<TFormFeature>> FeatureParts;

private:
    // Undo steps: the next numbered step's path in Temp, counted (empty when no step is kept: an
    // animation, the last step reached, undo off).
    std::string NextUndoStep();
    // Hands the undo step Step to UndoWriter (a copy of OpenedFile when one is named and can be
    // copied, otherwise Image1's page); a step that cannot be written turns undo off for the
    // picture, at once or when the writer tells.
    void KeepUndoStep(const std::string& Step, const std::string& OpenedFile);
    // Turns undo off when a step failed since the last look, with the writer's reason.
    void TakeUndoFailure();
    // Image4 takes the undo step Path of Pixels pixels: a large picture decoded on a worker while
    // the window goes on (the progress window after a second), a small one at once.
    void LoadUndoStep(const std::string& Path, int64_t Pixels);
    // Turns undo off for the picture shown, telling the user the first time why.
    void TurnUndoOff(const std::string& Reason);
    // Picture viewing: the menu entries, keys and button of the viewing commands.
    void ConnectViewing();
    // Zooms Image1 by Step percent, kept within 5..600 (590 past the top).
    void ZoomBy(int32_t Step);
    // Media playing: the play control and the media toolbar's handlers.
    void ConnectMedia();
    void ConnectBrowsing();
    void ShowShellFolder(const std::string& Path);
    void ClearThumbItems();
    // Hands the form's life-cycle events, the clock and "Exit Program" to their handlers.
    void ConnectLifeCycle();
    void CreateNonVisual();
    void CreateLeftPane();
    void CreatePages();
    void CreatePicturesPage();
    void CreateMultimediaPage();
    void CreateSlideShowPage();
    void CreateOrganizePage();
    void CreateTextPage();
    void CreateDistributionPage();
    void CreateMainToolBar();
    void CreatePictureToolBar();
    void CreateMediaToolBar();
    void CreateMainMenu();
    void CreateStatusBar();
    // Hands the help commands and buttons, "File Properties" and "About Lumivex" to their handlers.
    void ConnectHelp();
    // Hands the open, close, history and undo commands to their handlers.
    void ConnectOpenCommands();
};

// The one main form while it exists, null otherwise.
extern TLumivex1* Lumivex1;

// Adds Part to what every main form made from now on runs at the end of its constructor: the
// program's composition connects the collection features to the form with it.
void AddMainFormPart(std::function<void(TLumivex1&)> Part);

// Unit variables shared by several features.
extern bool StartingUp;
extern int32_t FilterIndex;
extern std::string FilterPattern;
extern int32_t OpenFilterIndex;
extern bool AutoAddToSlideShow;
extern bool AutoAddToOrganizer;
extern bool AutoAddToDistribution;
// Thumbnail rebuild state: a walk is running; the user asked it to stop (read by the walk).
extern bool ThumbBrowsing;
extern std::atomic<bool> ThumbStopRequested;
