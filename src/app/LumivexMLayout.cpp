// The main form's layout rules: what follows the window's outer size, the splitter's place and
// the page in front.
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "buttons/KitSpeedButton.h"
#include "imaging/PixImgList.h"
#include "imaging/PixMain.h"
#include "shell/UNavShellCombo.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "styled/StyPageControl.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyToolBar.h"
#include "ui/ComCtrls.h"
#include "ui/ExtCtrlsSplitter.h"
#include "ui/OcxGradient.h"
#include "app/WebBrowser.h"
#include "ui/Panel.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrls.h"

#include <algorithm>

namespace {

int Right(const TControl* C) {
    return C->Left() + C->Width();
}
void SetSize(TControl* C, int Width, int Height) {
    C->SetBounds(C->Left(), C->Top(), Width, Height);
}

}  // namespace

void TLumivex1::PlacePageArea(int Left) {
    // The client area, not the outer size: the desktop's frame and title bar differ in height
    // from one window manager to the next, and the status bar lies inside the client area.
    Frame3->SetBounds(Left, Frame3->Top(), std::max(0, ClientWidth() - Left),
                      std::max(0, StatusBar1->Top() - Frame3->Top()));
}

void TLumivex1::FormResize(TObject*) {
    if (TakeRememberedOuterSize()) return;
    PlacePageArea(Frame3->Left());
    const int PagesWidth = Frame3->Width();
    for (TControl* Frame : {static_cast<TControl*>(Frame4), static_cast<TControl*>(Frame5), static_cast<TControl*>(Frame6)})
        SetSize(Frame, PagesWidth, Frame3->Height() - 35);
    SetSize(PageControl1, PagesWidth, Frame3->Height());
    SetSize(ImagList1, Frame3->Width() - 8, Frame3->Height() - 36);
    SetSize(Image1, Frame3->Width() - 14, Frame3->Height() - 58);
    NavShList1->SetHeight(Frame3->Height() - 245);
    CMBFILTER->SetTop(NavShList1->Top() + NavShList1->Height() + 2);
    for (TControl* Button : {FPictBtn, FVideoBtn, FMusicBtn, FSoundBtn, FTextBtn, FZipBtn, FAllBtn, FldrBtn, ScrollBtn})
        Button->SetTop(CMBFILTER->Top() + CMBFILTER->Height() + 3);
    TreeView1->SetHeight(Frame4->Height() - 100);
    SetSize(TreeView2, Frame5->Width() - 48, Frame5->Height() - 70);
    Label10->SetWidth(Frame5->Width() - Label10->Left() - 2);
    Frame5a->SetLeft(ORAutoBtn->Left() - Frame5a->Width() - 6);
    SetSize(MediaPlayer1, Frame6->Width() - 5, Frame6->Height() - 30);
    // The position bar: sized first, so that its right edge is placed by its new width. The
    // pages share one area; only the page in front follows it (hidden pages keep the size they
    // last had, none when never shown), so the bar is placed by that page. It keeps at least the
    // width it was made with: a narrow window would otherwise leave it no width at all.
    const TControl* Pages = PageControl1->ActivePage() ? static_cast<TControl*>(PageControl1->ActivePage()) : TabSheet1;
    const int BarWidth = std::max(Pages->Width() - 500, PositionBarWidth);
    TrackBar2->SetBounds(Pages->Left() + Pages->Width() - BarWidth - 14, StyToolBar2->Top() + StyToolBar2->Height() + 8,
                         BarWidth, TrackBar2->Height());
    TreeView1->SetWidth(Frame4->Width() - 300);

    // The slide show builder's column right of its list.
    const int Column = Right(TreeView1) + 25;
    for (TControl* C : std::initializer_list<TControl*>{Label4, CMBSSTIME, RDEFFECT1, RDEFFECT2, Label5, CMBSSPASS,
                                                         SlidePaintBtn, SlideViewBtn, SlideVwOpenBtn, SSText0,
                                                         SSFrameScroll, SSInnerScroll, Label9})
        C->SetLeft(Column);
    Label6->SetLeft(Right(TreeView1) + 15);
    CHKOMIT->SetLeft(Right(TreeView1) + 15);
    Label8->SetLeft(Right(TreeView1) + 20);
    SlideTranBtn->SetLeft(Right(SlidePaintBtn) + 15);
    Image5->SetLeft(Right(SlideViewBtn) + 25);
    Label7->SetWidth(TreeView1->Width() - 65);
    SSText1->SetLeft(Right(SSText0) + 15);
    SSText2->SetLeft(Right(SSText1) + 10);
    SSText3->SetLeft(Right(SSFrameScroll) + 25);
    SSText4->SetLeft(Right(SSText3) + 25);
    SSOuterScroll->SetLeft(Right(SSInnerScroll) + 25);
    SlideSaveBtn->SetLeft(Right(Label9) + 25);
    SlideRunBtn->SetLeft(Right(SlideSaveBtn) + 5);
    SlideHelpBtn->SetLeft(Right(SlideRunBtn) + 5);

    LayOutPanelPages();

    if (!StartingUp) {
        WinLeft = Left();
        WinTop = Top();
    }
}

void TLumivex1::LayOutPanelPages() {
    SetSize(RichEdit1, Frame7->Width() - 8, Frame7->Height() - 8);
    SetSize(WebBrowser1, Frame7->Width() - 8, Frame7->Height() - 8);

    // The distribution page: down the left column the list's caption, the list, the operation,
    // the location's label with the location right below it and the status line, kept at the
    // page's foot so that the list takes what the window's height leaves; to the list's right
    // the conversion's choices, the buttons and the conversion's preview.
    const int F8 = Frame8->Width();
    const int ListWidth = F8 - 200;
    constexpr int Line = 16;  // a label's height
    const int StatusTop = Frame8->Height() - Line - 4;
    const int FieldTop = StatusTop - 4 - DSText1->Height();
    const int LabelTop = FieldTop - Line - 1;
    const int OpTop = LabelTop - Line - 4;
    DSLabel1->SetBounds(8, 4, ListWidth, Line);
    const int ListTop = DSLabel1->Top() + Line + 2;
    TreeView3->SetBounds(8, ListTop, ListWidth, std::max(0, OpTop - 4 - ListTop));
    DSLabel2->SetBounds(8, OpTop, ListWidth, Line);
    DSLabel3->SetBounds(8, LabelTop, ListWidth, Line);
    DSText1->SetBounds(8, FieldTop, ListWidth, DSText1->Height());
    DSLabel4->SetBounds(8, StatusTop, ListWidth, Line);
    const int Column = Right(TreeView3) + 10;
    for (TControl* C : {CMBCNVTYPE, CMBCNVBIT}) C->SetBounds(Column - 5, C->Top(), F8 - Column + 1, C->Height());
    for (TControl* C : {DSCopyBtn, DSMoveBtn, DSRenameBtn, DSConvBtn, DSZipBtn, DSOKBtn, DSCancelBtn})
        C->SetLeft(Column);
    DSHelpBtn->SetLeft(Right(DSOKBtn) + 5);
    const int PreviewLeft = Right(DSCopyBtn) + 5;
    const int PreviewWidth = F8 - 4 - PreviewLeft;
    Image6->SetBounds(PreviewLeft, DSCopyBtn->Top(), PreviewWidth, PreviewWidth * 3 / 4);
    int ListButtonLeft = Column;
    for (TControl* C : {DSAutoBtn, DSAddBtn, DSAddAllBtn, DSDelFileBtn, DSDelAllBtn}) {
        C->SetLeft(ListButtonLeft);
        ListButtonLeft += 30;
    }
}

void TLumivex1::Splitter1Moved(TObject*) {
    const int S = Splitter1->Left();
    // The pane ends where the splitter was dropped, so the splitter stays there.
    Frame1->SetWidth(S);
    PlacePageArea(S + Splitter1->Width());
    Image1->SetWidth(Frame3->Width() - 14);
    for (TControl* C : {static_cast<TControl*>(NavShCombo1), static_cast<TControl*>(NavShTree1),
                        static_cast<TControl*>(NavShList1)})
        C->SetWidth(Frame1->Width() - 6);
    CMBFILTER->SetBounds(2, CMBFILTER->Top(), Frame1->Width() - 6, CMBFILTER->Height());
}

void TLumivex1::SetPageCaption(const TStyTabSheet* Page, const std::string& Caption) {
    PageCaptions[Page] = Caption;
    SetCaption(Caption);
}

void TLumivex1::ShowPageCaption() {
    const auto It = PageCaptions.find(PageControl1->ActivePage());
    SetCaption(It != PageCaptions.end() ? It->second : MessageCaption);
}

void TLumivex1::PageControl1Change(TObject*) {
    const TStyTabSheet* Page = PageControl1->ActivePage();
    // The title names what the page in front shows, not what another page opened last.
    ShowPageCaption();
    if (Page == TabSheet4) SlidePreviewLoading = false;
    if (Page != TabSheet5 && OrganizerPageShown == 5 && OrganizerModified) SaveOrganizer();
    OrganizerPageShown = Page == TabSheet5 ? 5 : 1;
    if (Page == TabSheet3 && MediaLayoutPending) {
        SetWidth(Width() + 2);
        SetWidth(Width() - 2);
        MediaLayoutPending = false;
    }
    if (Page == TabSheet6 || Page == TabSheet7) LayOutPanelPages();
    if (Page == TabSheet1) SetStatusBarImage();
    else if (Page == TabSheet3) SetStatusBarMedia();
    else if (Page == TabSheet6) SetStatusBarText();
}
