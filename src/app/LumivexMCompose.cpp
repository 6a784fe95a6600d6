// The main form's composition: the left pane, the splitter, the seven pages and the non-visual
// components. The toolbars, the menu and the status bar are built by their own files.
#include "app/KeptPage.h"
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "app/ThumbWalk.h"
#include "app/UndoStepWriter.h"
#include "app/WebBrowser.h"
#include "buttons/KitSpeedButton.h"
#include "imaging/PixDlgColor.h"
#include "imaging/PixDlgEffect.h"
#include "imaging/PixDlgFile.h"
#include "imaging/PixDlgImage.h"
#include "imaging/PixDlgImgEffect.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixImgList.h"
#include "imaging/PixMain.h"
#include "imaging/PixThumb.h"
#include "imaging/PixTwain.h"
#include "shell/DcFileFinder.h"
#include "shell/UNavFolderBrowseDlg.h"
#include "shell/UNavShellCombo.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "styled/StyMenus.h"
#include "styled/StyPageControl.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBarStylers.h"
#include "ui/ComCtrls.h"
#include "ui/CommonDialogs.h"
#include "ui/ExtCtrlsSplitter.h"
#include "ui/FileCtrl.h"
#include "ui/GraphicsBitmap.h"
#include "ui/ImgList.h"
#include "ui/Menus.h"
#include "ui/OcxGradient.h"
#include "ui/Panel.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrls.h"
#include "ui/Timer.h"

#include <QImage>

#include <tuple>

// Set at the start of the constructor and cleared by the destructor, so code that uses it outside
// the form's life must expect null.
TLumivex1* Lumivex1 = nullptr;
bool StartingUp = false;
// The index and the pattern are written together by the filter handlers. An index of -1 goes with
// a pattern the user typed.
int32_t FilterIndex = 0;
std::string FilterPattern;
int32_t OpenFilterIndex = 0;
// The three switches are independent. While any of them is on, NavShList1SelectItem sends the
// chosen file to the lists instead of making it the current file.
bool AutoAddToSlideShow = false;
bool AutoAddToOrganizer = false;
bool AutoAddToDistribution = false;

namespace {

// Design-time outer size of the form and width of the left pane.
constexpr int DesignWidth = 711;
// Width and height serve three times: as the form's first size, as its smallest size and as the
// base for the first size of the pages.
constexpr int DesignHeight = 561;
// The splitter and Frame3 are placed from this value, so changing it moves them as well.
constexpr int LeftPaneWidth = 259;
constexpr int SplitterWidth = 3;

// A row of speed buttons on Parent from Left, each with its glyph (Bmps/<Name>.bmp unless the row
// names another file) and its hint.
struct TSpeedButtonRow {
    // A pointer to member lets a static table name a field before any form exists;
    // PlaceSpeedButton stores the new button through it.
    TKitSpeedButton* TLumivex1::*Field;
    const char* Name;
    const char* Hint;
    const char* Glyph = nullptr;
};

// The form's field is filled before this returns, so a caller can go on at once with the button
// through the row's Field, for example to set its anchors.
void PlaceSpeedButton(TLumivex1* Form, const TSpeedButtonRow& Row, TWinControl* Parent, int Left, int Top) {
    auto* Button = NewControl<TKitSpeedButton>(Form, Row.Name, Parent, Left, Top, 25, 25);
    Button->SetHint(Row.Hint);
    Button->SetShowHint(true);
    // The loaded bitmap is a temporary freed at the end of this statement, so its pointer must not
    // be kept for later use.
    Button->SetGlyph(LoadBmpsFile(Row.Glyph ? std::string(Row.Glyph) : std::string(Row.Name) + ".bmp").get());
    Form->*Row.Field = Button;
}

// The list is a static inside the function, so it is built at the first call. A part can thus be
// added while other globals are still being initialised, whatever order the files are started in.
std::vector<std::function<void(TLumivex1&)>>& MainFormParts() {
    static std::vector<std::function<void(TLumivex1&)>> Parts;
    return Parts;
}

}  // namespace

// The constructor runs the parts in the order they were added, after its own connections are made.
// A part added once the form is built takes effect only on a form created later.
void AddMainFormPart(std::function<void(TLumivex1&)> Part) {
    MainFormParts().push_back(std::move(Part));
}

// The order of the steps matters: components without a window come first because the pages use the
// image lists and the styler, then the bars, the pane and the pages, then one layout, and only
// then the handlers, which use the finished controls.
TLumivex1::TLumivex1(TComponent* AOwner) : TForm(AOwner) {
    // Set before anything is built, so that code called by the steps below can already reach the
    // form through the global.
    Lumivex1 = this;
    BeginLoading();
    SetName("Lumivex1");
    SetCaption("Lumivex");
    SetBounds(85, 8, DesignWidth, DesignHeight);
    // Smaller, the menu bar takes a second line over the toolbar, the file list has no room and
    // the pages' controls overlap: the designed size is the smallest the user can give it.
    Constraints().SetMinWidth(DesignWidth);
    Constraints().SetMinHeight(DesignHeight);
    // The pages follow the client area (FormResize), so the form itself never scrolls: scroll
    // bars shown for a moment while it shrinks would leave the pages laid out for a client area
    // smaller than the one they get.
    SetAutoScroll(false);
    // Made before any handler is connected, with its failure report in place, so that no edit can
    // come before the writer.
    UndoWriter = std::make_unique<TUndoStepWriter>();
    UndoWriter->OnFailure = [this] { TakeUndoFailure(); };
    // CreateLeftPane needs StyMenuStyler1, and the tree views of three pages need ImageList1 or
    // ImageList2, so these exist before the rest.
    CreateNonVisual();
    CreateMainMenu();
    // The window now, so that the menu bar holds its place before the panels are laid out below it.
    HandleNeeded();
    // The bars come before the pages because CreatePages reads the position and height of
    // StyDockPanel1 to find its top.
    CreateMainToolBar();
    CreateStatusBar();
    CreateLeftPane();
    CreatePages();
    EndLoading();
    // The first layout is called by hand and the event is connected after it, so size changes
    // during construction do not reach a form that is only half built.
    FormResize(this);
    OnResize = [this](TObject* Sender) { FormResize(Sender); };
    // From here on every control made above exists. The Connect calls attach handlers to them, so
    // a control one of them uses has to be created before this point.
    ConnectLifeCycle();
    ConnectViewing();
    ConnectMedia();
    ConnectBrowsing();
    ConnectHelp();
    ConnectOpenCommands();
    ConnectAreaSelection();
    ConnectClipboard();
    ConnectEditCommands();
    ConnectDrawing();
    ConnectNewImageAndResize();
    ConnectSaveAndFileCommands();
    ConnectPrinting();
    ConnectFind();
    ConnectOptions();
    ConnectScanning();
    ConnectClipJoining();
    // The added parts see a complete form and may replace or add handlers, since the red-eye
    // wrapping comes after them.
    for (const auto& Part : MainFormParts()) Part(*this);
    // Has to stay last: it wraps the click handler each toolbar button has at this moment. A
    // handler assigned later would replace the wrapper, and that button would no longer end a
    // pending red-eye removal.
    EndRedEyeWithOtherCommands();
}

TLumivex1::~TLumivex1() {
    // A running thumbnail walk ends before the browser and the list it feeds go.
    ThumbWalk.reset();
    // Done while the child controls are still alive; the base class frees the components the form
    // owns only after this body has ended.
    ClearThumbItems();
    // Another form may have taken the global in the meantime, and its pointer must not be cleared.
    if (Lumivex1 == this) Lumivex1 = nullptr;
}

// The form owns each component made here, so the fields are plain pointers that need no delete of
// their own.
void TLumivex1::CreateNonVisual() {
    PixTwain1 = NewComponent<TPixTwain>(this, "PixTwain1");
    PixDialog1 = NewComponent<TPixDlgFile>(this, "PixDialog1");
    Thumb1 = NewComponent<TPixThumb>(this, "Thumb1");
    PixDlgService1 = NewComponent<TPixDlgService>(this, "PixDlgService1");
    PixDlgColor1 = NewComponent<TPixDlgColor>(this, "PixDlgColor1");
    PixDlgEffect1 = NewComponent<TPixDlgEffect>(this, "PixDlgEffect1");
    PixDlgImage1 = NewComponent<TPixDlgImage>(this, "PixDlgImage1");
    PixDlgImgEffect1 = NewComponent<TPixDlgImgEffect>(this, "PixDlgImgEffect1");
    NavFolderBrowseDlg1 = NewComponent<TNavFolderBrowseDlg>(this, "NavFolderBrowseDlg1");
    DcWildFileFinder1 = NewComponent<TDcWildFileFinder>(this, "DcWildFileFinder1");
    ColorDialog1 = NewComponent<TColorDialog>(this, "ColorDialog1");
    FontDialog1 = NewComponent<TFontDialog>(this, "FontDialog1");
    SaveDialog1 = NewComponent<TSaveDialog>(this, "SaveDialog1");
    SaveDialog1->SetTitle("Save File As . . .");
    PrinterSetupDialog1 = NewComponent<TPrinterSetupDialog>(this, "PrinterSetupDialog1");
    OpenDialog1 = NewComponent<TOpenDialog>(this, "OpenDialog1");
    OpenPictureDialog1 = NewComponent<TOpenDialog>(this, "OpenPictureDialog1");
    ImageList1 = NewComponent<TImageList>(this, "ImageList1");
    ImageList2 = NewComponent<TImageList>(this, "ImageList2");
    // The shared image list: the organizer's and slide show's headings (0, 1, 2), a slide show
    // picture (12) and medium (36); the slots between stay blank, the organizer's own icons follow.
    for (int Index = 0; Index <= 36; ++Index) {
        // Indexes without a file give null and become blank slots below.
        const char* File = Index == 0    ? "Pilicul.Bmp"
                           : Index == 1  ? "FVideoBtn.bmp"
                           : Index == 2  ? "FMusicBtn.bmp"
                           : Index == 12 ? "FPictBtn.bmp"
                           : Index == 36 ? "FSoundBtn.bmp"
                                         : nullptr;
        // A slot without a file gets an empty bitmap, so it takes the same path as a file that
        // gave no picture.
        std::unique_ptr<TBitmap> Glyph = File ? LoadBmpsFile(File) : std::make_unique<TBitmap>();
        // Every turn must append exactly one image, because images are later found by number. If
        // FVideoBtn.bmp were missing and nothing took its place, FMusicBtn.bmp would become image
        // 1 instead of 2. An empty bitmap is never passed to AddMasked, and a negative result
        // means that nothing was added.
        if (Glyph->Empty() || ImageList2->AddMasked(Glyph.get(), clDefault) < 0) {
            QImage Blank(ImageList2->Width(), ImageList2->Height(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels until it is filled, so without this the blank
            // slot could show noise.
            Blank.fill(Qt::transparent);
            ImageList2->AddImage(Blank);
        }
    }
    Timer1 = NewComponent<TTimer>(this, "Timer1");
    StyMenuStyler1 = NewComponent<TStyMenuStyler>(this, "StyMenuStyler1");
    StyToolBarOfficeStyler1 = NewComponent<TStyToolBarOfficeStyler>(this, "StyToolBarOfficeStyler1");
}

void TLumivex1::CreateLeftPane() {
    Frame1 = NewControl<TPanel>(this, "Frame1", this, 0, 0, LeftPaneWidth, 400);
    Frame1->SetAlign(alLeft);
    // The pane less 3 pixels on each side: 259 - 6 = 253, so a control that starts at 3 ends at
    // 256.
    const int Inner = LeftPaneWidth - 6;
    NavShCombo1 = NewControl<TNavShellCombo>(this, "NavShCombo1", Frame1, 3, 2, Inner, 22);
    NavShTree1 = NewControl<TNavShellTree>(this, "NavShTree1", Frame1, 3, 27, Inner, 150);
    // Top to bottom the pane holds the combo (2 to 24), the tree (27 to 177), this list (180 to
    // 330), the filter combo from 332 and the button row from 356. These are starting positions
    // that leave no overlap.
    NavShList1 = NewControl<TNavShellList>(this, "NavShList1", Frame1, 3, 180, Inner, 150,
                                           [](TNavShellList* List) { List->SetViewStyle(vsReport); });
    NavShList1->SetMultiSelect(true);
    NavShList1->SetDragMode(dmAutomatic);
    NavShList1->SetOptions(NavListOption(navsloAutoFill) | NavListOption(navsloNonFilesystemAncestors) |
                           NavListOption(navsloDefaultKeyHandling) | NavListOption(navsloContextMenus) |
                           NavListOption(navsloDynamicRefresh) | NavListOption(navsloFolderContextMenu) |
                           NavListOption(navsloShowHidden) | NavListOption(navsloFilesCanBeFolders));
    // The tree stands in the middle: combo and tree know each other, and the tree knows the list.
    // The combo gets no link to the list here, so a folder chosen in it, or a step up from
    // TUpFolderBtn2Click, reaches the list by way of the tree.
    NavShCombo1->SetShellTree(NavShTree1);
    NavShTree1->SetShellList(NavShList1);
    NavShTree1->SetShellCombo(NavShCombo1);

    StyPopupMenu1 = NewComponent<TStyPopupMenu>(this, "StyPopupMenu1");
    StyPopupMenu1->SetMenuStyler(StyMenuStyler1);
    // Both menu items are made by one loop over the form's fields, and the caption is picked by
    // comparing the field. Their click handlers come later, in ConnectBrowsing.
    for (TMenuItem* TLumivex1::*Field : {&TLumivex1::Back1, &TLumivex1::Forward1}) {
        auto* Item = new TMenuItem(this);
        Item->SetCaption(Field == &TLumivex1::Back1 ? "Back" : "Forward");
        StyPopupMenu1->Items()->Add(Item);
        this->*Field = Item;
    }
    NavShList1->SetPopupMenu(StyPopupMenu1);

    CMBFILTER = NewControl<TComboBox>(this, "CMBFILTER", Frame1, 2, 332, Inner, 21);
    CMBFILTER->SetHint("Filter Files by Items Selected or Entered");
    CMBFILTER->SetShowHint(true);
    static const TSpeedButtonRow Buttons[] = {
        {&TLumivex1::FPictBtn, "FPictBtn", "Filter Pictures"},
        {&TLumivex1::FVideoBtn, "FVideoBtn", "Filter Videos"},
        {&TLumivex1::FMusicBtn, "FMusicBtn", "Filter Music"},
        {&TLumivex1::FSoundBtn, "FSoundBtn", "Filter Sounds"},
        {&TLumivex1::FTextBtn, "FTextBtn", "Filter Text and Documents"},
        {&TLumivex1::FZipBtn, "FZipBtn", "Filter Zip Files"},
        {&TLumivex1::FAllBtn, "FAllBtn", "Display All File Types"},
        {&TLumivex1::FldrBtn, "FldrBtn", "Go to Next Folder/Filter on the List"},
        {&TLumivex1::ScrollBtn, "ScrollBtn", "Scroll Back Folder"},
    };
    // Nine buttons 25 wide at steps of 28 start at 3; the last stands at 227 and ends at 252,
    // inside the pane's 259. A tenth would not fit.
    int Left = 3;
    for (const TSpeedButtonRow& Row : Buttons) {
        PlaceSpeedButton(this, Row, Frame1, Left, 356);
        Left += 28;
    }

    // Created after Frame1 with the same left alignment and starting at that pane's right edge, so
    // that it lies between the pane and the pages.
    Splitter1 = NewControl<TSplitter>(this, "Splitter1", this, LeftPaneWidth, 0, SplitterWidth, 400);
    Splitter1->SetAlign(alLeft);
    Splitter1->SetBeveled(true);
    // The pane follows the mouse while the splitter is dragged, instead of jumping when it is
    // released.
    Splitter1->SetResizeStyle(rsUpdate);
    Splitter1->OnMoved = [this](TObject* Sender) { Splitter1Moved(Sender); };
}

void TLumivex1::CreatePages() {
    const int Top = StyDockPanel1->Top() + StyDockPanel1->Height();
    // At the designed size the panel is 711 - 259 - 11 = 441 wide and 561 - 83 = 478 high. The
    // pages built below take their first sizes from these two numbers.
    Frame3 = NewControl<TPanel>(this, "Frame3", this, LeftPaneWidth + SplitterWidth, Top,
                                DesignWidth - LeftPaneWidth - 11, DesignHeight - 83);
    Frame3->SetBevelOuter(bvNone);
    PageControl1 = NewControl<TStyPageControl>(this, "PageControl1", Frame3, 0, 0, Frame3->Width(), Frame3->Height());
    PageControl1->SetAlign(alClient);
    TStyTabSheet** Sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5, &TabSheet6, &TabSheet7};
    static const char* const Names[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4",
                                        "TabSheet5", "TabSheet6", "TabSheet7"};
    static const char* const Captions[] = {"Pictures",  "ThumbNails",     "Multimedia",  "Slide Show",
                                           "Organize", "Text/Documents", "Distribution"};
    for (int I = 0; I < 7; ++I) {
        auto* Sheet = NewComponent<TStyTabSheet>(this, Names[I]);
        Sheet->SetCaption(Captions[I]);
        Sheet->SetPageControl(PageControl1);
        *Sheets[I] = Sheet;
    }
    // The sheets must all exist before this point, since each step below puts its controls on one
    // of them.
    CreatePicturesPage();
    ImagList1 = NewControl<TPixImgList>(this, "ImagList1", TabSheet2, 0, 0, 400, 400);
    ImagList1->SetAlign(alClient);
    CreateMultimediaPage();
    CreateSlideShowPage();
    CreateOrganizePage();
    CreateTextPage();
    CreateDistributionPage();
    // Chosen before OnChange is connected, so opening on the slide show page does not run
    // PageControl1Change while the form is still being built.
    PageControl1->SetActivePage(TabSheet4);
    PageControl1->OnChange = [this](TObject* Sender) { PageControl1Change(Sender); };
}

void TLumivex1::CreatePicturesPage() {
    CreatePictureToolBar();
    // With Frame3 at 441 by 478 the picture starts at 427 by 420, below the page's toolbar.
    Image1 = NewControl<TPixImage>(this, "Image1", TabSheet1, 4, 32, Frame3->Width() - 14, Frame3->Height() - 58);
    ImgLabel1 = NewControl<TLabel>(this, "ImgLabel1", TabSheet1, 8, 40, 200, 16);
    ImgLabel1->SetVisible(false);
    // These three only hold bitmaps for the editing commands. They stay hidden, so their common
    // place and size have no meaning.
    for (auto [Field, Name] : {std::pair{&TLumivex1::Image2, "Image2"}, std::pair{&TLumivex1::Image3, "Image3"},
                               std::pair{&TLumivex1::Image4, "Image4"}}) {
        this->*Field = NewControl<TPixImage>(this, Name, TabSheet1, 8, 40, 100, 100);
        (this->*Field)->SetVisible(false);
    }
    // Hidden lists used as data, with the item index as the mark: ListBox2 holds the quick folder
    // entries, ListBox3 the folders visited and ListBox4 the history of Back and Forward.
    for (auto [Field, Name] : {std::pair{&TLumivex1::ListBox1, "ListBox1"}, std::pair{&TLumivex1::ListBox2, "ListBox2"},
                               std::pair{&TLumivex1::ListBox3, "ListBox3"}, std::pair{&TLumivex1::ListBox4, "ListBox4"}}) {
        this->*Field = NewControl<TListBox>(this, Name, TabSheet1, 8, 40, 100, 100);
        (this->*Field)->SetVisible(false);
    }
    FileListBox1 = NewControl<TFileListBox>(this, "FileListBox1", TabSheet1, 8, 40, 100, 100);
    FileListBox1->SetVisible(false);
}

void TLumivex1::CreateMultimediaPage() {
    Frame6 = NewControl<TGradientPanel>(this, "Frame6", TabSheet3, 0, 0, Frame3->Width(), Frame3->Height() - 35);
    CreateMediaToolBar();
    // TrackBar2 must already exist here, as it is raised above the player once that is made.
    MediaPlayer1 = NewControl<TPanel>(this, "MediaPlayer1", Frame6, 3, 33, 250, 262);
    // The position bar lies over the top right of the player, above it.
    TrackBar2->BringToFront();
}

void TLumivex1::CreateSlideShowPage() {
    Frame4 = NewControl<TGradientPanel>(this, "Frame4", TabSheet4, 0, 0, Frame3->Width(), Frame3->Height() - 35);
    TreeView1 = NewControl<TTreeView>(this, "TreeView1", Frame4, 8, 40, 130, 300);
    // Left edge of the settings column. The tree ends at 8 + 130 = 138, which leaves a gap of 25.
    const int Col = 163;
    Label4 = NewControl<TGradientLabel>(this, "Label4", Frame4, Col, 8, 200, 16);
    CMBSSTIME = NewControl<TComboBox>(this, "CMBSSTIME", Frame4, Col, 26, 120, 21);
    RDEFFECT1 = NewControl<TRadioButton>(this, "RDEFFECT1", Frame4, Col, 52, 120, 17);
    RDEFFECT2 = NewControl<TRadioButton>(this, "RDEFFECT2", Frame4, Col, 72, 120, 17);
    Label5 = NewControl<TGradientLabel>(this, "Label5", Frame4, Col, 94, 200, 16);
    CMBSSPASS = NewControl<TComboBox>(this, "CMBSSPASS", Frame4, Col, 112, 120, 21);
    SlidePaintBtn = NewControl<TButton>(this, "SlidePaintBtn", Frame4, Col, 138, 60, 23);
    SlidePaintBtn->SetCaption("Paint");
    SlideTranBtn = NewControl<TButton>(this, "SlideTranBtn", Frame4, Col + 75, 138, 60, 23);
    SlideTranBtn->SetCaption("Transition");
    Label6 = NewControl<TGradientLabel>(this, "Label6", Frame4, Col - 10, 166, 200, 16);
    CHKOMIT = NewControl<TCheckBox>(this, "CHKOMIT", Frame4, Col - 10, 184, 160, 17);
    static const TSpeedButtonRow Views[] = {
        {&TLumivex1::SlideViewBtn, "SlideViewBtn", "Test Paint and Transition Effects"},
        {&TLumivex1::SlideVwOpenBtn, "SlideVwOpenBtn", "Load Picture to Test Effects"},
    };
    // Placed one by one because they stand above each other, at 206 and 234, left of the sample
    // picture that starts at 163 + 50 = 213.
    PlaceSpeedButton(this, Views[0], Frame4, Col, 206);
    PlaceSpeedButton(this, Views[1], Frame4, Col, 234);
    Image5 = NewControl<TPixImage>(this, "Image5", Frame4, Col + 50, 206, 80, 60);
    Label7 = NewControl<TGradientLabel>(this, "Label7", Frame4, 8, 8, 65, 16);
    Label8 = NewControl<TGradientLabel>(this, "Label8", Frame4, Col - 5, 272, 200, 16);
    SSText0 = NewControl<TEdit>(this, "SSText0", Frame4, Col, 292, 40, 21);
    SSText1 = NewControl<TEdit>(this, "SSText1", Frame4, Col + 55, 292, 40, 21);
    SSText2 = NewControl<TEdit>(this, "SSText2", Frame4, Col + 105, 292, 40, 21);
    SSFrameScroll = NewControl<TScrollBar>(this, "SSFrameScroll", Frame4, Col, 318, 60, 16);
    SSText3 = NewControl<TEdit>(this, "SSText3", Frame4, Col + 85, 318, 40, 21);
    SSText4 = NewControl<TEdit>(this, "SSText4", Frame4, Col + 150, 318, 40, 21);
    SSInnerScroll = NewControl<TScrollBar>(this, "SSInnerScroll", Frame4, Col, 342, 60, 16);
    SSOuterScroll = NewControl<TScrollBar>(this, "SSOuterScroll", Frame4, Col + 85, 342, 60, 16);
    Label9 = NewControl<TGradientLabel>(this, "Label9", Frame4, Col, 364, 100, 16);
    static const TSpeedButtonRow Files[] = {
        {&TLumivex1::SlideSaveBtn, "SlideSaveBtn", "Save Slide Show"},
        {&TLumivex1::SlideRunBtn, "SlideRunBtn", "Run Slide Show"},
        {&TLumivex1::SlideHelpBtn, "SlideHelpBtn", "Help with Setting Up Slide Show"},
    };
    // The three buttons stand at 288, 318 and 348, to the right of Label9, which ends at 263.
    int Left = Col + 125;
    for (const TSpeedButtonRow& Row : Files) {
        PlaceSpeedButton(this, Row, Frame4, Left, 360);
        Left += 30;
    }
    // Comes last because it fills and sets up controls made above, among them the tree, the two
    // combos and the colour boxes.
    CreateSlideShowBuilder();
}

void TLumivex1::CreateSlideShowBuilder() {
    // New and Open right of the list's caption, the list's commands under the list; the layout
    // sizes the list from the page's right and bottom edges, so the rows keep to those edges.
    static const TSpeedButtonRow Files[] = {
        {&TLumivex1::SlideNewBtn, "SlideNewBtn", "Create New Slide Show"},
        {&TLumivex1::SlideOpenBtn, "SlideOpenBtn", "Open Previously Saved Slide Show"},
    };
    // With the page 441 wide the two buttons start at 86 and 113, clear of Label7, which ends at
    // 73. Their right anchor keeps the distance to the right edge when the page grows.
    int Left = Frame4->Width() - 355;
    for (const TSpeedButtonRow& Row : Files) {
        PlaceSpeedButton(this, Row, Frame4, Left, 10);
        (this->*Row.Field)->SetAnchors(AnchorBit(akTop) | AnchorBit(akRight));
        Left += 27;
    }
    static const TSpeedButtonRow Commands[] = {
        {&TLumivex1::SlideAutoBtn, "SlideAutoBtn", "Toggle between automatic and manual Selection", "BulbOff.Bmp"},
        {&TLumivex1::SSAddFileBtn, "SSAddFileBtn", "Select Highlighted File for Slide Show"},
        {&TLumivex1::SSAddAllBtn, "SSAddAllBtn", "Select all Pictures and Audio Files for Slide Show in Open Folder"},
        {&TLumivex1::SSDelFileBtn, "SSDelFileBtn", "Delete Selected File from Slide Show"},
        {&TLumivex1::SSDelAllBtn, "SSDelAllBtn", "Delete All Selected Files from the Slide Show"},
        {&TLumivex1::SSUpBtn, "SSUpBtn", "Move Selected or Highlighted File Up one Position"},
        {&TLumivex1::SSDownBtn, "SSDownBtn", "Move Selected or Highlighted File Down one Position"},
    };
    // Seven buttons at steps of 27 stand from 8 to 170. With the page 443 high the row starts at
    // 388, and the bottom anchor keeps it 55 above the lower edge.
    Left = 8;
    for (const TSpeedButtonRow& Row : Commands) {
        PlaceSpeedButton(this, Row, Frame4, Left, Frame4->Height() - 55);
        (this->*Row.Field)->SetAnchors(AnchorBit(akLeft) | AnchorBit(akBottom));
        Left += 27;
    }

    TreeView1->SetImages(ImageList2);
    TreeView1->SetHideSelection(false);
    TreeView1->SetReadOnly(true);
    // A null parent makes a top-level node; the files of the show are grouped under these two
    // headings.
    TreeView1->Items()->Add(nullptr, "Pictures");
    TTreeNode* Audio = TreeView1->Items()->Add(nullptr, "Audio");
    // Image 2 is the music glyph loaded in CreateNonVisual. It is set for the selected state too,
    // so that the icon does not change when the heading is clicked.
    Audio->SetImageIndex(2);
    Audio->SetSelectedIndex(2);

    // Item 0 reads "1 Second", so the time is the item index plus one: index 4 means 5 seconds.
    for (int Seconds = 1; Seconds <= 30; ++Seconds)
        CMBSSTIME->Items()->Add(std::to_string(Seconds) + (Seconds == 1 ? " Second" : " Seconds"));
    // This list starts at two, so the number of passes is the item index plus 2: index 0 means 2
    // passes, and the last, 23, means 25.
    for (int Passes = 2; Passes <= 25; ++Passes) CMBSSPASS->Items()->Add(std::to_string(Passes) + " Passes");
    const std::pair<TControl*, const char*> Hints[] = {
        {CMBSSTIME, "Select Seconds to Hold a single Picture in Slide Show"},
        {CMBSSPASS, "Select Number of Transitional Passes for Slide Show"},
        {RDEFFECT1, "Select Single Effect"},
        {RDEFFECT2, "Select Multiple Effects"},
        {SSText0, "Select Frame Color - Double Click to Select Color"},
        {SSText1, "Select Inner HighLight Colot"},
        {SSText2, "Select Outer HighLight Colot"},
        {SSText3, "Select Inner Shadow Color"},
        {SSText4, "Select Outer Shadow Color"},
        {SSFrameScroll, "Select Frame Width - 0 - 20"},
        {SSInnerScroll, "Select Inner Frame Width - 0 - 20"},
        {SSOuterScroll, "Select Outer Frame Width - 0 - 20"},
    };
    for (auto [Control, Hint] : Hints) {
        Control->SetHint(Hint);
        Control->SetShowHint(true);
    }
    // The text can only be picked and not typed, so it always matches one of the items added above
    // and the index can be relied on.
    for (TComboBox* List : {CMBSSTIME, CMBSSPASS}) List->SetStyle(csDropDownList);
    RDEFFECT1->SetCaption("Single Effect");
    RDEFFECT2->SetCaption("Multiple Effects");
    CHKOMIT->SetCaption("Omit Picture Frame");
    // The colour boxes take no typing; a colour is chosen through the dialog, as the first box's
    // hint tells the user.
    for (TEdit* Swatch : {SSText0, SSText1, SSText2, SSText3, SSText4}) Swatch->SetReadOnly(true);
    for (TScrollBar* Bar : {SSFrameScroll, SSInnerScroll, SSOuterScroll}) {
        // Position 0 in a range from 0 to 20, the limits the hints of the three bars name.
        Bar->SetParams(0, 0, 20);
        Bar->SetLargeChange(2);
    }
}

void TLumivex1::CreateOrganizePage() {
    Frame5 = NewControl<TGradientPanel>(this, "Frame5", TabSheet5, 0, 0, Frame3->Width(), Frame3->Height() - 35);
    // At a page width of 441 the tree is 393 wide and ends at 401, which leaves room for the
    // button column at 407.
    TreeView2 = NewControl<TTreeView>(this, "TreeView2", Frame5, 8, 40, Frame5->Width() - 48, Frame5->Height() - 70);
    Label10 = NewControl<TGradientLabel>(this, "Label10", Frame5, 8, 8, Frame5->Width() - 10, 20);
    // The headings' images 0, 1 and 2 of the shared image list; a missing glyph keeps its place.
    TreeView2->SetImages(ImageList2);
    TreeView2->SetHideSelection(false);
    TreeView2->SetReadOnly(true);
    // The loop number is the heading's image as well, so the order of the headings must match the
    // first three slots filled in CreateNonVisual: albums 0, videos 1, music 2.
    for (int I = 0; I < 3; ++I) {
        static const char* const Headings[] = {"Photo Albums", "Video Play List", "Music Play List"};
        TTreeNode* Heading = TreeView2->Items()->Add(nullptr, Headings[I]);
        Heading->SetImageIndex(I);
        Heading->SetSelectedIndex(I);
    }

    // The page's buttons, in a column right of the tree.
    static const TSpeedButtonRow Buttons[] = {
        {&TLumivex1::ORAutoBtn, "ORAutoBtn", "Toggle between automatic and manual Selection"},
        {&TLumivex1::ORAddBtn, "ORAddBtn", "Add the Highlighted File to the Selected Album or Play List"},
        {&TLumivex1::ORAddAllBtn, "ORAddAllBtn", "Select all Pictures and Audio Files for Organizer in Open Folder"},
        {&TLumivex1::ORDelFileBtn, "ORDelFileBtn", "Delete Selected File from Organizer"},
        {&TLumivex1::ORDelAllBtn, "ORDelAllBtn", "Delete the Selected Album or Play List from the Organizer"},
        {&TLumivex1::ORUpBtn, "ORUpBtn", "Move Selected or Highlighted File Up one Position"},
        {&TLumivex1::ORDownBtn, "ORDownBtn", "Move Selected or Highlighted File Down one Position"},
        {&TLumivex1::ORNewListBtn, "ORNewListBtn", "Create New Photo Album, Video PlayList or Music PlayList"},
        {&TLumivex1::ORViewBtn, "ORViewBtn", "View the Selected Photo Album as ThumbNails"},
        {&TLumivex1::ORPrintBtn, "ORPrintBtn", "Print Current Picture"},
    };
    // The column is 34 from the right edge for buttons 25 wide, and the right anchor holds it
    // there. Ten buttons at steps of 28 run from 40 down to 317.
    const int Column = Frame5->Width() - 34;
    int Top = 40;
    for (const TSpeedButtonRow& Row : Buttons) {
        PlaceSpeedButton(this, Row, Frame5, Column, Top);
        (this->*Row.Field)->SetAnchors(AnchorBit(akTop) | AnchorBit(akRight));
        Top += 28;
    }
    // Replaces the glyph PlaceSpeedButton has just set from the button's own name, so the switch
    // starts with the unlit bulb.
    ORAutoBtn->SetGlyph(LoadBmpsFile("BulbOff.Bmp").get());

    // The editing panel, hidden until a list is made or edited; the layout keeps it at the right,
    // left of the button column, which stays free to use while the panel is open.
    Frame5a = NewControl<TGradientPanel>(this, "Frame5a", Frame5, Column - 286, 40, 280, 246);
    // The panel lies over the right part of the tree, from 121 to 401, so it has to stay hidden
    // until it is needed.
    Frame5a->SetVisible(false);
    ORLabel4 = NewControl<TGradientLabel>(this, "ORLabel4", Frame5a, 6, 4, 240, 18);
    ORLabel4->SetCaption("Album or Play List");
    AlbumExitBtn = NewControl<TKitSpeedButton>(this, "AlbumExitBtn", Frame5a, 254, 4, 20, 20);
    AlbumExitBtn->SetCaption("X");
    AlbumExitBtn->SetHint("Close and Save");
    AlbumExitBtn->SetShowHint(true);
    // One row of the panel: a label and the entry box under it, each with the form's field that
    // receives it.
    struct TField {
        TGradientLabel* TLumivex1::*Label;
        const char* LabelName;
        const char* Caption;
        TEdit* TLumivex1::*Edit;
        const char* EditName;
        int MaxLength;
        const char* Hint;
    };
    static const TField Fields[] = {
        {&TLumivex1::ORLabel1, "ORLabel1", "Name:", &TLumivex1::ORText1, "ORText1", 35,
         "Enter Name of Album or Play List"},
        {&TLumivex1::ORLabel2, "ORLabel2", "Icon Path:", &TLumivex1::ORText2, "ORText2", 250,
         "Double Click to Find Icon Path or Location"},
        {&TLumivex1::ORLabel3, "ORLabel3", "Description:", &TLumivex1::ORText3, "ORText3", 250,
         "Enter Description of Album, Play List or File"},
    };
    // Each row takes 44: a label of 16, then the box 17 below the label's top. The labels stand at
    // 28, 72 and 116, and FieldTop ends at 160, where the option buttons begin.
    int FieldTop = 28;
    for (const TField& Field : Fields) {
        this->*Field.Label = NewControl<TGradientLabel>(this, Field.LabelName, Frame5a, 6, FieldTop, 268, 16);
        (this->*Field.Label)->SetCaption(Field.Caption);
        this->*Field.Edit = NewControl<TEdit>(this, Field.EditName, Frame5a, 6, FieldTop + 17, 268, 21);
        (this->*Field.Edit)->SetMaxLength(Field.MaxLength);
        (this->*Field.Edit)->SetHint(Field.Hint);
        (this->*Field.Edit)->SetShowHint(true);
        FieldTop += 44;
    }
    // Continues from the last field: the options stand at 160, 179 and 198, which leaves OptionTop
    // at 217. The buttons then start at 221 and end at 244, just inside the panel's height of 246,
    // so another row needs a higher panel.
    int OptionTop = FieldTop;
    for (auto [Field, Name, Caption] : {std::tuple{&TLumivex1::RDALBUM, "RDALBUM", "Photo Album"},
                                        std::tuple{&TLumivex1::RDVIDEO, "RDVIDEO", "Video PlayList"},
                                        std::tuple{&TLumivex1::RDMUSIC, "RDMUSIC", "Music PlayList"}}) {
        this->*Field = NewControl<TRadioButton>(this, Name, Frame5a, 6, OptionTop, 150, 17);
        (this->*Field)->SetCaption(Caption);
        OptionTop += 19;
    }
    // The three options share one parent and so form a group in which one excludes the others.
    // Checking one here means that a kind is always chosen.
    RDALBUM->SetChecked(true);
    int Left = 6;
    for (auto [Field, Name, Caption] : {std::tuple{&TLumivex1::ORNewBtn, "ORNewBtn", "New"},
                                        std::tuple{&TLumivex1::ORSaveBtn, "ORSaveBtn", "Save"},
                                        std::tuple{&TLumivex1::ORHelpBtn, "ORHelpBtn", "Help"}}) {
        this->*Field = NewControl<TButton>(this, Name, Frame5a, Left, OptionTop + 4, 70, 23);
        (this->*Field)->SetCaption(Caption);
        // Buttons 70 wide at steps of 78 stand at 6, 84 and 162 and end at 232, within the panel's
        // 280.
        Left += 78;
    }
}

void TLumivex1::CreateTextPage() {
    Frame7 = NewControl<TGradientPanel>(this, "Frame7", TabSheet6, 0, 0, 400, 400);
    // The panel fills the page, so the 400 by 400 it is created with is only a starting size.
    Frame7->SetAlign(alClient);
    RichEdit1 = NewControl<TRichEdit>(this, "RichEdit1", Frame7, 4, 4, 392, 392);
    // The text view and the browser take up the same rectangle, so only one may be visible at a
    // time; at the start it is the browser.
    RichEdit1->SetVisible(false);
    WebBrowser1 = NewControl<TWebBrowser>(this, "WebBrowser1", Frame7, 4, 4, 392, 392);
}

void TLumivex1::CreateDistributionPage() {
    Frame8 = NewControl<TGradientPanel>(this, "Frame8", TabSheet7, 0, 0, 400, 400);
    Frame8->SetAlign(alClient);
    TreeView3 = NewControl<TTreeView>(this, "TreeView3", Frame8, 8, 40, 200, 300);
    DSLabel1 = NewControl<TGradientLabel>(this, "DSLabel1", Frame8, 8, 4, 202, 16);
    DSText1 = NewControl<TEdit>(this, "DSText1", Frame8, 8, 20, 200, 21);
    // The right edge of the tree, 208, from which the combos and the buttons beside it are placed.
    const int Right = 8 + 200;
    CMBCNVTYPE = NewControl<TComboBox>(this, "CMBCNVTYPE", Frame8, Right + 5, 40, 100, 21);
    CMBCNVBIT = NewControl<TComboBox>(this, "CMBCNVBIT", Frame8, Right + 5, 66, 100, 21);
    DSLabel2 = NewControl<TGradientLabel>(this, "DSLabel2", Frame8, 8, 344, 230, 16);
    DSLabel3 = NewControl<TGradientLabel>(this, "DSLabel3", Frame8, 8, 362, 202, 16);
    DSLabel4 = NewControl<TGradientLabel>(this, "DSLabel4", Frame8, 8, 380, 202, 16);
    static const std::pair<TButton* TLumivex1::*, const char*> Buttons[] = {
        {&TLumivex1::DSCopyBtn, "Copy"},  {&TLumivex1::DSMoveBtn, "Move"},     {&TLumivex1::DSRenameBtn, "Rename"},
        {&TLumivex1::DSConvBtn, "Convert"}, {&TLumivex1::DSZipBtn, "Zip"},    {&TLumivex1::DSOKBtn, "OK"},
        {&TLumivex1::DSCancelBtn, "Cancel"},
    };
    static const char* const Names[] = {"DSCopyBtn", "DSMoveBtn", "DSRenameBtn", "DSConvBtn",
                                        "DSZipBtn",  "DSOKBtn",   "DSCancelBtn"};
    // Seven buttons at steps of 30 start at 96, so Top is 306 after the loop. The help button and
    // the row of list buttons are both placed from that value.
    int Top = 96;
    for (size_t I = 0; I < std::size(Buttons); ++I) {
        auto* Button = NewControl<TButton>(this, Names[I], Frame8, Right + 10, Top, 75, 25);
        Button->SetCaption(Buttons[I].second);
        this->*Buttons[I].first = Button;
        Top += 30;
    }
    // Top - 30 is 276, the line of the last operation button. That button ends at 218 + 75 = 293,
    // and the help button starts beside it at 298.
    PlaceSpeedButton(this, {&TLumivex1::DSHelpBtn, "DSHelpBtn", "Help"}, Frame8, Right + 90, Top - 30);
    // The list's own buttons in a row below the operations (the layout keeps them there).
    static const TSpeedButtonRow ListButtons[] = {
        {&TLumivex1::DSAutoBtn, "DSAutoBtn", "Add Each File Selected in the File List"},
        {&TLumivex1::DSAddBtn, "DSAddBtn", "Add Selected File to Distribution List"},
        {&TLumivex1::DSAddAllBtn, "DSAddAllBtn", "Add All Files of the Folder to Distribution List"},
        {&TLumivex1::DSDelFileBtn, "DSDelFileBtn", "Remove Selected File from Distribution List"},
        {&TLumivex1::DSDelAllBtn, "DSDelAllBtn", "Remove All Files from Distribution List"},
    };
    // The row starts under the operation buttons at 218; its five buttons stand at steps of 30,
    // the last at 338.
    int Left = Right + 10;
    for (const TSpeedButtonRow& Row : ListButtons) {
        PlaceSpeedButton(this, Row, Frame8, Left, Top);
        Left += 30;
    }
    // As on the organizer page, the unlit bulb takes the place of the glyph loaded under the
    // button's own name.
    DSAutoBtn->SetGlyph(LoadBmpsFile("BulbOff.Bmp").get());
    Image6 = NewControl<TPixImage>(this, "Image6", Frame8, Right + 110, 96, 120, 90);
    Image6->SetVisible(false);
    DSLabel1->SetCaption("Files to Copy, Move, Rename, Convert or Zip");
    // The page starts with copying as its operation, so the two conversion combos below are hidden
    // along with the status line.
    DSLabel2->SetCaption("- Copy -");
    DSLabel3->SetCaption("Select File Name / Path:");
    DSLabel4->SetCaption(" Status ");
    DSLabel4->SetVisible(false);
    CMBCNVTYPE->SetVisible(false);
    CMBCNVBIT->SetVisible(false);
    DSText1->SetHint("Enter Name of File or Double Click to Select File or Files Location");
    DSText1->SetShowHint(true);
    // This tree uses ImageList1 and not the shared ImageList2. CreateNonVisual puts no images into
    // it, so the image numbers of the other two trees do not apply here.
    TreeView3->SetImages(ImageList1);
    TreeView3->SetReadOnly(true);
}
